// The dialog of an automatic rune merge: what the run will merge, OK to start (hidden while the run goes
// on), cancel or close to stop it after the merge in flight, and the growing log of merge results (its
// last 1000 lines).
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Button;
class RectTransform;
class ScrollRect;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupAutoMerge : public UIPopup {
public:
    template <class T> using Ref = engine::Ref<T>;
    static constexpr size_t kLogLines = 1000;

    Ref<engine::ui::Text> titleText, contentText;
    Ref<engine::ui::RectTransform> listParent;
    Ref<engine::ui::Button> okButton;

    void Open() override;
    void OpenWithValues(const std::string& titleTextKey, const std::string& textBody, std::function<void()> onOk,
                        std::function<void()> onCancel);
    void AddMergeResultLog(const std::string& logText);
    /// The run found nothing more to merge.
    void AfterMergeComplete();
    /// The run ended without completing (a refused merge): OK starts another.
    void AfterMergeStopped();
    void OnOkButton();
    void OnCancelButton();
    void Close() override;
    void FocusItems();

    const std::string& LogText() const;

private:
    bool Debounced();
    /// The log's box grows with its lines, never below the view, so that it scrolls.
    void FitLog();

    std::function<void()> onOkAction, onCancelAction;
    double lastResetClickTimeStampMilliseconds = 0;
};

} // namespace game
