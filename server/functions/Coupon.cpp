// Codes a player types in: coupons (twelve characters or more, the service's own redemption; what they
// grant the device reads with its inventory) and one-time rewards (shorter codes, a cloud function that
// answers gems and gold). Each is taken once per player; a coupon also at most its "MaxRedemptions" times in
// all, and neither after its "Until".
#include <algorithm>
#include <cctype>

#include "game/shell/DateText.h"
#include "server/functions/Catalog.h"
#include "server/functions/Mail.h"

namespace server {

namespace {

using nlohmann::json;
using services::BackendErrorCode;

// Measured on the text as sent, before Normalized drops dashes and blanks, so separators count
// toward the limit.
constexpr size_t kMaxCodeBytes = 64;

// A refusal is an ordinary answer the device can read; only a malformed argument in OneTimeReward
// throws.
json Refused(const char* reason) { return {{"error", true}, {"reasonOfError", reason}}; }

// Codes are compared without their dashes and blanks, letters in upper case.
std::string Normalized(std::string_view code) {
    std::string out;
    for (char ch : code) {
        if (ch == '-' || ch == ' ') continue;
        // toupper is undefined for negative values, so the char goes through unsigned char first.
        // For example, "ab-12 cd" comes out as "AB12CD".
        out.push_back(static_cast<char>(std::toupper(static_cast<unsigned char>(ch))));
    }
    return out;
}

// Gives the row's end as epoch seconds, comparable with nowSeconds(). A missing, non-text or
// unparsable "Until" gives nullopt, which both callers treat as expired, so a row needs a readable
// date to pay out.
std::optional<std::int64_t> UntilSeconds(const json& row) {
    auto it = row.find("Until");
    if (it == row.end() || !it->is_string()) return std::nullopt;
    auto moment = game::datetext::Parse(it->get<std::string>());
    if (!moment) return std::nullopt;
    return std::chrono::duration_cast<std::chrono::seconds>(moment->time_since_epoch()).count();
}

// The row of a table whose code matches; null when none does.
const json* FindRow(const json& table, const char* list, const char* key, const std::string& code) {
    // The code passed in must already be normalized, since only the row's side is normalized here.
    // The returned pointer points into the table, which must outlive it.
    if (!table.is_object() || !table.contains(list) || !table[list].is_array()) return nullptr;
    for (const auto& row : table[list])
        if (row.is_object() && row.contains(key) && row[key].is_string() && Normalized(row[key].get<std::string>()) == code)
            return &row;
    return nullptr;
}

json Table(Call& c, const char* name) {
    auto doc = c.title.tables.find(name);
    // Parsing without exceptions turns a damaged document into a discarded value. Like the null of
    // an absent table, it is no object, so FindRow finds nothing in it.
    return doc == c.title.tables.end() ? json() : json::parse(doc->second, nullptr, false);
}

bool Taken(Call& c, const char* table, const std::string& code) {
    // A table name cannot be a bound parameter, so it is joined into the text; callers pass fixed
    // names only, while the player's code is always bound.
    auto st = c.store.Prepare(std::string("SELECT 1 FROM ") + table + " WHERE player_id = ? AND code = ?");
    st.Bind(1, c.playerId).Bind(2, code);
    return st.Step();
}

void Take(Call& c, const char* table, const std::string& code) {
    c.store.Prepare(std::string("INSERT INTO ") + table + " (player_id, code, at) VALUES (?, ?, ?)")
        .Bind(1, c.playerId)
        .Bind(2, code)
        .Bind(3, c.nowSeconds())
        .Run();
}

std::int64_t TakenInAll(Call& c, const std::string& code) {
    auto st = c.store.Prepare("SELECT COUNT(*) FROM coupon_redemptions WHERE code = ?");
    st.Bind(1, code);
    // COUNT(*) yields one row even when nothing matches, so the step's result needs no check.
    st.Step();
    return st.Int(0);
}

std::int64_t PositiveAmount(const json& row, const char* key) {
    auto it = row.find(key);
    if (it == row.end() || !it->is_number_integer()) return 0;
    // Negative amounts become 0 and large ones stop at the 32-bit maximum: -5 gives 0, 3000000000
    // gives 2147483647.
    return std::clamp<std::int64_t>(it->get<std::int64_t>(), 0, 2147483647);
}

} // namespace

// {"id"} -> {"rewardGem", "rewardGold"}, or "invalid_id", "expired_id", "already_received".
json OneTimeReward(FunctionCall& f) {
    Call& c = f.call;
    auto it = f.args.is_object() ? f.args.find("id") : f.args.end();
    if (it == f.args.end() || !it->is_string() || it->get<std::string>().size() > kMaxCodeBytes)
        throw ScriptError("InvalidParams", "id must be a text of at most 64 bytes");
    const std::string id = Normalized(it->get<std::string>());
    const json table = Table(c, "one_time_rewards");
    // A code of dashes and blanks alone normalizes to nothing; it is turned away here so it cannot
    // match a row whose own code is blank.
    const json* row = id.empty() ? nullptr : FindRow(table, "Rewards", "Id", id);
    if (!row) return Refused("invalid_id");
    const auto until = UntilSeconds(*row);
    if (!until || c.nowSeconds() >= *until) return Refused("expired_id");
    if (Taken(c, "one_time_reward_claims", id)) return Refused("already_received");
    const std::int64_t gem = PositiveAmount(*row, "RewardGem"), gold = PositiveAmount(*row, "RewardGold");
    // Gold goes first because its grant can fail: returning here leaves the gems unpaid and the
    // code unclaimed.
    if (gold > 0 && AddToInventoryAmount(c, "Gold", std::to_string(gold)) != GrantResult::Granted)
        return Refused("invalid_data");
    if (gem > 0) ChangeBalance(c.store, c.playerId, "GE", gem);
    Take(c, "one_time_reward_claims", id);
    return {{"error", false}, {"rewardGem", gem}, {"rewardGold", gold}};
}

json RedeemCoupon(Call& c) {
    const std::string raw = TextParam(c.body, "CouponCode");
    if (raw.empty() || raw.size() > kMaxCodeBytes) throw ApiError(BackendErrorCode::InvalidParams, "CouponCode must be 1 to 64 bytes");
    const std::string code = Normalized(raw);
    const json table = Table(c, "coupons");
    const json* row = code.empty() ? nullptr : FindRow(table, "Coupons", "Code", code);
    if (!row) throw ApiError(kCouponCodeNotFound, "No such coupon");
    const auto until = UntilSeconds(*row);
    if (!until || c.nowSeconds() >= *until) throw ApiError(kCouponExpired, "The coupon has expired");
    if (Taken(c, "coupon_redemptions", code)) throw ApiError(kCouponAlreadyRedeemed, "Coupon already redeemed");
    // A limit of 0, also the result of a missing "MaxRedemptions", means no cap. This redemption
    // is not counted yet, so with a limit of 100 the last one passes at a count of 99.
    if (const std::int64_t limit = PositiveAmount(*row, "MaxRedemptions"); limit > 0 && TakenInAll(c, code) >= limit)
        throw ApiError(kCouponAlreadyRedeemed, "The coupon has no redemptions left");

    json granted = json::array();
    if (auto items = row->find("ItemIds"); items != row->end() && items->is_array())
        for (const auto& item : *items)
            if (item.is_string())
                for (auto& g : GrantCatalogItem(c, item.get<std::string>(), c.options.randomBelow)) granted.push_back(std::move(g));
    // Only positive whole amounts are credited, so a row cannot lower a balance, and "RM" entries
    // are skipped. Credited currencies do not appear in the reply, which lists items alone.
    if (auto money = row->find("VirtualCurrencies"); money != row->end() && money->is_object())
        for (const auto& [currency, amount] : money->items())
            if (currency != "RM" && amount.is_number_integer() && amount.get<std::int64_t>() > 0)
                ChangeBalance(c.store, c.playerId, currency, amount.get<std::int64_t>());
    // Stores the normalized code, so the same coupon typed with other dashes or letter case is
    // still found by Taken.
    Take(c, "coupon_redemptions", code);
    return {{"GrantedItems", granted}};
}

} // namespace server
