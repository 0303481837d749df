// Runes: the equipped slots, merges (five copies of one rank below the top rank, rolled here at the rank's
// success rate: a rune of the next rank, or one of the same rank when the roll fails), upgrades
// (rune dust for a roll at the level's chance, decided here) and conversions (a spare copy and rune dust
// for another rune of the same rank, drawn here). The device reports what it puts in; the server checks
// the copies, the caps and the prices against the rune tables and the balance.
#include <algorithm>
#include <map>
#include <set>

#include "server/Accounts.h"
#include "server/functions/AchievementCounts.h"
#include "server/functions/BattleModeState.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"

namespace server {

using nlohmann::json;
using namespace args;

namespace {

constexpr const char* kRuneDocument = "balance_rune";
constexpr size_t kRuneSlots = 6;
constexpr size_t kMergeCopies = 5;

json Refusal(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

std::int64_t RankOf(const json& runes, const std::string& id) {
    const json* row = Row(runes, "RuneBalanceInfo", "Id", id);
    return row ? RowNumber(*row, "Rank", -1) : -1;
}

// A rune of that rank drawn by the summon weights of the rune table; `except` is left out while
// another can be drawn. Empty when the rank has no rune.
std::string DrawRune(Call& c, const json& runes, std::int64_t rank, const std::string& except = {}) {
    std::vector<std::pair<std::string, std::int64_t>> pool;
    if (auto rows = runes.find("RuneBalanceInfo"); rows != runes.end() && rows->is_array())
        for (const auto& row : *rows) {
            const std::string id = row.is_object() ? row.value("Id", "") : "";
            const std::int64_t weight = RowNumber(row, "SummonPower", 0);
            if (!id.empty() && RowNumber(row, "Rank", -1) == rank && weight > 0) pool.emplace_back(id, weight);
        }
    if (pool.size() > 1) std::erase_if(pool, [&](const auto& p) { return p.first == except; });
    std::int64_t total = 0;
    for (const auto& [id, weight] : pool) total += weight;
    if (total <= 0 || total > 0xFFFFFFFFll) return {};
    std::int64_t pick = Draw(c, static_cast<std::uint32_t>(total));
    for (const auto& [id, weight] : pool) {
        if (pick < weight) return id;
        pick -= weight;
    }
    return {};
}

void TakeCopy(Call& c, OwnedItem& rune, std::int64_t copies) {
    rune.remainingUses = rune.remainingUses.value_or(0) - copies;
    WriteItem(c, rune);
}

} // namespace

bool args::PayRuneDust(Call& c, const json& args, std::int64_t price) {
    const std::int64_t hotTime = HotTimeCredit(c, args, "hotTimeRuneDust", "RD");
    if (Balance(c.store, c.playerId, "RD") + hotTime < price) return false;
    PayHotTime(c, "RD", hotTime);
    ChangeBalance(c.store, c.playerId, "RD", -price);
    return true;
}

json SaveRuneEquipSlot(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    auto list = args.find("runeIdList");
    if (list == args.end() || !list->is_array() || list->size() > kRuneSlots) Refuse("runeIdList must be a list of up to 6 rune ids");
    // the slots the rune dungeon's unlocked floor opened, as the device counts them
    const game::SettingModel setting = RemoteSettings(c.title, false);
    const std::int64_t unlocked = std::max<std::int64_t>(LoadBattleMode(c, "rune_dungeon").unlocked, 1);
    const auto open = std::count_if(setting.UnlockRuneSlotFloorList.begin(), setting.UnlockRuneSlotFloorList.end(),
                                    [&](auto floor) { return unlocked >= floor; });
    if (static_cast<std::int64_t>(list->size()) > std::min<std::int64_t>(open, kRuneSlots)) return Refusal("slot_locked");
    const json& runes = TitleDocument(c.title, kRuneDocument);
    std::vector<std::string> ids;
    std::set<std::string> types;
    for (const auto& entry : *list) {
        if (!entry.is_string()) Refuse("runeIdList holds texts");
        const std::string id = entry.get<std::string>();
        auto rune = FindOwnedOfClass(c, id, "Rune");
        if (!rune || rune->remainingUses.value_or(0) < 1) return Refusal("not_owned");
        if (std::find(ids.begin(), ids.end(), id) != ids.end()) return Refusal("rune_twice");
        // at most one rune of each type
        const json* row = Row(runes, "RuneBalanceInfo", "Id", id);
        const std::string type = row && row->is_object() ? row->value("Type", "") : "";
        if (type.empty() || !types.insert(type).second) return Refusal("rune_type_twice");
        ids.push_back(id);
    }
    SetReadOnlyValue(c.store, c.playerId, "rune_slot", json(ids).dump(), c.nowSeconds());
    return {{"error", false}};
}

json MergeRune(FunctionCall& f) {
    Call& c = f.call;
    const json& list = ListIn(f.args, "selectedRuneIdList", kMergeCopies);
    if (list.size() != kMergeCopies) Refuse("a merge puts in five copies");
    const json& runes = TitleDocument(c.title, kRuneDocument);
    std::map<std::string, std::int64_t> taken;
    std::int64_t rank = -1;
    for (const auto& entry : list) {
        if (!entry.is_string()) Refuse("selectedRuneIdList holds texts");
        const std::string id = entry.get<std::string>();
        const std::int64_t r = RankOf(runes, id);
        if (r < 0 || (rank >= 0 && r != rank)) return Refusal("ranks_differ");
        rank = r;
        taken[id] += 1;
    }
    std::vector<OwnedItem> changed;
    for (const auto& [id, copies] : taken) {
        auto rune = FindOwnedOfClass(c, id, "Rune");
        if (!rune || rune->remainingUses.value_or(0) < copies) return Refusal("not_enough_rune");
        changed.push_back(std::move(*rune));
    }
    const game::SettingModel setting = RemoteSettings(c.title, false);
    if (rank >= setting.RuneMaxRank || DrawRune(c, runes, rank + 1).empty()) return Refusal("max_rank");
    // The rank row's success rate is a percent, drawn in hundredths.
    const json* rankRow = Row(runes, "RuneRankInfo", "Rank", std::to_string(rank));
    const double rate = rankRow && rankRow->contains("RankUp") && (*rankRow)["RankUp"].is_number() ? (*rankRow)["RankUp"].get<double>() : 0;
    const auto hundredths = static_cast<std::uint32_t>(std::clamp(rate, 0.0, 100.0) * 100);
    const bool success = Draw(c, 10000) < hundredths;
    const std::string made = DrawRune(c, runes, success ? rank + 1 : rank);
    if (made.empty()) return Refusal("max_rank");
    for (auto& rune : changed) TakeCopy(c, rune, taken[rune.itemId]);
    GrantCatalogItem(c, made, c.options.randomBelow);
    CountProgress(c, "rune_merges");
    return {{"error", false}, {"isSuccess", success}, {"newRuneId", made}};
}

json UpgradeRune(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string id = TextIn(args, "runeId");
    const json& runes = TitleDocument(c.title, kRuneDocument);
    auto rune = FindOwnedOfClass(c, id, "Rune");
    if (!rune || rune->remainingUses.value_or(0) < 1) return Refusal("not_owned");
    const json* rank = Row(runes, "RuneRankInfo", "Rank", std::to_string(RankOf(runes, id)));
    if (!rank) return Refusal("no_rank");
    const std::int64_t level = rune->CustomNumber("Level", 1);
    if (level >= RowNumber(*rank, "MaxLevel", 0)) return Refusal("max_level");
    const std::int64_t price = RowNumber(*rank, "UpgradePrice", -1);
    if (price < 0 || !PayRuneDust(c, args, price)) return Refusal("not_enough_rune_dust");
    // The chance falls 10 points a level, from 100 % at level 1 down to 20 %.
    const std::int64_t chance = std::max<std::int64_t>(110 - 10 * level, 20);
    const bool success = Draw(c, 100) < chance;
    if (success) {
        rune->custom["Level"] = std::to_string(level + 1);
        WriteItem(c, *rune);
    }
    json reply{{"error", false}, {"isUpgradeSuccess", success}, {"remainingRuneDust", Balance(c.store, c.playerId, "RD")}};
    if (success) reply["updatedLevel"] = level + 1;
    return reply;
}

json ConvertRune(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string id = TextIn(args, "selectedRuneId");
    const json& runes = TitleDocument(c.title, kRuneDocument);
    auto rune = FindOwnedOfClass(c, id, "Rune");
    if (!rune || rune->remainingUses.value_or(0) < 2) return Refusal("no_spare_copy");
    const std::int64_t rank = RankOf(runes, id);
    const game::SettingModel setting = RemoteSettings(c.title, args.value("IsQA", false));
    const auto& prices = setting.ConvertingRunePriceTable;
    if (rank < setting.MinimumRuneConvertRank) return Refusal("rank_below_convert");
    if (rank < 1 || static_cast<std::int64_t>(prices.size()) < rank) return Refusal("no_price");
    const std::string made = DrawRune(c, runes, rank, id);
    if (made.empty() || made == id) return Refusal("nothing_to_convert_into");
    if (!PayRuneDust(c, args, prices[static_cast<size_t>(rank - 1)])) return Refusal("not_enough_rune_dust");
    TakeCopy(c, *rune, 1);
    GrantCatalogItem(c, made, c.options.randomBelow);
    return {{"error", false}, {"newRuneId", made}, {"remainingRuneDust", Balance(c.store, c.playerId, "RD")}};
}

} // namespace server
