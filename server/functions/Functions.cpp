#include "server/functions/Functions.h"
#include "server/functions/Mail.h"

#include <array>
#include <utility>

namespace server {

namespace {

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
    {"refreshCostumeAddBuff_Simplify", &RefreshCostumeAddBuffSimplify},
    {"upgradeWingBody_Simplify", &UpgradeWingBodySimplify},
    {"resetWingStat_Simplify", &ResetWingStatSimplify},
    {"getGameEventInfo", &GetGameEventInfo},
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
};

} // namespace

CloudFunction FindCloudFunction(std::string_view name) {
    for (const auto& [n, fn] : kFunctions)
        if (n == name) return fn;
    return nullptr;
}

std::vector<std::string_view> CloudFunctionNames() {
    std::vector<std::string_view> out;
    for (const auto& [n, fn] : kFunctions) out.push_back(n);
    return out;
}

} // namespace server
