/*
 * Sets the animator's Idle and Attack triggers; going idle also drops an Attack still waiting to
 * fire.
 */
#include "game/battle/FallenAngelAnimation.h"

#include "engine/Animator.h"

namespace game {

void FallenAngelAnimation::PlayIdleAnimation() {
    if (!animator) return;
    animator->SetTrigger("Idle");
    animator->ResetTrigger("Attack");
}

void FallenAngelAnimation::PlayAttackAnimation() {
    if (animator) animator->SetTrigger("Attack");
}

} // namespace game
