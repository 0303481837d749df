/*
 * Gives a combat actor its plainest way to book a hit, a floating damage number, and runs the
 * timed follow-ups of the extra skills as coroutines. StartFollowUps picks the routine by skill
 * index; the routine waits, looks its target up again and books through the virtual PrcDemage, so
 * an override of that method receives the follow-up damage too. The routine handles sit in a small
 * ring shared by the code that adds them and StopAttackByDemageDotCoroutine, which ends whatever
 * is still running.
 */
#include "game/battle/BaseIdentity.h"

#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "game/battle/ActorsController.h"
#include "game/battle/EffectController.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"

namespace game {

// Does nothing at this level, so an override that wants the extra-skill follow-ups has to call
// StartFollowUps itself.
void BaseIdentity::AttackByDemage(DamageInfo, BaseIdentity*, KillCallback) {}

void BaseIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback) {
    HUDAddDameage(damageInfo, target);
}

void BaseIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback, float startDelay,
                             int showDamageCnt) {
    // The routine outlives this call, so it takes its own copy of the hit and a Ref in place of
    // the raw pointer.
    StartCoroutine(HUDAddDamegeCoroutine(std::move(damageInfo), engine::Ref<BaseIdentity>(target), startDelay,
                                         showDamageCnt));
}

void BaseIdentity::HUDAddDameage(const DamageInfo& damageInfo, BaseIdentity* target) {
    if (auto* options = OptionManager::Instance(); options && options->IsDamageInfoOff()) return;
    if (!target) return;
    // The HUD is reached through the direct parent: an actor that does not sit right under the
    // object with the ActorsController shows no number, and the hit is otherwise unaffected.
    engine::SceneObject* parent = gameObject().transform().parent() ? &gameObject().transform().parent()->gameObject() : nullptr;
    auto* actors = parent ? parent->GetComponent<ActorsController>() : nullptr;
    UIViewFloatingHUD* hud = actors ? actors->UiViewFloatingHUD() : nullptr;
    if (!hud) return;
    auto* language = LanguageManager::Instance();
    std::string text = language ? language->NumberToString(damageInfo.damageToGive) : damageInfo.damageToGive.ToString();
    hud->AddDamage(text, damageInfo.isCritical, damageInfo.isSuper, damageInfo.isUltimate, damageInfo.isHyper,
                   damageInfo.isExceed, damageInfo.isUnlimited, damageInfo.maxCriticalType, &target->gameObject());
}

// The first number appears at once, since the wait follows it: three numbers at 0.2 seconds show
// at 0, 0.2 and 0.4. If the target goes meanwhile, HUDAddDameage skips the null.
engine::Routine BaseIdentity::HUDAddDamegeCoroutine(DamageInfo damageInfo, engine::Ref<BaseIdentity> target,
                                                    float startDelay, int showDamageCnt) {
    for (int i = 0; i < showDamageCnt; ++i) {
        HUDAddDameage(damageInfo, target.get());
        co_await engine::WaitForSeconds(startDelay);
    }
}

void BaseIdentity::StartFollowUps(const DamageInfo& damageInfo, BaseIdentity* target,
                                  const KillCallback& attackByMonsterKill) {
    const engine::Ref<BaseIdentity> ref(target);
    if (damageInfo.iSkillIdx == 1 && damageInfo.isExSkillUse)
        AddCoroutineForDemageDot(StartCoroutine(AttackByDemageDot(damageInfo, ref, attackByMonsterKill)));
    if (damageInfo.iSkillIdx == 2 && damageInfo.isExSkillUse)
        AddCoroutineForDemageDot(StartCoroutine(AttackByAddDemage(damageInfo, ref, attackByMonsterKill)));
}

