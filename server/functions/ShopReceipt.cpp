/*
 * Signs an order id together with a product id, and checks a receipt by computing the signature
 * again; nothing is stored, so spotting a used order is left to the caller.
 */
#include "server/functions/ShopReceipt.h"

#include <sodium.h>

#include <algorithm>
#include <stdexcept>

#include "server/Crypto.h"

namespace server {

namespace {

bool OrderIdForm(std::string_view orderId) {
    if (orderId.empty() || orderId.size() > 64) return false;
    return std::all_of(orderId.begin(), orderId.end(), [](char ch) {
        return (ch >= 'a' && ch <= 'z') || (ch >= 'A' && ch <= 'Z') || (ch >= '0' && ch <= '9') || ch == '-';
    });
}

// An order id holds no line break, so the last one always parts product from order. Changing this
// text voids every receipt already issued.
std::string Mac(std::string_view key, std::string_view productId, std::string_view orderId) {
    std::string message("halberd-store-receipt\n");
    message.append(productId).append("\n").append(orderId);
    return HmacSha256Hex(key, message);
}

} // namespace

std::string IssueStoreReceipt(std::string_view key, std::string_view productId, std::string_view orderId) {
    if (key.empty()) throw std::invalid_argument("no store receipt key");
    if (!OrderIdForm(orderId)) throw std::invalid_argument("an order id is 1 to 64 letters, digits or dashes");
    return std::string(orderId) + "." + Mac(key, productId, orderId);
}

std::optional<std::string> StoreReceiptOrder(std::string_view key, std::string_view receipt, std::string_view productId) {
    if (key.empty()) return std::nullopt;
    // An order id has no dot, so the first one ends it: "A-1.9f" gives "A-1".
    const size_t dot = receipt.find('.');
    if (dot == std::string_view::npos) return std::nullopt;
    const std::string_view orderId = receipt.substr(0, dot);
    if (!OrderIdForm(orderId)) return std::nullopt;
    const std::string expected = Mac(key, productId, orderId);
    const std::string_view given = receipt.substr(dot + 1);
    // The sizes must match first, as sodium_memcmp reads the same number of bytes from both; its
    // time does not tell where they differ.
    if (given.size() != expected.size() || sodium_memcmp(given.data(), expected.data(), expected.size()) != 0)
        return std::nullopt;
    return std::string(orderId);
}

} // namespace server
