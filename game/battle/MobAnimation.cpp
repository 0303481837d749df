/*
 * Drives a monster's model and movement by its distance to the hero. A reset places the monster,
 * drops the routines of its previous life and starts one chase loop, which picks idle, run or
 * attack until the actor's HP runs out. The actor therefore needs its HP filled before a reset, or
 * the loop ends at once. An attack only starts an effect and a sound, and the frame update turns a
 * monster that is not moving towards the hero.
 */
#include "game/battle/MobAnimation.h"

#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/EffectController.h"
#include "game/battle/MobIdentity.h"
#include "game/model/SettingModel.h"

namespace game {

namespace {

// False also when there is no active scene. Callers give it one frame and then carry on without
// waiting for the load to finish.
bool ActiveSceneLoaded() {
    const engine::Scene* scene = engine::SceneManager::GetActiveScene();
    return scene && scene->isLoaded();
}

} // namespace

bool MobAnimation::IsAlive() const {
    return mobIdentity && mobIdentity->HP > SoftNumber(0);
}

void MobAnimation::Reset(engine::SceneObject* target, engine::Vector3 spawnPosition, bool isBoss) {
    targetHero = target;
    StartCoroutine(ResetCoroutine(spawnPosition, isBoss));
}

engine::Routine MobAnimation::ResetCoroutine(engine::Vector3 spawnPosition, bool isBoss) {
    if (!ActiveSceneLoaded()) co_await engine::NextFrame();
    if (!navMeshAgent) navMeshAgent = GetComponent<engine::NavAgent>();
    if (navMeshAgent) {
        navMeshAgent->SetDestination(transform().position());
        navMeshAgent->Warp(spawnPosition);
        navMeshAgent->isStopped = false;
    } else {
        transform().SetPosition(spawnPosition);
    }
    const auto* network = ServerNetworkManager::Instance();
    // Without settings the distance is 37.5, and 37.5 × 37.5 = 1406.25 is the same limit as the
    // field's default. Squared limits spare the loop a square root.
    const float detection = network && network->setting ? network->setting->MonsterDetectionDistance : 37.5f;
    tagetDis[1] = detection * detection;
    PlayIdleAnimation();
    // this routine runs on to its end; only the older ones stop
    StopAllCoroutines();
    // Has to follow the stop above, which would otherwise end the new loop too.
    StartCoroutine(ApproachTargetCoroutine());
    if (isBoss) {
        if (audioSource && !bossSoundList.empty() && bossSoundList[0])
            audioSource->PlayOneShot(bossSoundList[0]);
        if (bossParticle) bossParticle->Play();
    } else if (bossParticle && bossParticle->isPlaying()) {
        bossParticle->Stop();
    }
}

engine::Routine MobAnimation::ApproachTargetCoroutine() {
    while (IsAlive()) {
        if (!ActiveSceneLoaded()) co_await engine::NextFrame();
        if (!targetHero) {
            // nobody to run at: stand and look again later
            PlayIdleAnimation();
            co_await engine::WaitForSeconds(0.5f);
            continue;
        }
        const engine::Vector3 hero = targetHero->transform().position();
        const float d2 = (hero - transform().position()).sqrMagnitude();
        // With the default limits a hero 4 units away (16) is attacked, one at 10 units (100) is
        // chased and one at 40 units (1600) is ignored. Exactly 5 units still counts as attack
        // range.
        if (d2 <= tagetDis[0]) {
            PlayAttackAnimation();
            co_await engine::WaitForSeconds(3);
        } else if (d2 < tagetDis[1]) {
            // MobIdentity switches the agent off when the monster dies, so the destination is set
            // only on an enabled one.
            if (navMeshAgent && navMeshAgent->enabled()) navMeshAgent->SetDestination(hero);
            PlayRunAnimation();
            co_await engine::WaitForSeconds(0.5f);
        } else {
            PlayIdleAnimation();
            co_await engine::WaitForSeconds(0.5f);
        }
    }
}

// Clears pending triggers first, so an earlier request cannot fire after the new one. Without an
// animator, as when no model is loaded, it does nothing.
void MobAnimation::SetOnly(const char* trigger) {
    if (!animator) return;
    animator->ResetAllTriggers();
    animator->SetTrigger(trigger);
}

void MobAnimation::PlayIdleAnimation() {
    SetOnly("Idle");
}
void MobAnimation::PlayRunAnimation() {
    SetOnly("Run");
}
void MobAnimation::PlayDieAnimation() {
    SetOnly("Die");
}

void MobAnimation::PlayAttackAnimation() {
    SetOnly("Attack");
    // Runs beside the chase loop, so the delay of the effect does not add to the loop's own pause.
    StartCoroutine(AttackEffectCoroutine());
}

engine::Routine MobAnimation::AttackEffectCoroutine() {
    co_await engine::WaitForSeconds(0.3f);
    // The monster may have died during the 0.3 seconds; a dead one shows no hit and makes no
    // sound.
    if (!IsAlive()) co_return;
    if (EffectController* effects = EffectController::Instance(); effects && targetHero)
        effects->ShowHitEffect(*targetHero, false);
    if (audioSource && !defaultAttackSoundList.empty()) {
        const int pick = engine::Random::Range(0, static_cast<int>(defaultAttackSoundList.size()));
        if (const auto& clip = defaultAttackSoundList[static_cast<size_t>(pick)])
            audioSource->PlayOneShot(clip);
    }
}

void MobAnimation::Update() {
    if (!targetHero || !IsAlive()) return;
    // From a speed of 0.1 upwards this routine leaves the rotation alone.
    if (navMeshAgent && navMeshAgent->velocity().magnitude() >= 0.1f) return;
    engine::Vector3 toHero = targetHero->transform().position() - transform().position();
    if (toHero.sqrMagnitude() <= 0) return; // the hero stands on the monster: no direction to face
    const engine::Quaternion look = engine::Quaternion::LookRotation(toHero, engine::Vector3::up());
    // Each frame covers a share of the remaining turn equal to the frame time, about 2% at 0.02
    // seconds, so the turn eases out.
    transform().SetRotation(
        engine::Quaternion::Slerp(transform().rotation(), look, engine::Time::deltaTime()));
}

void MobAnimation::RefreshVisual(const std::string& path) {
    // Both references are cleared before loading, so after a failed load the animation calls find
    // no animator and return quietly.
    if (visual) engine::Destroy(visual.get());
    visual.reset();
    animator.reset();
    engine::SceneObject* model = engine::Resources::Instantiate(path, &gameObject());
    if (!model) return; // logged by the template registry
    // the template's own scale stays
    model->transform().SetLocalRotation(engine::Quaternion::identity());
    model->transform().SetLocalPosition(engine::Vector3::zero());
    visual = model;
    animator = model->GetComponentInChildren<engine::Animator>(true);
}

void MobAnimation::RemoveVisual(float delay) {
    if (!visual) return;
    engine::Destroy(visual.get(), delay);
    // With a positive delay the reference stays, so RefreshVisual can still remove the old model
    // before the time is up.
    if (delay <= 0) visual.reset();
}

} // namespace game
