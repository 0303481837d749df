/*
 * Works out what a relic inventory shows when held against level caps parsed from the title data.
 * The caps are read first and passed to the checks. One check looks at a single inventory and
 * names a relic whose level is too high. Two others compare a kept inventory with its successor,
 * matching relics by id, and turn lost copies into gems refunded or upgrades failed. Nothing here
 * changes an inventory; the results are plain numbers or a message.
 */
#include "server/functions/GearBounds.h"

#include <algorithm>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/shell/Numbers.h"

namespace server {

namespace {

using nlohmann::json;

void ReadCaps(const json& growth, const char* table, std::map<std::string, std::int32_t, std::less<>>& out) {
    auto rows = growth.find(table);
    if (rows == growth.end() || !rows->is_array()) return;
    for (const auto& row : *rows) {
        if (!row.is_object() || !row.contains("Id") || !row["Id"].is_string() || !row.contains("MaxLevel") ||
            !row["MaxLevel"].is_string())
            continue;
        // The first row of an id is the one the device finds.
        const std::string id = row["Id"].get<std::string>();
        if (out.contains(id)) continue;
        if (auto max = game::ParseInt32(row["MaxLevel"].get<std::string>(), game::NumberStyle::Integer))
            out.emplace(id, *max);
    }
}

// Gives a pointer into the list itself, so it holds only while that vector lives unchanged; with a
// repeated id the first entry is found.
const game::CountAndLevel* Find(const std::vector<game::CountAndLevel>& list, const std::string& id) {
    auto it = std::find_if(list.begin(), list.end(), [&](const auto& e) { return e.id == id; });
    return it == list.end() ? nullptr : &*it;
}

std::optional<std::string> Check(const std::map<std::string, std::int32_t, std::less<>>& caps,
                                 const std::vector<game::CountAndLevel>& owned, const char* what) {
    for (const auto& relic : owned) {
        auto cap = caps.find(relic.id);
        // Only a positive cap binds, and an id without a cap passes. With a cap of 10, level 10
        // passes and level 11 is reported.
        if (cap != caps.end() && cap->second > 0 && relic.level > cap->second)
            return std::string(what) + " " + relic.id + " level " + std::to_string(relic.level);
    }
    return std::nullopt;
}

std::int64_t Refunded(const std::map<std::string, std::int32_t, std::less<>>& caps,
                      const std::vector<game::CountAndLevel>& kept, const std::vector<game::CountAndLevel>& next,
                      std::int32_t price) {
    if (price <= 0) return 0;
    std::int64_t gems = 0;
    for (const auto& relic : next) {
        auto cap = caps.find(relic.id);
        // The new level decides: a relic still under its cap, or one with no positive cap, adds no
        // gems.
        if (cap == caps.end() || cap->second <= 0 || relic.level < cap->second) continue;
        const game::CountAndLevel* before = Find(kept, relic.id);
        if (!before || before->count <= relic.count) continue;
        // Widened before subtracting, so difference and product are both 64-bit. Copies going from
        // 7 to 3 at a price of 20 add 80.
        gems += (std::int64_t{before->count} - relic.count) * price;
    }
    return gems;
}

// Whether a relic at this level may still be upgraded by its cap (-1: none; a row without a cap that
// reads is none the device upgrades).
bool BelowCap(const std::map<std::string, std::int32_t, std::less<>>& caps, const game::CountAndLevel& relic) {
    auto cap = caps.find(relic.id);
    return cap != caps.end() && (cap->second == -1 || relic.level < cap->second);
}

RelicCaps ReadRelicCapsOnce(const TitleData& title) {
    RelicCaps caps;
    auto doc = title.title.find("balance_inventory_growth");
    if (doc == title.title.end()) return caps;
    // With exceptions off, broken text gives a discarded value, which the object test below turns
    // into empty caps. The level check then passes everything, and refunds and failures come to 0.
    const json growth = json::parse(doc->second, nullptr, false);
    if (!growth.is_object()) return caps;
    ReadCaps(growth, "RelicInfo", caps.relic);
    ReadCaps(growth, "LegendaryRelicInfo", caps.legendary);
    return caps;
}

} // namespace

const RelicCaps& ReadRelicCaps(const TitleData& title) { return Derived(title, &ReadRelicCapsOnce); }

std::optional<std::string> CheckRelicLevels(const RelicCaps& caps, const game::ServerInventoryModel& inventory) {
    // Legendary relics are looked at only once the ordinary ones pass, so one problem is reported
    // at a time.
    if (auto problem = Check(caps.relic, inventory.OwnedRelicList, "relic")) return problem;
    return Check(caps.legendary, inventory.OwnedLegendaryRelicList, "legendary relic");
}

std::int64_t RefundAllowance(const RelicCaps& caps, const game::SettingModel& setting,
                             const game::ServerInventoryModel* kept, const game::ServerInventoryModel& next) {
    if (!kept) return 0;
    return Refunded(caps.relic, kept->OwnedRelicList, next.OwnedRelicList, setting.RefundRelicPrice) +
           Refunded(caps.legendary, kept->OwnedLegendaryRelicList, next.OwnedLegendaryRelicList,
                    setting.RefundLegendaryRelicPrice);
}

std::int64_t FailedRelicUpgrades(const RelicCaps& caps, const game::ServerInventoryModel* kept,
                                 const game::ServerInventoryModel& next) {
    if (!kept) return 0;
    std::int64_t failed = 0;
    for (const auto& relic : next.OwnedRelicList) {
        const game::CountAndLevel* before = Find(kept->OwnedRelicList, relic.id);
        if (!before || !BelowCap(caps.relic, relic)) continue;
        const std::int64_t used = std::int64_t{before->count} - relic.count;
        // A level that dropped counts as no rise, so it can't add to the failures.
        const std::int64_t rose = std::max<std::int64_t>(std::int64_t{relic.level} - before->level, 0);
        // Copies 10 to 4 and level 3 to 5 give 6 used, 2 risen, 4 failed. The floor of 0 keeps a
        // relic that gained copies from cancelling another's failures.
        failed += std::max<std::int64_t>(used - rose, 0);
    }
    return failed;
}

std::int64_t RelicLevelsGained(const game::ServerInventoryModel& inventory) {
    std::int64_t levels = 0;
    for (const auto* list : {&inventory.OwnedRelicList, &inventory.OwnedLegendaryRelicList})
        for (const auto& relic : *list) levels += std::max<std::int64_t>(std::int64_t{relic.level} - 1, 0);
    return levels;
}

} // namespace server
