// The lobbies of the rune dungeon, purgatory and the fallen-angel arena in the main scene, and their
// buttons on the main screen's more menu.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class OutgameControllerSideModes;
class UIViewMain;

/// Adds the flows beside the controller, builds the three lobbies on the popup canvas, connects the
/// main screen's buttons when there is one (adding the rune dungeon's and purgatory's to the more menu)
/// and registers the modes' end reports.
OutgameControllerSideModes& BuildSideModeScreens(engine::SceneObject& controllerObject, engine::SceneObject& popupCanvas,
                                                 UIViewMain* mainView);

} // namespace game
