// A soldier of Uriel in the fallen-angel arena: it walks at the hero and swings when close; every hit
// fells it for 1.5 s, adds the hit and its extra damage to the arena's total while the run plays, and
// it rises again at its start point.
#pragma once

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/battle/BaseIdentity.h"

namespace engine {
class Animator;
class NavAgent;
} // namespace engine

namespace game {

class HeroIdentity;

class SoldierOfUrielIdentity : public BaseIdentity {
public:
    static constexpr float AttackDistanceSq = 25;
    static constexpr float DetectionDistanceSq = 1406.25f;
    static constexpr float DownTime = 1.5f;

    engine::Ref<HeroIdentity> _heroIdentity;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavAgent> _navMeshAgent;
    engine::Vector3 _startPosition{};

    void Setting();
    void Respawn();
    void EndBattle();
    void ApproachTarget();
    void Die();

    void AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    void PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    using BaseIdentity::PrcDemage;

    void PlayIdleAnimation();
    void PlayAttackAnimation();
    void PlayRunAnimation();
    void PlayDieAnimation();

    void Awake() override;
    void Update() override;

private:
    engine::Routine ApproachTargetCoroutine();
    engine::Routine RespawnCoroutine();
    void HaltHere();

    engine::RoutineHandle _approachCoroutine;
};

} // namespace game
