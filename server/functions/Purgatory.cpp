// Purgatory on the server: the day's entries (free ones, then extra ones priced in gems by the remote
// settings), the floors cleared one by one from the title's purgatory stage table, the one battle or
// sweep a player may have open, and the rewards of the stage rows. A battle is opened by
// "purgatoryStart" on the next floor and closed by "purgatoryEnd"; a sweep is opened by "purgatoryStart"
// on the last cleared floor and closed by "purgatorySweep" with the same count. Gem and feather rewards
// are credited here; the others the device credits and its next sync carries.
#include <algorithm>
#include <string>

#include "game/model/NetWorkErrorCode.h"
#include "game/shell/BigInteger.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

using nlohmann::json;
using game::NetWorkErrorCode;

constexpr const char* kMode = "purgatory";

json Refused(NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

struct Rules {
    std::int64_t freeEntries = 0;
    std::vector<std::int32_t> extraCosts; // the price of an extra entry by entries left - 1
    json stages = json::array();

    std::int64_t Entries() const { return freeEntries + static_cast<std::int64_t>(extraCosts.size()); }
    // The gem price of the next entry when `left` entries are left.
    std::int64_t Price(std::int64_t left) const {
        if (left < 1 || left > static_cast<std::int64_t>(extraCosts.size())) return 0;
        return std::max<std::int64_t>(extraCosts[static_cast<size_t>(left - 1)], 0);
    }
    const json* Stage(std::int64_t index) const {
        if (index < 0 || index >= static_cast<std::int64_t>(stages.size())) return nullptr;
        return stages[static_cast<size_t>(index)].is_object() ? &stages[static_cast<size_t>(index)] : nullptr;
    }
};

Rules LoadRules(FunctionCall& f) {
    Rules rules;
    const game::SettingModel setting = RemoteSettings(f.call.title, ObjectArgs(f).value("QA", false));
    rules.freeEntries = std::max<std::int64_t>(setting.PurgatoryDailyEnterCount, 0);
    const auto extra = static_cast<size_t>(std::max<std::int64_t>(setting.PurgatoryExEnterCount, 0));
    rules.extraCosts = setting.PurgatoryExEnterCost;
    rules.extraCosts.resize(extra, rules.extraCosts.empty() ? 0 : rules.extraCosts.back());
    const json& table = TitleDocument(f.call.title, "balance_purgatory");
    if (auto rows = table.find("PurgatoryStageInfo"); rows != table.end() && rows->is_array()) rules.stages = *rows;
    return rules;
}

std::int64_t Left(const Rules& rules, const BattleModeState& state) {
    return std::max<std::int64_t>(rules.Entries() - state.entries, 0);
}

// The balance a reward type is credited to on the server; empty for the ones the device's record keeps.
const char* CurrencyOf(const std::string& type) {
    if (type == "GEM" || type == "2") return "GE";
    if (type == "FEATHER" || type == "3") return "FE";
    return "";
}

// count x times as decimal text, and the credit of it where the server keeps that balance.
std::string Pay(Call& c, const std::string& type, const std::string& count, std::int64_t times) {
    const auto amount = game::BigInteger::Parse(count);
    const game::BigInteger total = (amount && *amount > 0 ? *amount : game::BigInteger(0)) * times;
    if (const char* code = CurrencyOf(type); *code && total > 0)
        ChangeBalance(c.store, c.playerId, code, game::TruncateToInt64(total.ToDouble()));
    return total.ToString();
}

} // namespace

// {"QA"} -> {"error": 0, "leftEnterCount", "clearedFloor"}.
json RefreshPurgatory(FunctionCall& f) {
    const Rules rules = LoadRules(f);
    const BattleModeState state = LoadBattleMode(f.call, kMode);
    return {{"error", 0}, {"leftEnterCount", Left(rules, state)}, {"clearedFloor", state.cleared}};
}

