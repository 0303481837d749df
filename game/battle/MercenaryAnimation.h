// The mercenary's visual side: model and aura, the follow movement toward the hero's target, the
// animation triggers, the pooled projectile of each attack and the skill effects and sounds.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Message.h"
#include "engine/Ref.h"
#include "engine/Resources.h"
#include "engine/Routine.h"
#include "game/model/MercenarySkillModel.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NavAgent;
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace game {

class HeroIdentity;
class DespawnIn;

class MercenaryAnimation : public engine::Behaviour {
public:
    std::string currentMercenaryId;
    engine::Ref<engine::SceneObject> mercenaryVisual;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavAgent> navMeshAgent;
    engine::Ref<HeroIdentity> targetHero;
    engine::Ref<engine::SceneObject> auraVisual;
    /// Projectile templates, one per mercenary number.
    std::vector<engine::TemplateRef> defaultAttackEffectList;
    std::vector<engine::Ref<engine::ParticleSystem>> mercenarySkillEffectList;
    int defaultAttackEffectIndex = 0;
    engine::Ref<engine::ParticleSystem> currentSkillEffect;
    std::vector<std::shared_ptr<const engine::AudioClip>> mercenarySkillSoundList, defaultAttackSoundList,
        impactSoundList;
    engine::Ref<engine::AudioSource> audioSourceAttack, audioSourceImpact;

    void RefreshVisual(const std::string& mercenaryId);
    void RefreshVisualAura(const std::string& auraId);
    void Reset(bool resetPosition);
    void ApproachTarget();
    void PlayIdleAnimation();
    void PlayRunAnimation();
    void PlayDefaultAttackAnimation(engine::SceneObject* target, float speed);
    void PlaySkillAttackAnimation(const std::vector<engine::Vector3>& points, float speed, MercenarySkill skill);
    void PlayMercenarySkillSound(MercenarySkill skill);
    bool IsCurrentSkillEffectEnd();

    void Update() override;

private:
    engine::Routine FollowRoutine();
    engine::Routine ShootRoutine(engine::Ref<engine::SceneObject> target, float speed);
    engine::Routine SkillEffectRoutine(std::vector<engine::Vector3> points, MercenarySkill skill);
    engine::Routine LoopSkillSoundRoutine(std::shared_ptr<const engine::AudioClip> clip);
    engine::Routine DelayedSkillSoundRoutine(std::shared_ptr<const engine::AudioClip> clip);
    std::shared_ptr<const engine::AudioClip> SkillClip(MercenarySkill skill) const;
    void EndSkillSoundLoop();

    engine::RoutineHandle skillSoundLoop_;
};

/// What flies from the mercenary to its target; it returns to its pool on arrival.
class Projectile : public engine::Behaviour, public engine::MessageReceiver {
public:
    engine::TemplateRef hitEffect;
    float xSpeed = 0, zSpeed = 0;
    engine::Ref<DespawnIn> despawnIn;
    engine::Ref<engine::SceneObject> target;

    void SetProjectile(engine::Vector3 start, engine::SceneObject* target);
    void Update() override;
    void OnDespawn();
    void OnMessage(std::string_view message) override;
};

/// Projectile templates of the five mercenaries, by number from 1.
std::string MercenaryProjectilePath(int number);
/// Registers the projectile and hit-effect templates (when missing) and makes a pool for each.
void RegisterMercenaryProjectiles();
/// Fills what the mercenary object's template leaves open: projectile list, skill effects, sounds, audio
/// sources and the navigation agent.
void SetUpMercenaryVisuals(engine::SceneObject& mercenary, MercenaryAnimation& animation);

} // namespace game
