// The naming-title screen with its main-screen TITLE button, and the guide-mission widget on the main
// screen's guide button.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

/// Builds the title screen on the popup canvas and the guide widget, and connects the main screen's buttons.
void BuildTitleScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
