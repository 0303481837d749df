/*
 * Switches an animator to a single trigger: whatever was pending is cleared first, so the latest
 * call wins; a null animator is ignored.
 */
#include "game/battle/UrielAnimation.h"

#include "engine/Animator.h"

namespace game {

void PlayOnly(engine::Animator* animator, const char* trigger) {
    if (!animator) return;
    animator->ResetAllTriggers();
    animator->SetTrigger(trigger);
}

void UrielAnimation::PlayIdleAnimation() { PlayOnly(_animator.get(), "Idle"); }
void UrielAnimation::PlayAttackAnimation() { PlayOnly(_animator.get(), "Attack"); }

} // namespace game
