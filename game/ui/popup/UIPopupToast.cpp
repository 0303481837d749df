/*
 * Plays queued messages one after another through a chain: ShowNextToast takes the front text and
 * starts ShowNextToastAfter, which calls ShowNextToast again when its time is up. An empty queue
 * ends the chain and hides the toast. isToastShowing tells ShowToast whether a chain is already
 * running.
 */
#include "game/ui/popup/UIPopupToast.h"

#include <algorithm>
#include <cmath>

#include "engine/Time.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"

namespace game {

void UIPopupToast::ShowToast(const std::string& text, bool isImportant) {
    if (isImportant) {
        textQueue.clear();
        isToastShowing = false;
        // The old countdown must stop, or it would call ShowNextToast in the middle of the new
        // message.
        StopAllCoroutines();
    }
    textQueue.push_back(text);
    if (!isToastShowing)
        ShowNextToast();
    else
        currentAfter = 1.0f;
}

void UIPopupToast::ShowNextToast() {
    if (textQueue.empty()) {
        HideToastGraphic();
        return;
    }
    ShowToastGraphic();
    if (engine::ui::Text* label = toastText.get()) label->SetText(textQueue.front());
    textQueue.pop_front();
    StartCoroutine(ShowNextToastAfter(textQueue.empty() ? 2.5f : 1.0f));
}

void UIPopupToast::ShowToastGraphic() {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 1.0f;
    isToastShowing = true;
    gameObject().SetActive(true);
}

void UIPopupToast::HideToastGraphic() {
    if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = 0.0f;
    isToastShowing = false;
    gameObject().SetActive(false);
}

engine::Routine UIPopupToast::ShowNextToastAfter(float after) {
    float elapsed = 0;
    currentAfter = after;
    for (;;) {
        if (!(elapsed < currentAfter)) {
            ShowNextToast();
            co_return;
        }
        elapsed += engine::Time::deltaTime();
        // currentAfter is read afresh each frame, so a shortening acts at once: at 0.8 s, going
        // from 2.5 to 1.0 moves alpha from 1 to 0.064.
        float p = elapsed / currentAfter;
        // the cubic fade of the second half; never below 0 on the frame that overshoots
        float alpha = p <= 0.5f ? 1.0f : std::max(0.0f, std::pow((1.0f - p) * 2.0f, 3.0f));
        if (engine::ui::CanvasGroup* group = canvasGroup.get()) group->alpha = alpha;
        co_await engine::NextFrame();
    }
}

} // namespace game
