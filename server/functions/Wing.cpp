// Wings decided by the backend: stat rerolls for gems (unlocked stats drawn by the rank weights of
// "WingInfo"), opening the wing body and upgrading it for feathers (the attempt rolled here). The device's
// own batched forms are in Journal.cpp.
#include <algorithm>

#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/GrowthRolls.h"

namespace server {

using nlohmann::json;
using namespace args;

namespace {

json Refusal(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

// Counts inventory entries, not copies: an entry adds one whatever its remaining uses. The body is
// left out by id and by class, so it can't count towards WingBodyOpenCount.
std::int64_t OwnedWings(Call& c) {
    std::int64_t n = 0;
    for (const auto& item : OwnedOfClass(c, "Wing"))
        if (item.itemId != "wing_body" && item.itemClass.find("WingBody") == std::string::npos) ++n;
    return n;
}

// A missing level reads as 0 and a stored one beyond the limit reads as WingMaxLevel, so
// UpgradeWingBody answers max_level for it. std::clamp needs WingMaxLevel to be at least 0.
std::int64_t BodyLevel(const OwnedItem& body, const game::SettingModel& setting) {
    return std::clamp<std::int64_t>(body.CustomNumber("Level", 0), 0, setting.WingMaxLevel);
}

} // namespace

json ResetWingStat(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const std::string wingId = TextIn(args, "targetWingId");
    const bool locks[] = {BoolIn(args, "isLockOwnedStat1"), BoolIn(args, "isLockOwnedStat2"), BoolIn(args, "isLockEquipmentStat1"),
                          BoolIn(args, "isLockEquipmentStat2"), BoolIn(args, "isLockEquipmentStat3")};
    const std::int64_t locked = std::count(std::begin(locks), std::end(locks), true);
    // The count sent must agree with the flags: two flags set with a lockStatCount of 3 is
    // rejected. The price below follows the flags counted here.
    if (IntegerIn(args, "lockStatCount", 0, 5) != locked) Refuse("lockStatCount must count the locked stats");
    const game::SettingModel setting = RemoteSettings(c.title, args.value("QA", false));
    auto wing = FindOwnedOfClass(c, wingId, "Wing");
    if (!wing || wingId == "wing_body") return Refusal("not_owned");
    const auto& prices = setting.WingResetStatPriceList;
    // The number of locks picks the price: none takes entry 0, two take entry 2, and four or five
    // share entry 4. A list too short for the index ends in no_price before anything is changed.
    const size_t index = static_cast<size_t>(std::min<std::int64_t>(locked, 4));
    if (prices.size() <= index) return Refusal("no_price");
    const std::int64_t price = prices[index];
    if (Balance(c.store, c.playerId, "GE") < price) return Refusal("not_enough_gem");
    json owned = WingStatInfo(*wing, "OwnedStatInfo"), equipment = WingStatInfo(*wing, "EquipmentStatInfo");
    RollWingStats(c, WingRanks(c), locks, owned, equipment);
    // Custom data holds text, so both rerolled objects are serialised back under the keys they
    // were read from.
    wing->custom["OwnedStatInfo"] = owned.dump();
    wing->custom["EquipmentStatInfo"] = equipment.dump();
    WriteItem(c, *wing);
    ChangeBalance(c.store, c.playerId, "GE", -price);
    return {{"error", false}};
}

json OpenWingBody(FunctionCall& f) {
    Call& c = f.call;
    const game::SettingModel setting = RemoteSettings(c.title, Object(f.args).value("QA", false));
    // Checked before the price, so a repeated call neither charges feathers nor grants a second
    // body.
    if (FindOwned(c, "item_id", "wing_body")) return Refusal("already_open");
    if (OwnedWings(c) < setting.WingBodyOpenCount) return Refusal("not_enough_wing");
    const std::int64_t price = setting.WingUpgradePrice;
    if (Balance(c.store, c.playerId, "FE") < price) return Refusal("not_enough_feather");
    const std::int64_t remaining = ChangeBalance(c.store, c.playerId, "FE", -price);
    GrantCatalogItem(c, "wing_body", c.options.randomBelow);
    return {{"error", false}, {"remainingFeather", remaining}, {"updatedLevel", 0}};
}

// Each attempt that passes the checks costs the full price, whether or not the draw succeeds.
json UpgradeWingBody(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    const game::SettingModel setting = RemoteSettings(c.title, args.value("QA", false));
    auto body = FindOwned(c, "item_id", "wing_body");
    if (!body) return Refusal("wing_body_closed");
    const std::int64_t level = BodyLevel(*body, setting);
    if (level >= setting.WingMaxLevel) return Refusal("max_level");
    const std::int64_t price = setting.WingUpgradePrice;
    const std::int64_t hotTime = HotTimeCredit(c, args, "hotTimeFeather", "FE");
    // The credit counts towards the price but is paid only after this check. With 80 feathers, a
    // credit of 30 and a price of 100, the total of 110 is enough; with a credit of 10 the call is
    // refused and PayHotTime is not reached.
    if (Balance(c.store, c.playerId, "FE") + hotTime < price) return Refusal("not_enough_feather");
    PayHotTime(c, "FE", hotTime);
    const std::int64_t remaining = ChangeBalance(c.store, c.playerId, "FE", -price);
    const bool success = DrawWingBodyUpgrade(c, level);
    if (success) {
        // Level is below WingMaxLevel here, so adding one can't pass the limit. At level 7 a
        // success stores "8", while a failure leaves the item unwritten and returns 7.
        body->custom["Level"] = std::to_string(level + 1);
        WriteItem(c, *body);
    }
    return {{"error", false}, {"remainingFeather", remaining}, {"isUpgradeSuccess", success}, {"updatedLevel", success ? level + 1 : level}};
}

} // namespace server
