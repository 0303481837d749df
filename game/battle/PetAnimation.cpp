/*
 * Swaps the pet's model under this object and keeps it trotting after the hero. RefreshVisual
 * supplies the animator that the two Play methods drive; a coroutine started by Reset or
 * ApproachTarget polls the distance, sets the agent's destination and picks the animation. Update
 * only turns the pet while it stands.
 */
#include "game/battle/PetAnimation.h"

#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"

namespace game {

std::string PetModelPath(const std::string& petId) {
    return "Pets/Visuals/P" + (petId.empty() ? std::string() : petId.substr(1));
}

void PetAnimation::RefreshVisual(const std::string& petId) {
    if (petId == currentPetId) return;
    if (visual) engine::Destroy(*visual);
    // Cleared before loading, so with an empty id or a missing template the Play methods find no
    // animator and return.
    visual = nullptr;
    animator = nullptr;
    if (!petId.empty()) {
        // a missing template is reported by the resources; the pet then follows without a model
        if (engine::SceneObject* model = engine::Resources::Instantiate(PetModelPath(petId), &gameObject())) {
            model->transform().SetLocalPosition(engine::Vector3::zero());
            model->transform().SetLocalRotation(engine::Quaternion::identity());
            visual = model;
            animator = model->GetComponentInChildren<engine::Animator>(true);
        }
    }
    // Stored even when the template is missing, so the same id is not loaded again.
    currentPetId = petId;
}

void PetAnimation::Reset(bool resetPosition) {
    if (resetPosition && targetHero) {
        const engine::Vector3 behind = targetHero->transform().position() - engine::Vector3::forward() * 0.5f;
        if (navMeshAgent)
            navMeshAgent->Warp(behind);
        else
            transform().SetPosition(behind);
    }
    PlayIdleAnimation();
    // The running loop ends first, or two loops would set the destination side by side.
    StopAllCoroutines();
    StartCoroutine(FollowRoutine());
}

void PetAnimation::ApproachTarget() {
    StartCoroutine(FollowRoutine());
}

engine::Routine PetAnimation::FollowRoutine() {
    for (;;) {
        const engine::SceneObject* hero = targetHero.get();
        // During a chase the destination is renewed every 0.25 seconds, as the hero moves; within
        // range, or without a hero, the next check comes 2 seconds later.
        if (hero && engine::Vector3::Distance(transform().position(), hero->transform().position()) >
                        kFollowDistance) {
            if (navMeshAgent) navMeshAgent->SetDestination(hero->transform().position());
            PlayRunAnimation();
            co_await engine::WaitForSeconds(0.25f);
        } else {
            PlayIdleAnimation();
            co_await engine::WaitForSeconds(2);
        }
    }
}

void PetAnimation::PlayIdleAnimation() {
    if (!animator) return;
    animator->speed = 1;
    // A trigger stays set until a transition uses it, so the opposite one is withdrawn.
    animator->ResetTrigger("Run");
    animator->SetTrigger("Idle");
}

void PetAnimation::PlayRunAnimation() {
    if (!animator) return;
    animator->speed = 2;
    animator->SetTrigger("Run");
    animator->ResetTrigger("Idle");
}

void PetAnimation::Update() {
    const engine::SceneObject* hero = targetHero.get();
    if (!hero) return;
    // while standing, turn toward the hero
    if (navMeshAgent && navMeshAgent->velocity().magnitude() >= 0.1f) return;
    const engine::Vector3 toHero = hero->transform().position() - transform().position();
    if (toHero.sqrMagnitude() <= 1e-10f) return;
    const engine::Quaternion look = engine::Quaternion::LookRotation(toHero, engine::Vector3::up());
    // Turns by a share of the remaining angle: a 0.02 second frame covers 2% of it.
    transform().SetRotation(
        engine::Quaternion::Slerp(transform().rotation(), look, engine::Time::deltaTime()));
}

} // namespace game
