// The echo: a clone of the hero that fights beside it in the stage battle. It has no hit points and no
// damage of its own: it walks through four states (idle, following the hero, chasing the hero's target,
// attacking), keeps three skill cooldowns of its own and strikes with its hero's damage calculation.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/shell/Enum.h"

namespace engine {
class NavAgent;
class SceneObject;
} // namespace engine

namespace game {

class BaseIdentity;
class EchoAnimation;
class EchoVisual;
class HeroIdentity;

enum class EchoState : int32_t { Idle = 0, FollowingHero = 1, Chasing = 2, Attacking = 3 };
HALBERD_ENUM_NAMES(EchoState, Idle, FollowingHero, Chasing, Attacking)

/// 0 is the normal attack, 1 to 3 the hero's skills; the echo itself makes only 0 to 3.
enum class EchoSkillKind : int32_t {
    NONE = 0,
    Skill_01 = 1,
    Skill_02 = 2,
    Skill_03 = 3,
    Skill_01_Ex = 4,
    SKill_02_Ex = 5,
    SKill_03_Ex = 6,
};
HALBERD_ENUM_NAMES(EchoSkillKind, NONE, Skill_01, Skill_02, Skill_03, Skill_01_Ex, SKill_02_Ex, SKill_03_Ex)

class EchoIdentity : public engine::Behaviour {
public:
    /// Squared distance below which the echo is near its hero.
    static inline float DistanceToHero = 30;
    /// Squared distance below which the hero's target is within the echo's reach.
    static inline float AttackRange = 40;

    std::array<float, 3> _skillCoolTimes{7, 12, 20};
    std::array<float, 3> _elapsedSkillCooldowns{0, 0, 0};
    engine::Ref<HeroIdentity> _myHeroIdentity;
    engine::Ref<EchoVisual> _echoVisual;
    engine::Ref<EchoAnimation> _echoAnimation;
    engine::Ref<engine::NavAgent> _navMeshAgent;

    EchoSkillKind CurrentSkillKind() const { return _currentSkillKind; }
    EchoState CurrentState() const { return _curEchoState; }
    bool HasModel() const { return _hasModel; }
    bool IsAttacking() const { return _isAttacking; }
    bool IsUsingSkill() const { return _isUsingSkill; }
    bool IsInitialized() const { return _isInitialized; }
    /// Position of the hero's target, or the origin without one.
    engine::Vector3 TargetPosition() const;

    /// Binds the hero and the companions and builds the cooldowns; with an echo id, loads its model.
    void Init(HeroIdentity* hero, const std::optional<std::string>& echoId, const std::string& auraId);
    /// Optionally puts the echo beside the hero, then restarts the current state.
    void Reset(bool needsReposition);
    /// Stops every routine of the echo and starts the current state's.
    void UpdateState();
    void UpdateVisual(const std::string& echoId, const std::string& prevEchoId);
    void UpdateAura(const std::string& auraId);

    // Cooldowns and skills.
    float FinalSkillCooldown(int i) const;
    float SpeedToUse() const;
    /// Seconds before and after the hit at attack speed 1.
    static std::pair<float, float> GetAttackDuration(EchoSkillKind kind);
    bool CheckSkillExUse(EchoSkillKind kind, EchoSkillKind& outKind);
    bool ResetSkillCoolTimeWhenSkillUse(EchoSkillKind kind);
    /// Picks the highest ready and learned skill (or the normal attack) and runs the attack step with it.
    engine::Routine TryUseSkill(std::function<engine::Routine(EchoSkillKind)> attack);
    /// One attack step: animation, the hit on every monster in reach, the wait after it.
    engine::Routine ProcessAttack(EchoSkillKind kind);
    void PlaySkillAnimation(engine::SceneObject* target, EchoSkillKind kind, bool isExSkill);

    void Update() override;

private:
    engine::Routine Idle();
    engine::Routine FollowingHero();
    engine::Routine Chasing();
    engine::Routine Attacking();

    bool HeroIsNear() const;
    bool TargetInRange() const;
    void SetDestination(engine::Vector3 destination);
    void FaceTarget();
    BaseIdentity* HeroTarget() const;

    EchoSkillKind _currentSkillKind = EchoSkillKind::NONE;
    bool _hasModel = false;
    bool _isAttacking = false;
    bool _isUsingSkill = false;
    bool _isInitialized = false;
    EchoState _curEchoState = EchoState::Idle;
};

} // namespace game
