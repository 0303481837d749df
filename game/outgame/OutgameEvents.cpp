#include "game/outgame/OutgameEvents.h"

#include "game/ui/event/UIPopupBingoEvent.h"
#include "game/ui/event/UIPopupDiceEvent.h"

namespace game {

void OutgameEvents::ShowDiceEventPopup() {
    if (UIPopupDiceEvent* popup = uiPopupDiceEvent.get()) popup->OpenWithValue();
}

void OutgameEvents::ShowBingoEventPopup() {
    if (UIPopupBingoEvent* popup = uiPopupBingoEvent.get()) popup->OpenWithValue();
}

} // namespace game
