// Enchant scrolls: the confirmed enchant slots read back, and the scroll inventory the device keeps
// (scrolls drop in the stage battle and merge on the device) taken for the record when it reads as one.
#include "server/Accounts.h"
#include "server/functions/Arguments.h"
#include "server/functions/Functions.h"

namespace server {

using nlohmann::json;
using namespace args;

namespace {

constexpr size_t kMaxScrollKinds = 1000;

} // namespace

json GetEnchantSlotData(FunctionCall& f) {
    Call& c = f.call;
    json reply{{"error", false}};
    if (auto slots = ReadOnlyValue(c.store, c.playerId, "enchant_stat_slot")) reply["statSlotData"] = *slots;
    return reply;
}

json UpdateEnchantScrollInventory(FunctionCall& f) {
    Call& c = f.call;
    const json& args = Object(f.args);
    json record{{"TimeStamp", IntegerIn(args, "TimeStamp", 0, 1LL << 40)},
                {"IsNewWeaponScrollObtained", BoolIn(args, "IsNewWeaponScrollObtained")},
                {"IsNewClassScrollObtained", BoolIn(args, "IsNewClassScrollObtained")},
                {"IsNewMercenaryScrollObtained", BoolIn(args, "IsNewMercenaryScrollObtained")},
                {"OwnedScrollList", json::array()}};
    auto list = args.find("OwnedScrollList");
    if (list == args.end() || !list->is_array() || list->size() > kMaxScrollKinds) Refuse("OwnedScrollList must be a list of scrolls");
    for (const auto& scroll : *list)
        record["OwnedScrollList"].push_back({{"Id", TextIn(scroll, "Id")}, {"Count", IntegerIn(scroll, "Count", 0, 2147483647)}});
    SetReadOnlyValue(c.store, c.playerId, "scroll_inventory", record.dump(), c.nowSeconds());
    return {{"error", false}};
}

} // namespace server
