// The remote settings of "setting_json": feature switches and the stage each opens at, level caps,
// prices, periods and the small tables of the side modes. A key missing from the document keeps its
// default; keys without a field are ignored.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/Timer.h"

namespace game {

// Gives a usable set of typed defaults as soon as it is built, which reading a document then
// overwrites key by key. The record list after the struct ties keys to members; the end of a
// maintenance goes through a method instead, because its text must be parsed before it is stored.
// Apart from that time, the struct does no checking or combining: its readers apply the limits, as
// SkillModel does with the skill cap. Related values arrive under separate keys, so a document
// that sends one of a pair leaves the other at its default.
struct SettingModel : ModelBase {
    // Backend client, versions and maintenance
    int32_t TestingCloudScriptRevision = -1;
    // Set by its own key, apart from the end time: an end time may be missing while this is true,
    // so a reader has to handle both cases.
    bool IsMaintenance = false;
    bool IsBeta = false;
    int32_t MultiDeviceCheckPeriod = 15;
    int32_t GetRankingPeriod = 600;
    // The idle default is 40 times this one (600 against 15). They are separate keys, so changing
    // one does not scale the other.
    int32_t AutoSyncPeriod = 15;
    int32_t IdleAutoSyncPeriod = 600;
    int32_t LoginCode = 0;
    // Equal to the LoginCode default, so a check of the form LoginCode >= MinLoginCode passes
    // until a document raises the minimum.
    int32_t MinLoginCode = 0;
    // The lowest dotted version, so a part-by-part minimum check turns no build away until a
    // document names a higher one.
    std::string MinAndroidVersion = "0.0.0";
    std::string MiniOSVersion = "0.0.0";
    std::string ReviewingVersion = "0.0.0";
    // Stored beside the single ReviewingVersion and not merged with it; a reader that wants both
    // has to look at both.
    std::vector<std::string> ReviewingVersions;
    int32_t MaxNoticeListCount = 0;
    int32_t UIPopupRefreshSecond = 30;
    bool IsServerDelayTime = false;
    bool IsBackUpHistoryUpload = false;
    bool AlwaysCheckDeveloper = false;
    bool IsDeveloper = false;

    // Rewarded ad-unit ids: by default the deployment's own (none is built in).
    std::string AndroidAdmobTervaloRewardedKey = DeploymentSettings::Text("AndroidAdmobTervaloRewardedKey");
    // The initializer runs whenever a SettingModel is constructed, so the deployment's text is
    // fetched then and is not a compile-time constant. A key in the document replaces it
    // afterwards.
    std::string GalaxyAdmobTervaloRewardedKey = DeploymentSettings::Text("GalaxyAdmobTervaloRewardedKey");
    std::string iOSAdmobRewardedKey = DeploymentSettings::Text("iOSAdmobRewardedKey");

    // World, stages and general caps
    int32_t MaxStageInWorld = 20;
    int32_t LastWorldIndex = 6;
    float MonsterDetectionDistance = 37.5f;
    bool IsStageMulti = false;
    int32_t MaxStatLevel = 0;
    int32_t MaxBasicAttackStatLevel = 0;
    // SkillModel::IsLevelUp refuses once Level >= this cap. With the default 0 even a skill at
    // level 0 cannot level, so normal skills stay locked until a document supplies the cap; with
    // 100, level 99 may still rise and level 100 may not.
    int32_t MaxSkillLevel = 0;
    int32_t MaxEnchantSkillLevel = 0;
    int32_t MaxMercenarySkillLevel = 0;
    int32_t MaxItemLevel = 0;
    int32_t MaxPetLevel = 0;
    int32_t MaxTrophyLevel = 0;
    int32_t MaxSummonLevel = 10;
    int32_t TotalClassCount = 21;
    int32_t TotalWeaponCount = 21;
    int32_t TotalPetCount = 11;
    bool IsHyperOpen = true;
    bool IsExceedOpen = false;
    bool IsUnlimitedOpen = true;
    bool IsSkillEx = false;

