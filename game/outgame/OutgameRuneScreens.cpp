/*
 * Opens the rune screens and refreshes the one on show, each through a static reference that may
 * be null.
 */
#include "game/outgame/OutgameRuneScreens.h"

#include "engine/SceneObject.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/rune/UIPopupAutoMerge.h"
#include "game/ui/rune/UIPopupRune.h"

namespace game {

void OutgameRuneScreens::ShowRunePopup() {
    UIPopupRune* popup = uiPopupRune.get();
    if (!popup) return;
    if (UIViewMain* main = UIViewMain::Instance()) main->SetRuneDustAmountInfoActive(true);
    popup->OpenWithValues(0);
}

UIPopupAutoMerge* OutgameRuneScreens::ShowRuneAutoMergePopup(const std::string& titleTextKey, const std::string& textBody,
                                                             std::function<void()> onOk, std::function<void()> onCancel) {
    // With no screen set, both callbacks are dropped unrun and null is returned, so a caller
    // waiting on either must test the result.
    UIPopupAutoMerge* popup = uIPopupAutoMergeRune.get();
    if (popup) popup->OpenWithValues(titleTextKey, textBody, std::move(onOk), std::move(onCancel));
    return popup;
}

void OutgameRuneScreens::RefreshRuneEquipment() {
    UIPopupRune* popup = uiPopupRune.get();
    // A hidden screen is not refreshed, so a change made meanwhile does not reach it through this
    // call.
    if (popup && popup->gameObject().activeInHierarchy()) popup->RefreshRuneEquipment();
}

} // namespace game
