/*
 * Opens the world information screen if its reference is set.
 */
#include "game/outgame/OutgameWorldInfo.h"

#include "game/ui/worldinfo/UIPopupWorldInfo.h"

namespace game {

void OutgameWorldInfo::ShowWorldInfoPopup() {
    if (UIPopupWorldInfo* popup = uiPopupWorldInfo.get()) popup->Open();
}

} // namespace game