// {"QA", "floor", "Count"}: the next floor (cleared floors) opens a battle of one entry; the last
// cleared floor opens a sweep of Count entries. Extra entries' gems are taken now.
json PurgatoryStart(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    if (state.IsOpen()) return Refused(NetWorkErrorCode::NOT_OPEN_CONTENT);
    const auto floor = IntegerArg(args, "floor", INT32_MIN, INT32_MAX);
    const auto count = IntegerArg(args, "Count", 1, INT32_MAX);
    if (!floor || !count) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    if (*floor < 0) return Refused(NetWorkErrorCode::PURGATORY_FLOOR_ZERO_OR_NEGATIVE);
    const bool sweep = *floor == state.cleared - 1;
    if (!sweep && *floor != state.cleared) return Refused(NetWorkErrorCode::PURGATORY_FLOOR_NOTMATCH);
    if (!rules.Stage(*floor)) return Refused(NetWorkErrorCode::PURGATORY_OVER_MAXFLOOR);
    if (!sweep && *count != 1) return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const std::int64_t left = Left(rules, state);
    if (left == 0) return Refused(NetWorkErrorCode::PURGATORY_NONE_LEFTCOUNT);
    if (*count > left) return Refused(NetWorkErrorCode::PURGATORY_OVER_TOTAL_LEFTCOUNT);
    std::int64_t gems = 0;
    for (std::int64_t i = 0; i < *count; ++i) gems += rules.Price(left - i);
    if (Balance(c.store, c.playerId, "GE") < gems) return Refused(NetWorkErrorCode::PURGATORY_NOT_ENOUGHCOST);
    if (gems > 0) ChangeBalance(c.store, c.playerId, "GE", -gems);
    state.entries += *count;
    state.openSince = c.nowSeconds();
    state.openFloor = *floor;
    state.openCount = sweep ? *count : 0;
    state.openCost = gems;
    SaveBattleMode(c, kMode, state);
    return {{"error", 0}};
}

// {"isWin", "QA", "floor", "beforeAmount"} -> a won battle: {"RewardItemId", "RewardItemCount",
// "FirstClearItemId", "FirstClearItemCount", "exEnterCost"}; a lost one: {"error": 0}.
json PurgatoryEnd(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    if (!state.IsOpen() || state.openCount != 0) return Refused(NetWorkErrorCode::NOT_OPEN_CONTENT);
    const auto floor = IntegerArg(args, "floor", INT32_MIN, INT32_MAX);
    if (!floor || *floor != state.openFloor) return Refused(NetWorkErrorCode::PURGATORY_FLOOR_NOTMATCH);
    const std::int64_t gems = state.openCost;
    const std::int64_t lasted = c.nowSeconds() - state.openSince;
    state.Close();
    const json* stage = rules.Stage(*floor);
    // a win sooner than the run's own timings allow closes the run as lost
    if (args.value("isWin", false) && lasted < kFastestPurgatoryWinSeconds) {
        SaveBattleMode(c, kMode, state);
        return Refused(NetWorkErrorCode::ARGS_SETTING_ERROR);
    }
    if (!args.value("isWin", false) || !stage) {
        SaveBattleMode(c, kMode, state);
        return {{"error", 0}};
    }
    // The floor battled is always the next one: its win is its first clear.
    state.cleared = *floor + 1;
    SaveBattleMode(c, kMode, state);
    const std::string rewardId = stage->value("RewardItemId", "None");
    const std::string firstId = stage->value("FirstClearItemId", "None");
    return {{"error", 0},
            {"RewardItemId", rewardId},
            {"RewardItemCount", Pay(c, rewardId, stage->value("RewardItemCount", "0"), 1)},
            {"FirstClearItemId", firstId},
            {"FirstClearItemCount", Pay(c, firstId, stage->value("FirstClearItemCount", "0"), 1)},
            {"exEnterCost", gems}};
}

// {"QA", "floor", "beforeAmount", "count"} -> {"RewardItemId", "RewardItemCount", "exEnterCost"}: the open
// sweep's count of the floor reward.
json PurgatorySweep(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    if (!state.IsOpen() || state.openCount == 0) return Refused(NetWorkErrorCode::NOT_OPEN_CONTENT);
    const auto floor = IntegerArg(args, "floor", INT32_MIN, INT32_MAX);
    const auto count = IntegerArg(args, "count", 1, INT32_MAX);
    if (!floor || *floor != state.openFloor) return Refused(NetWorkErrorCode::PURGATORY_FLOOR_NOTMATCH);
    if (!count || *count != state.openCount) return Refused(NetWorkErrorCode::PURGATORY_REWARDAMOUNT_WRONG);
    const std::int64_t gems = state.openCost;
    state.Close();
    SaveBattleMode(c, kMode, state);
    const json* stage = rules.Stage(*floor);
    if (!stage) return Refused(NetWorkErrorCode::PURGATORY_NONE_STAGEINFO);
    const std::string rewardId = stage->value("RewardItemId", "None");
    return {{"error", 0},
            {"RewardItemId", rewardId},
            {"RewardItemCount", Pay(c, rewardId, stage->value("RewardItemCount", "0"), *count)},
            {"exEnterCost", gems}};
}

} // namespace server
