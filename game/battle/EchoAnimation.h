// The echo's look: EchoAnimation plays its animation triggers, the attack and skill effects with their
// sounds and the hit feedback; EchoVisual loads the echo's model and its aura by resource path.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"

namespace engine {
class Animator;
class AudioClip;
class AudioSource;
class NavAgent;
class ParticleSystem;
class SceneObject;
} // namespace engine

namespace game {

enum class EchoSkillKind : int32_t;

/// A local placement relative to the echo.
struct EffectTransform {
    engine::Vector3 position{};
    engine::Quaternion rotation{};
    engine::Vector3 scale = engine::Vector3::one();
};

/// What one attack of the echo shows and sounds.
struct AttackResources {
    engine::Ref<engine::ParticleSystem> attackEffect;
    EffectTransform effectTransform;
    engine::Ref<engine::ParticleSystem> exAttackEffect;
    EffectTransform exEffectTransform;
    std::shared_ptr<const engine::AudioClip> attackSound;
};

class EchoAnimation : public engine::Behaviour {
public:
    /// The height skill 1 lifts the model to.
    static constexpr float kSkill1LiftHeight = 5.5f;

    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::Animator> _animator;
    engine::Ref<engine::NavAgent> _navMeshAgent;
    engine::Ref<engine::SceneObject> _targetHero;
    AttackResources _defaultAttack, _skill1Attack, _skill2Attack, _skill3Attack;
    std::vector<std::shared_ptr<const engine::AudioClip>> _impactSoundList;
    engine::Ref<engine::AudioSource> _audioSourceAttack, _audioSourceImpact;

    /// Takes the effects' placements from where they stand (once), then binds the model.
    void Init(engine::SceneObject* model);
    /// Binds the model and its animator; a missing model is ignored.
    void SetModel(engine::SceneObject* model);

    void PlayIdleAnimation();
    void PlayRunAnimation();
    void PlayDefaultAttackAnimation(engine::SceneObject* target, float speed);
    void PlaySkill1AttackAnimation(engine::SceneObject* target, bool isExSkill, float speed);
    void PlaySkill2AttackAnimation(engine::SceneObject* target, bool isExSkill, float speed);
    void PlaySkill3AttackAnimation(engine::SceneObject* target, bool isExSkill, float speed);
    /// Casts the effect at its placement; it stays where it was cast while the echo moves on.
    void PlaySkillEffect(engine::ParticleSystem* effect, const EffectTransform& effectTransform);
    void HitEffectAndSound(EchoSkillKind kind);
    void PlayImpactSound();
    void PlayNoImpactSound();

private:
    bool HasAnimator() const;
    engine::Routine DefaultAttackRoutine(float speed);
    engine::Routine Skill1Routine(bool isExSkill, float speed);
    engine::Routine Skill2Routine(bool isExSkill, float speed);
    engine::Routine Skill3Routine(bool isExSkill, float speed);
    engine::Routine SkillEffectRoutine(engine::Ref<engine::ParticleSystem> effect);
    /// Moves the model's local position toward a point for `duration` seconds, by (t / duration)^power.
    engine::Routine MoveModel(engine::Vector3 to, float duration, float power);

    bool placementsTaken_ = false;
};

class EchoVisual : public engine::Behaviour {
public:
    std::string _curEchoId;
    std::string _curAuraId;
    engine::Ref<engine::SceneObject> _model;
    engine::Ref<engine::SceneObject> _aura;

    engine::SceneObject* Model() const { return _model.get(); }
    engine::SceneObject* Aura() const { return _aura.get(); }

    /// Loads the echo's model (none for an empty id) and its aura.
    engine::SceneObject* Init(const std::string& echoId, const std::string& auraId);
    /// Loads another echo's model; keeps the one shown when nothing changed; otherwise shows none.
    engine::SceneObject* UpdateModel(const std::string& echoId, const std::string& prevEchoId);
    /// The aura the inventory has equipped.
    void UpdateAura();
    void UpdateAura(const std::string& auraId);

private:
    engine::SceneObject* LoadModel(const std::string& echoId);
    void DestroyModel();
};

/// Resource path of an echo's model.
std::string EchoModelPath(const std::string& echoId);

/// Fills what the echo object's template leaves open: the four attack resources with their Ex
/// placements, the impact clips and both audio sources.
void SetUpEchoVisuals(engine::SceneObject& echo, EchoAnimation& animation);

} // namespace game
