/*
 * Opens, refreshes and closes the live event popups through static references that may be empty,
 * so each call first looks its popup up and does nothing without one. Openers hand over to the
 * popup, while the refreshes act only on one that is active, so a hidden screen is not redrawn.
 */
#include "game/outgame/OutgameEvents.h"

#include "game/ui/event/UIPopupBingoEvent.h"
#include "game/ui/event/UIPopupDiceEvent.h"
#include "game/ui/event/UIPopupDungeonPass.h"
#include "game/ui/event/UIPopupSlotMachine.h"

namespace game {

void OutgameEvents::ShowDiceEventPopup() {
    if (UIPopupDiceEvent* popup = uiPopupDiceEvent.get()) popup->OpenWithValue();
}

void OutgameEvents::ShowBingoEventPopup() {
    if (UIPopupBingoEvent* popup = uiPopupBingoEvent.get()) popup->OpenWithValue();
}

void OutgameEvents::ShowDungeonPassPopup() {
    if (UIPopupDungeonPass* popup = uiPopupDungeonPass.get()) popup->Open();
}

void OutgameEvents::RefreshDungeonPassPopup() {
    if (UIPopupDungeonPass* popup = uiPopupDungeonPass.get(); popup && popup->gameObject().activeSelf()) popup->Refresh();
}

void OutgameEvents::ShowSlotMachinePopup() {
    if (UIPopupSlotMachine* popup = uiPopupSlotMachine.get()) popup->OpenWithValue();
}

void OutgameEvents::RefreshSlotMachinePopup() {
    if (UIPopupSlotMachine* popup = uiPopupSlotMachine.get(); popup && popup->gameObject().activeSelf()) popup->Refresh();
}

// Asks for activeInHierarchy, so a slot machine under a hidden parent is left alone.
void OutgameEvents::CloseUnderShop() {
    if (UIPopupSlotMachine* popup = uiPopupSlotMachine.get(); popup && popup->gameObject().activeInHierarchy())
        popup->CloseWithOutShowRightTopContent();
}

} // namespace game
