// SHA-256 of a text as lower-case hex: identifiers that must not leave the device in the clear.
#pragma once

#include <string>
#include <string_view>

namespace game {

std::string Sha256Hex(std::string_view text);

} // namespace game
