/*
 * Opens the wing, costume and accessory screens, each by its own road: the wing screen after a
 * forced player sync, the costume screen once the main screen has made room, the accessory screen
 * directly.
 */
#include "game/outgame/OutgameWingScreens.h"

#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/ui/gear/UIPopupAccessories.h"
#include "game/ui/gear/UIPopupCostume.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

void OutgameWingScreens::ShowWingPopup() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller || !uiPopupWing) return;
    controller->SyncPlayerData(true, "ShowWingPopup", [] {
        // Looked up when the sync completes, since the gear backend may be gone by then.
        if (OutgameGearBackend* gear = OutgameGearBackend::Instance()) gear->ShowWingPopupAfterSync();
    });
}

void OutgameWingScreens::ShowCostumePopup() {
    UIPopupCostume* popup = uiPopupCostume.get();
    if (!popup) return;
    if (UIViewMain* main = UIViewMain::Instance()) main->HideRightTopContent();
    popup->Open();
}

void OutgameWingScreens::ShowAccessoryPopup() {
    if (UIPopupAccessories* popup = uiPopupAccessory.get()) popup->OpenWithValue();
}

} // namespace game
