// The hero actor of every battle scene: bound to one player's records and one battle mode, it keeps the
// three skill cooldowns, finds targets, moves through its animation companion and runs the attack cycle
// of the stage hunt; each hit's damage is worked out here from the stat engine of its mode.
#pragma once

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/battle/BaseIdentity.h"

namespace game {

class HeroAnimation;
class MercenaryAnimation;
class MercenaryIdentity;
class BaseMobController;
class BaseRaidController;
class NumberProcess;
class UserModel;
class InventoryModel;
enum class EchoSkillKind : int32_t;

class HeroIdentity : public BaseIdentity {
public:
    static constexpr float DefaultAttackDistance = 6;

    bool isAlive = true;
    std::array<float, 3> skillCooldownList{10, 15, 20};
    std::array<float, 3> skillCooldownPassed{0, 0, 0};
    engine::Ref<HeroAnimation> heroAnimation;
    engine::Ref<MercenaryAnimation> mercenaryAnimation;
    engine::Ref<MercenaryIdentity> mercenaryIdentity;

    bool IsAttacking() const { return isAttacking; }
    bool IsInSkillAttack() const { return isInSkillAttack; }
    /// The animation companion is approaching a destination.
    bool IsRunning() const;
    BaseIdentity* TargetIdentity() const { return targetIdentity.get(); }
    HeroAnimation* GetHeroAnimation() const { return heroAnimation.get(); }
    bool IsMine() const { return _isMine; }
    bool IsForMain() const { return _isForMain; }
    UserModel* BoundUser() const { return _userModel.get(); }
    InventoryModel* BoundInventory() const { return _userInventoryModel.get(); }
    /// The attack speed of the hero's mode, with the speed buff.
    float SpeedToUse() const;

    float skill1CurrentCoolTime() const { return CurrentCoolTime(0); }
    float skill2CurrentCoolTime() const { return CurrentCoolTime(1); }
    float skill3CurrentCoolTime() const { return CurrentCoolTime(2); }
    float skill1Cooldown() const { return CooldownProgress(0); }
    float skill2Cooldown() const { return CooldownProgress(1); }
    float skill3Cooldown() const { return CooldownProgress(2); }

    void Reset(bool isMine, bool resetPosition, const std::string& classId, const std::string& weaponId,
               const std::string& costumeBodyId, const std::string& costumeWeaponId, const std::string& auraId,
               const std::string& orbId, int wingIndex, bool isForArena = false, bool isForRaid = false,
               bool isForGuildRaid = false, bool isForRuneDungeon = false, bool isPurgatory = false,
               bool isArenaOfFallenAngel = false);
    void Refresh(const std::string& classId, const std::string& weaponId, const std::string& costumeBodyId,
                 const std::string& costumeWeaponId, const std::string& auraId, const std::string& orbId,
                 int wingIndex, bool forceChange);

    // Cooldowns.
    float FinalSkillCooldown(int skillIdx) const;
    void UseSkillActive(const std::function<void(int)>& callback);
    int UseFakeSkilActive();
    bool ResetSkillCoolTimeWhenSkillUse(int skillIndex);

    // Movement.
    void MoveWithDirection(engine::Vector3 direction);
    void MoveToDestination(engine::Vector3 destination);
    void MoveImmediately(engine::Vector3 destination);
    void MoveStop();

    // Targets and the attack cycle.
    void PlaySkillAnimation(int skillIndex, bool isExSkillUse);
    void FindTarget();
    void AttackMobAfterMoveToMob();
    void AttackMob(int skillIndex);
    engine::Vector3 GetSpawnPositionForMain();
    void Die();

    // The side modes: arena and tower, fallen-angel arena, purgatory, raid and guild raid.
    /// Books the hero's own hit (the tally of its mode), then the extra-skill follow-ups.
    void AttackByDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    /// Adds the hit to the mode's tally and shows the number over the target.
    void PrcDemage(DamageInfo damageInfo, BaseIdentity* target, KillCallback attackByMonsterKill) override;
    using BaseIdentity::PrcDemage;
    void SettingBaseRaidController(BaseRaidController* baseRaidController);
    BaseRaidController* RaidController() const { return _raidController.get(); }
    /// The arena's opposing hero, set by the arena battle.
    void SetTargetIdentity(BaseIdentity* target) { targetIdentity = engine::Ref<BaseIdentity>(target); }
    /// The raid spawn point farthest from the allies (the first on ties).
    engine::Vector3 GetSpawnPositionForRaid();
    void AttackHeroAfterMoveToHero();
    void AttackHero(int skillIndex);
    void ArenaOfFallenAngelAttack();
    void AttackArenaOfFallenAngelBoss(int skillIndex);
    /// A given monster becomes the target; without one, the nearest living shown monster.
    void FindPurgatroyTarget(BaseIdentity* target = nullptr);
    void AttackPurgatoryBossAfterMoveToPurgatoryBoss();
    void AttackPurgatoryBoss(int skillIndex);
    void AttackRaidBossAfterMoveToRaidBoss();
    void AttackRaidBoss(int skillIndex);
    /// An ally's damage-free attack toward the boss.
    void FakeAttack();
    /// Guild-raid points of a hit: floor(log10(damage) x rate); nothing for a hit without damage.
    static int32_t GuildRaidScoreOf(const BigInteger& damage, float guildRaiddamageRate);

