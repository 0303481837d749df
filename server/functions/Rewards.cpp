// The rewards whose limits the server keeps: the day's playtime (credited by the server's own clock)
// and its rewards, the free gems of an advert (a daily number, a pause between two), growth support
// (one claim per milestone and track), the VIP exchange, the supply box (minutes by the server's clock)
// and the attendance event (one day a UTC day inside the event's window). Backend currencies are paid
// into the balances; values only the device keeps (gold, stones, gear) are written down as pending
// grants, which the next inventory sync may carry (Sync.cpp).
#include <algorithm>
#include <limits>

#include "game/model/AttendanceEventInfoModel.h"
#include "game/model/DailyRewardListModel.h"
#include "game/model/GameItemType.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/PlaytimeRewardListModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/SettingModel.h"
#include "game/shell/DateText.h"
#include "server/Accounts.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/Functions.h"
#include "server/functions/Growth.h"
#include "server/functions/Rewards.h"

#include "server/functions/ImportantItems.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kDaySeconds = 86400;
// The longest the supply box fills: a day.
constexpr std::int64_t kSupplyBoxMaxMinutes = 1440;

json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }
json Code(std::int32_t code) { return {{"error", code}}; }

const json& ArgsOf(FunctionCall& f) {
    static const json kNone = json::object();
    if (f.args.is_null()) return kNone;
    if (!f.args.is_object()) throw ScriptError("InvalidParams", "an argument object is required");
    return f.args;
}

std::int64_t IntArg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_number_integer() || it->get<std::int64_t>() < std::numeric_limits<std::int32_t>::min() ||
        it->get<std::int64_t>() > std::numeric_limits<std::int32_t>::max())
        throw ScriptError("InvalidParams", std::string("the 32-bit integer ") + key + " is required");
    return it->get<std::int64_t>();
}

std::string TextArg(const json& args, const char* key) {
    auto it = args.find(key);
    if (it == args.end() || !it->is_string()) throw ScriptError("InvalidParams", std::string("the text ") + key + " is required");
    return it->get<std::string>();
}

game::SettingModel Settings(const Call& c) {
    game::SettingModel setting;
    if (auto it = c.title.title.find("setting_json"); it != c.title.title.end()) (void)game::FromJson(setting, it->second);
    return setting;
}

std::int64_t Today(const Call& c) { return c.nowSeconds() / kDaySeconds; }
std::string TodayText(const Call& c) {
    return game::datetext::FormatDate(std::chrono::sys_days{std::chrono::days{Today(c)}});
}

// The backend's currency code of a granted item id; empty for the values the device keeps.
std::string CurrencyOf(std::string_view itemId, std::string_view itemCode) {
    static constexpr std::pair<std::string_view, std::string_view> kCodes[] = {
        {"gem", "GE"}, {"feather", "FE"}, {"rune_dust", "RD"}, {"latent_ability_stone", "LA"}, {"vip", "VP"}};
    for (const auto& [id, code] : kCodes)
        if (itemId == id || (!itemCode.empty() && itemCode == code)) return std::string(code);
    return {};
}

} // namespace

