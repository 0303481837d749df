// A monster's visual side: its model, animator and the navigation agent's chase, with a cosmetic loop
// in which it runs at the hero and plays attacks that deal no damage.
#pragma once

#include <array>
#include <memory>
#include <string>
#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Component.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NavAgent;
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace game {

class MobIdentity;

class MobAnimation : public engine::Behaviour {
public:
    std::string currentMobId;
    engine::Ref<engine::SceneObject> visual;
    engine::Ref<engine::Animator> animator;
    std::vector<std::shared_ptr<const engine::AudioClip>> defaultAttackSoundList;
    std::vector<std::shared_ptr<const engine::AudioClip>> bossSoundList;
    engine::Ref<engine::NavAgent> navMeshAgent;
    engine::Ref<MobIdentity> mobIdentity;
    engine::Ref<engine::SceneObject> targetHero;
    engine::Ref<engine::AudioSource> audioSource;
    engine::Ref<engine::ParticleSystem> bossParticle;
    /// Squared attack distance (5 units) and squared detection distance.
    std::array<float, 2> tagetDis{25, 1406.25f};

    bool IsApproaching() const { return isApproaching; }

    void Reset(engine::SceneObject* target, engine::Vector3 spawnPosition, bool isBoss);
    void PlayIdleAnimation();
    void PlayRunAnimation();
    void PlayAttackAnimation();
    void PlayDieAnimation();
    void PlayHitAnimation() {}
    /// Replaces the model by a copy of the template at path.
    void RefreshVisual(const std::string& path);
    void RemoveVisual(float delay);

    void Update() override;

    bool isApproaching = false;

private:
    engine::Routine ResetCoroutine(engine::Vector3 spawnPosition, bool isBoss);
    engine::Routine ApproachTargetCoroutine();
    engine::Routine AttackEffectCoroutine();
    /// The monster still stands: its actor is there and has hit points left.
    bool IsAlive() const;
    void SetOnly(const char* trigger);
};

} // namespace game
