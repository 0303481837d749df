// Durations written the way the shop's tables write them: "d", "hh:mm", "hh:mm:ss", "d.hh:mm" or
// "d.hh:mm:ss" (days, then hours 0-23, minutes and seconds 0-59), read the invariant way.
#pragma once

#include <chrono>
#include <optional>
#include <string_view>

namespace game::timespan {

/// The duration a text names; nullopt for any other text (negative spans included).
std::optional<std::chrono::seconds> Parse(std::string_view text);

} // namespace game::timespan
