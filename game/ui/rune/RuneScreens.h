// The rune screens of the main scene: the rune screen with its four tabs and rows, and the auto-merge
// dialog; the main screen's rune button opens the rune screen once runes are open.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

void BuildRuneScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

} // namespace game
