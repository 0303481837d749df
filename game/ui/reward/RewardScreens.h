// The reward screens of the main scene and their buttons on the main screen: the four calendars, the
// playtime rewards, the supply box and the received rewards, with the reward flows beside the
// out-of-battle controller.
#pragma once

#include "engine/SceneObject.h"

namespace game {

class OutgameRewards;
class UIViewMain;

/// Adds the reward flows to the controller's object, builds their popups on the popup canvas and
/// connects the main screen's reward buttons (calendars, playtime, free gems, buff adverts).
OutgameRewards& BuildRewardScreens(engine::SceneObject& controllerObject, engine::SceneObject& popupCanvas,
                                   UIViewMain& mainView);

} // namespace game
