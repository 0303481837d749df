// The hired mercenary of the stage battle: it shoots with every attack of the hero and casts one of
// three skills in turn. Its cooldown and rotation are one copy for the whole run.
#pragma once

#include <memory>
#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/battle/BaseIdentity.h"
#include "game/battle/DamageInfo.h"
#include "game/model/GuildRelicModel.h"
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

    /// Fill of the skill button, 0 to 1.
    float SkillCooldown() const;
    float SkillCooldownTime() const { return _currentSkillTotalCooldown - _skillCooldownPass; }
    MercenarySkill CurrentSkill() const { return _currentSkill; }

    void Init();
    /// The target is the hero's monster, or the hero itself when the skill button is pressed without one.
    void PlayMercenaryAttackAnimation(BaseIdentity* target, float speed);
    void StartSkillEffect(BaseIdentity* target, float speed);
    void MercenaryAttack(MobIdentity* target, float speed);
    void UseSKillAfter();
    DamageInfo CalculateMecenaryDamageMain(MobIdentity* target);
    double AdditionalSkillDamage(MercenarySkill skill);
    static int GetMaxCiricalType(float critical, float super, float ultimate, float hyper, float exceed);
    /// The guild's mercenary-attack percent: the first MERCENARY_ATTACK relic's multiplier × 100, else 100.
    static float GuildMercenaryAttackPercent(std::vector<GuildRelicModel>& relics);

    void Update() override;

private:
    /// One skill hit's amount from the monster's hit record, before a placed skill splits it into ticks.
    static BigInteger SkillAmount(const DamageInfo& hit, double additional, const MercenarySkillModel& record);
    /// The current skill is a real one and its cooldown has run out.
    bool IsSkillReady() const;
    bool IsSkillAsked() const;
    BaseIdentity::KillCallback OnKill(float speed) const;
    engine::Routine NormalHitRoutine(engine::Ref<MobIdentity> target, float speed);
    engine::Routine RangeSkillRoutine(float speed, float castingTime, float delay, float range, MercenarySkill skill);
    engine::Routine PlacedSkillRoutine(engine::Vector3 point, float speed, float castingTime, float delay,
                                       float range, MercenarySkill skill);
};

} // namespace game
