// The gear screens of the main scene and the main screen's buttons that open them.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class OutgameController;
class UIViewMain;

/// Builds the equipment screen on the popup canvas, gives it to the controller's openers and wires the
/// main screen's gear button.
void BuildGearScreens(OutgameController& controller, engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
