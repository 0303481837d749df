/*
 * Turns hits on the boss into the arena's damage total: both entry points do nothing unless the
 * arena is playing, and the amounts of main hits and follow-ups alike are added in PrcDemage.
 */
#include "game/battle/MichaelIdentity.h"

#include "game/battle/EffectController.h"
#include "game/battle/FallenAngelAnimation.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"

namespace game {

namespace {

// Null also when the controller exists but is not playing, so one check covers both cases for the
// callers.
IngameArenaOfFallenAngelController* PlayingArena() {
    IngameArenaOfFallenAngelController* arena = IngameArenaOfFallenAngelController::Instance();
    return arena && arena->IsPlaying() ? arena : nullptr;
}

} // namespace

void MichaelIdentity::Setting() {
    IsDying = false; // Michael cannot die: the set-up is his only reset
    if (_animation) _animation->PlayIdleAnimation();
}

void MichaelIdentity::StartBattle() {
    if (_animation) _animation->PlayAttackAnimation();
}

void MichaelIdentity::EndBattle() { Setting(); }

void MichaelIdentity::AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    if (!PlayingArena()) return;
    PrcDemage(damageInfo, target, nullptr);
    // The follow-ups book through PrcDemage, so their ticks stop counting when the time is up.
    StartFollowUps(damageInfo, target, attackByMonsterKill);
}

void MichaelIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) {
    // Asked again here because follow-up ticks arrive without passing through AttackByDemage.
    IngameArenaOfFallenAngelController* arena = PlayingArena();
    if (!arena) return;
    // Must come before the base call, which moves damageInfo away.
    arena->TotalDamage = arena->TotalDamage + damageInfo.damageToGive;
    if (auto* effects = EffectController::Instance()) effects->ShowSkyStoneEffect(gameObject());
    BaseIdentity::PrcDemage(std::move(damageInfo), target, std::move(attackByMonsterKill));
}

} // namespace game
