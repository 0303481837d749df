// The rune dungeon on the server: the day's entries (a few free, then gems), the floors unlocked with
// rune dust and cleared by a won run, the one run a player may have open, and the runes and dust a won
// run or a sweep pays. The floors are the "RuneFloorInfo" rows of the title's rune table: each names the
// dust that unlocks it, the dust a run drops and the weights of the rune grades D to A (ranks 1 to 4)
// of the one rune it drops. The gem prices of the paid entries are the server's table "rune_dungeon".
#include <algorithm>
#include <string>
#include <vector>

#include "server/functions/BattleModeState.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/TitleRules.h"

namespace server {

namespace {

using nlohmann::json;

constexpr const char* kMode = "rune_dungeon";

json Refused(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

struct Rules {
    std::int64_t freeEntries = 0;
    std::int64_t dailyLimit = 0;
    std::vector<std::int64_t> paidEntryGems;
    json floors = json::array();
    json runes = json::array();

    // The gem price of the entry after `used` entries today: free ones first, then the table's prices,
    // the last repeating.
    std::int64_t EntryPrice(std::int64_t used) const {
        if (used < freeEntries || paidEntryGems.empty()) return 0;
        const auto paid = static_cast<size_t>(used - freeEntries);
        return paidEntryGems[std::min(paid, paidEntryGems.size() - 1)];
    }
    const json* Floor(std::int64_t floor) const {
        if (floor < 1 || floor > static_cast<std::int64_t>(floors.size())) return nullptr;
        const json& row = floors[static_cast<size_t>(floor - 1)];
        return row.is_object() ? &row : nullptr;
    }
};

Rules LoadRules(FunctionCall& f) {
    Rules rules;
    const game::SettingModel setting = RemoteSettings(f.call.title, ObjectArgs(f).value("QA", false));
    rules.freeEntries = std::max<std::int64_t>(setting.RuneDungeonDailyFreeCount, 0);
    rules.dailyLimit = std::max<std::int64_t>(setting.RuneDungeonDailyLimitMaxCount, 0);
    if (auto doc = f.call.title.tables.find("rune_dungeon"); doc != f.call.title.tables.end()) {
        const json table = json::parse(doc->second, nullptr, false);
        if (auto prices = table.is_object() ? table.find("PaidEntryGems") : table.end(); prices != table.end() && prices->is_array())
            for (const auto& price : *prices)
                if (price.is_number_integer() && price.get<std::int64_t>() >= 0) rules.paidEntryGems.push_back(price.get<std::int64_t>());
    }
    const json& runeTable = TitleDocument(f.call.title, "balance_rune");
    if (auto rows = runeTable.find("RuneFloorInfo"); rows != runeTable.end() && rows->is_array()) rules.floors = *rows;
    if (auto rows = runeTable.find("RuneBalanceInfo"); rows != runeTable.end() && rows->is_array()) rules.runes = *rows;
    return rules;
}

std::int64_t Field(const json& row, const char* key) {
    auto it = row.find(key);
    return it != row.end() && it->is_number_integer() ? std::max<std::int64_t>(it->get<std::int64_t>(), 0) : 0;
}

struct Reward {
    json runes = json::array();
    std::int64_t dust = 0;
};

// One run's drop of a floor: its dust, and one rune of a grade drawn by the floor's weights (a grade
// without runes in the table drops none).
void RollRun(FunctionCall& f, const Rules& rules, const json& floor, Reward& reward) {
    reward.dust += Field(floor, "DropDust");
    const std::int64_t weights[] = {Field(floor, "DropD"), Field(floor, "DropC"), Field(floor, "DropB"), Field(floor, "DropA")};
    std::int64_t total = 0;
    for (auto w : weights) total += w;
    if (total <= 0) return;
    std::int64_t pick = DrawBelow(f.call, static_cast<std::uint32_t>(std::min<std::int64_t>(total, UINT32_MAX)));
    int rank = 1;
    for (auto w : weights) {
        if (pick < w) break;
        pick -= w;
        ++rank;
    }
    std::vector<std::string> ids;
    for (const auto& row : rules.runes)
        if (row.is_object() && Field(row, "Rank") == rank && row.value("Id", "").rfind("rune_", 0) == 0)
            ids.push_back(row.value("Id", ""));
    if (ids.empty()) return;
    const std::string& id = ids[DrawBelow(f.call, static_cast<std::uint32_t>(ids.size()))];
    GrantCatalogItem(f.call, id, f.call.options.randomBelow);
    reward.runes.push_back(id);
}

json RewardReply(const Reward& reward, std::int64_t gems) {
    return {{"error", false},
            {"requiredGem", gems},
            {"rewardRunes", reward.runes.dump()},
            {"isNew", !reward.runes.empty()},
            {"rewardRuneDust", reward.dust}};
}

} // namespace

// {"QA"} -> {"dailyLimitLeft", "unlockedRuneFloor", "clearedRuneFloor"}.
json RuneDungeonRefresh(FunctionCall& f) {
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(f.call, kMode);
    return {{"error", false},
            {"dailyLimitLeft", std::max<std::int64_t>(rules.dailyLimit - state.entries, 0)},
            {"unlockedRuneFloor", std::max<std::int64_t>(state.unlocked, 1)},
            {"clearedRuneFloor", state.cleared}};
}

// {"QA"}: opens a run, using today's next entry (its gems are taken now and reported by the end).
json RuneDungeonStart(FunctionCall& f) {
    Call& c = f.call;
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    if (state.IsOpen()) return Refused("unfinished_last_battle");
    if (state.entries >= rules.dailyLimit) return Refused("exceeded_daily_limit");
    const std::int64_t price = rules.EntryPrice(state.entries);
    if (Balance(c.store, c.playerId, "GE") < price) return Refused("not_enough_gem");
    if (price > 0) ChangeBalance(c.store, c.playerId, "GE", -price);
    state.entries += 1;
    state.openSince = c.nowSeconds();
    state.openCost = price;
    SaveBattleMode(c, kMode, state);
    return {{"error", false}};
}

// {"didWin", "floor", "QA"} -> {"requiredGem", "rewardRunes" (a JSON text of rune ids), "isNew",
// "rewardRuneDust"}. Closes the open run; a won run of an unlocked floor clears it and pays its drop.
json RuneDungeonEnd(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    if (!state.IsOpen()) return Refused("no_open_battle");
    const std::int64_t gems = state.openCost;
    const std::int64_t lasted = c.nowSeconds() - state.openSince;
    state.Close();
    const auto floor = IntegerArg(args, "floor", 1, static_cast<std::int64_t>(rules.floors.size()));
    // A run on a floor not unlocked closes as lost, so the next start is not refused for it.
    if (!floor || *floor > std::max<std::int64_t>(state.unlocked, 1)) {
        SaveBattleMode(c, kMode, state);
        return Refused("locked_floor");
    }
    // A win sooner than the run's own timings allow closes the run as lost.
    if (args.value("didWin", false) && lasted < kFastestRuneDungeonWinSeconds) {
        SaveBattleMode(c, kMode, state);
        return Refused("too_short_run");
    }
    Reward reward;
    if (args.value("didWin", false) && rules.Floor(*floor)) {
        state.cleared = std::max(state.cleared, *floor);
        RollRun(f, rules, *rules.Floor(*floor), reward);
        if (reward.dust > 0) ChangeBalance(c.store, c.playerId, "RD", reward.dust);
    }
    SaveBattleMode(c, kMode, state);
    return RewardReply(reward, gems);
}

// {"floor", "loopNumber", "QA"} -> as the end: loopNumber runs of a cleared floor, each an entry.
json RuneDungeonSweep(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    if (state.IsOpen()) return Refused("unfinished_last_battle");
    const auto floor = IntegerArg(args, "floor", 1, static_cast<std::int64_t>(rules.floors.size()));
    if (!floor || *floor > state.cleared) return Refused("not_cleared_floor");
    const auto loops = IntegerArg(args, "loopNumber", 1, 1000);
    if (!loops) return Refused("invalid_loop_number");
    if (state.entries + *loops > rules.dailyLimit) return Refused("exceeded_daily_limit");
    std::int64_t gems = 0;
    for (std::int64_t i = 0; i < *loops; ++i) gems += rules.EntryPrice(state.entries + i);
    if (Balance(c.store, c.playerId, "GE") < gems) return Refused("not_enough_gem");
    if (gems > 0) ChangeBalance(c.store, c.playerId, "GE", -gems);
    state.entries += *loops;
    Reward reward;
    for (std::int64_t i = 0; i < *loops; ++i) RollRun(f, rules, *rules.Floor(*floor), reward);
    if (reward.dust > 0) ChangeBalance(c.store, c.playerId, "RD", reward.dust);
    SaveBattleMode(c, kMode, state);
    return RewardReply(reward, gems);
}

// {"targetFloor", "QA", "hotTimeRuneDust", "HotTimeItemLimitContainerList"} -> {"remainingRuneDust"}.
// Unlocks the floor after the highest unlocked one, once the floor below it is cleared, for its dust.
json RuneDungeonFloorUnlock(FunctionCall& f) {
    Call& c = f.call;
    const json& args = ObjectArgs(f);
    const Rules rules = LoadRules(f);
    BattleModeState state = LoadBattleMode(c, kMode);
    const std::int64_t unlocked = std::max<std::int64_t>(state.unlocked, 1);
    const auto target = IntegerArg(args, "targetFloor", 1, static_cast<std::int64_t>(rules.floors.size()));
    if (!target || *target != unlocked + 1) return Refused("rune_floor_unlock_wrong_floor");
    if (state.cleared < unlocked) return Refused("rune_floor_unlock_not_cleared");
    const std::int64_t price = Field(*rules.Floor(*target), "RequiredDust");
    const std::int64_t hotTime = HotTimeCredit(c, args, "hotTimeRuneDust", "RD");
    if (Balance(c.store, c.playerId, "RD") + hotTime < price) return Refused("not_enough_rune_dust");
    PayHotTime(c, "RD", hotTime);
    const std::int64_t remaining = price > 0 ? ChangeBalance(c.store, c.playerId, "RD", -price) : Balance(c.store, c.playerId, "RD");
    state.unlocked = *target;
    SaveBattleMode(c, kMode, state);
    return {{"error", false}, {"remainingRuneDust", remaining}};
}

} // namespace server
