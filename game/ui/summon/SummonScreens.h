// The summon screens of the main scene: the summon screen with its rows, the result cards, the summon
// levels and the odds, and the main screen's summon button.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIPopupGachaInfo;
class UIViewMain;

/// Builds the four screens on the popup canvas, hands them to the controller's openers and adds the
/// summon button to the main screen.
void BuildSummonScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);
/// The odds screen alone (the summon screens build it; a screen that needs its own copy may too).
UIPopupGachaInfo& BuildUIPopupGachaInfo(engine::SceneObject& canvas);

} // namespace game
