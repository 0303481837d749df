// The pet screen of the main scene and the main screen's pet button that opens it.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

void BuildPetScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