    // Shop, free rewards and buffs
    int32_t RefundRelicPrice = 0;
    int32_t RefundLegendaryRelicPrice = 0;
    int32_t FreeGemMaxAmount = 0;
    int32_t FreeGemDailyLimit = 0;
    int32_t FreeGemMinAmount = 0;
    int32_t FreeGemCoolTime = 0;
    int32_t RequireVIPTicket = 0;
    int32_t VIPRewardGem = 0;
    int32_t GrowthSupportStageSection = 8;
    // The default is a whole multiple of GrowthSupportStageSection: 160 / 8 = 20. Changing only
    // one of the two can leave a remainder.
    int32_t MaxGrowthSupportStage = 160;
    int32_t DailyRewardHighlightValue = 0;
    int32_t BuffBuyCostValue = 10;
    // As a multiplier, 1 is the neutral default: a product stays as it was, where 0 would wipe it
    // out. The same holds for the two multipliers below.
    int32_t DungeonPassSpecialMultiplier = 1;
    int32_t DungeonPassPremiumMultiplier = 1;
    int32_t MaxBuffMultiplier = 1;

    // Arena
    int32_t ArenaPlusOffsetMinute = 55;
    int32_t ArenaMinusOffsetMinute = 5;
    // Empty until a document fills it, as are the next two lists, so check the size before taking
    // an entry by index.
    std::vector<int32_t> ArenaRewardList;
    std::vector<int32_t> ArenaWeeklyRewardList;
    std::vector<int32_t> ArenaWeeklyRequiredStarsList;
    int32_t ArenaSkipSize = 10;
    bool UseDPSForArena = false;

    // Raid
    int32_t RaidOpenStageProgress = 0;
    int32_t RaidMaxFloor = 199;
    // floor 1's boss health is this times 5; the title sizes it to its stages' damage
    double RaidBossBaseHp = 1e43;
    int32_t RaidGemReward = 0;
    float Raid200F_GEM_Rating = 0.5f;
    int32_t RaidHeartReward = 0;
    // This list and the two after it start empty and are filled by separate keys, so their lengths
    // can differ; check each one on its own before indexing.
    std::vector<float> RaidRewardMultipler;
    std::vector<float> RaidTicketPaybackRate;
    std::vector<int32_t> RaidRewardChances;

    // Chat
    std::vector<std::string> LocalChatList{"en", "zh_chs", "zh_cht", "ja", "vi", "th", "ru"};
    std::string ChatServerRegion = "EU";
    int32_t ChatBlockLimitCount = 100;

    // Mercenaries, echoes, legendary relics
    bool IsMercenaryAndroidOpen = true;
    bool IsMercenaryiOSOpen = false;
    int32_t MercenaryOpenStageProgress = 0;
    int32_t TotalMercenaryCount = 15;
    int32_t MaxMercenaryLevel = 999;
    int32_t MaxMercenarySummonLevel = 7;
    int32_t MercenarySummonPrice = 50;
    bool IsEchoOpen = false;
    int32_t EchoOpenStageProgress = 0;
    int32_t TotalEchoCount = 15;
    int32_t MaxEchoLevel = 100;
    int32_t MaxEchoSummonLevel = 7;
    int32_t EchoSummonPrice = 50;
    // No ranks by default, although TotalEchoCount is 15; an empty list has to be handled even
    // when echoes are switched on.
    std::vector<int32_t> EchoSlotUnlockRank;
    bool IsLegendaryRelicOpen = false;
    int32_t LegendaryRelicOpenStageProgress = 0;

    // Tower
    int32_t MaxTowerFloor = 15;
    // Index 0 holds -1, which is no size; indexes 1 to 14 fall from 200 to 10. For example, index
    // 3 gives 140. The list has 15 entries, as many as the MaxTowerFloor default, so its last
    // valid index is 14.
    std::vector<int32_t> TowerSizes{-1, 200, 170, 140, 120, 100, 90, 80, 70, 60, 50, 40, 30, 20, 10};
    bool IsTowerAndroidOpen = true;
    bool IsToweriOSOpen = true;
    int32_t TowerOpenStageProgress = 11;
    int32_t TowerDataRefreshPeriod = 600;
    // A separate key from IsBeta, which starts false while this one starts true; neither follows
    // the other.
    bool IsInBeta = true;

