// The option screen and the account screens of the main scene, built and connected to the controller.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

class OutgameController;

/// The controller's account part on its object; options, name change hook, coupon, and the e-mail sign-in with its registration and recovery (over
/// the loading overlay, where the sign-in chain shows it).
void BuildAccountScreens(OutgameController& controller, engine::SceneObject& popupCanvas,
                         engine::SceneObject& overLoading);

} // namespace game
