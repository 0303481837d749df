// The orb screen of the main scene and the main screen's orb button that opens it once orbs are open.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

void BuildOrbScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