    // Wings
    int32_t WingOpenStageProgress = 11;
    bool IsWingAndroidOpen = true;
    bool IsWingiOSOpen = true;
    // Each price doubles the one before: entry i is 50 × 2^i, so index 0 gives 50 and index 4
    // gives 800. There are five entries, so a reader must bound its index for further resets.
    std::vector<int32_t> WingResetStatPriceList{50, 100, 200, 400, 800};
    int32_t WingUpgradePrice = 400;
    int32_t WingMaxLevel = 100;
    int32_t WingBodyOpenCount = 3;

    // Guild
    bool IsGuildBeta = true;
    bool IsGuildAndroidOpen = false;
    bool IsGuildiOSOpen = false;
    int32_t GuildOpenStageProgress = 61;
    int32_t GuildCreatePrice = 3000;
    // Twice the default of GuilFunctionCoolTime (2 × 86400 = 172800), but held as a number of its
    // own and not derived from it.
    int32_t GuildReJoinCoolTime = 172800;
    int32_t GuilFunctionCoolTime = 86400;
    int32_t GuildRaidPlusOffsetMinute = 55;
    int32_t GuildRaidMinusOffsetMinute = 5;
    int32_t FreeDonateEXPReward = 10;
    int32_t DonateEXPReward = 10;
    int32_t LimitGuildDonate = 1;
    int32_t MaxGuildDonateValue = 1000;
    int32_t GuildMaxLevel = 20;
    // This table and the two after it have 14 entries each, in falling order down to 500. They are
    // replaced by separate keys, so a new length has to be sent for all three if one index is to
    // stay valid in each.
    std::vector<int32_t> GuildRaidInfoList{4000, 3500, 3000, 2800, 2600, 2400, 2200,
                                           2000, 1800, 1600, 1400, 1000, 700,  500};
    std::vector<int32_t> GuildRaidTokenInfoList{3000, 2500, 2000, 1800, 1700, 1600, 1500,
                                                1400, 1300, 1200, 1000, 800,  700,  500};
    std::vector<int32_t> GuildRaidExpInfoList{3000, 2500, 2000, 1600, 1500, 1400, 1300,
                                              1200, 1100, 1000, 900,  800,  700,  500};
    // Entry i is i + 8 by default: index 0 gives 8 and index 7 gives 15. With eight entries
    // against a GuildMaxLevel of 20, a guild level is not by itself a valid index.
    std::vector<int32_t> GuildMemberCountList{8, 9, 10, 11, 12, 13, 14, 15};

    // Runes and the rune dungeon
    int32_t RuneOpenStageProgress = 0;
    bool IsRuneAndroidOpen = true;
    bool IsRuneiOSOpen = false;
    bool IsRuneWindowOpen = true;
    int32_t RuneMaxRank = 8;
    std::vector<int32_t> UnlockRuneSlotFloorList;
    // One below the RuneMaxRank default of 8, as is AutoMergeRuneMaxGrade; neither is computed
    // from it, so raising the maximum leaves both at 7.
    int32_t MinimumRuneConvertRank = 7;
    std::vector<int32_t> ConvertingRunePriceTable;
    bool IsOpenMergeMessage = false;
    int32_t AutoMergeRuneMaxGrade = 7;
    int32_t RuneDungeonTotalTimer = 30;
    int32_t RuneDungeonMobTotalCount = 25;
    int32_t RuneDungeonMobRespwanCount = 10;
    int32_t RuneDungeonDailyFreeCount = 2;
    int32_t RuneDungeonDailyLimitMaxCount = 5;
    bool IsOpenRuneDungeonSweep = false;

