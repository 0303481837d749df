// Tokens of the platform sign-in service. The service vouches for a platform user id by signing it, with
// an expiry, under a key it shares with the server alone (HMAC-SHA-256); the platform sign-ins carry the
// token and the server checks it, so that a platform id, which other players may see, is no key by itself.
// The key is a server setting (ServerOptions::platformTokenKey); the game never holds it.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

namespace server {

/// "<expiry in Unix seconds>.<HMAC-SHA-256 in lower-case hexadecimal>". Throws std::invalid_argument for
/// an empty key.
std::string IssuePlatformToken(std::string_view key, std::string_view platformUserId, std::int64_t expiresAt);
/// True when the token was issued under the key for that id and has not expired at `now`. An empty key
/// accepts nothing.
bool PlatformTokenValid(std::string_view key, std::string_view token, std::string_view platformUserId, std::int64_t now);

} // namespace server
