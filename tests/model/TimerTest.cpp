/*
 * Checks the game clock, which adds elapsed real time to the last time it was given, together with
 * helpers for unix seconds, week numbers, currency codes, timed waits and range checks. Most clock
 * tests follow one pattern: set the fake real time, give the clock a time, move the fake time on,
 * then read the clock. The clock's state is static, so the fixture resets it before and after each
 * test. Tests that change the global time scale or the TZ variable restore it at their end, since
 * later tests share the process.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <ctime>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/Timer.h"

using namespace game;
using namespace std::chrono;

namespace {

class TimerTest : public ::testing::Test {
protected:
    void SetUp() override {
        Timer::Reset();
        // The lambda reads the field through this, so it must not be called once the fixture is
        // gone; TearDown resets the clock while the fixture still exists.
        Timer::SetRealtimeSource([this] { return realtime; });
    }
    void TearDown() override { Timer::Reset(); }
    static UtcTime At(year_month_day d, hours h = hours{0}, minutes m = minutes{0}, seconds s = seconds{0}) {
        return UtcTime{sys_days{d} + h + m + s};
    }
    // Fake real time in seconds. It moves only when a test assigns it, which makes the expected
    // times exact.
    double realtime = 0;
};

TEST_F(TimerTest, NowAddsRealTimeElapsedSinceReceipt) {
    realtime = 10;
    const UtcTime t = At(2024y / March / 5, hours{12});
    Timer::Setting(t);
    // 100.5 - 10 = 90.5 seconds have passed since the setting, so noon reads 12:01:30.5. The
    // source's absolute value does not matter, only the difference.
    realtime = 100.5;
    EXPECT_EQ(Timer::NowUTC(), t + milliseconds{90500});
    EXPECT_EQ(Timer::NowLocal().time_since_epoch(), (t + milliseconds{90500}).time_since_epoch());
}

TEST_F(TimerTest, SignInSetsTheClockFromTheBackendElseFromTheDevicesUtcTime) {
    realtime = 3;
    const UtcTime t = At(2025y / June / 30, hours{23}, minutes{59});
    Timer::SettingAtSignIn(t);
    realtime = 4;
    EXPECT_EQ(Timer::NowUTC(), t + seconds{1});

    // The device time is not known exactly, so it is bracketed by two readings. Both are floored
    // to microseconds, because an unrounded lower bound could lie slightly above a reading kept at
    // that resolution.
    const auto before = floor<microseconds>(system_clock::now());
    Timer::SettingAtSignIn(std::nullopt);
    const auto after = floor<microseconds>(system_clock::now());
    EXPECT_GE(Timer::NowUTC(), before);
    EXPECT_LE(Timer::NowUTC(), after);
}

TEST_F(TimerTest, CrossesTheUtcDayWithTheRealClockNotTheDeviceClock) {
    realtime = 5;
    Timer::Setting(At(2024y / December / 31, hours{23}, minutes{59}, seconds{30}));
    EXPECT_EQ(floor<days>(Timer::NowUTC()), sys_days{2024y / December / 31});
    realtime = 35; // 30 s later: past midnight
    // 30 seconds after 23:59:30 is exactly midnight, which already belongs to the new day.
    EXPECT_EQ(floor<days>(Timer::NowUTC()), sys_days{2025y / January / 1});
    EXPECT_EQ(Timer::NowUTC(), At(2025y / January / 1));
}

TEST_F(TimerTest, ANewSettingRestartsTheElapsedCount) {
    realtime = 50;
    Timer::Setting(At(2024y / May / 1));
    realtime = 80;
    Timer::Setting(At(2024y / May / 2));
    // Elapsed time counts from the second setting at 80, giving 1 second; counting from the first
    // at 50 would give 31.
    realtime = 81;
    EXPECT_EQ(Timer::NowUTC(), At(2024y / May / 2) + seconds{1});
}

TEST_F(TimerTest, FollowsTheEngineRealClockAndIgnoresTheTimeScale) {
    // Without a source of its own the clock falls back to the engine's real time.
    Timer::SetRealtimeSource(nullptr);
    engine::Engine eng;
    // If the clock followed scaled time, the 90.5 seconds below would read as about 22.6.
    engine::Time::SetTimeScale(0.25f);
    eng.Step(0.1);
    const UtcTime t = At(2024y / June / 1);
    Timer::Setting(t);
    eng.RunFor(90.5, 0.5);
    EXPECT_NEAR(duration<double>(Timer::NowUTC() - t).count(), 90.5, 1e-3);
    engine::Time::SetTimeScale(1);
}

TEST_F(TimerTest, LocalReadingIsConvertedToUtc) {
    const char* old = std::getenv("TZ");
    // Copied before setenv, which may invalidate the pointer that getenv returned. From here on
    // the pointer serves only to tell whether TZ was set at all.
    std::string saved = old ? old : "";
    setenv("TZ", "UTC-9", 1); // nine hours east of UTC, no daylight saving
    // Makes the C library take up the changed TZ; the same call is needed again after the old
    // value is restored.
    tzset();
    // 09:00 local at nine hours east is 00:00 UTC on the same date.
    Timer::Setting(LocalTime{sys_days{2024y / January / 1}.time_since_epoch() + hours{9}});
    EXPECT_EQ(Timer::NowUTC(), At(2024y / January / 1));
    EXPECT_EQ(Timer::NowLocal().time_since_epoch(), (sys_days{2024y / January / 1} + hours{9}).time_since_epoch());
    if (old) setenv("TZ", saved.c_str(), 1);
    else unsetenv("TZ");
    tzset();
}

TEST_F(TimerTest, BeforeAnySettingReadsNearYearOne) {
    // The 3 elapsed seconds are added to the clock's starting value, which lies in year 1, so an
    // unset clock is easy to recognise.
    realtime = 3;
    EXPECT_EQ(year_month_day{floor<days>(Timer::NowUTC())}.year(), year{1});
}

TEST_F(TimerTest, BrokenClockSourceDoesNotMoveTheTime) {
    Timer::Setting(At(2024y / May / 1));
    // The elapsed time becomes NaN and has to count as none, since converting NaN to an integer
    // tick count is undefined in C++.
    realtime = std::nan("");
    EXPECT_EQ(Timer::NowUTC(), At(2024y / May / 1));
}

TEST(InGameUtilTest, UnixSecondConversions) {
    EXPECT_EQ(InGameUtil::GetServerSecToDate(0), UtcTime{sys_days{1970y / January / 1}});
    EXPECT_EQ(InGameUtil::GetDateToServerTimeSec(UtcTime{sys_days{1970y / January / 2}}), 86400);
    EXPECT_EQ(InGameUtil::GetDateToServerTimeSec(InGameUtil::GetServerSecToDate(1700000000)), 1700000000);
    // Truncation toward zero, and no overflow past 2038.
    EXPECT_EQ(InGameUtil::GetDateToServerTimeSec(UtcTime{sys_days{1970y / January / 1}} - milliseconds{1500}), -1);
    // The start of 2100 is 4102444800 seconds, above the 32-bit maximum of 2147483647, so the
    // result stops at that maximum instead of wrapping to a negative number.
    EXPECT_EQ(InGameUtil::GetDateToServerTimeSec(UtcTime{sys_days{2100y / January / 1}}), INT32_MAX);
}

TEST(InGameUtilTest, WeekCountRunsMondayToSunday) {
    // The week is the number of whole days since Monday 4 January 2021 divided by 7, with the
    // fraction dropped. 11 January is day 7, so week 1; 28 December is day -7, so week -1; 29
    // December is day -6, so still 0.
    struct Case {
        year_month_day date;
        int week;
    } cases[] = {
        {2021y / January / 3, 0}, // the day before week 0 truncates toward zero
        {2021y / January / 4, 0},  {2021y / January / 10, 0}, {2021y / January / 11, 1},
        {2021y / January / 18, 2}, {2020y / December / 29, 0}, {2020y / December / 28, -1},
        {2020y / December / 20, -2},
    };
    // The late hour shows that days are counted first: 28 December at 23:00 is only about 6.04
    // days before week 0 and would otherwise give 0.
    for (const auto& c : cases)
        EXPECT_EQ(InGameUtil::GetWeekCount(UtcTime{sys_days{c.date} + hours{23}}), c.week)
            << int(c.date.year()) << "-" << unsigned(c.date.month()) << "-" << unsigned(c.date.day());
}

TEST(InGameUtilTest, VirtualCurrencyCodes) {
    // A null code marks a type that must return no value, so callers have to test the result
    // before using it.
    struct Case {
        GameItemType type;
        const char* code;
    } cases[] = {{GameItemType::GEM, "GE"},          {GameItemType::FEATHER, "FE"},
                 {GameItemType::RUNEDUST, "RD"},     {GameItemType::LATENT_ABILITY_STONE, "LA"},
                 {GameItemType::VIP, "VP"},          {GameItemType::KEY_OF_ANGEL, "KA"},
                 {GameItemType::KEY_OF_URIEL, "KU"}, {GameItemType::GOLD, nullptr},
                 {GameItemType::HEART, nullptr},     {GameItemType::None, nullptr}};
    for (const auto& c : cases) {
        auto code = InGameUtil::GerVirtualCurrencyCode(c.type);
        if (c.code) EXPECT_EQ(code, std::optional<std::string>(c.code));
        else EXPECT_FALSE(code.has_value()) << EnumName(c.type);
    }
}

// Coroutines are started on a component; this empty one exists to host them.
struct WaitHost : engine::Behaviour {};

TEST(InGameUtilTest, WaitEndsOnPredicateOrWhenRealTimeRunsOut) {
    engine::Engine eng;
    auto& host = engine::SceneObject::Create("host").AddComponent<WaitHost>();
    eng.Step(0.1);

    // A predicate that already holds ends the wait inside StartCoroutine, before another frame is
    // stepped.
    auto already = host.StartCoroutine(InGameUtil::WaitUtilOrRealTime(10, [] { return true; }));
    EXPECT_FALSE(already.running());

    bool flag = false;
    auto waiting = host.StartCoroutine(InGameUtil::WaitUtilOrRealTime(10, [&] { return flag; }));
    // Only 1 of the 10 seconds is used up, so the end seen below can come from the flag alone.
    eng.RunFor(1, 0.1);
    EXPECT_TRUE(waiting.running());
    flag = true;
    eng.Step(0.1);
    EXPECT_FALSE(waiting.running());

    engine::Time::SetTimeScale(0); // real time still runs out
    auto timed = host.StartCoroutine(InGameUtil::WaitUtilOrRealTime(1.0f, [] { return false; }));
    // 0.65 of 1 second has passed here and about 1.15 after the next run. Both stay clear of the
    // limit, so rounding in the 0.1 steps cannot change the outcome.
    eng.RunFor(0.65, 0.1);
    EXPECT_TRUE(timed.running());
    eng.RunFor(0.5, 0.1);
    EXPECT_FALSE(timed.running());
    engine::Time::SetTimeScale(1);

    auto zero = host.StartCoroutine(InGameUtil::WaitUtilOrRealTime(0, [] { return false; }));
    EXPECT_FALSE(zero.running()); // the frame's step already passed
}

TEST(CommonUtilTest, RangeComparesSquaredDistanceWithTheRangeItself) {
    // The squared distance is 1 + 4 + 4 = 9, while the real distance is 3.
    const engine::Vector3 o{0, 0, 0}, p{1, 2, 2};
    EXPECT_FLOAT_EQ(CommonUtil::DistanceMultiply(o, p), 9.0f);
    EXPECT_FALSE(CommonUtil::IsTargetInRange(o, p, 9.0f)); // strictly less
    EXPECT_TRUE(CommonUtil::IsTargetInRange(o, p, 9.5f));
    // 3.5 is more than the real distance of 3, yet 9 < 3.5 is false. A caller who means 3.5 units
    // has to pass 12.25.
    EXPECT_FALSE(CommonUtil::IsTargetInRange(o, p, 3.5f)); // the range is not squared
}

} // namespace
