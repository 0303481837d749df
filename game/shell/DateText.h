// Date and date-time texts of tables, save records and user data, read and written the invariant way.
// Written form: "yyyy-MM-dd" and "yyyy-MM-dd HH:mm:ss". Read forms: those, "yyyy/MM/dd", "yyyy.MM.dd",
// the US short date "M/d/yyyy" that older clients stored, each with an optional time
// ("HH:mm", "HH:mm:ss", "HH:mm:ss.fff", after a blank or "T") and an optional "Z".
#pragma once

#include <chrono>
#include <optional>
#include <string>
#include <string_view>

#include "game/shell/Timer.h"

namespace game::datetext {

/// The moment a text names, taken as UTC; nullopt when it is no date.
std::optional<UtcTime> Parse(std::string_view text);
/// The calendar date a text names (its time part ignored); nullopt when it is no date.
std::optional<std::chrono::sys_days> ParseDate(std::string_view text);

/// The UTC calendar date of a moment.
std::chrono::sys_days DateOf(UtcTime moment);

/// "yyyy-MM-dd".
std::string FormatDate(std::chrono::sys_days date);
/// "yyyy-MM-dd HH:mm:ss" (fractions of a second dropped).
std::string FormatDateTime(UtcTime moment);

} // namespace game::datetext
