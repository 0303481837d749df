/*
 * Turns the boss's idle, attack and death into animator triggers and sounds; an unset animator or
 * sound source is skipped without stopping the rest.
 */
#include "game/battle/RaidBossAnimation.h"

#include "engine/Animator.h"
#include "engine/Audio.h"

namespace game {

void RaidBossAnimation::PlayIdleAnimation() {
    if (!animator) return;
    // A trigger stays set until a transition consumes it, so leftovers could pull the boss out of
    // idle.
    animator->ResetTrigger("Die");
    animator->SetTrigger("Idle");
    animator->ResetTrigger("Run");
    animator->ResetTrigger("Attack");
}

void RaidBossAnimation::PlayAttackAnimation() {
    if (animator) animator->SetTrigger("Attack");
    if (attackAudioSource) attackAudioSource->Play();
}

void RaidBossAnimation::PlayDieAnimation() {
    if (animator) animator->SetTrigger("Die");
    if (dieAudioSource) dieAudioSource->Play();
}

} // namespace game
