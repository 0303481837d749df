#include "server/PlatformToken.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

namespace server {

namespace {

std::string Mac(std::string_view key, std::string_view platformUserId, std::string_view expiry) {
    static const bool ready = sodium_init() >= 0;
    if (!ready) throw std::runtime_error("libsodium cannot start");
    std::string message("halberd-platform-token\n");
    message.append(platformUserId).append("\n").append(expiry);
    unsigned char mac[crypto_auth_hmacsha256_BYTES];
    crypto_auth_hmacsha256_state state;
    crypto_auth_hmacsha256_init(&state, reinterpret_cast<const unsigned char*>(key.data()), key.size());
    crypto_auth_hmacsha256_update(&state, reinterpret_cast<const unsigned char*>(message.data()), message.size());
    crypto_auth_hmacsha256_final(&state, mac);
    char hex[2 * sizeof mac + 1];
    sodium_bin2hex(hex, sizeof hex, mac, sizeof mac);
    return hex;
}

} // namespace

std::string IssuePlatformToken(std::string_view key, std::string_view platformUserId, std::int64_t expiresAt) {
    if (key.empty()) throw std::invalid_argument("no platform token key");
    const std::string expiry = std::to_string(expiresAt);
    return expiry + "." + Mac(key, platformUserId, expiry);
}

bool PlatformTokenValid(std::string_view key, std::string_view token, std::string_view platformUserId, std::int64_t now) {
    if (key.empty()) return false;
    const size_t dot = token.find('.');
    if (dot == std::string_view::npos || dot == 0 || dot > 19) return false;
    const std::string_view expiry = token.substr(0, dot);
    std::int64_t expiresAt = 0;
    auto [end, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expiresAt);
    if (ec != std::errc() || end != expiry.data() + expiry.size() || expiresAt <= now) return false;
    const std::string expected = Mac(key, platformUserId, expiry);
    const std::string_view given = token.substr(dot + 1);
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

} // namespace server