void AddCurrency(Call& c, std::string_view code, std::int64_t amount, const std::string& note) {
    if (amount == 0) return;
    const std::int64_t before = CurrencyAmount(c.store, c.playerId, code);
    const std::int64_t after = std::max<std::int64_t>(before + amount, 0);
    SetCurrencyAmount(c.store, c.playerId, code, after);
    if (code != "GE") return;
    // Gems the server pays go in the gem ledger beside the device's settled changes (version -1: none).
    c.store
        .Prepare("INSERT INTO gem_ledger (player_id, at, change_version, requested, applied, balance_before, "
                 "balance_after, note) VALUES (?, ?, -1, ?, ?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, c.nowSeconds())
        .Bind(3, amount)
        .Bind(4, after - before)
        .Bind(5, before)
        .Bind(6, after)
        .Bind(7, note)
        .Run();
}

void RecordPendingGrant(Call& c, const std::string& origin, const std::string& itemId, const std::string& amount) {
    c.store
        .Prepare("INSERT INTO pending_grants (player_id, origin, item_id, amount, granted_at) VALUES (?, ?, ?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, origin)
        .Bind(3, itemId)
        .Bind(4, amount)
        .Bind(5, c.nowSeconds())
        .Run();
}

void Grant(Call& c, const std::string& origin, const std::string& itemId, std::string_view itemCode, std::int64_t count) {
    if (count <= 0) return;
    const std::string code = CurrencyOf(itemId, itemCode);
    if (!code.empty()) return AddCurrency(c, code, count, origin);
    // celestial gems (sky stones) and sky embers are the server's own balances, never the device's
    if (itemId == "celestial_gem" || itemId == "sky_ember") {
        const char* field = itemId == "celestial_gem" ? kSkyStone : kSkyEmber;
        SetImportantItem(c, field, std::min<std::int64_t>(ImportantItem(c, field) + count, INT32_MAX));
        return;
    }
    RecordPendingGrant(c, origin, itemId, std::to_string(count));
}

std::vector<PendingGrant> OpenPendingGrants(Call& c) {
    std::vector<PendingGrant> grants;
    auto st = c.store.Prepare(
        "SELECT id, item_id, amount FROM pending_grants WHERE player_id = ? AND settled_at IS NULL ORDER BY id");
    st.Bind(1, c.playerId);
    while (st.Step()) grants.push_back({st.Int(0), st.Text(1), st.Text(2)});
    return grants;
}

void SettlePendingGrants(Call& c, const std::vector<PendingGrant>& grants) {
    for (const PendingGrant& grant : grants)
        c.store.Prepare("UPDATE pending_grants SET settled_at = ? WHERE id = ? AND player_id = ?")
            .Bind(1, c.nowSeconds())
            .Bind(2, grant.id)
            .Bind(3, c.playerId)
            .Run();
}

namespace {

// --- playtime -------------------------------------------------------------------------------------

struct Playtime {
    std::string day;
    std::int64_t seconds = 0;
    std::int64_t position = 0;
    std::int64_t reportedAt = 0;
};

Playtime LoadPlaytime(Call& c) {
    auto st = c.store.Prepare("SELECT day, playtime, position, reported_at FROM playtime_state WHERE player_id = ?");
    st.Bind(1, c.playerId);
    Playtime p;
    if (st.Step()) p = {st.Text(0), st.Int(1), st.Int(2), st.Int(3)};
    // A new UTC day starts from nothing.
    if (p.day != TodayText(c)) p = {TodayText(c), 0, 0, 0};
    return p;
}

void SavePlaytime(Call& c, const Playtime& p) {
    c.store
        .Prepare("INSERT INTO playtime_state (player_id, day, playtime, position, reported_at) VALUES (?, ?, ?, ?, ?) "
                 "ON CONFLICT (player_id) DO UPDATE SET day = excluded.day, playtime = excluded.playtime, "
                 "position = excluded.position, reported_at = excluded.reported_at")
        .Bind(1, c.playerId)
        .Bind(2, p.day)
        .Bind(3, p.seconds)
        .Bind(4, p.position)
        .Bind(5, p.reportedAt)
        .Run();
}

// Credits a report: the device's count, but never more than the server's clock allows since the later of
// the last report, the player's sign-in and the day's start, and never less than credited before.
// Nullopt and a code when the device's day is not the server's.
std::optional<std::int32_t> CreditPlaytime(Call& c, const json& args, Playtime& p) {
    const std::int64_t reported = IntArg(args, "playtime");
    const std::string day = TextArg(args, "lastTimeDay");
    const std::string today = TodayText(c);
    if (day < today) return -10302; // the server's day is on: the device counts a day gone by
    if (day > today) return -10301; // a day the server has not reached
    const auto player = LoadPlayer(c.store, c.playerId);
    const std::int64_t dayStart = Today(c) * kDaySeconds;
    const std::int64_t since = std::max({p.reportedAt, player ? player->lastLoginAt : 0, dayStart});
    const std::int64_t allowed = p.seconds + std::max<std::int64_t>(c.nowSeconds() - since, 0);
    const std::int64_t capped = std::min({reported, allowed, c.nowSeconds() - dayStart});
    p.seconds = std::max(p.seconds, capped);
    p.reportedAt = c.nowSeconds();
    return std::nullopt;
}

json PlaytimeRecord(const Playtime& p) {
    game::DailyPlaytimeInfo info;
    info.Position = static_cast<std::int32_t>(p.position);
    info.PlaytimeSecond = static_cast<std::int32_t>(p.seconds);
    info.LastTimeDay = p.day;
    return game::ToJson(info);
}

std::optional<game::PlaytimeRewardListModel> PlaytimeRewards(const Call& c) {
    auto it = c.title.title.find("playtime_reward_table");
    if (it == c.title.title.end()) return std::nullopt;
    game::PlaytimeRewardListModel table;
    if (!game::FromJson(table, it->second)) return std::nullopt;
    return table;
}

// --- free gems ----------------------------------------------------------------------------------

struct FreeGems {
    std::int64_t claimed = 0;
    std::int64_t nextAt = 0;
};

FreeGems LoadFreeGems(Call& c) {
    auto st = c.store.Prepare("SELECT day, claimed, next_at FROM free_gem_state WHERE player_id = ?");
    st.Bind(1, c.playerId);
    if (!st.Step()) return {};
    FreeGems g{st.Int(1), st.Int(2)};
    if (st.Int(0) != Today(c)) g.claimed = 0;
    return g;
}

std::int64_t FreeGemsLeft(const game::SettingModel& s, const FreeGems& g) {
    return std::max<std::int64_t>(s.FreeGemDailyLimit - g.claimed, 0);
}

// --- growth support --------------------------------------------------------------------------------

// "growth_support_" + the package in two digits + "_" + the stage in at least two digits.
std::string GrowthRewardId(std::int64_t packageNumber, std::int64_t stage) {
    auto twoDigits = [](std::int64_t n) { return (n < 10 ? "0" : "") + std::to_string(n); };
    return "growth_support_" + twoDigits(packageNumber) + "_" + twoDigits(stage);
}

// The stage the sync ranks: the synced best stage within the last stage of the worlds and the pace the
// stages can be cleared at.
std::int64_t StageProgress(Call& c) {
    auto st = c.store.Prepare("SELECT stage_progress FROM stage_statistics WHERE player_id = ?");
    st.Bind(1, c.playerId);
    return st.Step() ? std::min<std::int64_t>(st.Int(0), LastStage(Settings(c))) : 0;
}

bool OwnsItem(Call& c, const std::string& itemId) {
    auto st = c.store.Prepare("SELECT 1 FROM items WHERE player_id = ? AND item_id = ? LIMIT 1");
    st.Bind(1, c.playerId).Bind(2, itemId);
    return st.Step();
}

// The claimed ids of a track as the login reads them, written back after a claim.
std::string ReceivedListKey(std::int64_t packageNumber) {
    return packageNumber == 0 ? "growth_support_free_received_reward_list"
                              : "growth_support_" + std::to_string(packageNumber) + "_received_reward_list";
}

json ClaimGrowthReward(FunctionCall& f, std::int64_t packageNumber, std::int64_t gems) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const std::string rewardId = TextArg(args, "growthSupportRewardId");
    const std::int64_t stage = IntArg(args, "index");
    const game::SettingModel s = Settings(c);
    if (stage < 10 || stage % 10 != 0 || (s.MaxGrowthSupportStage > 0 && stage > s.MaxGrowthSupportStage) ||
        rewardId != GrowthRewardId(packageNumber, stage))
        return Refused("invalid_reward");
    if (StageProgress(c) < stage) return Refused("stage_not_reached");
    c.store.Prepare("INSERT OR IGNORE INTO growth_support_claims (player_id, reward_id, claimed_at) VALUES (?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, rewardId)
        .Bind(3, c.nowSeconds())
        .Run();
    if (c.store.Changes() == 0) return Refused("already_received");
    json received = json::array();
    const std::string prefix = GrowthRewardId(packageNumber, 0).substr(0, 18);
    auto list = c.store.Prepare("SELECT reward_id FROM growth_support_claims WHERE player_id = ? AND substr(reward_id, 1, 18) = ? ORDER BY rowid");
    list.Bind(1, c.playerId).Bind(2, prefix);
    while (list.Step()) received.push_back(list.Text(0));
    SetReadOnlyValue(c.store, c.playerId, ReceivedListKey(packageNumber), received.dump(), c.nowSeconds());
    AddCurrency(c, "GE", gems, "growth support " + rewardId);
    return {{"error", false}, {"rewardGemAmount", gems}, {"updatedReceivedRewardList", received.dump()}};
}

// --- attendance ---------------------------------------------------------------------------------

std::optional<game::AttendanceEventInfoModel> AttendanceEvent(const Call& c, std::string* text) {
    auto it = c.title.title.find("attendance_event_data");
    if (it == c.title.title.end()) return std::nullopt;
    game::AttendanceEventInfoModel event;
    if (!game::FromJson(event, it->second)) return std::nullopt;
    if (text) *text = it->second;
    return event;
}

bool InWindow(const Call& c, const game::AttendanceEventInfoModel& event) {
    const std::int64_t today = Today(c);
    if (!event.startTimeStampDay() || !event.endTimeStampDay()) return false;
    return today >= event.startTimeStampDay()->time_since_epoch().count() &&
           today <= event.endTimeStampDay()->time_since_epoch().count();
}

struct Attendance {
    std::int64_t days = 0;
    std::int64_t lastDay = -1;
};

Attendance LoadAttendance(Call& c, const std::string& event) {
    auto st = c.store.Prepare("SELECT days, last_day FROM attendance_state WHERE player_id = ? AND event = ?");
    st.Bind(1, c.playerId).Bind(2, event);
    if (!st.Step()) return {};
    return {st.Int(0), st.Int(1)};
}

} // namespace

std::int64_t PlaytimeSecondsToday(Call& c) { return LoadPlaytime(c).seconds; }

// {"playtime", "lastTimeDay"} -> {"error" (0, or a playtime code), "playtimeReward" (the day's record)}.
json RefreshDailyPlaytime(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    Playtime p = LoadPlaytime(c);
    if (auto code = CreditPlaytime(c, args, p)) return Code(*code);
    SavePlaytime(c, p);
    return {{"error", 0}, {"playtimeReward", PlaytimeRecord(p)}};
}

// {"rewardCount", "rewardIndexes", "playtime", "lastTimeDay", "QA"} -> {"error", "position",
// "addGemAmount", "addFeatherAmount"}. The indexes must be the next rows in order, each reached by the
// playtime the server credits.
json ReceivePlaytimeReward(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    auto indexes = args.find("rewardIndexes");
    if (indexes == args.end() || !indexes->is_array()) throw ScriptError("InvalidParams", "rewardIndexes must be a list");
    if (IntArg(args, "rewardCount") != static_cast<std::int64_t>(indexes->size()))
        throw ScriptError("InvalidParams", "rewardCount must be the number of rewardIndexes");
    const auto table = PlaytimeRewards(c);
    if (!table) return Code(-10305);
    Playtime p = LoadPlaytime(c);
    if (auto code = CreditPlaytime(c, args, p)) return Code(*code);
    SavePlaytime(c, p);
    std::int64_t gems = 0, feathers = 0, position = p.position;
    for (const json& index : *indexes) {
        if (!index.is_number_integer() || index.get<std::int64_t>() != position) return Code(-10304);
        if (position >= static_cast<std::int64_t>(table->PlaytimeRewardList.size())) return Code(-10304);
        const auto& row = table->PlaytimeRewardList[static_cast<size_t>(position)];
        if (p.seconds / 60 < row.TargetTime) return Code(-10303);
        if (row.RewardItemId == "gem") gems += row.Count;
        else if (row.RewardItemId == "feather") feathers += row.Count;
        else Grant(c, "playtime reward", row.RewardItemId, "", row.Count);
        ++position;
    }
    p.position = position;
    SavePlaytime(c, p);
    AddCurrency(c, "GE", gems, "playtime reward");
    AddCurrency(c, "FE", feathers, "playtime reward");
    return {{"error", 0}, {"position", position}, {"addGemAmount", gems}, {"addFeatherAmount", feathers}};
}

// No argument -> {"error", "leftLimit"}.
json RequestFreeGemDailyLeftLimit(FunctionCall& f) {
    Call& c = f.call;
    return {{"error", false}, {"leftLimit", FreeGemsLeft(Settings(c), LoadFreeGems(c))}};
}

// No argument -> {"error", "gemCount", "nextFreeGemAdsTimeStamp", "leftLimit"}: the day's limit and the
// pause between two claims are the settings' FreeGemDailyLimit and FreeGemCoolTime (seconds).
json GetFreeGemAds(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel s = Settings(c);
    FreeGems g = LoadFreeGems(c);
    if (FreeGemsLeft(s, g) < 1) return Refused("daily_limit_over");
    if (c.nowSeconds() < g.nextAt) return Refused("not_yet");
    const std::int64_t gems = std::max(s.FreeGemMaxAmount, 0);
    g.claimed += 1;
    g.nextAt = c.nowSeconds() + std::max(s.FreeGemCoolTime, 0);
    c.store
        .Prepare("INSERT INTO free_gem_state (player_id, day, claimed, next_at) VALUES (?, ?, ?, ?) ON CONFLICT "
                 "(player_id) DO UPDATE SET day = excluded.day, claimed = excluded.claimed, next_at = excluded.next_at")
        .Bind(1, c.playerId)
        .Bind(2, Today(c))
        .Bind(3, g.claimed)
        .Bind(4, g.nextAt)
        .Run();
    AddCurrency(c, "GE", gems, "free gem advert");
    // the rewarded-video achievement counts the videos the server paid
    CountProgress(c, "rewarded_videos");
    return {{"error", false}, {"gemCount", gems}, {"nextFreeGemAdsTimeStamp", g.nextAt}, {"leftLimit", FreeGemsLeft(s, g)}};
}

// {"growthSupportRewardId", "index" (the milestone stage), "QA"} -> {"error", "rewardGemAmount",
// "updatedReceivedRewardList"}: the free track's row of that stage, once, when the stage is reached.
json RequestGrowthSupportFree(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const std::int64_t stage = IntArg(args, "index");
    auto doc = c.title.title.find("growth_support_free_reward_table");
    game::FreeGrowthRewardListModel table;
    if (doc == c.title.title.end() || !game::FromJson(table, doc->second)) return Refused("invalid_reward");
    for (const auto& row : table.GrowthSupportFreeRewardList) {
        if (row.RequireStage != stage) continue;
        // The free track pays gems; another currency of a row is paid beside them.
        const bool gems = row.ItemCode == "GE";
        json answer = ClaimGrowthReward(f, 0, gems ? row.ItemCount : 0);
        if (!gems && answer.value("error", true) == false) Grant(c, "growth support", "", row.ItemCode, row.ItemCount);
        return answer;
    }
    return Refused("invalid_reward");
}

// {"growthSupportRewardId", "index", "packageNumber", "QA"} -> as the free track, for a bought growth
// package ("bundle_package_growth_" + the number) at the gems of the server's table "growth_support".
json RequestGrowthSupport(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const std::int64_t packageNumber = IntArg(args, "packageNumber");
    if (packageNumber < 1) return Refused("invalid_reward");
    if (!OwnsItem(c, "bundle_package_growth_" + std::to_string(packageNumber))) return Refused("not_purchased");
    auto doc = c.title.tables.find("growth_support");
    const json table = doc == c.title.tables.end() ? json() : json::parse(doc->second, nullptr, false);
    const json* gems = nullptr;
    if (table.is_object())
        if (auto packages = table.find("PackageGems"); packages != table.end() && packages->is_object())
            if (auto it = packages->find(std::to_string(packageNumber)); it != packages->end() && it->is_number_integer())
                gems = &*it;
    if (!gems) return Refused("invalid_reward");
    return ClaimGrowthReward(f, packageNumber, std::max<std::int64_t>(gems->get<std::int64_t>(), 0));
}

// {} -> {"error", "usedVIPPoint", "rewardGemAmount"}: every whole RequireVIPTicket points become
// VIPRewardGem gems.
json RequestVIPReward(FunctionCall& f) {
    Call& c = f.call;
    (void)ArgsOf(f);
    const game::SettingModel s = Settings(c);
    if (s.RequireVIPTicket <= 0) return Refused("not_open");
    const std::int64_t units = CurrencyAmount(c.store, c.playerId, "VP") / s.RequireVIPTicket;
    if (units <= 0) return Refused("not_enough_vip_point");
    const std::int64_t used = units * s.RequireVIPTicket, gems = units * std::max(s.VIPRewardGem, 0);
    AddCurrency(c, "VP", -used, "vip exchange");
    AddCurrency(c, "GE", gems, "vip exchange");
    return {{"error", false}, {"usedVIPPoint", used}, {"rewardGemAmount", gems}};
}

// No argument -> {"error", "minPassed"}: whole minutes since the last collection by the server's clock
// (since the player's first sign-in before any), at most a day; the collection is now.
json RequestSupplyBox(FunctionCall& f) {
    Call& c = f.call;
    auto st = c.store.Prepare("SELECT collected_at FROM supply_box_state WHERE player_id = ?");
    st.Bind(1, c.playerId);
    std::int64_t since = 0;
    if (st.Step()) since = st.Int(0);
    else if (auto player = LoadPlayer(c.store, c.playerId)) since = player->createdAt;
    const std::int64_t minutes = std::clamp<std::int64_t>((c.nowSeconds() - since) / 60, 0, kSupplyBoxMaxMinutes);
    // Only whole minutes are used up: the seconds left over count toward the next box.
    const std::int64_t collectedAt = minutes == kSupplyBoxMaxMinutes ? c.nowSeconds() : since + minutes * 60;
    if (minutes > 0)
        c.store
            .Prepare("INSERT INTO supply_box_state (player_id, collected_at, minutes_given) VALUES (?, ?, ?) ON CONFLICT "
                     "(player_id) DO UPDATE SET collected_at = excluded.collected_at, minutes_given = excluded.minutes_given")
            .Bind(1, c.playerId)
            .Bind(2, collectedAt)
            .Bind(3, minutes)
            .Run();
    return {{"error", false}, {"minPassed", minutes}};
}

// {"prvGold", "nowGold", "minsPassedServer", "minsPassedLocal", "finalSupplyBoxIncome", "receiveGold"}:
// the gold the device paid itself, kept as a pending grant (the income per hour is the device's own
// figure); a box claiming more minutes than the server gave is refused.
json RequestSupplyBoxResult(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const std::string receive = TextArg(args, "receiveGold");
    const std::int64_t minutes = IntArg(args, "minsPassedServer");
    for (const char* key : {"prvGold", "nowGold", "finalSupplyBoxIncome"}) TextArg(args, key);
    IntArg(args, "minsPassedLocal");
    if (receive.empty() || receive.find_first_not_of("0123456789") != std::string::npos)
        throw ScriptError("InvalidParams", "receiveGold must be a whole number");
    auto st = c.store.Prepare("SELECT minutes_given FROM supply_box_state WHERE player_id = ?");
    st.Bind(1, c.playerId);
    const std::int64_t given = st.Step() ? st.Int(0) : 0;
    if (minutes > given) return Refused("minutes_not_given");
    // -1 minutes marks the advert's bonus on the last box.
    RecordPendingGrant(c, minutes < 0 ? "supply box advert" : "supply box", "gold", receive);
    return {{"error", false}};
}

// {"QA"} -> {"error", "attendanceEventInfo" (the event's text), "lastAttendanceTimeStamp" (the UTC day
// of the last claim)}; outside the event's window "event_expired", with the event still sent.
json RequestAttendanceEventInfo(FunctionCall& f) {
    Call& c = f.call;
    (void)ArgsOf(f);
    std::string text;
    const auto event = AttendanceEvent(c, &text);
    if (!event) return Refused("event_expired");
    const Attendance a = LoadAttendance(c, event->TitleName);
    json answer{{"error", false}, {"attendanceEventInfo", text}, {"lastAttendanceTimeStamp", a.lastDay}};
    if (!InWindow(c, *event)) {
        answer["error"] = true;
        answer["reasonOfError"] = "event_expired";
    }
    return answer;
}

// {"selectedRewardIndex", "QA"} -> {"error", "itemId", "itemCode", "count", "lastAttendanceTimeStamp"}:
// the next day of the event, once a UTC day, inside its window and its day limit.
json RequestAttendanceEventReward(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const std::int64_t index = IntArg(args, "selectedRewardIndex");
    const auto event = AttendanceEvent(c, nullptr);
    if (!event || !InWindow(c, *event)) return Refused("event_expired");
    Attendance a = LoadAttendance(c, event->TitleName);
    if (a.lastDay >= Today(c)) return Refused("already_received");
    const std::int64_t limit = std::min<std::int64_t>(event->AttendanceDayLimit > 0 ? event->AttendanceDayLimit : INT32_MAX,
                                                      static_cast<std::int64_t>(event->AttendanceEventRewardList.size()));
    if (a.days >= limit) return Refused("already_received");
    if (index != a.days) return Refused("invalid_index");
    const auto& reward = event->AttendanceEventRewardList[static_cast<size_t>(index)];
    a.days += 1;
    a.lastDay = Today(c);
    c.store
        .Prepare("INSERT INTO attendance_state (player_id, event, days, last_day) VALUES (?, ?, ?, ?) ON CONFLICT "
                 "(player_id, event) DO UPDATE SET days = excluded.days, last_day = excluded.last_day")
        .Bind(1, c.playerId)
        .Bind(2, event->TitleName)
        .Bind(3, a.days)
        .Bind(4, a.lastDay)
        .Run();
    Grant(c, "attendance", reward.ItemId, reward.ItemCode == "relic" ? "" : reward.ItemCode, reward.ItemCount);
    return {{"error", false},
            {"itemId", reward.ItemId},
            {"itemCode", reward.ItemCode},
            {"count", reward.ItemCount},
            {"lastAttendanceTimeStamp", a.lastDay}};
}

namespace {

// The hot-time drops the device holds apart arrive with the synced inventory record. Paid here into the
// balances within the day's hot-time account, and cleared in the kept record, so that the device's
// clearing on the answer loses nothing and a record is paid once.
void CreditHotTimeDrops(FunctionCall& f) {
    Call& c = f.call;
    auto text = ReadOnlyValue(c.store, c.playerId, "inventory_data");
    if (!text) return;
    game::ServerInventoryModel record;
    if (!game::FromJson(record, *text)) return;
    game::ServerHotTimeItemContainer& held = record.HotTimeItemContainer;
    bool changed = false;
    for (auto [code, amount] : {std::pair<std::string_view, std::int32_t*>{"FE", &held.HotTimeFeather},
                                {"RD", &held.HotTimeRuneDust},
                                {"LA", &held.HotTimeLatentAbilityStone}}) {
        if (*amount == 0) continue;
        changed = true;
        const std::int64_t paid = std::clamp<std::int64_t>(*amount, 0, HotTimeRoom(c, code));
        if (paid < *amount) f.Log("Info", "hot-time drops beyond the day's account", std::string(code) + " " + std::to_string(*amount));
        *amount = 0;
        PayHotTime(c, code, paid);
    }
    if (changed) SetReadOnlyValue(c.store, c.playerId, "inventory_data", game::ToJson(record), c.nowSeconds());
}

} // namespace

// {"localTimeValue", "HotTimeItemLimitContainerList"} -> {"error", "currentFeatherAmount",
// "currentRuneDustAmount", "currentLatentAbilityStoneAmount"}: the balances as the server holds them,
// the synced record's hot-time drops paid in first.
json UpdateLocTimeValAndHotTimeDrops(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ArgsOf(f);
    const std::int64_t offset = IntArg(args, "localTimeValue");
    if (offset < -14 || offset > 14) throw ScriptError("InvalidParams", "localTimeValue must be a zone offset in hours");
    if (auto list = args.find("HotTimeItemLimitContainerList"); list != args.end() && !list->is_array())
        throw ScriptError("InvalidParams", "HotTimeItemLimitContainerList must be a list");
    CreditHotTimeDrops(f);
    return {{"error", false},
            {"currentFeatherAmount", CurrencyAmount(c.store, c.playerId, "FE")},
            {"currentRuneDustAmount", CurrencyAmount(c.store, c.playerId, "RD")},
            {"currentLatentAbilityStoneAmount", CurrencyAmount(c.store, c.playerId, "LA")}};
}

} // namespace server
