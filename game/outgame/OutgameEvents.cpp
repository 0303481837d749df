#include "game/outgame/OutgameEvents.h"

#include "game/ui/event/UIPopupBingoEvent.h"
#include "game/ui/event/UIPopupDiceEvent.h"
#include "game/ui/event/UIPopupDungeonPass.h"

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

} // namespace game
