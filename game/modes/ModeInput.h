// The battle-mode scenes' shared input: the touch intents the buttons record, the keys' and joystick's
// walk of the own hero in the camera's frame, and the ground point under a touch.
#pragma once

#include <optional>

#include "engine/Math.h"

namespace engine {
class PostEffectVolume;
}

namespace game {

class HeroIdentity;

namespace modeinput {

/// The touch intents of UIManager: an attack, a skill's attack, a walk to a point, a stop where the hero stands.
void ReadyForAttack();
void ReadyForSkill(int skillIndex);
void ReadyForMove(engine::Vector3 targetPosition);
void StopMove(const HeroIdentity* hero);

/// One frame of the keys' walk: while the hero attacks the step waits (passed := 0.15); W A S D set the
/// direction (unless a text field takes input); every 0.15 s a direction, turned into the camera's frame,
/// moves the hero and is used up, and the post effects follow their option.
void MovementStep(HeroIdentity& hero, engine::Vector3& inputDirection, float& passed, engine::PostEffectVolume* effects);

/// The ground point under a touch, when the touch-move option is on and the ray from the main camera
/// meets one of the layers.
std::optional<engine::Vector3> TouchMoveTarget(engine::Vector2 screenPosition, unsigned layers);

} // namespace modeinput
} // namespace game
