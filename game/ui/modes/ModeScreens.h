// The battle-mode screens of the main scene (the arena lobby, its result, the series banner and result,
// the tower lobby) and their openers on the main screen's menus.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class UIViewMain;

/// Builds the screens on the popup canvas, hands them to the battle-mode flows and connects the main
/// screen's arena and tower buttons.
void BuildModeScreens(engine::SceneObject& popupCanvas, UIViewMain& mainView);

class UIPopupArenaContinueInfo;
/// The arena scene's series banner on its own canvas, hidden until a series' fight starts.
UIPopupArenaContinueInfo& BuildArenaSceneContinueInfo(engine::SceneObject& canvas);

} // namespace game
