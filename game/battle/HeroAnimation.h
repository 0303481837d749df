// The hero's visual side in every battle mode: the model built from the equipped class or body costume,
// weapon or weapon costume, orb and wing; animation triggers, attack and skill effects and sounds, camera
// shakes after skills, the approach by navigation and the walking speed.
#pragma once

#include <functional>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/modes/TargetTrackerLateFollow.h"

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
class InventoryModel;
class UserModel;

struct CostumeWeaponeAttackEffectInfo {
    std::string CostumeWeapon;
    engine::Ref<engine::ParticleSystem> AttackEffect;
};

/// The aura does not turn with its owner.
class AuraVisual : public engine::Behaviour {
public:
    void LateUpdate() override;
};

/// The orb circling the weapon.
class OrbVisual : public engine::Behaviour {
public:
    float _speed = 2;
    float _spacing = 0.75f;
    float _degree = 0;
    void Update() override;
};

/// Marks the weapon mesh of a character model. Without materials, the mesh keeps the resource path of the
/// texture on its material's "_MainTex" slot.
class WeaponVisual : public engine::Behaviour {
public:
    std::string _MainTex;
};

class HeroAnimation : public engine::Behaviour {
public:
    std::string currentWeaponId, currentClassId, _equipCostumeBodyId, _equipCostumeWeapon;
    std::vector<CostumeWeaponeAttackEffectInfo> costumeWeaponAttackEffectInfo;
    engine::Ref<engine::Animator> animator;
    engine::Ref<engine::NavAgent> navMeshAgent;
    engine::Ref<engine::ParticleSystem> selectAttackEffect;
    std::vector<engine::Ref<engine::ParticleSystem>> defaultAttackEffectList;
    int defaultAttackEffectIndex = 0;
    std::vector<std::shared_ptr<const engine::AudioClip>> defaultAttackSoundList, impactSoundList;
    /// Skill 1, 2, 3, then the extra forms of skills 1, 2, 3.
    std::vector<engine::Ref<engine::ParticleSystem>> skillAttackEffectList;
    std::vector<std::shared_ptr<const engine::AudioClip>> skillAttackSoundList;
    engine::Ref<HeroIdentity> heroIdentity;
    engine::Ref<engine::SceneObject> characterVisual;
    engine::Ref<engine::SceneObject> feverVisual;
    engine::Ref<engine::SceneObject> weaponVisual;
    engine::Ref<engine::SceneObject> auraVisual;
    engine::Ref<engine::AudioSource> audioSourceAttack, audioSourceImpact;
    std::vector<engine::Ref<engine::SceneObject>> wingList;
    ShakeData skill1ShakeData, skill2ShakeData, skill3ShakeData;
    /// The weapon-costume mount, the costume weapon on it, and the orb mount; all live inside the model.
    engine::Ref<engine::SceneObject> _equipCostumeWeaponParent, _equipCostumeWeaponTran, _equipOrbParent;

    void RefreshVisual(const std::string& classId, const std::string& weaponId, const std::string& costumeBodyId,
                       const std::string& costumeWeaponId, const std::string& orbId, int wingIndex,
                       bool forceChange);
    void RefreshVisualAura(const std::string& auraId);
    void ChangeWeapon(const std::string& weaponId, const std::string& costumeWeaponId, bool forceChange = false);
    void ChangeOrb(const std::string& orbId);

    /// Walking speed from the costumes' move buffs and the movement relic of the bound player.
    void AdjustMoveSpeed();
    /// 8 x the movement relic's factor x both costume move buffs of a player.
    static float WalkingSpeed(const UserModel* user, const InventoryModel* inventory);
    float MoveSpeed() const;
    bool IsApproaching() const { return isApproaching; }
    bool IsDying() const { return isDying; }

    void Reset(engine::Vector3 spawnPoint);
    void ApproachTargetMob();
    void ApproachTargetHero();
    void ApproachTarget(engine::Vector3 destination, std::function<void()> onFinish);
    void ApproachStop();

    void PlayIdleAnimation();
    void PlayRunAnimation();
    void PlayDieAnimation();
    void PlayDefaultAttackAnimation(float speed);
    void PlaySkill1AttackAnimation(bool isEx, float speed);
    void PlaySkill2AttackAnimation(bool isEx, float speed);
    void PlaySkill3AttackAnimation(bool isEx, float speed);
    void PlaySkillEffect(int effectIndex);
    void PlayImpactSound();
    void PlayNoImpactSound();
    void SetFeverEffect(bool on);

    void Start() override;

    bool isApproaching = false;
    bool isDying = false;

private:
    engine::Routine ApproachTargetIdentityCoroutine();
    engine::Routine ApproachTargetCoroutine(engine::Vector3 destination, std::function<void()> onFinish);
    engine::Routine DefaultAttackEffectCoroutine(float delay);
    engine::Routine Skill1Coroutine(bool isEx, float speed);
    engine::Routine Skill2Coroutine(bool isEx, float speed);
    engine::Routine Skill3Coroutine(bool isEx, float speed);
    engine::Routine PlaySkillEffectCoroutine(engine::Ref<engine::ParticleSystem> effect);
    void StartApproach(engine::Routine routine);
    bool CanAnimate() const;
    void ResetTriggers(std::initializer_list<const char*> names);
    void FindWeaponMesh();
    void SetWeaponTexture(const std::string& weaponId);
    void SelectDefaultAttackEffect(const std::string& weaponId);
    void PlaceWing(int wingIndex);
    void ShakeCamera(const ShakeData& shakeData);
    void PlayOneShot(engine::AudioSource* source,
                     const std::vector<std::shared_ptr<const engine::AudioClip>>& clips, size_t index);

    engine::RoutineHandle approachCoroutine;
    std::vector<engine::Vector3> _skillAttackEffectPtList, _skillAttackEffectScList;
    std::vector<engine::Quaternion> _skillAttackEffectRtList;
};

} // namespace game
