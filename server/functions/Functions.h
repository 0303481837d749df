// Cloud functions: a table from function name to handler. Adding one is a handler in the file of its
// family here and one line in the table (Functions.cpp).
#pragma once

#include <any>
#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Call.h"

namespace server {

/// What a function sees: the request (its player is always signed in), its argument and its log.
struct FunctionCall {
    Call& call;
    const nlohmann::json& args;
    std::vector<nlohmann::json> logs;

    /// A log statement of the script envelope ("Logs": [{"Level", "Message", "Data"}]).
    void Log(std::string level, std::string message, nlohmann::json data = nullptr) {
        logs.push_back({{"Level", std::move(level)}, {"Message", std::move(message)}, {"Data", std::move(data)}});
    }
};

/// Thrown by a function for a script error: the envelope's "Error" ({"Error": name, "Message",
/// "StackTrace"}), an error-level log statement naming the failed step, and the writes rolled back.
class ScriptError : public std::runtime_error {
public:
    ScriptError(std::string name, const std::string& message, std::string api = {}, int apiCode = 0)
        : std::runtime_error(message), name(std::move(name)), api(std::move(api)), apiCode(apiCode) {}
    std::string name;
    std::string api;
    int apiCode;
};

using CloudFunction = nlohmann::json (*)(FunctionCall&);
/// What a function makes of its argument alone, before its turn at the writer (the function takes it
/// with TakePrepared, and does the same itself when there is nothing).
using CloudPrework = std::any (*)(const nlohmann::json& args);

/// The handler of a function name, or null when there is none.
CloudFunction FindCloudFunction(std::string_view name);
/// The prework of a function name, or null when it has none.
CloudPrework FindCloudPrework(std::string_view name);
/// Every function name, in table order (docs, tests).
std::vector<std::string_view> CloudFunctionNames();

// --- login (Login.cpp)
nlohmann::json CheckDeveloper(FunctionCall& f);
nlohmann::json DefaultPlayerSetting(FunctionCall& f);
nlohmann::json RequestComebackEventReward(FunctionCall& f);

// --- devices (Device.cpp)
nlohmann::json RefreshLastDevice(FunctionCall& f);
nlohmann::json RefreshLastDeviceQA(FunctionCall& f);
nlohmann::json UpdateVirtualServer(FunctionCall& f);
/// The live settings a device check carries, from the remote settings document (its keys renamed as the
/// answer names them), the operator's rows of server_settings winning; "IsMaintenance" always present.
nlohmann::json LiveSettings(Call& c, const nlohmann::json& settings);

// --- player-data sync (Sync.cpp)
nlohmann::json SyncPlayerDataV2(FunctionCall& f);
nlohmann::json SyncPlayerInventoryData(FunctionCall& f);
std::any ReadSyncPlayerDataV2(const nlohmann::json& args);
std::any ReadSyncPlayerInventoryData(const nlohmann::json& args);

// --- account (Account.cpp)
nlohmann::json SetEmailLink(FunctionCall& f);
nlohmann::json PushNotificationSetting(FunctionCall& f);

// --- account deletion (AccountDeletion.cpp)
/// Deletes the accounts whose registered deletion is due at `now`: their records, balances, items, names,
/// sessions and tokens go; the player row stays marked deleted with its sign-in ids, so that a later
/// sign-in answers AccountDeleted. Returns how many were deleted.
int DeleteDueAccounts(Store& store, std::int64_t now);
nlohmann::json RegistDeletePlayerAccount(FunctionCall& f);
nlohmann::json CancelDeletePlayerAccount(FunctionCall& f);
nlohmann::json JoinToCheckDeletePlayerAccount(FunctionCall& f);

// --- journals of device-decided growth (Journal.cpp)
nlohmann::json RefreshCostumeAddBuffSimplify(FunctionCall& f);
nlohmann::json UpgradeWingBodySimplify(FunctionCall& f);
nlohmann::json ResetWingStatSimplify(FunctionCall& f);

// --- auras (Aura.cpp)
nlohmann::json MergeAura(FunctionCall& f);
nlohmann::json ConsumeAura(FunctionCall& f);
nlohmann::json ConsumeAllAura(FunctionCall& f);

// --- orbs (Orb.cpp)
nlohmann::json LevelUpOrbReinforce(FunctionCall& f);
nlohmann::json MergeOrb(FunctionCall& f);
nlohmann::json LevelUpOrbPromotion(FunctionCall& f);
nlohmann::json OrbMergeLock(FunctionCall& f);

// --- runes (Rune.cpp)
nlohmann::json SaveRuneEquipSlot(FunctionCall& f);
nlohmann::json MergeRune(FunctionCall& f);
nlohmann::json UpgradeRune(FunctionCall& f);
nlohmann::json ConvertRune(FunctionCall& f);

// --- wings and costumes decided here (Wing.cpp, Costume.cpp)
nlohmann::json ResetWingStat(FunctionCall& f);
nlohmann::json OpenWingBody(FunctionCall& f);
nlohmann::json UpgradeWingBody(FunctionCall& f);
nlohmann::json RefreshCostumeAddBuff(FunctionCall& f);

// --- enchant scrolls (Scroll.cpp)
nlohmann::json GetEnchantSlotData(FunctionCall& f);
nlohmann::json UpdateEnchantScrollInventory(FunctionCall& f);
nlohmann::json UpdateEnchantStatSlot(FunctionCall& f);
nlohmann::json ConfirmEnchantStat(FunctionCall& f);

// --- accessories and the knight road (Accessory.cpp, KnightRoad.cpp)
nlohmann::json GrantAccessory(FunctionCall& f);
nlohmann::json LevelUpAccessory(FunctionCall& f);
nlohmann::json ReinforceKnightRoadTorch(FunctionCall& f);
nlohmann::json LevelUpKnightRoadPromotion(FunctionCall& f);

// --- live events (GameEvent.cpp)
nlohmann::json GetGameEventInfo(FunctionCall& f);
nlohmann::json PurchargeEventItem(FunctionCall& f);
nlohmann::json ResetEvent(FunctionCall& f);

// --- battle modes: rune dungeon (RuneDungeon.cpp), purgatory (Purgatory.cpp), fallen-angel arena
// (FallenAngel.cpp)
nlohmann::json RuneDungeonRefresh(FunctionCall& f);
nlohmann::json RuneDungeonStart(FunctionCall& f);
nlohmann::json RuneDungeonEnd(FunctionCall& f);
nlohmann::json RuneDungeonSweep(FunctionCall& f);
nlohmann::json RuneDungeonFloorUnlock(FunctionCall& f);
nlohmann::json RefreshPurgatory(FunctionCall& f);
nlohmann::json PurgatoryStart(FunctionCall& f);
nlohmann::json PurgatoryEnd(FunctionCall& f);
nlohmann::json PurgatorySweep(FunctionCall& f);
nlohmann::json RefreshArenaOfFallenAngel(FunctionCall& f);
nlohmann::json StartArenaOfFallenAngel(FunctionCall& f);
nlohmann::json EndArenaOfFallenAngel(FunctionCall& f);
nlohmann::json SweepArenaOfFallenAngel(FunctionCall& f);

// --- reports (Logs.cpp)
/// A report redacted and cut to size before its turn at the writer (clientErrorLog's without its device id).
std::any PrepareReport(const nlohmann::json& args);
std::any PrepareClientErrorLog(const nlohmann::json& args);
nlohmann::json NetErrorLog(FunctionCall& f);
nlohmann::json ClientErrorLog(FunctionCall& f);
nlohmann::json GatchAchievementLog(FunctionCall& f);
nlohmann::json AchievementRewardLog(FunctionCall& f);
nlohmann::json LeaveLogBatchMerge(FunctionCall& f);
nlohmann::json UiPopupUpgradeLog(FunctionCall& f);
nlohmann::json GuideMissionRewardLog(FunctionCall& f);
nlohmann::json PurchaseGoldBundleLog(FunctionCall& f);
nlohmann::json LeaveLogBatchRefund(FunctionCall& f);
nlohmann::json LogEnchantScrollDrops(FunctionCall& f);

// --- the customer-support link (Support.cpp)
nlohmann::json GetSupportPortalToken(FunctionCall& f);

// --- daily-reward calendars (DailyReward.cpp)
nlohmann::json GetDailyRewardInfo(FunctionCall& f);
nlohmann::json GetDailyReward(FunctionCall& f);

// --- playtime, free gems, growth support, VIP, supply box, attendance, hot time (Rewards.cpp)
nlohmann::json RefreshDailyPlaytime(FunctionCall& f);
nlohmann::json ReceivePlaytimeReward(FunctionCall& f);
nlohmann::json RequestFreeGemDailyLeftLimit(FunctionCall& f);
nlohmann::json GetFreeGemAds(FunctionCall& f);
nlohmann::json RequestGrowthSupportFree(FunctionCall& f);
nlohmann::json RequestGrowthSupport(FunctionCall& f);
nlohmann::json RequestVIPReward(FunctionCall& f);
nlohmann::json RequestSupplyBox(FunctionCall& f);
nlohmann::json RequestSupplyBoxResult(FunctionCall& f);
nlohmann::json RequestAttendanceEventInfo(FunctionCall& f);
nlohmann::json RequestAttendanceEventReward(FunctionCall& f);
nlohmann::json UpdateLocTimeValAndHotTimeDrops(FunctionCall& f);
nlohmann::json LogHotTimeEventDrops(FunctionCall& f);
nlohmann::json TimeNamingGetCurrentReward(FunctionCall& f);
nlohmann::json SetNamingTitle(FunctionCall& f);
nlohmann::json GuideMissionReward(FunctionCall& f);

// --- guilds (Guild.cpp)
nlohmann::json GuildCreate(FunctionCall& f);
nlohmann::json GuildDelete(FunctionCall& f);
nlohmann::json GuildMasterTransfer(FunctionCall& f);
nlohmann::json GuildGetApplicantList(FunctionCall& f);
nlohmann::json GuildApplicantAccept(FunctionCall& f);
nlohmann::json GuildApplicantRefuse(FunctionCall& f);
nlohmann::json GuildGetKickList(FunctionCall& f);
nlohmann::json GuildKickMember(FunctionCall& f);
nlohmann::json GuildKickCancel(FunctionCall& f);
nlohmann::json GuildSettingEdit(FunctionCall& f);
nlohmann::json GuildJoin(FunctionCall& f);
nlohmann::json GuildPrivateJoin(FunctionCall& f);
nlohmann::json GuildPrivateJoinCancel(FunctionCall& f);
nlohmann::json GuildLeave(FunctionCall& f);
nlohmann::json GuildSearchWithId(FunctionCall& f);
nlohmann::json GuildGetRecommendation(FunctionCall& f);
nlohmann::json GuildRefresh(FunctionCall& f);
nlohmann::json GuildFreeDonate(FunctionCall& f);
nlohmann::json GuildDonate(FunctionCall& f);
nlohmann::json GuildUpgradeRelic(FunctionCall& f);
nlohmann::json GuildGetRank(FunctionCall& f);

// --- chat moderation and block lists (ChatModeration.cpp)
nlohmann::json RequestChatBan(FunctionCall& f);
nlohmann::json RequestChatBanCancel(FunctionCall& f);
nlohmann::json RequestChatLog(FunctionCall& f);
nlohmann::json AddChatBlockList(FunctionCall& f);
nlohmann::json RemoveChatBlockList(FunctionCall& f);
// --- the test builds' developer grants (DeveloperGrant.cpp)
nlohmann::json DeveloperGrant(FunctionCall& f);

// --- the shop (Shop.cpp)
nlohmann::json ConfirmStorePurchase(FunctionCall& f);
nlohmann::json RequestGemBonus(FunctionCall& f);
nlohmann::json CheckLimitedPackageAvailable(FunctionCall& f);
nlohmann::json CheckDailyWeeklyPackageAvailableV2(FunctionCall& f);
nlohmann::json UseDailyWeeklyPackageIfAvailV2(FunctionCall& f);
nlohmann::json AddTimePackageProgress(FunctionCall& f);
nlohmann::json CheckTimePackageFree(FunctionCall& f);
nlohmann::json UpdatePurchaseDungeonPass(FunctionCall& f);

// --- arena (Arena.cpp): reply records with an integer "error"
nlohmann::json ArenaRefresh(FunctionCall& f);
nlohmann::json GetArenaReward(FunctionCall& f);
nlohmann::json BuyTicketBuyCount(FunctionCall& f);
nlohmann::json ArenaStart(FunctionCall& f);
nlohmann::json ArenaEndPlayer(FunctionCall& f);
nlohmann::json ArenaEndEnemy(FunctionCall& f);

// --- tower (Tower.cpp)
nlohmann::json TowerRefresh(FunctionCall& f);
nlohmann::json TowerRefreshFloors(FunctionCall& f);
nlohmann::json TowerDeploy(FunctionCall& f);
nlohmann::json TowerRetreat(FunctionCall& f);
nlohmann::json TowerAdvanceWithNoBattle(FunctionCall& f);
nlohmann::json TowerBattleStart(FunctionCall& f);
nlohmann::json TowerBattleEnd(FunctionCall& f);

// --- raid and guild raid (Raid.cpp, GuildRaid.cpp; rooms in RaidRooms.cpp)
nlohmann::json RaidRefresh(FunctionCall& f);
nlohmann::json RaidOpen(FunctionCall& f);
nlohmann::json RaidJoin(FunctionCall& f);
nlohmann::json RaidStart(FunctionCall& f);
nlohmann::json RaidEnd(FunctionCall& f);
nlohmann::json RaidLeave(FunctionCall& f);
nlohmann::json PurchaseRaidTicket(FunctionCall& f);
nlohmann::json GuildRaidRefresh(FunctionCall& f);
nlohmann::json GuildRaidOpen(FunctionCall& f);
nlohmann::json GuildRaidJoin(FunctionCall& f);
nlohmann::json GuildRaidStart(FunctionCall& f);
nlohmann::json GuildRaidEnd(FunctionCall& f);
nlohmann::json GuildRaidLeave(FunctionCall& f);

} // namespace server
