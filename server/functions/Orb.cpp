// Orbs: the batch that confirms the level-ups the device applied (each orb's batch starts at the level the
// server holds, only rises, stops at the orb level cap and is paid in gold from the synced record), merges (each orb's "mergeCount" copies of the "OrbInfo" rows make one of
// the next row's orb), promotions (copies of the orb spent per the promotion rows) and the merge lock. A
// refused report changes nothing and answers with the code the device shows.
#include <cctype>
#include <map>
#include <optional>
#include <vector>

#include "game/model/GrowthPrices.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/NetWorkErrorCode.h"
#include "server/Accounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/TitleRules.h"

namespace server {

using nlohmann::json;
using namespace args;
using game::NetWorkErrorCode;
using game::BigInteger;

namespace {

constexpr size_t kMaxOrbs = 500;
constexpr std::int64_t kMaxOrbLevel = 1000000;
// The cap the server holds when the remote settings name none.
constexpr std::int64_t kDefaultOrbMaxLevel = 1000;

std::int64_t OrbCap(const Call& c) {
    const std::int64_t set = RemoteSettings(c.title, false).OrbMaxLevel;
    return set > 0 ? set : kDefaultOrbMaxLevel;
}

// The gold of the steps from `from` up to `to`, by the orb table's base price; nullopt without a price.
std::optional<BigInteger> StepsCost(const json& orbs, const std::string& id, std::int64_t from, std::int64_t to) {
    const json* row = Row(orbs, "OrbInfo", "id", id);
    if (!row) return std::nullopt;
    const json price = row->value("goldLevelupCost", json());
    auto base = price.is_string() ? BigInteger::Parse(price.get<std::string>())
                                  : price.is_number_integer() ? std::optional<BigInteger>(BigInteger(price.get<std::int64_t>())) : std::nullopt;
    if (!base || *base < 0) return std::nullopt;
    BigInteger total(0);
    for (std::int64_t level = from; level < to; ++level) {
        const BigInteger step = game::growthprice::OrbLevelUpGold(*base, static_cast<std::int32_t>(level));
        if (step < 0) return std::nullopt;
        total += step;
    }
    return total;
}

json Code(NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

std::int64_t Level(const OwnedItem& orb) { return orb.CustomNumber("Lv", 1); }
std::int64_t Promotion(const OwnedItem& orb) { return orb.CustomNumber("PrmtLv", 1); }

bool MergeLocked(const OwnedItem& orb) {
    auto it = orb.custom.find("ML");
    if (it == orb.custom.end() || !it->is_string()) return false;
    std::string text = it->get<std::string>();
    for (auto& ch : text) ch = static_cast<char>(std::tolower(static_cast<unsigned char>(ch)));
    return text == "true";
}

} // namespace

json LevelUpOrbReinforce(FunctionCall& f) {
    Call& c = f.call;
    const json& list = ListIn(f.args, "OrbReinforceLvUpReqList", kMaxOrbs);
    std::map<std::string, OwnedItem> changed;
    json infos = json::array();
    const std::int64_t cap = OrbCap(c);
    const json& orbs = TitleDocument(c.title, "balance_orb");
    BigInteger gold(0);
    for (const auto& entry : list) {
        const std::string id = TextIn(entry, "id");
        const std::int64_t previous = IntegerIn(entry, "prevLevel", 1, kMaxOrbLevel);
        const std::int64_t current = IntegerIn(entry, "currLevel", 1, kMaxOrbLevel);
        if (!changed.contains(id)) {
            auto owned = FindOwnedOfClass(c, id, "Orb");
            if (!owned) return Code(NetWorkErrorCode::NOT_FIND_ITEM);
            changed.emplace(id, std::move(*owned));
        }
        OwnedItem& orb = changed.at(id);
        // The queued steps follow on from the level the server holds.
        if (previous != Level(orb) || current <= previous || current > cap) return Code(NetWorkErrorCode::ARGS_SETTING_ERROR);
        const auto cost = StepsCost(orbs, id, previous, current);
        if (!cost) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
        gold += *cost;
        orb.custom["Lv"] = std::to_string(current);
        infos.push_back({{"id", id}, {"currLevel", current}});
    }
    // Gold is the device's between syncs: the batch is paid from the synced record's, which then holds
    // the rest, so that two batches cannot spend the same gold.
    auto text = ReadOnlyValue(c.store, c.playerId, "inventory_data");
    game::ServerInventoryModel record;
    if (!text || !game::FromJson(record, *text)) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    const auto held = BigInteger::Parse(record.Gold.value_or("0"));
    if (!held || *held < gold) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    record.Gold = (*held - gold).ToString();
    SetReadOnlyValue(c.store, c.playerId, "inventory_data", game::ToJson(record), c.nowSeconds());
    for (const auto& [id, orb] : changed) WriteItem(c, orb);
    RecordBatch(c, "levelUpOrbReinforce", list.size(), json{{"gold", gold.ToString()}});
    return {{"orbLvUpInfolist", infos}, {"error", 0}};
}

// {"UpdateInfos": [{"Id", "Count", "IsNew"}]} -> the code alone. Count is the orb's copies after the merge
// (its remaining uses); orbs not listed keep theirs. The copies must add up grade by grade from the
// lowest: what an orb lost beyond what it gained went into the next grade at its merge count, and an
// orb that gave copies is not merge-locked and keeps the one in use.
json MergeOrb(FunctionCall& f) {
    Call& c = f.call;
    const json& list = ListIn(f.args, "UpdateInfos", kMaxOrbs);
    const json& orbs = TitleDocument(c.title, "balance_orb");
    const json* rows = orbs.contains("OrbInfo") && orbs["OrbInfo"].is_array() ? &orbs["OrbInfo"] : nullptr;
    if (!rows || rows->empty()) return json(static_cast<int>(NetWorkErrorCode::NOT_FIND_TABLE_DATA));
    std::map<std::string, std::int64_t> after;
    for (const auto& entry : list) {
        const std::string id = TextIn(entry, "Id");
        BoolIn(entry, "IsNew");
        if (!after.emplace(id, IntegerIn(entry, "Count", 0, INT32_MAX)).second) Refuse("UpdateInfos names " + id + " twice");
        if (!Row(orbs, "OrbInfo", "id", id)) return json(static_cast<int>(NetWorkErrorCode::NOT_FIND_TABLE_DATA));
    }
    std::int64_t made = 0; // copies of this grade made from the grade below
    std::vector<std::pair<std::string, std::optional<OwnedItem>>> changed;
    for (size_t i = 0; i < rows->size(); ++i) {
        const json& row = (*rows)[i];
        const std::string id = row.value("id", "");
        auto owned = FindOwnedOfClass(c, id, "Orb");
        const std::int64_t before = owned ? owned->remainingUses.value_or(0) : 0;
        auto listed = after.find(id);
        // A grade the list leaves out keeps its copies and takes what the grade below made: a batch
        // sent in parts carries its copies on to the next part this way.
        const std::int64_t now = listed != after.end() ? listed->second : before + made;
        const std::int64_t given = before + made - now;
        if (given < 0) return json(static_cast<int>(NetWorkErrorCode::ARGS_SETTING_ERROR));
        made = 0;
        if (given > 0) {
            const std::int64_t per = RowNumber(row, "mergeCount", 0);
            if (per < 1 || i + 1 == rows->size() || given % per != 0 || now < 1 || (owned && MergeLocked(*owned)))
                return json(static_cast<int>(NetWorkErrorCode::ARGS_SETTING_ERROR));
            made = given / per;
        }
        if (now != before) changed.emplace_back(id, std::move(owned));
        if (listed != after.end()) listed->second = now;
        else if (now != before) after.emplace(id, now);
    }
    for (auto& [id, owned] : changed) {
        if (!owned) {
            GrantCatalogItem(c, id, c.options.randomBelow);
            owned = FindOwnedOfClass(c, id, "Orb");
            if (!owned) return json(static_cast<int>(NetWorkErrorCode::NOT_FIND_ITEM));
        }
        owned->remainingUses = after.at(id);
        WriteItem(c, *owned);
    }
    RecordBatch(c, "mergeOrb", list.size(), json::object());
    return json(0);
}

json LevelUpOrbPromotion(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string id = TextIn(args, "Id");
    // The device names the promotion it holds; the step goes one above it.
    const std::int64_t held = IntegerIn(args, "Level", 1, 999);
    auto orb = FindOwnedOfClass(c, id, "Orb");
    if (!orb) return Code(NetWorkErrorCode::NOT_FIND_ITEM);
    // One promotion step at a time, from the stored promotion.
    if (held != Promotion(*orb)) return Code(NetWorkErrorCode::ARGS_SETTING_ERROR);
    const std::int64_t level = held + 1;
    const json& orbs = TitleDocument(c.title, "balance_orb");
    const json* row = Row(orbs, "OrbConfig", "upgrade", std::to_string(level));
    const std::int64_t need = row ? RowNumber(*row, "needOrb", -1) : -1;
    if (need < 0) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    // The orb in use is one copy; only spare copies pay.
    const std::int64_t copies = orb->remainingUses.value_or(0);
    if (copies - 1 < need) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    orb->remainingUses = copies - need;
    orb->custom["PrmtLv"] = std::to_string(level);
    WriteItem(c, *orb);
    return {{"id", id}, {"level", level}, {"count", copies - need}, {"error", 0}};
}

json OrbMergeLock(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string id = TextIn(args, "Id");
    const bool lock = BoolIn(args, "MergeLock");
    auto orb = FindOwnedOfClass(c, id, "Orb");
    if (!orb) return Code(NetWorkErrorCode::NOT_FIND_ITEM);
    orb->custom["ML"] = lock ? "true" : "false";
    WriteItem(c, *orb);
    return {{"id", id}, {"mergeLock", lock}, {"error", 0}};
}

} // namespace server
