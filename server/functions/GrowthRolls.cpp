/*
 * Turns balance-table rows and numbers from `Draw` into growth results for wings, auras and
 * costumes. The wing path reads ranks and kept stat records, then overwrites the unlocked stats in
 * the JSON objects the caller passes in. The costume path finds an item's row, narrows the buff
 * kinds by that row and by the kinds already filled, then draws buff, rating and value in turn.
 * Nothing is stored here: results go back to the caller, and missing tables lead to empty lists or
 * a null result.
 */
#include "server/functions/GrowthRolls.h"
#include "server/JsonText.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace server {

using nlohmann::json;
using namespace args;

namespace {

// Falls back to one shared static empty array, so the returned reference outlives the call even
// when the table is absent or not an array.
const json& Rows(const json& doc, const char* table) {
    static const json empty = json::array();
    auto it = doc.find(table);
    return it != doc.end() && it->is_array() ? *it : empty;
}

// The buff kinds a costume row rerolls among: its body or weapon group, its own kind, else every kind.
std::vector<std::string> Kinds(const json& costumes, const json& row, bool body) {
    const std::string own = row.value("addBuffType", "NONE");
    std::vector<std::string> kinds;
    // The group names only say that a group applies; `body` picks which of the two lists is read,
    // from the first "BuffTypes" row alone. An empty group stays empty here and does not widen to
    // every kind.
    if (own == "Body_BuffTypes" || own == "Weapon_BuffTypes") {
        const json& groups = Rows(costumes, "BuffTypes");
        if (!groups.empty() && groups[0].is_object())
            for (const auto& kind : groups[0].value(body ? "Body_BuffTypes" : "Weapon_BuffTypes", json::array()))
                if (kind.is_string()) kinds.push_back(kind.get<std::string>());
        return kinds;
    }
    for (const auto& buff : Rows(costumes, "BuffList")) {
        const std::string kind = buff.value("buffTypeId", "");
        if (!kind.empty() && (own == "NONE" || kind == own)) kinds.push_back(kind);
    }
    // A row whose own kind is not in "BuffList" falls back to the whole list.
    if (kinds.empty())
        for (const auto& buff : Rows(costumes, "BuffList")) kinds.push_back(buff.value("buffTypeId", ""));
    return kinds;
}

} // namespace

// With a last row of weight 50 and one of 150 before it, a draw of 120 passes 50 but is below 200,
// so the row before the last wins. Clamping keeps a negative weight from lowering the running sum.
std::string DrawWingRank(Call& c, const json& ranks) {
    const std::int64_t r = Draw(c, 1000);
    std::int64_t cumulative = 0;
    for (size_t i = ranks.size(); i-- > 0;) {
        cumulative += std::clamp<std::int64_t>(RowNumber(ranks[i], "SummonPower", 0), 0, 1000);
        if (r < cumulative) return ranks[i].value("Rank", "E");
    }
    return "E";
}

json WingRanks(const Call& c) {
    const json& growth = TitleDocument(c.title, "balance_inventory_growth");
    return growth.contains("WingInfo") && growth["WingInfo"].is_array() ? growth["WingInfo"] : json::array();
}

// The record is kept as text inside the custom data. Returning an object in each failing case lets
// callers assign keys to the result directly.
json WingStatInfo(const OwnedItem& wing, const char* key) {
    auto it = wing.custom.find(key);
    json info = it != wing.custom.end() && it->is_string() ? ParseBoundedJson(it->get<std::string>()) : json();
    return info.is_object() ? info : json::object();
}

// Locked stats keep their old values and use up no draw. Owned stats get a rank and a sub-rank
// from 0 to 3; equipment stats get a rank only.
void RollWingStats(Call& c, const json& ranks, const bool (&locks)[5], json& owned, json& equipment) {
    auto rollOwned = [&](const char* rank, const char* sub) {
        owned[rank] = DrawWingRank(c, ranks);
        owned[sub] = static_cast<std::int64_t>(Draw(c, 4));
    };
    if (!locks[0]) rollOwned("Stat1Rank", "Stat1SubRank");
    if (!locks[1]) rollOwned("Stat2Rank", "Stat2SubRank");
    const char* equipmentKeys[] = {"Stat1Rank", "Stat2Rank", "Stat3Rank"};
    for (int i = 0; i < 3; ++i)
        if (!locks[2 + i]) equipment[equipmentKeys[i]] = DrawWingRank(c, ranks);
}

// Level 30 succeeds on draws 0 to 69; from level 80 on the floor of 20 applies.
bool DrawWingBodyUpgrade(Call& c, std::int64_t level) { return Draw(c, 100) < std::max<std::int64_t>(100 - level, 20); }

