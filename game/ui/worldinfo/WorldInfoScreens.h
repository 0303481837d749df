// The world information screen of the main scene and its opener: the main screen's stage bar.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

/// Builds the screen on the popup canvas, hands it to its opener and makes the stage bar its button.
void BuildWorldInfoScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
