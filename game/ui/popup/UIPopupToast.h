// A short message that shows, holds and fades out by itself; messages that arrive while one shows wait
// in a queue and shorten the one on screen. Never on the popup stack, never with a background.
#pragma once

#include <deque>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine::ui {
class CanvasGroup;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupToast : public UIPopup {
public:
    engine::Ref<engine::ui::Text> toastText;
    engine::Ref<engine::ui::CanvasGroup> canvasGroup;
    std::deque<std::string> textQueue;
    bool isToastShowing = false;
    /// Seconds the toast on screen lasts in all.
    float currentAfter = 2.5f;

    /// An important toast cuts off the one on screen and drops those waiting.
    void ShowToast(const std::string& text, bool isImportant);

    void Open() override {}
    void Close() override {}

    void ShowNextToast();
    void ShowToastGraphic();
    void HideToastGraphic();

private:
    engine::Routine ShowNextToastAfter(float after);
};

} // namespace game
