// Auras: the merge of the reinforce attempts the device made, and the refunds of spare copies of auras at
// their cap. The device's own rolls are a preview: the server checks that the attempts could be made
// (owned copies, one copy always kept), rolls each one by the rate table up to the aura's cap, and keeps
// the counts and levels, which the device adopts from the reply. A bad entry changes nothing.
#include <map>

#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"
#include "server/functions/GrowthRolls.h"

namespace server {

using nlohmann::json;
using namespace args;

namespace {

constexpr const char* kAuraDocument = "banlance_aura";
constexpr size_t kMaxAuras = 500;

// Reinforce levels are kept counted from 0, as the device reads them.
std::int64_t DeviceLevel(const OwnedItem& aura) { return aura.CustomNumber("ReinforceLevel", 0) + 1; }
void SetDeviceLevel(OwnedItem& aura, std::int64_t level) { aura.custom["ReinforceLevel"] = std::to_string(level - 1); }

std::int64_t RateAt(const json& auras, std::int64_t level) {
    const json* row = Row(auras, "AuraReinforceRate", "Level", std::to_string(level));
    return row ? RowNumber(*row, "ReinfoceRate", 0) : 0;
}

// Gems for the spare copies of an aura at its cap; the aura keeps one copy. 0 when it has none to give.
std::int64_t Refund(const json& auras, OwnedItem& aura) {
    const json* row = Row(auras, "AuraBalanceInfo", "ItemId", aura.itemId);
    if (!row) return 0;
    const std::int64_t cap = RowNumber(*row, "ReinforceMaxLevel", -1);
    const std::int64_t copies = aura.remainingUses.value_or(0);
    const std::int64_t each = RowNumber(*row, "CostValue", 0);
    if (cap < 0 || DeviceLevel(aura) < cap || copies < 2 || each <= 0) return 0;
    aura.remainingUses = 1;
    return (copies - 1) * each;
}

json RefundReply(Call& c, std::int64_t gems, const std::vector<OwnedItem>& refunded) {
    for (const auto& aura : refunded) WriteItem(c, aura);
    if (gems > 0) ChangeBalance(c.store, c.playerId, "GE", gems);
    return {{"error", false}, {"balanceChange", gems}};
}

} // namespace

json MergeAura(FunctionCall& f) {
    Call& c = f.call;
    const json& list = ListIn(f.args, "auraUpgradeInfoList", kMaxAuras);
    const json& auras = TitleDocument(c.title, kAuraDocument);
    std::map<std::string, OwnedItem> changed;
    std::vector<std::string> order;
    std::int64_t attempts = 0;
    for (const auto& entry : list) {
        const std::string id = TextIn(entry, "ItemId");
        const std::int64_t tries = IntegerIn(entry, "ReinforceTryCount", 1, 1000000);
        const std::int64_t gained = IntegerIn(entry, "AddReinforceLevel", 0, tries);
        if (!changed.contains(id)) {
            auto owned = FindOwnedOfClass(c, id, "Aura");
            if (!owned) Refuse("no aura " + id + " is owned");
            changed.emplace(id, std::move(*owned));
            order.push_back(id);
        }
        OwnedItem& aura = changed.at(id);
        const json* row = Row(auras, "AuraBalanceInfo", "ItemId", id);
        if (!row) Refuse("no aura row for " + id);
        // Every attempt uses up one copy and one copy always stays.
        const std::int64_t copies = aura.remainingUses.value_or(0);
        if (tries > copies - 1) Refuse(id + " has " + std::to_string(copies) + " copies for " + std::to_string(tries) + " attempts");
        (void)gained; // the device's preview
        // Each attempt is rolled here by the rate of the level it starts from; none is made at the cap,
        // and an attempt not made keeps its copy.
        const std::int64_t cap = RowNumber(*row, "ReinforceMaxLevel", -1);
        std::int64_t level = DeviceLevel(aura), made = 0;
        for (; made < tries && (cap < 0 || level < cap); ++made)
            if (DrawAuraReinforce(c, RateAt(auras, level))) ++level;
        aura.remainingUses = copies - made;
        SetDeviceLevel(aura, level);
        attempts += made;
    }
    json consumed = json::array();
    for (const auto& id : order) {
        const OwnedItem& aura = changed.at(id);
        WriteItem(c, aura);
        consumed.push_back({{"ItemId", id},
                            {"RemainingUses", aura.remainingUses.value_or(0)},
                            {"ReinforceLevel", aura.CustomNumber("ReinforceLevel", 0)}});
    }
    RecordBatch(c, "mergeAura", list.size(), json{{"attempts", attempts}});
    return {{"error", false}, {"consumeItem", consumed}};
}

json ConsumeAura(FunctionCall& f) {
    Call& c = f.call;
    const std::string id = TextIn(Object(f.args), "auraItemId");
    auto aura = FindOwnedOfClass(c, id, "Aura");
    if (!aura) return {{"error", true}, {"reasonOfError", "not_owned"}, {"balanceChange", 0}};
    const std::int64_t gems = Refund(TitleDocument(c.title, kAuraDocument), *aura);
    if (gems == 0) return {{"error", true}, {"reasonOfError", "not_refundable"}, {"balanceChange", 0}};
    return RefundReply(c, gems, {*aura});
}

json ConsumeAllAura(FunctionCall& f) {
    Call& c = f.call;
    const json& auras = TitleDocument(c.title, kAuraDocument);
    std::vector<OwnedItem> refunded;
    std::int64_t gems = 0;
    for (auto& aura : OwnedOfClass(c, "Aura"))
        if (const std::int64_t each = Refund(auras, aura); each > 0) {
            gems += each;
            refunded.push_back(std::move(aura));
        }
    return RefundReply(c, gems, refunded);
}

} // namespace server
