// Durations written the way the shop's tables write them: "d", "hh:mm", "hh:mm:ss", "d.hh:mm" or
// "d.hh:mm:ss" (days, then hours 0-23, minutes and seconds 0-59), read the invariant way.
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

namespace game::timespan {

/// The duration a text names; nullopt for any other text (negative spans included).
std::optional<std::chrono::seconds> Parse(std::string_view text);

/// The constant form of a span: [-][d.]hh:mm:ss ("09:55:00", "-00:05:00", "1.02:00:00").
std::string Text(std::chrono::seconds span);

} // namespace game::timespan
