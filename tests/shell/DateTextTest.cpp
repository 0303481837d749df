/*
 * Checks that date texts are read in several layouts and written in one fixed form. Parse gives a
 * UTC time or nothing, so bad input shows up as an empty optional rather than an exception. The
 * writing test feeds formatted text back into ParseDate to show that the two sides agree.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <optional>

#include "game/shell/DateText.h"

namespace game {
namespace {

using namespace std::chrono;

TEST(DateText, ReadsTheWrittenAndTheOlderForms) {
    // Refused are days, months and hours out of range (2026 has no 29 February, 2024 has), an hour
    // without minutes, mixed separators, dots with the year last and trailing letters. Spaces
    // around the text are accepted.
    const struct {
        const char* text;
        std::optional<UtcTime> expected;
    } cases[] = {
        {"2026-03-09", UtcTime{sys_days{2026y / March / 9}}},
        {"2026/3/9", UtcTime{sys_days{2026y / March / 9}}},
        {"2026.03.09", UtcTime{sys_days{2026y / March / 9}}},
        {"3/9/2026", UtcTime{sys_days{2026y / March / 9}}},
        {" 2026-03-09 13:05:07 ", UtcTime{sys_days{2026y / March / 9} + hours{13} + minutes{5} + seconds{7}}},
        {"2026-03-09T13:05:07.25Z",
         UtcTime{sys_days{2026y / March / 9} + hours{13} + minutes{5} + seconds{7} + milliseconds{250}}},
        {"3/9/2026 1:05", UtcTime{sys_days{2026y / March / 9} + hours{1} + minutes{5}}},
        {"2024-02-29", UtcTime{sys_days{2024y / February / 29}}},
        {"2026-02-29", std::nullopt},
        {"2026-13-01", std::nullopt},
        {"2026-03-09 24:00", std::nullopt},
        {"2026-03-09 12", std::nullopt},
        {"2026-03/09", std::nullopt},
        {"9.3.2026", std::nullopt},
        {"", std::nullopt},
        {"2026-03-09x", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.text);
        EXPECT_EQ(datetext::Parse(c.text), c.expected);
    }
}

TEST(DateText, WritesTheInvariantFormsThatReadBack) {
    const UtcTime moment{sys_days{2026y / January / 2} + hours{3} + minutes{4} + seconds{5} +
                         milliseconds{900}};
    EXPECT_EQ(datetext::FormatDate(datetext::DateOf(moment)), "2026-01-02");
    // The 900 milliseconds are cut off, not rounded up, so the seconds stay at 05.
    EXPECT_EQ(datetext::FormatDateTime(moment), "2026-01-02 03:04:05");
    EXPECT_EQ(datetext::ParseDate(datetext::FormatDateTime(moment)), sys_days{2026y / January / 2});
    // Times before 1970 are negative, here minus one hour. Rounding towards zero would give 1
    // January 1970, so the day has to be rounded down.
    EXPECT_EQ(datetext::DateOf(UtcTime{sys_days{1969y / December / 31} + hours{23}}),
              sys_days{1969y / December / 31});
}

} // namespace
} // namespace game
