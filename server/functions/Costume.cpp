// The costume extra buff rerolled by the backend: the costume's reroll price from "balance_costume" (gems or
// latent ability stones, the reported hot-time stones credited up to their cap), a buff kind drawn among
// the costume's kinds less those the device excludes, a rating drawn by its probability and a value
// within the buff's and the rating's range.
#include <algorithm>
#include <cmath>
#include <set>

#include "game/outgame/NetWorkErrorCode.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"

namespace server {

using nlohmann::json;
using namespace args;
using game::NetWorkErrorCode;

namespace {

json Code(NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

const json& Rows(const json& doc, const char* table) {
    static const json empty = json::array();
    auto it = doc.find(table);
    return it != doc.end() && it->is_array() ? *it : empty;
}

// The buff kinds a costume row rerolls among: its body or weapon group, its own kind, else every kind.
std::vector<std::string> Kinds(const json& costumes, const json& row, bool body) {
    const std::string own = row.value("addBuffType", "NONE");
    std::vector<std::string> kinds;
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
    if (kinds.empty())
        for (const auto& buff : Rows(costumes, "BuffList")) kinds.push_back(buff.value("buffTypeId", ""));
    return kinds;
}

} // namespace

json RefreshCostumeAddBuff(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string type = TextIn(args, "costumeType");
    const std::string instanceId = TextIn(args, "ItemInstanceId");
    const std::string itemId = TextIn(args, "itemId");
    if (type != "Body" && type != "Weapon") Refuse("costumeType is Body or Weapon");
    std::set<std::string> excluded;
    if (auto list = args.find("removeBuffList"); list != args.end() && list->is_array())
        for (const auto& name : *list)
            if (name.is_string()) excluded.insert(name.get<std::string>());

    auto costume = FindOwned(c, "instance_id", instanceId);
    if (!costume || costume->itemId != itemId || costume->itemClass.find("Costume") == std::string::npos)
        return Code(NetWorkErrorCode::NOT_FIND_ITEM);
    const json costumes = TitleDocument(c.title, "balance_costume");
    const json* row = Row(costumes, type == "Body" ? "CostumeBody" : "CostumeWeapon", "ItemId", itemId);
    if (!row) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    const std::string costType = row->value("addBuffCostType", "");
    const std::string currency = costType == "GEM" ? "GE" : costType == "LATENT_ABILITY_STONE" ? "LA" : "";
    const std::int64_t price = RowNumber(*row, "addBuffCostValue", -1);
    if (currency.empty() || price < 0) return Code(NetWorkErrorCode::COSTUME_NOTUSE_COSTTYPE);

    std::vector<const json*> candidates;
    const std::vector<std::string> kinds = Kinds(costumes, *row, type == "Body");
    for (const auto& buff : Rows(costumes, "BuffList")) {
        const std::string kind = buff.value("buffTypeId", "");
        if (std::find(kinds.begin(), kinds.end(), kind) != kinds.end() && !excluded.contains(kind)) candidates.push_back(&buff);
    }
    const json& ratings = Rows(costumes, "BuffRating");
    std::int64_t total = 0;
    for (const auto& rating : ratings) total += std::max<std::int64_t>(RowNumber(rating, "probability", 0), 0);
    if (candidates.empty() || total <= 0 || total > 0xFFFFFFFFll) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);

    const std::int64_t hotTime = currency == "LA" ? HotTimeCredit(c.title, args, "hotTimeLatentAbilityStone") : 0;
    if (Balance(c.store, c.playerId, currency) + hotTime < price) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    if (hotTime > 0) ChangeBalance(c.store, c.playerId, currency, hotTime);
    const std::int64_t remaining = ChangeBalance(c.store, c.playerId, currency, -price);

    const json& buff = *candidates[Draw(c, static_cast<std::uint32_t>(candidates.size()))];
    std::int64_t pick = Draw(c, static_cast<std::uint32_t>(total));
    const json* rating = &ratings[0];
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
    const double value = std::floor((bMin + (u * (rMax - rMin) + rMin) * (bMax - bMin) / 10000.0) * 1000.0) / 1000.0;
    json custom{{"AddBuffType", buff.value("buffTypeId", "ATTACK")},
                {"AddBuffRating", std::to_string(RowNumber(*rating, "id", 1))},
                {"AddBuffValue", json(value).dump()}};
    for (const auto& [key, text] : custom.items()) costume->custom[key] = text;
    WriteItem(c, *costume);
    return {{"error", 0}, {"customData", custom}, {"remainCostValue", remaining}};
}

} // namespace server