    // Other features
    int32_t ScrollEnchantOpenStageProgress = 240;
    bool IsAuraOpen = true;
    bool IsAuraiOSOpen = true;
    int32_t AuraOpenStage = 10;
    bool IsPurgatory = false;
    int32_t PurgatoryOpenStageProgress = 0;
    int32_t PurgatoryDailyEnterCount = 0;
    // The empty list agrees with the default PurgatoryExEnterCount of 0. A document that raises
    // the count without sending costs leaves nothing to index here.
    std::vector<int32_t> PurgatoryExEnterCost;
    int32_t PurgatoryExEnterCount = 0;
    bool IsCostumeContentOpen = true;
    bool IsCostumeItemOpen = true;
    bool IsCostumeAddBuffOpen = true;
    bool IsTitleNamingOpen = false;
    bool IsOrbOpen = false;
    int32_t OrbOpenStageProgress = 0;
    int32_t MaxOrbSummonLevel = 0;
    int32_t OrbMaxLevel = 0;
    std::vector<int32_t> OrbSlotUnlockRank;
    bool IsHotTimeOpen = false;
    bool IsAccessoryOpen = false;
    int32_t AccessoryOpenStageProgress = 0;
    bool IsArenaOfFallenAngelOpen = false;
    int32_t ArenaOfFallenAngelOpenStageProgress = 0;
    bool IsKnightRoadOpen = false;
    int32_t KnightRoadOpenStageProgress = 0;

