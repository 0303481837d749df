// The save form of the player profile: a flat record of numbers, texts and lists that the sync
// uploads, the local cache keeps between syncs and the login reads back. Keys are the field names.
#pragma once

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "game/live/EventDailyMissionServerModel.h"
#include "game/live/TitleNamingProgress.h"
#include "game/model/ModelBase.h"

namespace game {

class UserModel;

// One basic attack type and its level. AddBasicAttackInfo fills it by position, so the field order
// must match its {{}, name, level} lists.
struct ServerBasicAttackInfoModel : ModelBase {
    std::string Type; // a BasicAttackType name
    // Also 0 for a type that the balance table has and the profile lacks.
    int32_t Level = 0;
};
// The field names serve as the saved keys, so renaming a field changes the saved form; the same
// goes for the other records here.
HALBERD_RECORD(ServerBasicAttackInfoModel, Type, Level)

struct ServerSkillModel : ModelBase {
    // Taken from the balance table's row, so it is set even when the profile has no such skill.
    std::string Id;
    // 0 when the profile has no such skill. ProgressPoint counts this and not the bonus levels.
    int32_t Level = 0;
    int32_t GoldLevelUpCount = 0;
    int32_t BonusLevel = 0;
    int32_t BonusLevelByRune = 0;
    int32_t BonusLevelByOrb = 0;
};
HALBERD_RECORD(ServerSkillModel, Id, Level, GoldLevelUpCount, BonusLevel, BonusLevelByRune, BonusLevelByOrb)

struct ServerSkillExModel : ModelBase {
    // Same fields as ServerSkillModel, but a type of its own, filled from the extra skills' table.
    std::string Id;
    int32_t Level = 0;
    int32_t GoldLevelUpCount = 0;
    int32_t BonusLevel = 0;
    int32_t BonusLevelByRune = 0;
    int32_t BonusLevelByOrb = 0;
};
HALBERD_RECORD(ServerSkillExModel, Id, Level, GoldLevelUpCount, BonusLevel, BonusLevelByRune, BonusLevelByOrb)

struct ServerEnchantSkillModel : ModelBase {
    std::string Id;
    int32_t Level = 0;
    // AddEnchantSkillInfo copies this and Level; ProgressPoint leaves these rows out.
    int32_t GoldLevelUpCount = 0;
};
HALBERD_RECORD(ServerEnchantSkillModel, Id, Level, GoldLevelUpCount)

struct ServerMercenarySkillModel : ModelBase {
    std::string Id;
    int32_t Level = 0;
};
HALBERD_RECORD(ServerMercenarySkillModel, Id, Level)

struct ServerAchievementModel : ModelBase {
    // FromLocalModel fills this record by position as Id, Count, Goal, Level, IsMaxLevel. Count,
    // Goal and Level share a type, so swapping them here would still compile and mix up the
    // values.
    std::string Id;
    int32_t Count = 0;
    int32_t Goal = 0;
    int32_t Level = 0;
    bool IsMaxLevel = false;
};
HALBERD_RECORD(ServerAchievementModel, Id, Count, Goal, Level, IsMaxLevel)

struct ServerUserModel : ModelBase {
    double TimeStamp = 0; // whole seconds since 1970-01-01 UTC
    // Copied from the profile as it stands; building a record doesn't raise it.
    int64_t SyncVersion = 0;
    // The thirteen stat levels from here to UnlimitedChanceLevel come from the profile's nested
    // Upgrade, and all of them enter ProgressPoint.
    int32_t BaseAttackLevel = 0;
    int32_t CriticalAttackLevel = 0;
    int32_t CriticalChanceLevel = 0;
    int32_t SuperAttackLevel = 0;
    int32_t SuperChanceLevel = 0;
    int32_t UltimateAttackLevel = 0;
    int32_t UltimateChanceLevel = 0;
    int32_t HyperAttackLevel = 0;
    int32_t HyperChanceLevel = 0;
    int32_t ExceedAttackLevel = 0;
    int32_t ExceedChanceLevel = 0;
    int32_t UnlimitedAttackLevel = 0;
    int32_t UnlimitedChanceLevel = 0;
    // The profile's entries come first, then level 0 rows for missing types, so look rows up by
    // Type and not by position.
    std::vector<ServerBasicAttackInfoModel> BasicAttackUpgrade;
    // Filled from the profile's AutoEnabledTier.
    int32_t AutoAttackTier = 0;
    int32_t AttackBuffTier = 0;
    int32_t SpeedBuffTier = 0;
    int32_t GoldBuffTier = 0;
    // These four are read from the running BuffManager at build time, and are 0 in a record built
    // without one.
    float AutoEnableFreeBuffPassed = 0;
    float AttackFreeBuffPassed = 0;
    float SpeedFreeBuffPassed = 0;
    float GoldFreeBuffPassed = 0;
    // This and SelectedStage have a meaning only together with isStageMulti; convert both before
    // changing that flag. ProgressPoint adds this one as stored.
    int32_t StageProgress = 0;
    int32_t SelectedStage = 0;
    int32_t KillCountForBestStage = 0;
    // For the six summon kinds the level enters ProgressPoint and the Exp beside it doesn't.
    int32_t WeaponGachaLevel = 0;
    int32_t WeaponGachaExp = 0;
    int32_t ClassGachaLevel = 0;
    int32_t ClassGachaExp = 0;
    int32_t MercenaryGachaLevel = 0;
    int32_t MercenaryGachaExp = 0;
    int32_t PetGachaLevel = 0;
    int32_t PetGachaExp = 0;
    int32_t OrbGachaLevel = 0;
    int32_t OrbGachaExp = 0;
    // Unlike the summon levels, left out of ProgressPoint.
    int32_t VIPLevel = 0;
    int32_t VIPExp = 0;
    int32_t EchoGachaLevel = 0;
    int32_t EchoGachaExp = 0;
    int32_t EchoKillCount = 0;
    int32_t SavedEchoStone = 0;
    int64_t TotalWingAttackBonus = 0;
    int64_t TotalWingGoldBonus = 0;
    // With balance tables present, this and the next three lists have one row per table entry, in
    // table order; without them they are empty.
    std::vector<ServerSkillModel> SkillInfo;
    std::vector<ServerSkillExModel> SkillExInfo;
    std::vector<ServerEnchantSkillModel> EnchantSkillInfo;
    std::vector<ServerMercenarySkillModel> MercenarySkillInfo;
    // The rune and aura bonuses start at 1 and the final aura ones at 0. FromLocalModel overwrites
    // all of them, so these defaults matter for records made in another way.
    float RuneGoldBonus = 1;
    float RuneAttackBonous = 1;
    float RuneCriticalAttackBonus = 1;
    float RuneSuperAttackBonus = 1;
    float RuneUltimateAttackBonus = 1;
    float RuneHyperAttackBonus = 1;
    std::vector<ServerAchievementModel> AchievementInfo;
    float AuraGoldBonus = 1;
    float AuraAttackBonous = 1;
    float AuraCriticalAttackBonus = 1;
    float AuraSuperAttackBonus = 1;
    float AuraUltimateAttackBonus = 1;
    float AuraHyperAttackBonus = 1;
    float FinalAuraGoldBonus = 0;
    float FinalAuraAttackBonous = 0;
    float FinalAuraCriticalAttackBonus = 0;
    float FinalAuraSuperAttackBonus = 0;
    float FinalAuraUltimateAttackBonus = 0;
    float FinalAuraHyperAttackBonus = 0;
    // The {} makes a fresh record hold zeros, while FromLocalModel raises entries below 1 to 1.
    // One loop over this array's size also indexes CostumeWeaponBuff, so the two lengths must stay
    // equal.
    std::array<float, 17> CostumeBodyBuff{};   // by COSTUME_BUFF value 0 to 16
    std::array<float, 17> CostumeWeaponBuff{}; // by COSTUME_BUFF value 0 to 16
    double OrbAttackBonus = 1;
    double OrbAllCriticalBonus = 1;
    int32_t OrbAllSkillLevelBonus = 0;
    double EchoAttackBonus = 1;
    double EchoAllCriticalBonus = 1;
    // The nine enchant scroll bonuses up to EnchantScrollUnlimitedAttackBonus start at 0 and the
    // six skill ones after them at 1; keep that split in mind when adding a field.
    double EnchantScrollGoldBonus = 0;
    double EnchantScrollBerserkGoldBonus = 0;
    double EnchantScrollAttackBonus = 0;
    double EnchantScrollCriticalAttackBonus = 0;
    double EnchantScrollSuperAttackBonus = 0;
    double EnchantScrollUltimateAttackBonus = 0;
    double EnchantScrollHyperAttackBonus = 0;
    double EnchantScrollExceedAttackBonus = 0;
    double EnchantScrollUnlimitedAttackBonus = 0;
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
    double AccessoryGoldBonus = 0;
    double AccessoryFeverGoldBonus = 0;
    double AccessoryScrollDropBonus = 0;
    // Single precision for these three, double for the other accessory bonuses.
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
    // Travel upward only: the login does not restore these three.
    int32_t LastSummonLogCount = 0;
    int32_t LastFreeGemRewardLogCount = 0;
    int32_t BuffAndRestRewardCount = 0;
    // Starts at -1, so a record whose value was not set doesn't read as a count of zero;
    // FromLocalModel replaces it with the profile's.
    int32_t UnsyncedGemChangeCount = -1;
    int32_t CurrentGuideMissionIndex = 0;
    std::string GuideMissionMainType; // a GuideMissionType name
    std::string GuideMissionSubType;
    int32_t GuideMissionValue1 = 0;
    int32_t CurrentGuideMissionProgress = 0;
    bool isStageMulti = false; // the unit of StageProgress and SelectedStage
    uint32_t SelectTitleNaming = 0;
    // One element is built from each profile entry, while the two int lists below are copied
    // whole.
    std::vector<ServerTitleNamnigProgress> TitleNamingProgress;
    std::vector<int32_t> TitleNamingComplets;
    std::vector<int32_t> TitleNamingRewards;
    // Also null during an event when the profile has no event missions. Being a unique_ptr, it
    // rules out copying the whole record.
    std::unique_ptr<EventDailyMissionServerModel> EventDailyMission; // none outside an event period

