/*
 * Maps the name of a cloud function to the C++ function that serves it. Two constant tables hold
 * the pairs: one gives the handler that runs with a FunctionCall, the other an optional step that
 * works on the arguments alone and leaves its result in a std::any. The two are joined only by the
 * text of the name, so a function with prework has a row in both. The lookups scan their table
 * from the top and answer null on a miss, and the listing reads the handler table alone. Nothing
 * here changes at run time, so the lookups need no lock and no setup call.
 */
#include "server/functions/Functions.h"
#include "server/functions/Mail.h"

#include <array>
#include <utility>

namespace server {

namespace {

// The string is the key a lookup must match, and it need not resemble the handler's C++ name:
// "n_ArenaRefresh" leads to ArenaRefresh, and "resetWingStat_Simplify" to ResetWingStatSimplify, a
// different handler from the ResetWingStat behind "resetWingStat". Renaming a C++ function is
// therefore harmless to callers, while editing a string makes the old name unknown. The compiler
// checks that a handler has the CloudFunction signature, but not that a string is unique or paired
// with the intended handler. Being constexpr, the table is ready before any dynamic initialization
// runs.
constexpr std::pair<std::string_view, CloudFunction> kFunctions[] = {
    {"checkDeveloper", &CheckDeveloper},
    {"defaultPlayerSetting", &DefaultPlayerSetting},
    {"syncPlayerDataV2", &SyncPlayerDataV2},
    {"syncPlayerInventoryData", &SyncPlayerInventoryData},
    {"requestComebackEventReward", &RequestComebackEventReward},
    {"refreshLastDevice", &RefreshLastDevice},
    {"refreshLastDeviceQA", &RefreshLastDeviceQA},
    {"updateVirtualServer", &UpdateVirtualServer},
    {"setEmailLink", &SetEmailLink},
    {"pushNotificationSetting", &PushNotificationSetting},
    {"registDeletePlayerAccount", &RegistDeletePlayerAccount},
    {"cancelDeletePlayerAccount", &CancelDeletePlayerAccount},
    {"joinToCheckDeletePlayerAccount", &JoinToCheckDeletePlayerAccount},
    {"refreshCostumeAddBuff_Simplify", &RefreshCostumeAddBuffSimplify},
    {"upgradeWingBody_Simplify", &UpgradeWingBodySimplify},
    {"resetWingStat_Simplify", &ResetWingStatSimplify},
    {"getGameEventInfo", &GetGameEventInfo},
    {"purchargeEventItem", &PurchargeEventItem},
    {"resetEvent", &ResetEvent},
    {"netErrorLog", &NetErrorLog},
    {"clientErrorLog", &ClientErrorLog},
    {"gatchAchievementLog", &GatchAchievementLog},
    {"achievementRewardLog", &AchievementRewardLog},
    {"leaveLogBatchMerge", &LeaveLogBatchMerge},
    {"uiPopupUpgradeLog", &UiPopupUpgradeLog},
    {"guideMissionRewardLog", &GuideMissionRewardLog},
    {"purchaseGoldBundleLog", &PurchaseGoldBundleLog},
    {"getSupportPortalToken", &GetSupportPortalToken},
    {"getDailyRewardInfo", &GetDailyRewardInfo},
    {"runeDungeonRefresh", &RuneDungeonRefresh},
    {"runeDungeonStart", &RuneDungeonStart},
    {"runeDungeonEnd", &RuneDungeonEnd},
    {"runeDungeonSweep", &RuneDungeonSweep},
    {"runeDungeonFloorUnlock", &RuneDungeonFloorUnlock},
    {"refreshPurgatory", &RefreshPurgatory},
    {"purgatoryStart", &PurgatoryStart},
    {"purgatoryEnd", &PurgatoryEnd},
    {"purgatorySweep", &PurgatorySweep},
    {"refreshArenaOfFallenAngel", &RefreshArenaOfFallenAngel},
    {"startArenaOfFallenAngel", &StartArenaOfFallenAngel},
    {"endArenaOfFallenAngel", &EndArenaOfFallenAngel},
    {"sweepArenaOfFallenAngel", &SweepArenaOfFallenAngel},
    {"mergeAura", &MergeAura},
    {"consumeAura", &ConsumeAura},
    {"consumeAllAura", &ConsumeAllAura},
    {"leaveLogBatchRefund", &LeaveLogBatchRefund},
    {"levelUpOrbReinforce", &LevelUpOrbReinforce},
    {"mergeOrb", &MergeOrb},
    {"levelUpOrbPromotion", &LevelUpOrbPromotion},
    {"orbMergeLock", &OrbMergeLock},
    {"saveRuneEquipSlot", &SaveRuneEquipSlot},
    {"mergeRune", &MergeRune},
    {"upgradeRune", &UpgradeRune},
    {"convertRune", &ConvertRune},
    {"resetWingStat", &ResetWingStat},
    {"openWingBody", &OpenWingBody},
    {"upgradeWingBody", &UpgradeWingBody},
    {"refreshCostumeAddBuff", &RefreshCostumeAddBuff},
    {"guildCreate", &GuildCreate},
    {"guildDelete", &GuildDelete},
    {"guildMasterTransfer", &GuildMasterTransfer},
    {"guildGetApplicantList", &GuildGetApplicantList},
    {"guildApplicantAccept", &GuildApplicantAccept},
    {"guildApplicantRefuse", &GuildApplicantRefuse},
    {"guildGetKickList", &GuildGetKickList},
    {"guildKickMember", &GuildKickMember},
    {"guildKickCancel", &GuildKickCancel},
    {"guildSettingEdit", &GuildSettingEdit},
    {"guildJoin", &GuildJoin},
    {"guildPrivateJoin", &GuildPrivateJoin},
    {"guildPrivateJoinCancel", &GuildPrivateJoinCancel},
    {"guildLeave", &GuildLeave},
    {"guildSearchWithId", &GuildSearchWithId},
    {"guildGetRecommendation", &GuildGetRecommendation},
    {"guildRefresh", &GuildRefresh},
    {"guildFreeDonate", &GuildFreeDonate},
    {"guildDonate", &GuildDonate},
    {"guildUpgradeRelic", &GuildUpgradeRelic},
    {"guildGetRank", &GuildGetRank},
    {"requestChatBan", &RequestChatBan},
    {"requestChatBanCancel", &RequestChatBanCancel},
    {"requestChatLog", &RequestChatLog},
    {"addChatBlockList", &AddChatBlockList},
    {"removeChatBlockList", &RemoveChatBlockList},
    {"developerGrant", &DeveloperGrant},
    {"getDailyReward", &GetDailyReward},
    {"refreshDailyPlaytime", &RefreshDailyPlaytime},
    {"receivePlaytimeReward", &ReceivePlaytimeReward},
    {"requestFreeGemDailyLeftLimit", &RequestFreeGemDailyLeftLimit},
    {"getFreeGemAds", &GetFreeGemAds},
    {"requestGrowthSupportFree", &RequestGrowthSupportFree},
    {"requestGrowthSupport", &RequestGrowthSupport},
    {"requestVIPReward", &RequestVIPReward},
    {"requestSupplyBox", &RequestSupplyBox},
    {"requestSupplyBoxResult", &RequestSupplyBoxResult},
    {"requestAttendanceEventInfo", &RequestAttendanceEventInfo},
    {"requestAttendanceEventReward", &RequestAttendanceEventReward},
    {"updateLocTimeValAndHotTimeDrops", &UpdateLocTimeValAndHotTimeDrops},
    {"logHotTimeEventDrops", &LogHotTimeEventDrops},
    {"timeNamingGetCurrentReward", &TimeNamingGetCurrentReward},
    {"setNamingTitle", &SetNamingTitle},
    {"guideMissionReward", &GuideMissionReward},
    {"confirmStorePurchase", &ConfirmStorePurchase},
    {"requestGemBonus", &RequestGemBonus},
    {"checkLimitedPackageAvailable", &CheckLimitedPackageAvailable},
    {"checkDailyWeeklyPackageAvailableV2", &CheckDailyWeeklyPackageAvailableV2},
    {"useDailyWeeklyPackageIfAvailV2", &UseDailyWeeklyPackageIfAvailV2},
    {"addTimePackageProgress", &AddTimePackageProgress},
    {"checkTimePackageFree", &CheckTimePackageFree},
    {"updatePurchaseDungeonPass", &UpdatePurchaseDungeonPass},
    {"requestAttachedItem", &RequestAttachedItem},
    {"requestAttachedItemAll", &RequestAttachedItemAll},
    {"requestDeleteMail", &RequestDeleteMail},
    {"requestAttachedItemSystemMailItemAll", &RequestAttachedItemSystemMailItemAll},
    {"requestDeleteSystemMail", &RequestDeleteSystemMail},
    {"oneTimeReward", &OneTimeReward},
    {"n_ArenaRefresh", &ArenaRefresh},
    {"n_GetArenaReward", &GetArenaReward},
    {"n_BuyTicketBuyCount", &BuyTicketBuyCount},
    {"n_ArenaStart", &ArenaStart},
    {"n_ArenaEndPlayer", &ArenaEndPlayer},
    {"n_ArenaEndEnemy", &ArenaEndEnemy},
    {"towerRefresh", &TowerRefresh},
    {"towerRefreshFloors", &TowerRefreshFloors},
    {"towerDeploy", &TowerDeploy},
    {"towerRetreat", &TowerRetreat},
    {"towerAdvanceWithNoBattle", &TowerAdvanceWithNoBattle},
    {"towerBattleStart", &TowerBattleStart},
    {"towerBattleEnd", &TowerBattleEnd},
    {"raidRefresh", &RaidRefresh},
    {"raidOpen", &RaidOpen},
    {"raidJoin", &RaidJoin},
    {"raidStart", &RaidStart},
    {"raidEnd", &RaidEnd},
    {"raidLeave", &RaidLeave},
    {"purchaseRaidTicket", &PurchaseRaidTicket},
    {"guildRaidRefresh", &GuildRaidRefresh},
    {"guildRaidOpen", &GuildRaidOpen},
    {"guildRaidJoin", &GuildRaidJoin},
    {"guildRaidStart", &GuildRaidStart},
    {"guildRaidEnd", &GuildRaidEnd},
    {"guildRaidLeave", &GuildRaidLeave},
    {"getEnchantSlotData", &GetEnchantSlotData},
    {"updateEnchantScrollInventory", &UpdateEnchantScrollInventory},
    {"logEnchantScrollDrops", &LogEnchantScrollDrops},
    {"updateEnchantStatSlot", &UpdateEnchantStatSlot},
    {"confirmEnchantStat", &ConfirmEnchantStat},
    {"grantAccessory", &GrantAccessory},
    {"levelUpAccessory", &LevelUpAccessory},
    {"reinforceKnightRoadTorch", &ReinforceKnightRoadTorch},
    {"levelUpKnightRoadPromotion", &LevelUpKnightRoadPromotion},
};

} // namespace

// The functions whose records are parsed before their turn at the writer: the syncs, which every
// playing device sends again and again.
constexpr std::pair<std::string_view, CloudPrework> kPreworks[] = {
    {"syncPlayerDataV2", &ReadSyncPlayerDataV2},
    {"syncPlayerInventoryData", &ReadSyncPlayerInventoryData},
};

// Looks only at the prework table, so it says nothing about whether a function exists: "mergeRune"
// has a handler but gives null here, while "syncPlayerDataV2" gives ReadSyncPlayerDataV2. The name
// must be spelled the same in both tables. If the two drift apart, nothing fails to compile; the
// prework is just no longer found under the name that finds the handler.
CloudPrework FindCloudPrework(std::string_view name) {
    // Binding by reference reads the rows in place. With two rows a plain scan is enough, and a
    // further prework needs only its own row.
    for (const auto& [n, fn] : kPreworks)
        if (n == name) return fn;
    // Null is an ordinary answer here, the one most function names get. The caller must test it
    // before calling through the pointer.
    return nullptr;
}

// The comparison is exact, covering case and full length: "mergeRune" finds MergeRune, but
// "MergeRune" and "mergeRun" find nothing. The name is only read during the call and not kept, so
// a view into a short-lived request buffer will do.
CloudFunction FindCloudFunction(std::string_view name) {
    // The first match wins. If a name were entered twice, the later row would never be reached, so
    // a replacement handler must take over the existing row. The cost grows with the row's
    // position, up to a pass over the whole table for an unknown name, and no order of the rows is
    // required.
    for (const auto& [n, fn] : kFunctions)
        if (n == name) return fn;
    // An unknown name raises no ScriptError here. Turning null into a reply is left to the caller,
    // and calling through it would be undefined behaviour.
    return nullptr;
}

// The views point at the string literals of the table, which live as long as the program, so they
// stay valid after the returned vector is gone. The caller owns the vector and may sort or trim it
// without touching the lookups.
std::vector<std::string_view> CloudFunctionNames() {
    std::vector<std::string_view> out;
    // Copies just a pointer and a length per name. The order is that of the rows, from
    // "checkDeveloper" to "levelUpKnightRoadPromotion", so moving a row changes this result though
    // not what a lookup finds. A name entered twice would also appear twice.
    for (const auto& [n, fn] : kFunctions) out.push_back(n);
    return out;
}

} // namespace server
