// The batched reports of growth the device previewed: costume extra-buff rerolls, wing-body upgrades and
// wing stat rerolls. A batch carries what was attempted and paid; the server checks each entry's price
// against the balance tables and remote settings, rolls every attempt itself (GrowthRolls.h), takes the
// whole batch's price from the balances and keeps its own results on the items. The reply carries those
// results, which the device adopts over its preview. A batch with one bad entry changes nothing.
#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <map>
#include <set>

#include "game/model/SettingModel.h"
#include "game/model/NetWorkErrorCode.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/GrowthRolls.h"
#include "server/functions/TitleRules.h"

namespace server {

using nlohmann::json;

namespace {

constexpr size_t kMaxHistory = 1000;

using namespace args;

const json& History(FunctionCall& f) { return ListIn(f.args, "history", kMaxHistory); }

std::string CurrencyOfCostType(const json& row) {
    const std::string type = row.value("addBuffCostType", "");
    if (type == "GEM") return "GE";
    if (type == "LATENT_ABILITY_STONE") return "LA";
    return "";
}

// The owned costumes of a part, each as the batch has left it so far.
std::vector<OwnedItem> PartAsChanged(Call& c, const json& costumes, bool body, const std::map<std::string, OwnedItem>& changed) {
    std::vector<OwnedItem> part = OwnedCostumesOfPart(c, costumes, body);
    for (OwnedItem& item : part)
        if (auto it = changed.find(item.instanceId); it != changed.end()) item = it->second;
    return part;
}

// The five stats of a wing in the order the locks count them: owned 1, owned 2, equipment 1 to 3.
bool SameStat(const json& held, const json& sent, const char* rank, const char* sub) {
    if (held.value(rank, json()) != sent.value(rank, json())) return false;
    return !sub || held.value(sub, json()) == sent.value(sub, json());
}

} // namespace

json RefreshCostumeAddBuffSimplify(FunctionCall& f) {
    Call& c = f.call;
    const json& history = History(f);
    const json& costumes = TitleDocument(c.title, "balance_costume");
    std::map<std::string, std::int64_t> spend;
    std::vector<std::pair<std::string, bool>> rerolls; // instance id, body part
    for (const auto& entry : history) {
        const std::string instanceId = TextIn(entry, "itemInstanceId");
        auto owned = FindOwned(c, "instance_id", instanceId);
        if (!owned || owned->itemClass.find("Costume") == std::string::npos)
            return {{"error", static_cast<int>(game::NetWorkErrorCode::NOT_FIND_ITEM)}};
        bool body = false;
        const json* row = CostumeRowOf(costumes, owned->itemId, &body);
        if (!row) Refuse("no costume row for " + owned->itemId);
        const std::string code = TextIn(entry, "retSpendType");
        const std::int64_t value = IntegerIn(entry, "retSpendValue", 0, 2147483647);
        if (code != CurrencyOfCostType(*row) || value != row->value("addBuffCostValue", -1))
            Refuse("the reroll price of " + owned->itemId + " is not the table's");
        // the device's buff is its preview: read for its shape, never kept
        const json buff = entry.value("retAddBuff", json::object());
        // the kind as the journal writes it, its number, or its name
        if (buff.contains("AddBuffType") && buff["AddBuffType"].is_number_integer())
            IntegerIn(buff, "AddBuffType", 0, 102);
        else
            TextIn(buff, "AddBuffType");
        IntegerIn(buff, "AddBuffValueRating", 1, 6);
        IntegerIn(buff, "AddBuffValue", 0, 1000000000);
        spend[code] += value;
        rerolls.emplace_back(instanceId, body);
    }
    const std::int64_t hotTime = HotTimeCredit(c, f.args, "hotTimeLatentAbilityStone", "LA");
    for (const auto& [code, total] : spend)
        if (Balance(c.store, c.playerId, code) + (code == "LA" ? hotTime : 0) < total)
            return {{"error", static_cast<int>(game::NetWorkErrorCode::NOT_ENOUGH_COST)}};
    // each reroll drawn here, in order, among the kinds the part's costumes have not filled so far
    std::map<std::string, OwnedItem> changed;
    std::vector<std::string> order;
    for (const auto& [instanceId, body] : rerolls) {
        OwnedItem item = changed.contains(instanceId) ? changed[instanceId] : *FindOwned(c, "instance_id", instanceId);
        const json custom = DrawCostumeBuff(c, costumes, *CostumeRowOf(costumes, item.itemId), body,
                                            FilledBuffKinds(costumes, PartAsChanged(c, costumes, body, changed)));
        if (custom.is_null()) return {{"error", static_cast<int>(game::NetWorkErrorCode::NOT_FIND_TABLE_DATA)}};
        for (const auto& [key, text] : custom.items()) item.custom[key] = text;
        if (!changed.contains(instanceId)) order.push_back(instanceId);
        changed[instanceId] = std::move(item);
    }
    PayHotTime(c, "LA", hotTime);
    json remain = json::array();
    for (const auto& [code, total] : spend) remain.push_back({{"costType", code}, {"costValue", ChangeBalance(c.store, c.playerId, code, -total)}});
    if (hotTime > 0 && !spend.contains("LA")) remain.push_back({{"costType", "LA"}, {"costValue", Balance(c.store, c.playerId, "LA")}});
    json buffs = json::array();
    for (const std::string& id : order) {
        const OwnedItem& item = changed.at(id);
        WriteItem(c, item);
        json custom = json::object();
        for (const char* key : {"AddBuffType", "AddBuffRating", "AddBuffValue"}) custom[key] = item.custom.value(key, "");
        buffs.push_back({{"itemInstanceId", id}, {"customData", std::move(custom)}});
    }
    RecordBatch(c, "refreshCostumeAddBuff_Simplify", history.size(), json{{"spent", spend}, {"hotTimeLatentAbilityStone", hotTime}});
    return {{"error", 0}, {"remainCostValue", remain}, {"addBuffList", std::move(buffs)}};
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
    bool first = true;
    for (const auto& entry : history) {
        const std::int64_t previous = IntegerIn(entry, "previousLevel", 0, setting.WingMaxLevel);
        IntegerIn(entry, "updatedLevel", 0, setting.WingMaxLevel);
        BoolIn(entry, "isUpgradeSuccess");
        const std::int64_t price = IntegerIn(entry, "requiredFeather", 0, 2147483647);
        // the batch starts where the server's level stands; the device's later levels are its preview
        if (first && previous != level) Refuse("the upgrades do not start from level " + std::to_string(level));
        if (price != setting.WingUpgradePrice) Refuse("an upgrade costs " + std::to_string(setting.WingUpgradePrice));
        first = false;
    }
    // every attempt is rolled here until the body reaches its cap; attempts past it are not made or paid
    const std::int64_t most = std::max<std::int64_t>(setting.WingMaxLevel - level, 0);
    const std::int64_t attempts = std::min<std::int64_t>(static_cast<std::int64_t>(history.size()), most);
    const std::int64_t feathers = attempts * setting.WingUpgradePrice;
    const std::int64_t hotTime = HotTimeCredit(c, f.args, "hotTimeFeather", "FE");
    if (Balance(c.store, c.playerId, "FE") + hotTime < feathers)
        return {{"error", true}, {"reasonOfError", "not_enough_feather"}};
    json results = json::array();
    for (std::int64_t i = 0; i < attempts && level < setting.WingMaxLevel; ++i) {
        const bool success = DrawWingBodyUpgrade(c, level);
        if (success) ++level;
        results.push_back(success);
    }
    PayHotTime(c, "FE", hotTime);
    const std::int64_t remaining = ChangeBalance(c.store, c.playerId, "FE", -feathers);
    body->custom["Level"] = std::to_string(level);
    WriteItem(c, *body);
    RecordBatch(c, "upgradeWingBody_Simplify", history.size(), json{{"spent", {{"FE", feathers}}}, {"hotTimeFeather", hotTime}});
    return {{"error", false}, {"remainingFeather", remaining}, {"updatedLevel", level}, {"upgradeResults", std::move(results)}};
}

json ResetWingStatSimplify(FunctionCall& f) {
    Call& c = f.call;
    const json& history = History(f);
    const bool qa = f.args.value("QA", false);
    const game::SettingModel setting = RemoteSettings(c.title, qa);
    const json ranks = WingRanks(c);
    std::set<std::string> known;
    for (const auto& row : ranks)
        if (row.is_object() && row.contains("Rank") && row["Rank"].is_string()) known.insert(row["Rank"].get<std::string>());
    const auto& prices = setting.WingResetStatPriceList;
    auto rank = [&](const json& stats, const char* key) {
        std::string r = TextIn(stats, key);
        if (!known.contains(r)) Refuse(r + " is no wing rank");
        return r;
    };
    std::int64_t gems = 0;
    std::map<std::string, OwnedItem> changed;
    std::vector<std::string> order;
    // what each wing holds as the server rolls the batch, and the stats the device saw before each entry
    // (the server's at the start, then its own preview): a stat it kept as it saw it may be a locked one
    std::map<std::string, std::pair<json, json>> held, seen;
    for (const auto& entry : history) {
        const std::string wingId = TextIn(entry, "targetWingId");
        if (!held.contains(wingId)) {
            auto owned = FindOwned(c, "item_id", wingId);
            if (!owned || wingId.find("wing") == std::string::npos || wingId == "wing_body")
                return {{"error", true}, {"reasonOfError", "not_owned"}};
            // a wing never rerolled reads every rank "E", as the device reads it
            json ownedInfo{{"Stat1Rank", "E"}, {"Stat1SubRank", 0}, {"Stat2Rank", "E"}, {"Stat2SubRank", 0}};
            json equipmentInfo{{"Stat1Rank", "E"}, {"Stat2Rank", "E"}, {"Stat3Rank", "E"}};
            ownedInfo.update(WingStatInfo(*owned, "OwnedStatInfo"));
            equipmentInfo.update(WingStatInfo(*owned, "EquipmentStatInfo"));
            held[wingId] = {std::move(ownedInfo), std::move(equipmentInfo)};
            seen[wingId] = held[wingId];
            changed.emplace(wingId, std::move(*owned));
            order.push_back(wingId);
        }
        const std::int64_t price = IntegerIn(entry, "requiredGem", 0, 2147483647);
        auto at = std::find(prices.begin(), prices.end(), price);
        if (at == prices.end()) Refuse("a stat reroll costs one of the listed prices");
        // the price tells how many stats were locked; they are the first of those the device kept as it saw
        // them, and they keep the server's values
        std::int64_t toLock = at - prices.begin();
        const json ownedStats = entry.value("WingOwnedStatBonusInfo", json::object());
        const json equipment = entry.value("WingEquipmentStatBonusInfo", json::object());
        for (const char* key : {"Stat1Rank", "Stat2Rank"}) rank(ownedStats, key);
        IntegerIn(ownedStats, "Stat1SubRank", 0, 3);
        IntegerIn(ownedStats, "Stat2SubRank", 0, 3);
        for (const char* key : {"Stat1Rank", "Stat2Rank", "Stat3Rank"}) rank(equipment, key);
        auto& [heldOwned, heldEquipment] = held[wingId];
        const auto& [seenOwned, seenEquipment] = seen[wingId];
        const bool kept[5] = {SameStat(seenOwned, ownedStats, "Stat1Rank", "Stat1SubRank"),
                              SameStat(seenOwned, ownedStats, "Stat2Rank", "Stat2SubRank"),
                              SameStat(seenEquipment, equipment, "Stat1Rank", nullptr),
                              SameStat(seenEquipment, equipment, "Stat2Rank", nullptr),
                              SameStat(seenEquipment, equipment, "Stat3Rank", nullptr)};
        bool locks[5] = {false, false, false, false, false};
        for (int i = 0; i < 5 && toLock > 0; ++i)
            if (kept[i]) {
                locks[i] = true;
                --toLock;
            }
        if (toLock > 0) Refuse("a locked stat of " + wingId + " changed");
        RollWingStats(c, ranks, locks, heldOwned, heldEquipment);
        seen[wingId] = {ownedStats, equipment};
        gems += price;
    }
    if (Balance(c.store, c.playerId, "GE") < gems) return {{"error", true}, {"reasonOfError", "not_enough_gem"}};
    // The answer's "requiredGem" is the gem amount left, which the device takes as its own.
    const std::int64_t left = ChangeBalance(c.store, c.playerId, "GE", -gems);
    json stats = json::array();
    for (const std::string& id : order) {
        OwnedItem& wing = changed.at(id);
        const auto& [ownedInfo, equipmentInfo] = held.at(id);
        wing.custom["OwnedStatInfo"] = ownedInfo.dump();
        wing.custom["EquipmentStatInfo"] = equipmentInfo.dump();
        WriteItem(c, wing);
        stats.push_back({{"targetWingId", id}, {"WingOwnedStatBonusInfo", ownedInfo}, {"WingEquipmentStatBonusInfo", equipmentInfo}});
    }
    RecordBatch(c, "resetWingStat_Simplify", history.size(), json{{"GE", gems}});
    return {{"error", false}, {"requiredGem", left}, {"wingStatList", std::move(stats)}};
}

} // namespace server
