// The in-memory profile of the player: identity, stat-upgrade levels, buff tiers, stage progress,
// summon levels, skills, the bonus totals every growth system feeds into the stat engine, achievements,
// guide mission and naming titles. The backend client owns the one live profile; the save record is
// built from it. Its records are one owner's: it is moved, never copied.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/live/EventDailyMissionUserModel.h"
#include "game/live/TitleNamingProgress.h"
#include "game/model/AchievementModel.h"
#include "game/model/BasicAttackUpgradeInfoModel.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/GuideMissionType.h"
#include "game/model/MercenarySkillModel.h"
#include "game/model/ModelBase.h"
#include "game/model/SkillExModel.h"
#include "game/model/SkillModel.h"
#include "game/model/UpgradeModel.h"

namespace game {

// Holds player state with no logic of its own. A bonus total here is a stored result: it does not
// follow by itself when its source changes, so it has to be written again. Upgrade levels and
// totals sit in the object, the skills sit behind shared pointers, and the event mission has this
// profile as its single owner. The defaults matter too, since bonus fields start at 1 or 0
// depending on their group. The record list after the class names the same fields once more.
class UserModel : public ModelBase {
public:
    // Has to be declared, because the deleted copy constructor below counts as a declared
    // constructor and suppresses the implicit default one.
    UserModel() = default;
    // A memberwise copy of the skill lists would copy pointers, leaving two profiles that change
    // the same skill objects; deleting it turns such a copy into a compile error.
    UserModel(const UserModel&) = delete;
    UserModel& operator=(const UserModel&) = delete;
    // Spelled out because declaring the copy operations suppresses the implicit moves. A move
    // hands over the lists and the event mission but only copies plain numbers, so the source
    // still shows its old StageProgress and is not a fresh profile.
    UserModel(UserModel&&) = default;
    UserModel& operator=(UserModel&&) = default;

