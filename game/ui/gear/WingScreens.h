// The wing, costume and accessory screens of the main scene and the main screen's buttons that open them.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class ListItemCostume;
class UIViewMain;

/// Builds the three screens on the popup canvas, gives them to their openers and wires the main
/// screen's costume, wing and accessory buttons of the more menu.
void BuildWingScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);
/// A costume row under `parent`, of the shape every list that shows costume rows uses.
ListItemCostume& BuildListItemCostume(engine::SceneObject& parent);

} // namespace game