    /// Reads the end of a maintenance ("MaintenanceEndTime"): UTC when the text names no zone, else by
    /// its offset ("Z", "+09:00", "-0500"). A text that is no date clears the end time.
    void MaintenanceEndTime(std::string_view text);
    /// The end of the maintenance on the UTC time line; none until a valid text was read.
    const std::optional<UtcTime>& MaintenanceEndUtc() const { return maintenanceEndTime; }
    /// The end in the device's local time as "yyyy.MM.dd HH:mm:ss"; empty without one.
    std::string MaintenanceEndTimeText() const;

private:
    // Optional, so that "no end known" stays distinct from every real time. It is private and
    // absent from the field lists, which leaves MaintenanceEndTime as the way a document reaches
    // it.
    std::optional<UtcTime> maintenanceEndTime;
};
// A new member must be added to one of these lists as well, or its key is ignored and the member
// silently keeps its default. The member's spelling is the key, so renaming one, even
// GuilFunctionCoolTime or RaidRewardMultipler, cuts it off from existing documents. The lists run
// across the sections of the struct, so their borders carry no meaning. MaintenanceEndTime is a
// method and therefore needs a Setter that hands it the text.
HALBERD_RECORD_WITH(
    SettingModel,
    HALBERD_FIELDS(TestingCloudScriptRevision, IsMaintenance, IsBeta, MultiDeviceCheckPeriod,
                   GetRankingPeriod, AutoSyncPeriod, IdleAutoSyncPeriod, LoginCode, MinLoginCode,
                   MinAndroidVersion, MiniOSVersion, ReviewingVersion, ReviewingVersions, MaxNoticeListCount,
                   UIPopupRefreshSecond, IsServerDelayTime, IsBackUpHistoryUpload, AlwaysCheckDeveloper,
                   IsDeveloper, AndroidAdmobTervaloRewardedKey),
    HALBERD_FIELDS(GalaxyAdmobTervaloRewardedKey, iOSAdmobRewardedKey, MaxStageInWorld, LastWorldIndex,
                   MonsterDetectionDistance, IsStageMulti, MaxStatLevel, MaxBasicAttackStatLevel,
                   MaxSkillLevel, MaxEnchantSkillLevel, MaxMercenarySkillLevel, MaxItemLevel, MaxPetLevel,
                   MaxTrophyLevel, MaxSummonLevel, TotalClassCount, TotalWeaponCount, TotalPetCount,
                   IsHyperOpen, IsExceedOpen),
    HALBERD_FIELDS(IsUnlimitedOpen, IsSkillEx, RefundRelicPrice, RefundLegendaryRelicPrice, FreeGemMaxAmount,
                   FreeGemDailyLimit, FreeGemMinAmount, FreeGemCoolTime, RequireVIPTicket, VIPRewardGem,
                   GrowthSupportStageSection, MaxGrowthSupportStage, DailyRewardHighlightValue,
                   BuffBuyCostValue, DungeonPassSpecialMultiplier, DungeonPassPremiumMultiplier,
                   MaxBuffMultiplier, ArenaPlusOffsetMinute, ArenaMinusOffsetMinute, ArenaRewardList, ArenaWeeklyRewardList),
    HALBERD_FIELDS(ArenaWeeklyRequiredStarsList, ArenaSkipSize, UseDPSForArena, RaidOpenStageProgress,
                   RaidMaxFloor, RaidBossBaseHp, RaidGemReward, Raid200F_GEM_Rating, RaidHeartReward, RaidRewardMultipler,
                   RaidTicketPaybackRate, RaidRewardChances, LocalChatList, ChatServerRegion,
                   ChatBlockLimitCount, IsMercenaryAndroidOpen, IsMercenaryiOSOpen,
                   MercenaryOpenStageProgress, TotalMercenaryCount, MaxMercenaryLevel,
                   MaxMercenarySummonLevel),
    HALBERD_FIELDS(MercenarySummonPrice, IsEchoOpen, EchoOpenStageProgress, TotalEchoCount, MaxEchoLevel,
                   MaxEchoSummonLevel, EchoSummonPrice, EchoSlotUnlockRank, IsLegendaryRelicOpen,
                   LegendaryRelicOpenStageProgress, MaxTowerFloor, TowerSizes, IsTowerAndroidOpen,
                   IsToweriOSOpen, TowerOpenStageProgress, TowerDataRefreshPeriod, IsInBeta,
                   WingOpenStageProgress, IsWingAndroidOpen, IsWingiOSOpen),
    HALBERD_FIELDS(WingResetStatPriceList, WingUpgradePrice, WingMaxLevel, WingBodyOpenCount, IsGuildBeta,
                   IsGuildAndroidOpen, IsGuildiOSOpen, GuildOpenStageProgress, GuildCreatePrice,
                   GuildReJoinCoolTime, GuilFunctionCoolTime, GuildRaidPlusOffsetMinute,
                   GuildRaidMinusOffsetMinute, FreeDonateEXPReward, DonateEXPReward, LimitGuildDonate,
                   MaxGuildDonateValue, GuildMaxLevel, GuildRaidInfoList, GuildRaidTokenInfoList),
    HALBERD_FIELDS(GuildRaidExpInfoList, GuildMemberCountList, RuneOpenStageProgress, IsRuneAndroidOpen,
                   IsRuneiOSOpen, IsRuneWindowOpen, RuneMaxRank, UnlockRuneSlotFloorList,
                   MinimumRuneConvertRank, ConvertingRunePriceTable, IsOpenMergeMessage,
                   AutoMergeRuneMaxGrade, RuneDungeonTotalTimer, RuneDungeonMobTotalCount,
                   RuneDungeonMobRespwanCount, RuneDungeonDailyFreeCount, RuneDungeonDailyLimitMaxCount,
                   IsOpenRuneDungeonSweep, ScrollEnchantOpenStageProgress, IsAuraOpen),
    HALBERD_FIELDS(IsAuraiOSOpen, AuraOpenStage, IsPurgatory, PurgatoryOpenStageProgress,
                   PurgatoryDailyEnterCount, PurgatoryExEnterCost, PurgatoryExEnterCount,
                   IsCostumeContentOpen, IsCostumeItemOpen, IsCostumeAddBuffOpen, IsTitleNamingOpen,
                   IsOrbOpen, OrbOpenStageProgress, MaxOrbSummonLevel, OrbMaxLevel, OrbSlotUnlockRank,
                   IsHotTimeOpen, IsAccessoryOpen, AccessoryOpenStageProgress, IsArenaOfFallenAngelOpen),
    HALBERD_FIELDS(ArenaOfFallenAngelOpenStageProgress, IsKnightRoadOpen, KnightRoadOpenStageProgress),
    record::Setter("MaintenanceEndTime", [](R& r, std::string v) { r.MaintenanceEndTime(v); }))

} // namespace game
