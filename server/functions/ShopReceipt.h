// Receipts of the store that sells the real-money products. The store vouches for one order of one
// product by signing the order id and the product id under a key it shares with the server alone
// (HMAC-SHA-256), so that a device cannot make up a purchase; the server grants each order once.
// The key is a server setting (ServerOptions::storeReceiptKey); the game never holds it.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace server {

/// "<order id>.<HMAC-SHA-256 in lower-case hexadecimal>". The order id is 1 to 64 of A-Z, a-z, 0-9 and
/// "-". Throws std::invalid_argument for an empty key or an order id of another form.
std::string IssueStoreReceipt(std::string_view key, std::string_view productId, std::string_view orderId);
/// The order id of a receipt issued under the key for that product; none otherwise. An empty key
/// accepts nothing.
std::optional<std::string> StoreReceiptOrder(std::string_view key, std::string_view receipt, std::string_view productId);

} // namespace server
