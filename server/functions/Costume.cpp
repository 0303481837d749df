// The costume extra buff rerolled by the backend: the costume's reroll price from "balance_costume" (gems or
// latent ability stones, the reported hot-time stones credited within the day's hot-time account), a buff
// kind drawn among the costume's kinds less those the player's costumes of the part have filled, a rating
// drawn by its probability and a value within the buff's and the rating's range (GrowthRolls.h).
#include <algorithm>
#include <cmath>
#include <set>

#include "game/model/NetWorkErrorCode.h"
#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/GrowthRolls.h"

namespace server {

using nlohmann::json;
using namespace args;
using game::NetWorkErrorCode;

namespace {

json Code(NetWorkErrorCode code) { return {{"error", static_cast<int>(code)}}; }

} // namespace

json RefreshCostumeAddBuff(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string type = TextIn(args, "costumeType");
    const std::string instanceId = TextIn(args, "ItemInstanceId");
    const std::string itemId = TextIn(args, "itemId");
    if (type != "Body" && type != "Weapon") Refuse("costumeType is Body or Weapon");
    // The device's "removeBuffList" is its own view: the kinds the costumes have filled are counted here.
    auto costume = FindOwned(c, "instance_id", instanceId);
    if (!costume || costume->itemId != itemId || costume->itemClass.find("Costume") == std::string::npos)
        return Code(NetWorkErrorCode::NOT_FIND_ITEM);
    const json& costumes = TitleDocument(c.title, "balance_costume");
    const json* row = Row(costumes, type == "Body" ? "CostumeBody" : "CostumeWeapon", "ItemId", itemId);
    if (!row) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    const std::string costType = row->value("addBuffCostType", "");
    const std::string currency = costType == "GEM" ? "GE" : costType == "LATENT_ABILITY_STONE" ? "LA" : "";
    const std::int64_t price = RowNumber(*row, "addBuffCostValue", -1);
    if (currency.empty() || price < 0) return Code(NetWorkErrorCode::COSTUME_NOTUSE_COSTTYPE);

    const std::int64_t hotTime = currency == "LA" ? HotTimeCredit(c, args, "hotTimeLatentAbilityStone", "LA") : 0;
    if (Balance(c.store, c.playerId, currency) + hotTime < price) return Code(NetWorkErrorCode::NOT_ENOUGH_COST);
    const json custom =
        DrawCostumeBuff(c, costumes, *row, type == "Body", FilledBuffKinds(costumes, OwnedCostumesOfPart(c, costumes, type == "Body")));
    if (custom.is_null()) return Code(NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    PayHotTime(c, currency, hotTime);
    const std::int64_t remaining = ChangeBalance(c.store, c.playerId, currency, -price);

    for (const auto& [key, text] : custom.items()) costume->custom[key] = text;
    WriteItem(c, *costume);
    return {{"error", 0}, {"customData", custom}, {"remainCostValue", remaining}};
}

} // namespace server
