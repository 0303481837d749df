// What every combat actor shares: bounty, hit points, speed, the boss and dying flags, the virtual
// booking of a hit, the floating damage number, and the two timed follow-ups of the extra skills (damage
// over time and one delayed extra hit).
#pragma once

#include <functional>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/battle/DamageInfo.h"
#include "game/shell/SoftNumber.h"

namespace engine {
class ParticleSystem;
}

namespace game {

class BaseIdentity : public engine::Behaviour {
public:
    /// Told which actor a hit killed.
    using KillCallback = std::function<void(BaseIdentity*)>;

    static constexpr int32_t DotPerTime = 10;
    /// Follow-ups registered at once before the oldest slots are reused.
    static constexpr size_t kFollowUpSlots = 5;

    BigInteger Bounty;
    SoftNumber MaxHP;
    SoftNumber HP;
    bool IsDying = true;
    engine::Ref<engine::ParticleSystem> Skill2DotEffect;

    float Speed() const { return _speed; }
    bool IsBoss() const { return _isBoss; }
    void isBoss(bool value) { _isBoss = value; }

    /// Books a hit and starts its extra-skill follow-ups.
    virtual void AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill);
    /// Books one hit or one follow-up tick, without follow-ups: here, the floating number.
    virtual void PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill);
    /// Shows the number showDamageCnt times, startDelay seconds apart.
    void PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill, float startDelay,
                   int showDamageCnt);

    void HUDAddDameage(const DamageInfo& damageInfo, BaseIdentity* target);
    engine::Routine HUDAddDamegeCoroutine(DamageInfo damageInfo, engine::Ref<BaseIdentity> target, float startDelay,
                                          int showDamageCnt);
    engine::Routine AttackByDemageDot(DamageInfo damageInfo, engine::Ref<BaseIdentity> target,
                                      KillCallback attackByMonsterKill);
    static engine::Routine DotDemageEffectCoroutine(engine::Ref<BaseIdentity> target);
    engine::Routine AttackByAddDemage(DamageInfo damageInfo, engine::Ref<BaseIdentity> target,
                                      KillCallback attackByMonsterKill);

    void AddCoroutineForDemageDot(engine::RoutineHandle handle);
    /// Stops every follow-up started on this actor, including those whose slot was reused.
    void StopAttackByDemageDotCoroutine();
    size_t followUpCount() const { return _attackByDemageDotCoroutine.size(); }

    /// The hit spark in front of this actor, and a hero's impact sound for its basic attack.
    virtual void HitEffectAndSound(int skillIndex);

protected:
    /// The follow-ups of an extra skill, on a copy of the incoming hit.
    void StartFollowUps(const DamageInfo& damageInfo, BaseIdentity* target, const KillCallback& attackByMonsterKill);
    /// A hero's impact sound; no sound for other actors.
    virtual void PlayImpactSound() {}

    float _speed = 7;
    bool _isBoss = false;

private:
    std::vector<engine::RoutineHandle> _attackByDemageDotCoroutine;
    int32_t _attackByDemageDotCoroutineIdx = 0;
    // Handles pushed out of a reused slot: still stopped with the rest.
    std::vector<engine::RoutineHandle> _replacedFollowUps;
};

} // namespace game
