// The live events' screens of the main scene and the taps of the main screen's event buttons.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

/// Builds the event screens on the popup canvas, hands them to the openers and makes the main screen's
/// event buttons open their events.
void BuildEventScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
