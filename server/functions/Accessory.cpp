// Accessories decided by the backend: the necklace opens first, each further slot once the slot before it
// reached the level the accessory config names; enhancements are rolled here by the "Enhance" rows and
// paid per attempt with the config's two costs, in gems and sky stones, within the level cap.
#include <algorithm>
#include <array>
#include <cmath>

#include "game/model/NetWorkErrorCode.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/ImportantItems.h"

namespace server {

using nlohmann::json;
using namespace args;
using game::NetWorkErrorCode;

namespace {

constexpr std::array<const char*, 4> kTabs = {"Necklace_01", "Bracelet_01", "Earring_01", "Ring_01"};
constexpr const char* kOpenLevels[] = {nullptr, "accessory2OpenLevel", "accessory3OpenLevel", "accessory4OpenLevel"};
constexpr std::int64_t kMaxAttempts = 1000;

json Code(NetWorkErrorCode code) { return {{"Error", static_cast<int>(code)}}; }

// The slot of an accessory id ("Accessory_" and the slot's name); -1 for any other id.
int TabOf(const std::string& id) {
    for (size_t i = 0; i < kTabs.size(); ++i)
        if (id == std::string("Accessory_") + kTabs[i]) return static_cast<int>(i);
    return -1;
}

json Config(Call& c) {
    const json& document = TitleDocument(c.title, "balance_accessory");
    auto rows = document.find("Config");
    return rows != document.end() && rows->is_array() && !rows->empty() && (*rows)[0].is_object() ? (*rows)[0] : json();
}

std::int64_t Level(const OwnedItem& accessory) { return accessory.CustomNumber("Level", 1); }

// One enhancement cost of the config: the backend holds gems and sky stones; any other item is the
// device's and cannot be charged here.
struct Cost {
    enum class Kind { None, Gem, SkyStone, Unknown } kind = Kind::None;
    std::int64_t count = 0;
};

Cost CostOf(const json& config, const char* idKey, const char* countKey) {
    Cost cost;
    cost.count = std::max<std::int64_t>(RowNumber(config, countKey, 0), 0);
    if (cost.count == 0) return cost;
    const std::string id = config.value(idKey, "");
    cost.kind = id == "gem" ? Cost::Kind::Gem : id == "sky_stone" ? Cost::Kind::SkyStone : Cost::Kind::Unknown;
    return cost;
}

std::int64_t Held(Call& c, Cost::Kind kind) {
    return kind == Cost::Kind::Gem ? Balance(c.store, c.playerId, "GE") : ImportantItem(c, kSkyStone);
}

void Spend(Call& c, Cost::Kind kind, std::int64_t amount) {
    if (amount <= 0) return;
    if (kind == Cost::Kind::Gem) ChangeBalance(c.store, c.playerId, "GE", -amount);
    else SetImportantItem(c, kSkyStone, ImportantItem(c, kSkyStone) - amount);
}

// The levels one enhancement gains, drawn by the rows' chances; 0 when the rows give no chance.
std::int64_t DrawGain(Call& c, const json& rows) {
    std::int64_t total = 0;
    for (const auto& row : rows) total += std::max<std::int64_t>(std::llround(row.value("probability", 0.0) * 10000), 0);
    if (total <= 0 || total > 0xFFFFFFFFll) return 0;
    std::int64_t pick = Draw(c, static_cast<std::uint32_t>(total));
    for (const auto& row : rows) {
        const std::int64_t weight = std::max<std::int64_t>(std::llround(row.value("probability", 0.0) * 10000), 0);
        if (pick < weight) return std::max<std::int64_t>(RowNumber(row, "levelUpValue", 0), 0);
        pick -= weight;
    }
    return 0;
}

} // namespace

// {"isQA", "openAccessoryId", "prevAccessoryId", "isFirstItem"} -> {"Error", "ItemInstance"}.
json GrantAccessory(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string openId = TextIn(args, "openAccessoryId");
    const std::string prevId = TextIn(args, "prevAccessoryId");
    const bool isFirstItem = BoolIn(args, "isFirstItem");
    const int tab = TabOf(openId);
    const json& document = TitleDocument(c.title, "balance_accessory");
    const json config = Config(c);
    if (tab < 0 || !document.contains(openId) || !config.is_object() || !CatalogEntry(c.title, openId))
        return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    if (FindOwnedOfClass(c, openId, "Accessory")) return Code(NetWorkErrorCode::ARGS_SETTING_ERROR);
    if (tab == 0) {
        if (!isFirstItem) return Code(NetWorkErrorCode::ARGS_SETTING_ERROR);
    } else {
        // Each further slot opens from the one before it, at that one's open level.
        if (isFirstItem || prevId != std::string("Accessory_") + kTabs[static_cast<size_t>(tab - 1)])
            return Code(NetWorkErrorCode::ARGS_SETTING_ERROR);
        auto previous = FindOwnedOfClass(c, prevId, "Accessory");
        if (!previous) return Code(NetWorkErrorCode::NOT_FIND_ITEM);
        if (Level(*previous) < RowNumber(config, kOpenLevels[tab], 0)) return Code(NetWorkErrorCode::NOT_OPEN_CONTENT);
    }
    GrantCatalogItem(c, openId, c.options.randomBelow);
    auto granted = FindOwnedOfClass(c, openId, "Accessory");
    if (!granted) return Code(NetWorkErrorCode::NOT_FIND_ITEM);
    granted->custom["Level"] = "1";
    WriteItem(c, *granted);
    json instance{{"ItemInstanceId", granted->instanceId},
                  {"ItemId", openId},
                  {"ItemClass", granted->itemClass},
                  {"CustomData", granted->custom}};
    return {{"Error", 0}, {"ItemInstance", instance}};
}

// {"isQA", "id", "levelUpCount"} -> {"Error", "RemainGem", "RemainSkyStone", "BeforeLevel", "AfterLevel"}.
// levelUpCount enhancements are asked for; those past the level cap are neither made nor paid.
json LevelUpAccessory(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string id = TextIn(args, "id");
    const std::int64_t attempts = IntegerIn(args, "levelUpCount", 1, kMaxAttempts);
    auto accessory = FindOwnedOfClass(c, id, "Accessory");
    if (!accessory) return Code(NetWorkErrorCode::NOT_FIND_ITEM);
    const json config = Config(c);
    const json& document = TitleDocument(c.title, "balance_accessory");
    auto enhance = document.find("Enhance");
    if (!config.is_object() || enhance == document.end() || !enhance->is_array()) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    const std::int64_t cap = RowNumber(config, "accessoryMaxLevel", 0);
    const std::int64_t before = Level(*accessory);
    if (before >= cap) return Code(NetWorkErrorCode::ALREADY_MAX_LEVEL);
    const Cost costs[] = {CostOf(config, "costItem1ID", "costItem1Count"), CostOf(config, "costItem2ID", "costItem2Count")};
    for (const Cost& cost : costs) {
        if (cost.kind == Cost::Kind::Unknown) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
        if (cost.kind != Cost::Kind::None && Held(c, cost.kind) < cost.count * attempts) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    }
    std::int64_t level = before, made = 0;
    for (; made < attempts && level < cap; ++made) level = std::min(level + DrawGain(c, *enhance), cap);
    for (const Cost& cost : costs)
        if (cost.kind != Cost::Kind::None) Spend(c, cost.kind, cost.count * made);
    accessory->custom["Level"] = std::to_string(level);
    WriteItem(c, *accessory);
    return {{"Error", 0},
            {"RemainGem", Balance(c.store, c.playerId, "GE")},
            {"RemainSkyStone", ImportantItem(c, kSkyStone)},
            {"BeforeLevel", before},
            {"AfterLevel", level}};
}

} // namespace server
