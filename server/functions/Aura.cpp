// Auras: the merge that confirms the reinforce attempts the device rolled, and the refunds of spare copies
// of auras at their cap. The device decides each attempt; the server checks that the batch could have
// happened (owned copies, one copy always kept, levels only where the rate table lets an attempt
// succeed, never past the aura's cap) and keeps the counts and levels. A bad entry changes nothing.
#include <map>

#include "server/functions/Arguments.h"
#include "server/functions/Catalog.h"
#include "server/functions/Functions.h"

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
    const json auras = TitleDocument(c.title, kAuraDocument);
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
        // Each level gained starts from a level whose rate lets an attempt succeed, below the cap.
        const std::int64_t cap = RowNumber(*row, "ReinforceMaxLevel", -1);
        const std::int64_t from = DeviceLevel(aura);
        for (std::int64_t level = from; level < from + gained; ++level)
            if (RateAt(auras, level) <= 0 || (cap >= 0 && level >= cap))
                Refuse(id + " cannot gain a level from level " + std::to_string(level));
        aura.remainingUses = copies - tries;
        SetDeviceLevel(aura, from + gained);
        attempts += tries;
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
    const json auras = TitleDocument(c.title, kAuraDocument);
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