    // Damage.
    NumberProcess* _numberController() const;
    DamageInfo CalculateDamage(bool isSkill, bool isBoss);
    DamageInfo GetDamageCalculateResult(bool isSkill, int skillIndex, bool isExSkillUse, bool isDoubleAttack,
                                        bool isBoss);
    /// The echo's hit: its kind is the skill index.
    DamageInfo GetDamageCalculateResult(bool isSkill, EchoSkillKind kind, bool isExSkillUse, bool isDoubleAttack,
                                        bool isBoss);
    static EMaxCriticalType GetMaxCiricalType(float criticalChance, float superChance, float ultimateChance,
                                              float hyperChance, float exceedChance, float unlimitedChance);
    bool CheckSkillExUse(int skillIndex, int& outSkillEx);
    /// Seconds to the hit and after it, at attack speed 1.
    static std::pair<float, float> GetAttackDuration(int skillIndex);
    /// Squared reach and whether only targets ahead are struck.
    static std::pair<float, bool> GetSkillDistanceAndForward(int skillIndex);
    static std::pair<float, bool> GetSkillDistanceAndForward(EchoSkillKind kind);
    /// Candidates by distance, those more than 60 degrees off the facing 3 units further.
    float TargetKey(const BaseIdentity& candidate) const;

    /// Binds another player's records (an arena opponent); the own hero binds the live records.
    void BindRecords(std::shared_ptr<UserModel> user, std::shared_ptr<InventoryModel> inventory);

    void Update() override;

protected:
    void PlayImpactSound() override;

private:
    float CurrentCoolTime(int i) const;
    float CooldownProgress(int i) const;
    bool IsAhead(engine::Vector3 point) const;
    void FaceTarget();
    engine::Routine AttackMobAfterMoveToMobCoroutine();
    engine::Routine AttackMobCoroutine(int skillIndex);
    void FindArenaOfFallenAngelTarget();
    void FaceWorldOrigin();
    /// Waits the seconds over the attack speed, the speed read again at every step.
    engine::Routine StepWait(float seconds);
    engine::Routine ApproachWhileSearching();
    /// How a side-mode approach closes in: chasing a hero, a monster, or a monster searched again.
    enum class Approach { Hero, Mob, MobSearching };
    /// Walks to the target when it is more than 5 units away (else turns to it), then attacks with the
    /// best charged skill.
    engine::Routine CloseInThenAttack(Approach approach, void (HeroIdentity::*attack)(int));
    engine::Routine AttackHeroAfterMoveToHeroCoroutine();
    engine::Routine AttackHeroCoroutine(int skillIndex);
    engine::Routine ArenaOfFallenAngelAttackCoroutine();
    engine::Routine AttackArenaOfFallenAngelBossCoroutine(int skillIndex);
    engine::Routine AttackPurgatoryBossAfterMoveCoroutine();
    engine::Routine AttackPurgatoryBossCoroutine(int skillIndex);
    engine::Routine AttackRaidBossCoroutine(int skillIndex);
    engine::Routine FakeAttackCoroutine(int skillIndex);

    bool isAttacking = false;
    bool isInSkillAttack = false;
    bool _isMine = true;
    bool _isForArena = false, _isForRaid = false, _isForGuildRaid = false, _isForRuneDungeon = false;
    bool _isForMain = false, _isForPurgatory = false, _isForArenaOfFallenAngel = false;
    engine::Ref<BaseIdentity> targetIdentity;
    std::shared_ptr<InventoryModel> _userInventoryModel;
    std::shared_ptr<UserModel> _userModel;
    engine::Ref<BaseMobController> _mobController;
    engine::Ref<BaseRaidController> _raidController;
    engine::RoutineHandle moveCoroutine;
};

} // namespace game
