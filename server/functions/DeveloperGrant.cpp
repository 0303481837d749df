// The test builds' chat commands. The server alone decides whether a sender may use them: the world must
// allow them (a server option, off by default) and the sender must hold the operator-set right
// "is_developer" in its read-only data; anyone else is refused and nothing changes. The amounts are the
// server's: the device names only the grant and whether it is the large one.
#include <array>
#include <string_view>

#include "server/Accounts.h"
#include "server/Server.h"
#include "server/functions/Functions.h"
#include "server/functions/Mail.h"
#include "server/functions/Rewards.h"

namespace server {

namespace {

using nlohmann::json;

json Refused(const std::string& reason) { return {{"error", true}, {"reasonOfError", reason}}; }

bool MayUseDeveloperCommands(Call& c) {
    if (!c.options.allowDeveloperCommands) return false;
    auto value = ReadOnlyValue(c.store, c.playerId, "is_developer");
    return value && (*value == "true" || *value == "True" || *value == "1");
}

struct GrantRule {
    std::string_view grant;
    const char* currency; // a balance of the server's; none for what the device keeps
    std::int64_t amount, maxAmount;
};
// hearts and gold are the device's, which multiplies them by the factor the server answers
constexpr std::array<GrantRule, 6> kGrants{{
    {"gem", "GE", 300000, 90000000},
    {"feather", "FE", 300000, 90000000},
    {"raid", nullptr, 30000, 9000000},
    {"heart", nullptr, 10000, 0},
    {"gold", nullptr, 10000, 0},
    {"buff", nullptr, 0, 0},
}};

} // namespace

// {"grant": "gem" | "feather" | "raid" | "heart" | "gold" | "buff", "max": bool} -> {"error": false,
// "grant", "max", and "balance" (gems, feathers), "ticketRaid" (raid) or "factor" (hearts, gold, a decimal
// text)}; {"error": true, "reasonOfError": "not_allowed" | "unknown_grant"}.
json DeveloperGrant(FunctionCall& f) {
    Call& c = f.call;
    if (!MayUseDeveloperCommands(c)) return Refused("not_allowed");
    const std::string grant = f.args.is_object() && f.args.contains("grant") && f.args["grant"].is_string()
                                  ? f.args["grant"].get<std::string>()
                                  : std::string();
    const bool max = f.args.is_object() && f.args.value("max", json(false)).is_boolean() && f.args.value("max", false);
    const GrantRule* rule = nullptr;
    for (const GrantRule& r : kGrants)
        if (r.grant == grant) rule = &r;
    if (!rule) return Refused("unknown_grant");
    json reply{{"error", false}, {"grant", grant}, {"max", max}};
    const std::int64_t amount = max ? rule->maxAmount : rule->amount;
    if (rule->currency) {
        AddCurrency(c, rule->currency, amount, "developer grant");
        reply["balance"] = CurrencyAmount(c.store, c.playerId, rule->currency);
    } else if (grant == "raid") {
        if (GrantSystemItem(c, "ticket_raid", "", std::to_string(amount)) != GrantResult::Granted)
            return Refused("damaged_record");
        reply["granted"] = amount;
    } else if (grant == "heart" || grant == "gold") {
        reply["factor"] = max ? std::string("10000000000000000") : std::string("10000");
    }
    f.Log("Info", "developer grant", {{"grant", grant}, {"max", max}});
    return reply;
}

} // namespace server
