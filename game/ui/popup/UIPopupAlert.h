// The message box with one button (OK) or two (OK and Cancel, or Yes and No). Made per use from its
// template by UIManager and destroyed once it has closed.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class Text;
}

namespace game {

class UIPopupAlert : public UIPopup {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::ui::Text> contentText;
    engine::Ref<engine::ui::Text> acceptButtonText;
    /// Absent in the one-button form.
    engine::Ref<engine::ui::Text> cancelButtonText;
    Action OnAcceptAction;
    Action OnCancelAction;

    void OpenWithValues(const std::string& text, bool showYesNo, Action onAccept, Action onCancel);
    /// An alert needs its text: this only warns.
    void Open() override;
    void OnAcceptButton();
    void OnCancelButton();
    /// The back key and any other close: the cancel action, else the accept action.
    void Close() override;

protected:
    void OnOpen() override {}
    void OnPopupCloseCompleted() override;
};

} // namespace game
