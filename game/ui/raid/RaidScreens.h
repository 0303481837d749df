// The raid lobby and the raid ticket purchase of the main scene, and their openers: the main screen's
// raid button into the lobby (through the controller's raid entry) and its raid-ticket box.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class OutgameController;
class UIViewMain;

/// Builds both screens on the popup canvas, lets the raid flow open the lobby and adds the raid button.
void BuildRaidScreens(OutgameController& controller, engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
