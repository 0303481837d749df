#include "server/functions/Functions.h"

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
    {"registDeletePlayerAccount", &RegistDeletePlayerAccount},
    {"cancelDeletePlayerAccount", &CancelDeletePlayerAccount},
    {"joinToCheckDeletePlayerAccount", &JoinToCheckDeletePlayerAccount},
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
