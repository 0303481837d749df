/*
 * Drives one soldier through a loop of approach, fall and return. Respawn sends the agent to the
 * hero and starts the approach coroutine, which picks the run or attack animation each frame,
 * while Update only turns a soldier that stands still. A counted hit goes through PrcDemage to
 * RespawnCoroutine, which calls Die, waits and calls Respawn. IsDying ties these together: it ends
 * the approach loop and stops the turning. Setting must run before the first Respawn, because it
 * records the start point.
 */
#include "game/battle/SoldierOfUrielIdentity.h"

#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/battle/EffectController.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/UrielAnimation.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"

namespace game {

void SoldierOfUrielIdentity::Awake() {
    if (!_navMeshAgent) _navMeshAgent = gameObject().GetComponent<engine::NavAgent>();
}

void SoldierOfUrielIdentity::Setting() {
    _startPosition = transform().position();
    PlayIdleAnimation();
}

void SoldierOfUrielIdentity::Respawn() {
    IsDying = false;
    // Warp moves the agent along with the figure; the transform is set directly only when there is
    // no agent.
    if (_navMeshAgent)
        _navMeshAgent->Warp(_startPosition);
    else
        transform().SetPosition(_startPosition);
    PlayIdleAnimation();
    if (_navMeshAgent && _heroIdentity) _navMeshAgent->SetDestination(_heroIdentity->transform().position());
    ApproachTarget();
}

void SoldierOfUrielIdentity::HaltHere() {
    if (_navMeshAgent) _navMeshAgent->SetDestination(transform().position());
}

void SoldierOfUrielIdentity::EndBattle() {
    // This also cancels a respawn that is still waiting, so no soldier rises after the battle.
    StopAllCoroutines();
    HaltHere();
    PlayIdleAnimation();
}

void SoldierOfUrielIdentity::Die() {
    IsDying = true;
    PlayDieAnimation();
    HaltHere();
}

void SoldierOfUrielIdentity::ApproachTarget() {
    // The old loop ends first, so two loops never set triggers against each other.
    StopCoroutine(_approachCoroutine);
    _approachCoroutine = StartCoroutine(ApproachTargetCoroutine());
}

engine::Routine SoldierOfUrielIdentity::ApproachTargetCoroutine() {
    while (!IsDying) {
        if (const HeroIdentity* hero = _heroIdentity.get()) {
            const float d2 = (hero->transform().position() - transform().position()).sqrMagnitude();
            // Distances are compared squared, which saves the root: 25 is 5 units and 1406.25 is
            // 37.5. From 37.5 units on no trigger is set and the figure keeps its current
            // animation.
            if (d2 <= AttackDistanceSq)
                PlayAttackAnimation();
            else if (d2 < DetectionDistanceSq)
                PlayRunAnimation();
        }
        co_await engine::NextFrame();
    }
}

void SoldierOfUrielIdentity::Update() {
    const HeroIdentity* hero = _heroIdentity.get();
    if (!hero || IsDying) return;
    if (_navMeshAgent && _navMeshAgent->velocity().magnitude() >= 0.1f) return;
    const engine::Vector3 toHero = hero->transform().position() - transform().position();
    // A zero vector has no direction to look along.
    if (toHero.sqrMagnitude() <= 0) return;
    // Each frame covers a deltaTime share of the remaining angle: at 0.02 s that is 2%, so the
    // turn slows as it nears the hero.
    transform().SetRotation(engine::Quaternion::Slerp(
        transform().rotation(), engine::Quaternion::LookRotation(toHero, engine::Vector3::up()),
        engine::Time::deltaTime()));
}

void SoldierOfUrielIdentity::AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback) {
    // Soldiers take no follow-ups: the extra damage comes with the hit.
    PrcDemage(std::move(damageInfo), target, nullptr);
}

void SoldierOfUrielIdentity::PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback) {
    IngameArenaOfFallenAngelController* arena = IngameArenaOfFallenAngelController::Instance();
    // A hit that lands after the time is up counts for nothing, as on Michael.
    if (!arena || !arena->IsPlaying()) return;
    // Both parts are merged before the total is booked: 100 with 30 extra adds 130 to the arena.
    damageInfo.damageToGive = damageInfo.damageToGive + damageInfo.damageToGive_2;
    arena->TotalDamage = arena->TotalDamage + damageInfo.damageToGive;
    if (auto* effects = EffectController::Instance()) effects->ShowSkyEmberEffect(gameObject());
    BaseIdentity::PrcDemage(std::move(damageInfo), target, nullptr);
    StartCoroutine(RespawnCoroutine());
}

engine::Routine SoldierOfUrielIdentity::RespawnCoroutine() {
    Die();
    StopCoroutine(_approachCoroutine);
    co_await engine::WaitForSeconds(DownTime);
    Respawn();
}

void SoldierOfUrielIdentity::PlayIdleAnimation() { PlayOnly(_animator.get(), "Idle"); }
void SoldierOfUrielIdentity::PlayAttackAnimation() { PlayOnly(_animator.get(), "Attack"); }
void SoldierOfUrielIdentity::PlayRunAnimation() { PlayOnly(_animator.get(), "Run"); }
void SoldierOfUrielIdentity::PlayDieAnimation() { PlayOnly(_animator.get(), "Die"); }

} // namespace game
