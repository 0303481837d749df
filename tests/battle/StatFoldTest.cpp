/*
 * Checks the integer arithmetic that applies multipliers to big numbers: each factor is cut to
 * whole hundredths, multiplied in and divided by 100 before the next one. A table of cases runs
 * through Folded(), which picks the stat call from the type of each step. The remaining tests call
 * the helpers directly at their limits: NaN, infinity and products too wide for their type.
 */
#include "game/battle/StatFold.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <string>
#include <variant>
#include <vector>

namespace {

using game::BigInteger;
namespace stat = game::stat;

// One factor step: a double, a float, a double scaled to a 32-bit integer, a whole number, a percent.
struct Dbl {
    double f;
};
struct Flt {
    float f;
};
// Holds a double just as Dbl does; the separate type is what sends the step to Fold32() instead of
// Fold().
struct Dbl32 {
    double f;
};
struct Whole {
    long long n;
};
struct Percent {
    long long p;
};
using Step = std::variant<Dbl, Flt, Dbl32, Whole, Percent>;

struct FoldCase {
    const char* name;
    long long start;
    std::vector<Step> steps;
    const char* expected;
};

BigInteger Folded(const FoldCase& c) {
    BigInteger value = c.start;
    for (const auto& step : c.steps) {
        std::visit(
            [&](const auto& s) {
                using T = std::decay_t<decltype(s)>;
                // The last branch takes whatever is not named above, so a new step type needs a
                // branch of its own here.
                if constexpr (std::is_same_v<T, Dbl>) stat::Fold(value, s.f);
                else if constexpr (std::is_same_v<T, Flt>) stat::Fold(value, s.f);
                else if constexpr (std::is_same_v<T, Dbl32>) stat::Fold32(value, s.f);
                else if constexpr (std::is_same_v<T, Whole>) value *= s.n;
                else stat::FoldPercent(value, BigInteger(s.p));
            },
            step);
    }
    return value;
}

TEST(StatFold, FactorsApplyOneAtATimeInHundredths) {
    // The 32-bit clamp in numbers: 1e8 is 1e10 hundredths, which is cut to 2147483647, and
    // dividing by 100 leaves 21474836.
    const std::vector<FoldCase> cases = {
        // Each fractional factor divides at once: 1500 × 133 ÷ 100, not 1000 × 1.9995.
        {"two fractions in order", 1000, {Dbl{1.5}, Dbl{1.333}}, "1995"},
        {"just below one acts as 0.99", 1000, {Dbl{0.999}}, "990"},
        {"1.005 is 100.4999... hundredths in 64-bit", 1000, {Dbl{1.005}}, "1000"},
        // 1.15f × 100 rounds to 115 in float; widened to double first it would be 114.99999.
        {"float scaled in 32-bit", 1000, {Flt{1.15f}}, "1150"},
        {"float widened to a double field", 1000, {Dbl{static_cast<double>(1.15f)}}, "1140"},
        {"whole factors are exact", 1000, {Whole{3}, Whole{25}}, "75000"},
        {"percent step", 30000, {Percent{150}}, "45000"},
        {"loses a unit per factor", 7, {Dbl{1.5}, Dbl{1.5}}, "15"},
        {"zero factor", 123456, {Dbl{0.0}}, "0"},
        {"negative value truncates toward zero", -7, {Dbl{1.5}}, "-10"},
        {"32-bit hundredths of a double", 1000, {Dbl32{1.29}}, "1290"},
        {"beyond 32 bits a double keeps its hundredths", 1, {Dbl{1e8}}, "100000000"},
        {"beyond 32 bits the 32-bit scale clamps", 1, {Dbl32{1e8}}, "21474836"},
        {"order shows: small first", 1, {Dbl{1.5}, Dbl{2.0}}, "2"},
        {"order shows: large first", 1, {Dbl{2.0}, Dbl{1.5}}, "3"},
    };
    for (const auto& c : cases) EXPECT_EQ(Folded(c).ToString(), c.expected) << c.name;
}

TEST(StatFold, HundredthsOfUnreadableFactorsAreClamped) {
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const double inf = std::numeric_limits<double>::infinity();
    // Converting NaN or an infinity to an integer is undefined in C++, so these values must be
    // caught before the cast. The float overload clamps to the 32-bit range, the double one to 64
    // bits.
    EXPECT_EQ(stat::Hundredths(nan), 0);
    EXPECT_EQ(stat::Hundredths(inf), std::numeric_limits<std::int64_t>::max());
    EXPECT_EQ(stat::Hundredths(-inf), std::numeric_limits<std::int64_t>::min());
    EXPECT_EQ(stat::Hundredths(static_cast<float>(nan)), 0);
    EXPECT_EQ(stat::Hundredths(static_cast<float>(inf)), std::numeric_limits<std::int32_t>::max());
    EXPECT_EQ(stat::Hundredths32(-inf), std::numeric_limits<std::int32_t>::min());
}

TEST(StatFold, FixedWidthProductsWrapInsteadOfOverflowing) {
    EXPECT_EQ(stat::WrapMul(std::int32_t{5}, std::int32_t{3}), 15);
    // 65536 × 65536 is 2^32, whose low 32 bits are all zero. Signed overflow is undefined in C++,
    // so a plain int32 product could not promise this result.
    EXPECT_EQ(stat::WrapMul(std::int32_t{65536}, std::int32_t{65536}), 0);
    EXPECT_EQ(stat::WrapMul(std::int64_t{-4}, std::int64_t{6}), -24);
}

} // namespace
