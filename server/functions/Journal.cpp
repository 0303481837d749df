// The batched reports of growth decided on the device: costume extra-buff rerolls, wing-body upgrades and
// wing stat rerolls. The device has already shown the results; the server checks each entry against the
// balance tables and remote settings, takes the whole batch's price from the balances (never below
// zero) and keeps the results on the items. A batch with one bad entry changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <set>

#include "game/model/SettingModel.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/TitleRules.h"

namespace server {

using nlohmann::json;

namespace {

constexpr size_t kMaxHistory = 1000;

using namespace args;

const json& History(FunctionCall& f) { return ListIn(f.args, "history", kMaxHistory); }

// The costume row of a catalog id in the body or weapon table of "balance_costume".
const json* CostumeRow(const json& costumes, const std::string& itemId) {
    for (const char* table : {"CostumeBody", "CostumeWeapon"}) {
        auto rows = costumes.find(table);
        if (rows == costumes.end() || !rows->is_array()) continue;
        for (const auto& row : *rows)
            if (row.is_object() && row.value("ItemId", "") == itemId) return &row;
    }
    return nullptr;
}

std::string CurrencyOfCostType(const json& row) {
    const std::string type = row.value("addBuffCostType", "");
    if (type == "GEM") return "GE";
    if (type == "LATENT_ABILITY_STONE") return "LA";
    return "";
}

std::string FormatBuffValue(std::int64_t timesTenThousand) {
    // The device keeps the value × 10000; the item keeps the value itself.
    json value = static_cast<double>(timesTenThousand) / 10000.0;
    return value.dump();
}

} // namespace

json RefreshCostumeAddBuffSimplify(FunctionCall& f) {
    Call& c = f.call;
    const json& history = History(f);
    const json costumes = TitleDocument(c.title, "balance_costume");
    std::map<std::string, std::int64_t> spend;
    std::map<std::string, OwnedItem> changed;
    for (const auto& entry : history) {
        const std::string instanceId = TextIn(entry, "itemInstanceId");
        auto owned = changed.contains(instanceId) ? std::optional<OwnedItem>(changed[instanceId])
                                                  : FindOwned(c, "instance_id", instanceId);
        if (!owned || owned->itemClass.find("Costume") == std::string::npos)
            return {{"error", static_cast<int>(game::NetWorkErrorCode::NOT_FIND_ITEM)}};
        const json* row = CostumeRow(costumes, owned->itemId);
        if (!row) Refuse("no costume row for " + owned->itemId);
        const std::string code = TextIn(entry, "retSpendType");
        const std::int64_t value = IntegerIn(entry, "retSpendValue", 0, 2147483647);
        if (code != CurrencyOfCostType(*row) || value != row->value("addBuffCostValue", -1))
            Refuse("the reroll price of " + owned->itemId + " is not the table's");
        const json buff = entry.value("retAddBuff", json::object());
        const std::string type = TextIn(buff, "AddBuffType");
        const std::int64_t rating = IntegerIn(buff, "AddBuffValueRating", 1, 6);
        const std::int64_t amount = IntegerIn(buff, "AddBuffValue", 0, 1000000000);
        spend[code] += value;
        owned->custom["AddBuffType"] = type;
        owned->custom["AddBuffRating"] = std::to_string(rating);
        owned->custom["AddBuffValue"] = FormatBuffValue(amount);
        changed[instanceId] = std::move(*owned);
    }
    const std::int64_t hotTime = HotTimeCredit(c.title, f.args, "hotTimeLatentAbilityStone");
    for (const auto& [code, total] : spend)
        if (Balance(c.store, c.playerId, code) + (code == "LA" ? hotTime : 0) < total)
            return {{"error", static_cast<int>(game::NetWorkErrorCode::NOT_ENOUGH_COST)}};
    if (hotTime > 0) ChangeBalance(c.store, c.playerId, "LA", hotTime);
    json remain = json::array();
    for (const auto& [code, total] : spend) remain.push_back({{"costType", code}, {"costValue", ChangeBalance(c.store, c.playerId, code, -total)}});
    if (hotTime > 0 && !spend.contains("LA")) remain.push_back({{"costType", "LA"}, {"costValue", Balance(c.store, c.playerId, "LA")}});
    for (const auto& [id, item] : changed) WriteItem(c, item);
    RecordBatch(c, "refreshCostumeAddBuff_Simplify", history.size(), json{{"spent", spend}, {"hotTimeLatentAbilityStone", hotTime}});
    return {{"error", 0}, {"remainCostValue", remain}};
}

json UpgradeWingBodySimplify(FunctionCall& f) {
    Call& c = f.call;
    const json& history = History(f);
    const bool qa = f.args.value("QA", false);
    const game::SettingModel setting = RemoteSettings(c.title, qa);
    auto body = FindOwned(c, "item_id", "wing_body");
    if (!body) return {{"error", true}, {"reasonOfError", "wing_body_closed"}};
    std::int64_t level = 0;
    if (auto stored = body->custom.find("Level"); stored != body->custom.end() && stored->is_string())
        level = std::clamp<std::int64_t>(std::atoll(stored->get<std::string>().c_str()), 0, setting.WingMaxLevel);
    std::int64_t feathers = 0;
    for (const auto& entry : history) {
        const std::int64_t previous = IntegerIn(entry, "previousLevel", 0, setting.WingMaxLevel);
        const std::int64_t updated = IntegerIn(entry, "updatedLevel", 0, setting.WingMaxLevel);
        const bool success = BoolIn(entry, "isUpgradeSuccess");
        const std::int64_t price = IntegerIn(entry, "requiredFeather", 0, 2147483647);
        // The attempts follow one another from the level the server holds.
        if (previous != level || updated != (success ? previous + 1 : previous))
            Refuse("the upgrades do not follow from level " + std::to_string(level));
        if (price != setting.WingUpgradePrice) Refuse("an upgrade costs " + std::to_string(setting.WingUpgradePrice));
        feathers += price;
        level = updated;
    }
    const std::int64_t hotTime = HotTimeCredit(c.title, f.args, "hotTimeFeather");
    if (Balance(c.store, c.playerId, "FE") + hotTime < feathers)
        return {{"error", true}, {"reasonOfError", "not_enough_feather"}};
    if (hotTime > 0) ChangeBalance(c.store, c.playerId, "FE", hotTime);
    const std::int64_t remaining = ChangeBalance(c.store, c.playerId, "FE", -feathers);
    body->custom["Level"] = std::to_string(level);
    WriteItem(c, *body);
    RecordBatch(c, "upgradeWingBody_Simplify", history.size(), json{{"spent", {{"FE", feathers}}}, {"hotTimeFeather", hotTime}});
    return {{"error", false}, {"remainingFeather", remaining}, {"updatedLevel", level}};
}

json ResetWingStatSimplify(FunctionCall& f) {
    Call& c = f.call;
    const json& history = History(f);
    const bool qa = f.args.value("QA", false);
    const game::SettingModel setting = RemoteSettings(c.title, qa);
    std::set<std::string> ranks;
    const json growth = TitleDocument(c.title, "balance_inventory_growth");
    if (auto rows = growth.find("WingInfo"); rows != growth.end() && rows->is_array())
        for (const auto& row : *rows)
            if (row.is_object() && row.contains("Rank") && row["Rank"].is_string()) ranks.insert(row["Rank"].get<std::string>());
    const std::set<std::int64_t> prices(setting.WingResetStatPriceList.begin(), setting.WingResetStatPriceList.end());
    auto rank = [&](const json& stats, const char* key) {
        std::string r = TextIn(stats, key);
        if (!ranks.contains(r)) Refuse(r + " is no wing rank");
        return r;
    };
    std::int64_t gems = 0;
    std::map<std::string, OwnedItem> changed;
    for (const auto& entry : history) {
        const std::string wingId = TextIn(entry, "targetWingId");
        auto owned = changed.contains(wingId) ? std::optional<OwnedItem>(changed[wingId]) : FindOwned(c, "item_id", wingId);
        if (!owned || wingId.find("wing") == std::string::npos || wingId == "wing_body")
            return {{"error", true}, {"reasonOfError", "not_owned"}};
        const std::int64_t price = IntegerIn(entry, "requiredGem", 0, 2147483647);
        if (!prices.contains(price)) Refuse("a stat reroll costs one of the listed prices");
        const json ownedStats = entry.value("WingOwnedStatBonusInfo", json::object());
        const json equipment = entry.value("WingEquipmentStatBonusInfo", json::object());
        json ownedInfo{{"Stat1Rank", rank(ownedStats, "Stat1Rank")},
                       {"Stat1SubRank", IntegerIn(ownedStats, "Stat1SubRank", 0, 3)},
                       {"Stat2Rank", rank(ownedStats, "Stat2Rank")},
                       {"Stat2SubRank", IntegerIn(ownedStats, "Stat2SubRank", 0, 3)}};
        json equipmentInfo{{"Stat1Rank", rank(equipment, "Stat1Rank")},
                           {"Stat2Rank", rank(equipment, "Stat2Rank")},
                           {"Stat3Rank", rank(equipment, "Stat3Rank")}};
        owned->custom["OwnedStatInfo"] = ownedInfo.dump();
        owned->custom["EquipmentStatInfo"] = equipmentInfo.dump();
        gems += price;
        changed[wingId] = std::move(*owned);
    }
    if (Balance(c.store, c.playerId, "GE") < gems) return {{"error", true}, {"reasonOfError", "not_enough_gem"}};
    // The answer's "requiredGem" is the gem amount left, which the device takes as its own.
    const std::int64_t left = ChangeBalance(c.store, c.playerId, "GE", -gems);
    for (const auto& [id, item] : changed) WriteItem(c, item);
    RecordBatch(c, "resetWingStat_Simplify", history.size(), json{{"GE", gems}});
    return {{"error", false}, {"requiredGem", left}};
}

} // namespace server
