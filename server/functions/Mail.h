// Mail, coupons, one-time rewards and title news: the player's two mailboxes with the mails the server's
// table "mail" delivers, what taking an attachment grants, the coupon and one-time reward codes, and the
// news the operators publish.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/Call.h"
#include "server/functions/Functions.h"

namespace server {

/// Puts every mail of the "mail" table that is open now and not delivered yet into the player's box,
/// drops the mails whose lifetime is over, and writes both boxes into the read-only data ("inbox",
/// "inbox_system") when anything changed. Runs at sign-in and at every read of the read-only data.
void DeliverMail(Call& c, const std::string& playerId);

/// Puts a mail the server pays into the player's box (the player box, or the system box) and writes the box
/// into the read-only data; its id.
std::int64_t SendMail(Call& c, bool systemBox, const std::string& message, const std::string& itemId,
                      const std::string& count, std::int64_t lifetimeSeconds);

/// What a grant of an item id changes on the server: balances, catalog items, or the kept save records
/// ("inventory_data", "scroll_inventory", "important_item_inventory") for what the device keeps.
enum class GrantResult { Granted, UnknownItem, DamagedRecord };
/// A player-mail attachment or a daily reward by its item id (the device applies the same id on its side).
GrantResult GrantItemById(Call& c, const std::string& itemId, std::int64_t count);
/// A system-mail attachment: "gem", "gold", "heart", "ticket_raid", or "weapon", "class", "pet",
/// "mercenary" with the item's id in itemCode. count is a decimal text.
GrantResult GrantSystemItem(Call& c, const std::string& itemId, const std::string& itemCode, const std::string& count);
/// Adds a decimal amount to the kept inventory record's Gold ("Gold") or Heart ("Heart").
GrantResult AddToInventoryAmount(Call& c, const char* field, const std::string& amount);

// --- mail functions (Mail.cpp)
nlohmann::json RequestAttachedItem(FunctionCall& f);
nlohmann::json RequestAttachedItemAll(FunctionCall& f);
nlohmann::json RequestDeleteMail(FunctionCall& f);
nlohmann::json RequestAttachedItemSystemMailItemAll(FunctionCall& f);
nlohmann::json RequestDeleteSystemMail(FunctionCall& f);

// --- codes (Coupon.cpp)
/// The coupon refusals (named in services/backend/BackendErrors.cpp).
inline constexpr services::BackendErrorCode kCouponCodeNotFound{1400};
inline constexpr services::BackendErrorCode kCouponAlreadyRedeemed{1401};
inline constexpr services::BackendErrorCode kCouponExpired{1402};
/// "oneTimeReward" {"id"}: a reward of the "one_time_rewards" table, once per player.
nlohmann::json OneTimeReward(FunctionCall& f);
/// "/Client/RedeemCoupon" {"CouponCode"} -> {"GrantedItems"}: a coupon of the "coupons" table, once per
/// player and at most its "MaxRedemptions" times in all, before its expiry.
nlohmann::json RedeemCoupon(Call& c);

// --- news (News.cpp)
/// "/Client/GetTitleNews" {"Count"?} -> {"News": [{"NewsId", "Timestamp", "Title", "Body"}]}: the
/// published items of the "news" table, newest first.
nlohmann::json GetTitleNews(Call& c);

} // namespace server
