/*
 * Checks both directions of the time span text against tables of cases: Parse from text to an
 * optional count of seconds, and Text from seconds to one fixed form.
 */
#include <gtest/gtest.h>

#include "game/shell/TimeSpanText.h"

namespace {

using std::chrono::seconds;

// A rejected text gives nullopt and is not clamped or carried: "1.02:60" does not become 1.03:00.
TEST(TimeSpanText, ReadsTheTablesFormsAndNothingElse) {
    const struct {
        const char* text;
        std::optional<seconds> span;
    } cases[] = {
        {"3", seconds(3 * 86400)},           // a bare number is days
        {"3.00:00:00", seconds(3 * 86400)},
        {"1.02:03:04", seconds(86400 + 2 * 3600 + 3 * 60 + 4)},
        {"12:30", seconds(12 * 3600 + 30 * 60)},
        {"00:00:59", seconds(59)},
        {"", std::nullopt},
        {"-1", std::nullopt},
        {"24:00:00", std::nullopt},           // hours stop at 23, days carry the rest
        {"1.02:60", std::nullopt},
        {"1:2:3:4", std::nullopt},
        {"72h", std::nullopt},
        {"1.5", std::nullopt},
        {"99999999999", std::nullopt},
    };
    for (const auto& c : cases) EXPECT_EQ(game::timespan::Parse(c.text), c.span) << c.text;
}

// The sign stands before the whole text and the day part appears only when needed: -172859 seconds
// is 2 days and 59 seconds, hence "-2.00:00:59".
TEST(TimeSpanText, WritesTheConstantForm) {
    const struct {
        seconds span;
        const char* text;
    } cases[] = {
        {seconds(0), "00:00:00"},
        {seconds(-300), "-00:05:00"},
        {seconds(86400 + 2 * 3600 + 3 * 60 + 4), "1.02:03:04"},
        {seconds(-(2 * 86400 + 59)), "-2.00:00:59"},
    };
    for (const auto& c : cases) EXPECT_EQ(game::timespan::Text(c.span), c.text);
}

} // namespace