    std::string ServerId;
    std::string PlayerId;
    std::string NickName;
    double TimeStamp = -1; // seconds since 1970-01-01 UTC of the last saved state; -1 = none yet
    int64_t SyncVersion = 0;
    UpgradeModel Upgrade;
    // Elements are held by value, unlike the skills below: a pointer or reference to one dangles
    // once the vector reallocates.
    std::vector<BasicAttackUpgradeInfoModel> BasicAttackUpgrade;
    int32_t AutoEnabledTier = 0;
    int32_t AttackBuffTier = 0;
    int32_t SpeedBuffTier = 0;
    int32_t GoldBuffTier = 0;
    // How this number is to be read depends on isStageMulti, so a stage number taken from another
    // profile is comparable only when both flags agree.
    int32_t StageProgress = 0;
    int32_t SelectedStage = 0;
    int32_t KillCountForBestStage = 0;
    int32_t VIPLevel = 0;
    int32_t VIPExp = 0;
    int32_t WeaponGachaLevel = 0;
    int32_t WeaponGachaExp = 0;
    int32_t ClassGachaLevel = 0;
    int32_t ClassGachaExp = 0;
    int32_t MercenaryGachaLevel = 0;
    int32_t MercenaryGachaExp = 0;
    int32_t EchoGachaLevel = 0;
    int32_t EchoGachaExp = 0;
    int32_t PetGachaLevel = 0;
    int32_t PetGachaExp = 0;
    int32_t OrbGachaLevel = 0;
    int32_t OrbGachaExp = 0;
    int32_t EchoKillCount = 0;
    int32_t SavedEchoStone = 0;
    // 64 bits wide, while a single wing's owned bonus is an int32_t: two bonuses of 2,000,000,000
    // already make 4,000,000,000, past the 32-bit limit of 2,147,483,647.
    int64_t TotalWingAttackBonus = 0;
    int64_t TotalWingGoldBonus = 0;
    // The elements are pointers, so one can be null, and a change made through another shared_ptr
    // to the same skill shows here as well.
    std::vector<std::shared_ptr<SkillModel>> SkillInfo;
    std::vector<std::shared_ptr<SkillExModel>> SkillExInfo;
    std::vector<std::shared_ptr<EnchantSkillModel>> EnchantSkillInfo;
    std::vector<std::shared_ptr<MercenarySkillModel>> MercenarySkillInfo;
    // The rune and aura bonuses start at 1, so code that clears them must put back 1 and not 0. As
    // floats they carry about seven significant digits.
    float RuneGoldBonus = 1;
    float RuneAttackBonous = 1;
    float RuneCriticalAttackBonus = 1;
    float RuneSuperAttackBonus = 1;
    float RuneUltimateAttackBonus = 1;
    float RuneHyperAttackBonus = 1;
    float AuraGoldBonus = 1;
    float AuraAttackBonous = 1;
    float AuraCriticalAttackBonus = 1;
    float AuraSuperAttackBonus = 1;
    float AuraUltimateAttackBonus = 1;
    float AuraHyperAttackBonus = 1;
    // This aura group starts at 0, unlike the aura fields just above, so one reset value cannot
    // serve both groups.
    float FinalAuraGoldBonus = 0;
    float FinalAuraAttackBonous = 0;
    float FinalAuraCriticalAttackBonus = 0;
    float FinalAuraSuperAttackBonus = 0;
    float FinalAuraUltimateAttackBonus = 0;
    float FinalAuraHyperAttackBonus = 0;
    // The empty braces zero the elements; without them a default-initialised profile would hold
    // indeterminate floats. The last valid index is 16, and operator[] does not check it.
    std::array<float, 17> CostumeBodyBuff{};   // by COSTUME_BUFF value 0 to 16
    std::array<float, 17> CostumeWeaponBuff{}; // by COSTUME_BUFF value 0 to 16
    double OrbAttackBonus = 1;
    double OrbAllCriticalBonus = 1;
    int32_t OrbAllSkillLevelBonus = 0;
    double EchoAttackBonus = 1;
    double EchoAllCriticalBonus = 1;
    double EnchantScrollGoldBonus = 0;
    double EnchantScrollBerserkGoldBonus = 0;
    double EnchantScrollAttackBonus = 0;
    double EnchantScrollCriticalAttackBonus = 0;
    double EnchantScrollSuperAttackBonus = 0;
    double EnchantScrollUltimateAttackBonus = 0;
    double EnchantScrollHyperAttackBonus = 0;
    double EnchantScrollExceedAttackBonus = 0;
    double EnchantScrollUnlimitedAttackBonus = 0;
    // The six skill bonuses start at 1 while the other enchant scroll bonuses start at 0, so the
    // group cannot be reset with a single value.
    double EnchantScrollSkill1Bonus = 1;
    double EnchantScrollSkill2Bonus = 1;
    double EnchantScrollSkill3Bonus = 1;
    double EnchantScrollSkillEx1Bonus = 1;
    double EnchantScrollSkillEx2Bonus = 1;
    double EnchantScrollSkillEx3Bonus = 1;
    double AccessoryAttackBonus = 0;
    double AccessoryCriticalAttackBonus = 0;
    double AccessorySuperAttackBonus = 0;
    double AccessoryUltimateAttackBonus = 0;
    double AccessoryHyperAttackBonus = 0;
    double AccessoryExceedAttackBonus = 0;
    double AccessoryUnlimitedAttackBonus = 0;
    double AccessoryGoldBonus = 0;
    double AccessoryFeverGoldBonus = 0;
    double AccessoryScrollDropBonus = 0;
    float AccessoryMonsterSpeedBonus = 0;
    float AccessoryCoolTimeDownBonus = 0;
    float AccessoryDoubleAttackBonus = 0;
    double AccessoryNormalMonsterDamageBonus = 0;
    double AccessoryWeaponAttackBonus = 0;
    double AccessoryMercenaryAttackBonus = 0;
    double AccessoryPetAttackBonus = 0;
    double AccessoryOrbAttackBonus = 0;
    double TorchAttackBonus = 0;
    double TorchCriticalAttackBonus = 0;
    double TorchGoldBonus = 0;
    double TorchBossAttackBonus = 0;
    double TorchSkillBonus = 0;
    double KnightRoadAttackBonus = 0;
    double KnighRoadAllCriticalAttackBonus = 0;
    std::vector<AchievementModel> AchievementInfo;
    int32_t LastSummonLogCount = 0;
    int32_t LastFreeGemRewardLogCount = 0;
    int32_t BuffAndRestRewardCount = 0;
    // Starts at -1, unlike the counters around it, so a new profile can be told from one whose
    // count is 0.
    int32_t UnsyncedGemChangeCount = -1;
    int32_t CurrentGuideMissionIndex = 0;
    GuideMissionType GuideMissionMainType = GuideMissionType::None;
    std::string GuideMissionSubType;
    int32_t GuideMissionValue1 = 0;
    int32_t CurrentGuideMissionProgress = 0;
    // Unsigned, while the two id-like lists below hold int32_t: a direct comparison converts the
    // signed side, and -1 would equal 4294967295.
    uint32_t SelectTitleNaming = 0;
    // The type is qualified because the member has the same name, which hides the type inside the
    // class.
    std::vector<game::TitleNamingProgress> TitleNamingProgress;
    std::vector<int32_t> TitleNamingComplets;
    std::vector<int32_t> TitleNamingRewards;
    bool isStageMulti = false; // stage numbers count the interpolated stages
    // Test for null before use. This member alone would also rule out copying the profile.
    std::unique_ptr<EventDailyMissionUserModel> EventDailyMission; // none outside the event period
};
// Names every data member of the class, in declaration order. The list is kept by hand, so a
// renamed member has to be renamed here too, with its exact spelling, as in RuneAttackBonous or
// TitleNamingComplets.
HALBERD_RECORD(
    UserModel, ServerId, PlayerId, NickName, TimeStamp, SyncVersion, Upgrade, BasicAttackUpgrade,
    AutoEnabledTier, AttackBuffTier, SpeedBuffTier, GoldBuffTier, StageProgress, SelectedStage,
    KillCountForBestStage, VIPLevel, VIPExp, WeaponGachaLevel, WeaponGachaExp, ClassGachaLevel, ClassGachaExp,
    MercenaryGachaLevel, MercenaryGachaExp, EchoGachaLevel, EchoGachaExp, PetGachaLevel, PetGachaExp,
    OrbGachaLevel, OrbGachaExp, EchoKillCount, SavedEchoStone, TotalWingAttackBonus, TotalWingGoldBonus,
    SkillInfo, SkillExInfo, EnchantSkillInfo, MercenarySkillInfo, RuneGoldBonus, RuneAttackBonous,
    RuneCriticalAttackBonus, RuneSuperAttackBonus, RuneUltimateAttackBonus, RuneHyperAttackBonus,
    AuraGoldBonus, AuraAttackBonous, AuraCriticalAttackBonus, AuraSuperAttackBonus, AuraUltimateAttackBonus,
    AuraHyperAttackBonus, FinalAuraGoldBonus, FinalAuraAttackBonous, FinalAuraCriticalAttackBonus,
    FinalAuraSuperAttackBonus, FinalAuraUltimateAttackBonus, FinalAuraHyperAttackBonus, CostumeBodyBuff,
    CostumeWeaponBuff, OrbAttackBonus, OrbAllCriticalBonus, OrbAllSkillLevelBonus, EchoAttackBonus,
    EchoAllCriticalBonus, EnchantScrollGoldBonus, EnchantScrollBerserkGoldBonus, EnchantScrollAttackBonus,
    EnchantScrollCriticalAttackBonus, EnchantScrollSuperAttackBonus, EnchantScrollUltimateAttackBonus,
    EnchantScrollHyperAttackBonus, EnchantScrollExceedAttackBonus, EnchantScrollUnlimitedAttackBonus,
    EnchantScrollSkill1Bonus, EnchantScrollSkill2Bonus, EnchantScrollSkill3Bonus, EnchantScrollSkillEx1Bonus,
    EnchantScrollSkillEx2Bonus, EnchantScrollSkillEx3Bonus, AccessoryAttackBonus,
    AccessoryCriticalAttackBonus, AccessorySuperAttackBonus, AccessoryUltimateAttackBonus,
    AccessoryHyperAttackBonus, AccessoryExceedAttackBonus, AccessoryUnlimitedAttackBonus, AccessoryGoldBonus,
    AccessoryFeverGoldBonus, AccessoryScrollDropBonus, AccessoryMonsterSpeedBonus, AccessoryCoolTimeDownBonus,
    AccessoryDoubleAttackBonus, AccessoryNormalMonsterDamageBonus, AccessoryWeaponAttackBonus,
    AccessoryMercenaryAttackBonus, AccessoryPetAttackBonus, AccessoryOrbAttackBonus, TorchAttackBonus,
    TorchCriticalAttackBonus, TorchGoldBonus, TorchBossAttackBonus, TorchSkillBonus, KnightRoadAttackBonus,
    KnighRoadAllCriticalAttackBonus, AchievementInfo, LastSummonLogCount, LastFreeGemRewardLogCount,
    BuffAndRestRewardCount, UnsyncedGemChangeCount, CurrentGuideMissionIndex, GuideMissionMainType,
    GuideMissionSubType, GuideMissionValue1, CurrentGuideMissionProgress, SelectTitleNaming,
    TitleNamingProgress, TitleNamingComplets, TitleNamingRewards, isStageMulti, EventDailyMission)

} // namespace game