engine::Routine BaseIdentity::AttackByDemageDot(DamageInfo damageInfo, engine::Ref<BaseIdentity> target,
                                                KillCallback attackByMonsterKill) {
    DamageInfo tick;
    // The second damage is the total of all ticks: 1000 becomes ten ticks of 100, the first after
    // half a second and the last after five.
    tick.damageToGive = damageInfo.damageToGive_2 / BigInteger(DotPerTime);
    tick.guildRaiddamageRate = damageInfo.guildRaiddamageRate;
    for (int i = 0; i < DotPerTime; ++i) {
        co_await engine::WaitForSeconds(0.5f);
        BaseIdentity* victim = target.get();
        if (!victim) co_return; // the target left the battle
        // Monsters book their ticks on themselves and show the effect; a hero booking on itself (the
        // raids) does not.
        if (engine::Cast<MobIdentity>(victim) || victim != this) StartCoroutine(DotDemageEffectCoroutine(target));
        PrcDemage(tick, victim, attackByMonsterKill);
    }
}

engine::Routine BaseIdentity::DotDemageEffectCoroutine(engine::Ref<BaseIdentity> target) {
    BaseIdentity* victim = target.get();
    engine::ParticleSystem* effect = victim ? victim->Skill2DotEffect.get() : nullptr;
    if (!effect) co_return;
    effect->Stop(true, engine::ParticleSystem::StopBehavior::StopEmittingAndClear);
    co_await engine::NextFrame();
    // The target or its effect may have gone during the frame's wait, so both are looked up again
    // before playing.
    if ((victim = target.get()) && (effect = victim->Skill2DotEffect.get())) effect->Play();
}

engine::Routine BaseIdentity::AttackByAddDemage(DamageInfo damageInfo, engine::Ref<BaseIdentity> target,
                                                KillCallback attackByMonsterKill) {
    // A fresh DamageInfo takes over only the amount and the raid rate, so the critical flags of
    // the first hit are not repeated on this one.
    DamageInfo extra;
    extra.damageToGive = damageInfo.damageToGive_2;
    extra.guildRaiddamageRate = damageInfo.guildRaiddamageRate;
    co_await engine::WaitForSeconds(0.3f);
    BaseIdentity* victim = target.get();
    if (!victim) co_return;
    HitEffectAndSound(damageInfo.iSkillIdx);
    PrcDemage(extra, victim, attackByMonsterKill);
}

void BaseIdentity::AddCoroutineForDemageDot(engine::RoutineHandle handle) {
    if (_attackByDemageDotCoroutine.size() < kFollowUpSlots) {
        _attackByDemageDotCoroutine.push_back(std::move(handle));
    } else {
        // The index counts every registration, including the first five, so the sixth call arrives
        // with 5 and reuses slot 0, the oldest, and the seventh reuses slot 1.
        auto& slot = _attackByDemageDotCoroutine[static_cast<size_t>(_attackByDemageDotCoroutineIdx) % kFollowUpSlots];
        // The routine whose slot is reused must stay stoppable, or it keeps hitting after death or reset.
        if (slot.running()) _replacedFollowUps.push_back(std::move(slot));
        slot = std::move(handle);
    }
    std::erase_if(_replacedFollowUps, [](const engine::RoutineHandle& h) { return !h.running(); });
    ++_attackByDemageDotCoroutineIdx;
}

void BaseIdentity::StopAttackByDemageDotCoroutine() {
    for (auto& handle : _attackByDemageDotCoroutine) StopCoroutine(handle);
    for (auto& handle : _replacedFollowUps) StopCoroutine(handle);
    _attackByDemageDotCoroutine.clear();
    _replacedFollowUps.clear();
    // Must restart along with the emptied list, or the next reuse would not begin at the oldest
    // slot.
    _attackByDemageDotCoroutineIdx = 0;
}

void BaseIdentity::HitEffectAndSound(int skillIndex) {
    if (auto* effects = EffectController::Instance()) effects->ShowHitEffect(*this);
    if (skillIndex == 0) PlayImpactSound();
}

} // namespace game
