/*
 * Issues and checks expiring tokens through one shared MAC helper, so changing its message voids
 * every token already issued.
 */
#include "server/PlatformToken.h"

#include <sodium.h>

#include <charconv>
#include <stdexcept>

#include "server/Crypto.h"

namespace server {

namespace {

// The expiry comes last and holds no newline in an accepted token, so an id containing newlines
// cannot pass for another id and expiry.
std::string Mac(std::string_view key, std::string_view platformUserId, std::string_view expiry) {
    std::string message("halberd-platform-token\n");
    message.append(platformUserId).append("\n").append(expiry);
    return HmacSha256Hex(key, message);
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
    // The largest 64-bit value, 9223372036854775807, has 19 digits.
    if (dot == std::string_view::npos || dot == 0 || dot > 19) return false;
    const std::string_view expiry = token.substr(0, dot);
    std::int64_t expiresAt = 0;
    auto [end, ec] = std::from_chars(expiry.data(), expiry.data() + expiry.size(), expiresAt);
    // The number must fill the whole prefix ("12x" is refused), and a token expiring exactly at
    // `now` has expired.
    if (ec != std::errc() || end != expiry.data() + expiry.size() || expiresAt <= now) return false;
    const std::string expected = Mac(key, platformUserId, expiry);
    const std::string_view given = token.substr(dot + 1);
    // Sizes are compared first because sodium_memcmp, which takes constant time, reads the same
    // length from both.
    return given.size() == expected.size() && sodium_memcmp(given.data(), expected.data(), expected.size()) == 0;
}

} // namespace server
