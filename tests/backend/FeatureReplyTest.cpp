/*
 * Feeds hand-built JSON answers to the static FeatureReply readers and compares what each one
 * returns. The first three tests walk a local table, streaming the dumped answer so that a failing
 * row can be told from the others; the arena and clock tests make single calls. A null answer has
 * its own expected result in each error test, since the readers report it differently. The clock
 * test changes the Timer, which outlives the call, and so resets it before and after.
 */
#include <gtest/gtest.h>

#include "game/backend/FeatureReply.h"
#include "game/shell/DateText.h"
#include "game/shell/Timer.h"

using namespace game;

namespace {

TEST(FeatureReply, BooleanErrorWithReason) {
    struct Case {
        Json result;
        // Empty means success. With error false the reason is dropped, while the text "true"
        // counts as a failure and, having no reason beside it, yields "unknown".
        std::optional<std::string> failure;
    } cases[] = {
        {{{"error", true}, {"reasonOfError", "notEnoughGem"}}, "notEnoughGem"},
        {{{"error", true}}, "unknown"},
        {{{"error", "true"}}, "unknown"},
        {{{"error", false}, {"reasonOfError", "ignored"}}, std::nullopt},
        {Json::object(), std::nullopt},
        {{{"gemCount", 5}}, std::nullopt},
        {nullptr, "unknown"}, // no result
    };
    for (const auto& c : cases) EXPECT_EQ(FeatureReply::BooleanError(c.result), c.failure) << c.result.dump();
}

TEST(FeatureReply, IntegerErrorCode) {
    struct Case {
        Json result;
        // Passed as the third argument and returned when an object has no error key: {} with
        // -10000 gives -10000. Unreadable text such as "bad" and a null answer give the second
        // argument, -1, instead.
        int32_t missingKey;
        int32_t code;
    } cases[] = {
        {{{"error", 0}}, 0, 0},
        {{{"error", -10104}}, 0, -10104},
        {{{"error", "-10302"}}, 0, -10302},
        {{{"error", 1.0}}, 0, 1},
        {Json::object(), 0, 0},
        {Json::object(), -10000, -10000}, // a request that names a default for the missing key
        {{{"error", "bad"}}, 0, -1},
        {nullptr, 0, -1},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeatureReply::IntegerError(c.result, -1, c.missingKey), c.code) << c.result.dump();
}

TEST(FeatureReply, NetWorkErrorCodeByNameTextOrNumber) {
    struct Case {
        Json result;
        NetWorkErrorCode code;
    } cases[] = {
        {{{"error", "NOT_ENOUGH_GEM"}}, NetWorkErrorCode::NOT_ENOUGH_GEM},
        {{{"error", "-10007"}}, NetWorkErrorCode::NOT_ENOUGH_GEM},
        {{{"error", -10007}}, NetWorkErrorCode::NOT_ENOUGH_GEM},
        {{{"Error", 10601}}, NetWorkErrorCode::ALREADY_MAX_LEVEL},
        {-10701, NetWorkErrorCode::ARENA_OF_FALLEN_ANGEL_NONE_LEFTCOUNT}, // a bare number
        {0, NetWorkErrorCode::NONE_ERROR},
        {{{"error", "NO_SUCH_CODE"}}, NetWorkErrorCode::NONE_ERROR},  // the request's default
        {{{"error", -10206}}, NetWorkErrorCode::NONE_ERROR},          // no value -10206
        {Json::object(), NetWorkErrorCode::NONE_ERROR},
        {nullptr, NetWorkErrorCode::NET_ERROR},
    };
    for (const auto& c : cases)
        EXPECT_EQ(FeatureReply::ErrorCodeOf(c.result, NetWorkErrorCode::NONE_ERROR), c.code) << c.result.dump();
    // Another default than in the table shows that an unknown name returns the caller's argument,
    // not a fixed NONE_ERROR.
    EXPECT_EQ(FeatureReply::ErrorCodeOf({{"error", "nope"}}, NetWorkErrorCode::NET_ERROR), NetWorkErrorCode::NET_ERROR);
}

TEST(FeatureReply, ArenaRecordCode) {
    EXPECT_EQ(FeatureReply::ArenaError({{"error", 0}, {"point", 3}}), std::nullopt);
    EXPECT_EQ(FeatureReply::ArenaError({{"point", 3}}), std::nullopt);
    EXPECT_EQ(FeatureReply::ArenaError({{"error", -10209}}), -10209);
    // An optional holding 0 is not std::nullopt, so a null answer stays distinct from the success
    // above, where error 0 gives no value.
    EXPECT_EQ(FeatureReply::ArenaError(nullptr), 0);
    EXPECT_EQ(FeatureReply::ArenaError({{"error", "x"}}), -1);
}

TEST(FeatureReply, ServerTimeSetsTheGameClock) {
    Timer::Reset();
    EXPECT_FALSE(FeatureReply::ApplyServerTime({{"serverUtcTime", ""}}));
    EXPECT_FALSE(FeatureReply::ApplyServerTime({{"serverUtcTime", "no date"}}));
    EXPECT_FALSE(FeatureReply::ApplyServerTime(5));
    EXPECT_TRUE(FeatureReply::ApplyServerTime({{"serverUtcTime", "2026-12-27T01:02:03.456Z"}}));
    EXPECT_EQ(datetext::DateOf(Timer::NowUTC()),
              std::chrono::sys_days(std::chrono::year(2026) / 12 / 27));
    Timer::Reset();
}

} // namespace