// A rate of zero or less fails without drawing, and 10000 or more succeeds on any draw.
bool DrawAuraReinforce(Call& c, std::int64_t rate) { return rate > 0 && Draw(c, 10000) < rate; }

// The result points into `costumes`, so that document must outlive it unchanged. `body` is written
// only when a row is found.
const json* CostumeRowOf(const json& costumes, const std::string& itemId, bool* body) {
    for (const char* table : {"CostumeBody", "CostumeWeapon"})
        for (const auto& row : Rows(costumes, table))
            if (row.is_object() && row.value("ItemId", "") == itemId) {
                if (body) *body = std::string_view(table) == "CostumeBody";
                return &row;
            }
    return nullptr;
}

std::set<std::string> FilledBuffKinds(const json& table, const std::vector<OwnedItem>& costumes) {
    const json& setting = Rows(table, "_setting");
    const std::int64_t limit = !setting.empty() && setting[0].is_object() ? RowNumber(setting[0], "LimitedMaxCount_AddBuff", 0) : 0;
    std::set<std::string> filled;
    // Without this return a limit of 0 would mark each listed kind as filled, since any count
    // reaches it.
    if (limit == 0) return filled;
    std::map<std::string, std::int64_t> counts;
    for (const OwnedItem& costume : costumes) {
        auto type = costume.custom.find("AddBuffType");
        if (type != costume.custom.end() && type->is_string() && *type != "NONE") counts[type->get<std::string>()] += 1;
    }
    for (const auto& buff : Rows(table, "BuffList")) {
        const std::string kind = buff.value("buffTypeId", "");
        if (!kind.empty() && counts[kind] >= limit) filled.insert(kind);
    }
    return filled;
}

std::vector<OwnedItem> OwnedCostumesOfPart(Call& c, const json& table, bool body) {
    std::vector<OwnedItem> part;
    for (auto& item : OwnedOfClass(c, "Costume")) {
        bool isBody = false;
        // An item with no row in either costume table belongs to neither part and is dropped.
        if (CostumeRowOf(table, item.itemId, &isBody) && isBody == body) part.push_back(std::move(item));
    }
    return part;
}

json DrawCostumeBuff(Call& c, const json& table, const json& row, bool body, const std::set<std::string>& excluded) {
    std::vector<const json*> candidates;
    const std::vector<std::string> kinds = Kinds(table, row, body);
    for (const auto& buff : Rows(table, "BuffList")) {
        const std::string kind = buff.value("buffTypeId", "");
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end() && !excluded.contains(kind)) candidates.push_back(&buff);
    }
    const json& ratings = Rows(table, "BuffRating");
    std::int64_t total = 0;
    for (const auto& rating : ratings) total += std::max<std::int64_t>(RowNumber(rating, "probability", 0), 0);
    // Checked before the first draw, so a null result uses up no draws. The upper bound keeps the
    // total within the 32-bit argument `Draw` is given.
    if (candidates.empty() || total <= 0 || total > 0xFFFFFFFFll) return nullptr;

    const json& buff = *candidates[Draw(c, static_cast<std::uint32_t>(candidates.size()))];
    std::int64_t pick = Draw(c, static_cast<std::uint32_t>(total));
    const json* rating = &ratings[0];
    // Walks the weights by subtraction: with 700, 250 and 50, a pick of 720 leaves 20 after the
    // first and lands in the second. The positive total guarantees that `ratings[0]` exists and
    // that some row matches.
    for (const auto& each : ratings) {
        const std::int64_t p = std::max<std::int64_t>(RowNumber(each, "probability", 0), 0);
        if (pick < p) {
            rating = &each;
            break;
        }
        pick -= p;
    }
    // The rating's range (in ten-thousandths of the buff's range) places the value within the buff's.
    const double u = Draw(c, 10001) / 10000.0;
    const double rMin = RowNumber(*rating, "minValue", 0), rMax = RowNumber(*rating, "maxValue", 0);
    const double bMin = RowNumber(buff, "minValue", 0), bMax = RowNumber(buff, "maxValue", 0);
    // A rating of 2000 to 4000 on a buff of 10 to 20 with u at 0.5 gives 3000 ten-thousandths of
    // 10, so 13. The result is rounded down to three decimals.
    const double value = std::floor((bMin + (u * (rMax - rMin) + rMin) * (bMax - bMin) / 10000.0) * 1000.0) / 1000.0;
    return {{"AddBuffType", buff.value("buffTypeId", "ATTACK")},
            {"AddBuffRating", std::to_string(RowNumber(*rating, "id", 1))},
            {"AddBuffValue", json(value).dump()}};
}

} // namespace server
