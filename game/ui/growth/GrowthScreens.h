// The growth screens of the main scene (the upgrade screen with its five tabs, the stat breakdown and the
// achievements) and their openers: the main screen's upgrade and achievement buttons and its profile line.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

/// Builds the screens on the popup canvas, hands them to the openers and connects the main screen's buttons.
void BuildGrowthScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
