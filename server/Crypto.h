// Randomness and hashing for the server's secrets: session tickets and player ids come from the
// system's secure generator; tickets and sign-in ids are stored only as their SHA-256.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace server {

/// `bytes` random bytes as upper-case hexadecimal; throws std::runtime_error when the generator fails.
std::string RandomHex(size_t bytes);
/// SHA-256 of the text as lower-case hexadecimal.
std::string Sha256Hex(std::string_view text);
/// HMAC-SHA-256 of the message under the key, as lower-case hexadecimal.
std::string HmacSha256Hex(std::string_view key, std::string_view message);

} // namespace server
