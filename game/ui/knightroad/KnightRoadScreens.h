// The knight-road screens of the main scene: the ladder, the promotion and the torches, and the main
// screen's knight-road button.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

/// Builds the three screens on the popup canvas, hands them to the openers and adds the main screen's button.
void BuildKnightRoadScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
