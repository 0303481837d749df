// The hired mercenary of the stage battle: it shoots with every attack of the hero and casts one of
// three skills in turn. Its cooldown and rotation are one copy for the whole run.
#pragma once

#include <vector>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "engine/Component.h"
#include "game/battle/DamageInfo.h"
#include "game/model/MercenarySkillModel.h"

namespace game {

class MercenaryAnimation;
class MobIdentity;
class IngameMainController;

class MercenaryIdentity : public engine::Behaviour {
public:
    // Shared by every mercenary object; they outlive battles and scene changes.
    static inline float _currentSkillTotalCooldown = 0;
    static inline float _skillCooldownPass = 0;
    static inline MercenarySkill _currentSkill = MercenarySkill::NONE;
    /// Tests start a fresh run.
    static void ResetShared();

    bool _isUsingSKill = false;
    bool IsChangeSkill = false;
    engine::Ref<MercenaryAnimation> _mercenaryAnimation;
    engine::Ref<IngameMainController> _mobController;
    std::vector<engine::Vector3> _currentSkillPosion;

    float SkillCooldown() const;
    float SkillCooldownTime() const { return _currentSkillTotalCooldown - _skillCooldownPass; }
    MercenarySkill CurrentSkill() const { return _currentSkill; }

    void Init();
    void PlayMercenaryAttackAnimation(MobIdentity* target, float speed);
    void StartSkillEffect(MobIdentity* target, float speed);
    void MercenaryAttack(MobIdentity* target, float speed);
    void UseSKillAfter();
    DamageInfo CalculateMecenaryDamageMain(MobIdentity* target);
    double AdditionalSkillDamage(MercenarySkill skill);
    static int GetMaxCiricalType(float critical, float super, float ultimate, float hyper, float exceed);

    void Update() override;
};

} // namespace game