    /// Builds the record from the profile. Refreshes the profile's costume buff totals first and puts
    /// the profile's stage numbers and flag into the unit of the remote setting IsStageMulti.
    /// `isEventPeriod`: the event daily missions are open (their controller's flag).
    static std::unique_ptr<ServerUserModel> FromLocalModel(UserModel& user, bool isEventPeriod = false);

    /// Stat levels, stage, the six summon levels and the levels of skills, extra skills and achievements.
    int32_t ProgressPoint() const;

    // The six helpers each fill one part of a record and replace what that part held, so calling
    // one again doesn't double its rows. They read the profile and don't change it.
    static void AddBasicAttackInfo(ServerUserModel& record, const UserModel& user);
    static void AddSkillInfo(ServerUserModel& record, const UserModel& user);
    static void AddSkillExInfo(ServerUserModel& record, const UserModel& user);
    static void AddEnchantSkillInfo(ServerUserModel& record, const UserModel& user);
    static void AddMercenarySkillInfo(ServerUserModel& record, const UserModel& user);
    // The caller decides the period: with isEventPeriod false the missions are dropped even if the
    // profile has them.
    static void AddEventDailyMissioinInfo(ServerUserModel& record, const UserModel& user, bool isEventPeriod);

    /// The stage numbers in the unit of `targetMulti` from the unit of `storedMulti`: ×M or ÷M
    /// (toward zero; 0 when M is 0) where the units differ.
    static int32_t ConvertStage(int32_t stage, bool storedMulti, bool targetMulti, int32_t multiValue);
};
// Names the members in the order they are declared above. A new member needs its declaration, its
// name here and an assignment in FromLocalModel; without the last, a built record would carry the
// default.
HALBERD_RECORD(
    ServerUserModel, TimeStamp, SyncVersion, BaseAttackLevel, CriticalAttackLevel, CriticalChanceLevel,
    SuperAttackLevel, SuperChanceLevel, UltimateAttackLevel, UltimateChanceLevel, HyperAttackLevel,
    HyperChanceLevel, ExceedAttackLevel, ExceedChanceLevel, UnlimitedAttackLevel, UnlimitedChanceLevel,
    BasicAttackUpgrade, AutoAttackTier, AttackBuffTier, SpeedBuffTier, GoldBuffTier, AutoEnableFreeBuffPassed,
    AttackFreeBuffPassed, SpeedFreeBuffPassed, GoldFreeBuffPassed, StageProgress, SelectedStage,
    KillCountForBestStage, WeaponGachaLevel, WeaponGachaExp, ClassGachaLevel, ClassGachaExp, MercenaryGachaLevel,
    MercenaryGachaExp, PetGachaLevel, PetGachaExp, OrbGachaLevel, OrbGachaExp, VIPLevel, VIPExp, EchoGachaLevel,
    EchoGachaExp, EchoKillCount, SavedEchoStone, TotalWingAttackBonus, TotalWingGoldBonus, SkillInfo, SkillExInfo,
    EnchantSkillInfo, MercenarySkillInfo, RuneGoldBonus, RuneAttackBonous, RuneCriticalAttackBonus,
    RuneSuperAttackBonus, RuneUltimateAttackBonus, RuneHyperAttackBonus, AchievementInfo, AuraGoldBonus,
    AuraAttackBonous, AuraCriticalAttackBonus, AuraSuperAttackBonus, AuraUltimateAttackBonus, AuraHyperAttackBonus,
    FinalAuraGoldBonus, FinalAuraAttackBonous, FinalAuraCriticalAttackBonus, FinalAuraSuperAttackBonus,
    FinalAuraUltimateAttackBonus, FinalAuraHyperAttackBonus, CostumeBodyBuff, CostumeWeaponBuff, OrbAttackBonus,
    OrbAllCriticalBonus, OrbAllSkillLevelBonus, EchoAttackBonus, EchoAllCriticalBonus, EnchantScrollGoldBonus,
    EnchantScrollBerserkGoldBonus, EnchantScrollAttackBonus, EnchantScrollCriticalAttackBonus,
    EnchantScrollSuperAttackBonus, EnchantScrollUltimateAttackBonus, EnchantScrollHyperAttackBonus,
    EnchantScrollExceedAttackBonus, EnchantScrollUnlimitedAttackBonus, EnchantScrollSkill1Bonus,
    EnchantScrollSkill2Bonus, EnchantScrollSkill3Bonus, EnchantScrollSkillEx1Bonus, EnchantScrollSkillEx2Bonus,
    EnchantScrollSkillEx3Bonus, AccessoryAttackBonus, AccessoryCriticalAttackBonus, AccessorySuperAttackBonus,
    AccessoryUltimateAttackBonus, AccessoryHyperAttackBonus, AccessoryExceedAttackBonus, AccessoryGoldBonus,
    AccessoryFeverGoldBonus, AccessoryScrollDropBonus, AccessoryMonsterSpeedBonus, AccessoryCoolTimeDownBonus,
    AccessoryDoubleAttackBonus, AccessoryNormalMonsterDamageBonus, AccessoryWeaponAttackBonus,
    AccessoryMercenaryAttackBonus, AccessoryPetAttackBonus, AccessoryOrbAttackBonus, TorchAttackBonus,
    TorchCriticalAttackBonus, TorchGoldBonus, TorchBossAttackBonus, TorchSkillBonus, KnightRoadAttackBonus,
    KnighRoadAllCriticalAttackBonus, LastSummonLogCount, LastFreeGemRewardLogCount, BuffAndRestRewardCount,
    UnsyncedGemChangeCount, CurrentGuideMissionIndex, GuideMissionMainType, GuideMissionSubType,
    GuideMissionValue1, CurrentGuideMissionProgress, isStageMulti, SelectTitleNaming, TitleNamingProgress,
    TitleNamingComplets, TitleNamingRewards, EventDailyMission)

} // namespace game
