/*
 * Each opener takes its screen from a static reference and returns before touching the main screen
 * when that is null, so no counter is switched on for a screen that cannot open. The main screen
 * is optional: without it the popup still opens, only its counters stay as they were.
 */
#include "game/outgame/OutgameGearScreens.h"

#include "engine/SceneObject.h"
#include "game/ui/gear/UIPopupEcho.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/orb/UIPopupOrb.h"
#include "game/ui/pet/UIPopupPet.h"

namespace game {

void OutgameGearScreens::ShowEquipmentPopup(int32_t tabId) {
    UIPopupEquipment* popup = uiPopupEquipment.get();
    if (!popup) return;
    if (UIViewMain* main = UIViewMain::Instance()) main->SetHeartAmountInfoActive(true);
    popup->OpenWithValue(tabId);
}

void OutgameGearScreens::CheckBatchMergePossible() {
    UIPopupEquipment* popup = uiPopupEquipment.get();
    // A screen that exists but is hidden is skipped, so callers may ask at any time without
    // opening it.
    if (popup && popup->gameObject().activeInHierarchy()) popup->CheckBatchMergePossible();
}

void OutgameGearScreens::ShowEchoPopup() {
    if (UIPopupEcho* popup = uiPopupEcho.get()) popup->Open();
}

void OutgameGearScreens::ShowPetPopup() {
    UIPopupPet* popup = uiPopupPet.get();
    if (!popup) return;
    if (UIViewMain* main = UIViewMain::Instance()) main->SetHeartAmountInfoActive(true);
    popup->Open();
}

void OutgameGearScreens::ShowOrbPopup() {
    if (UIPopupOrb* popup = uiPopupOrb.get()) popup->Open();
}

void OutgameGearScreens::ShowEnchantPopup() {
    UIPopupEnchant* popup = uiPopupEnchant.get();
    if (!popup) return;
    // Both changes come before Open, and nothing here reverts them on closing.
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->SetRuneDustAmountInfoActive(true);
        main->HideRightTopContent();
    }
    popup->Open();
}

void OutgameGearScreens::ShowEnchantConfirmPopup() {
    if (UIPopupEnchantConfirm* popup = uiPopupEnchantConfirm.get()) popup->Open();
}

} // namespace game
