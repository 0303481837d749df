/*
 * Checks a decimal number held as a significand and a power of ten, through tables of cases that
 * each test runs in a loop. The construction, arithmetic and FromBigInteger tables go through
 * ExpectPair, which looks at the stored pair, so a right value in an unnormalized form fails. Zero
 * must be stored as {0, 0}, and a finite nonzero significand must have a magnitude from 1 up to
 * but not including 10. Ordering, text, ratios and the conversions outward are compared in their
 * own result types. The tests share only constants and helpers, so they need no order among
 * themselves.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <string>
#include <vector>

#include "game/shell/BigInteger.h"
#include "game/shell/SoftNumber.h"

using namespace game;

namespace {

// The top of the exponent range. One more step up would overflow the 32-bit integer, which makes
// it the edge for the saturation case and for the conversion that must be refused.
constexpr std::int32_t kMaxExponent = std::numeric_limits<std::int32_t>::max();

// The expected stored form, kept as a plain aggregate so that a table row can write {9.5, 2} for
// 950.
struct Pair {
    double significand;
    std::int32_t exponent;
};

// The significand may differ by a few units in the last place, since decimal scaling rounds, but
// the exponent must match exactly. {10, 1} in place of {1, 2} therefore fails although both mean
// 100. Both checks are non-fatal, so one bad row reports both halves and the loop goes on.
void ExpectPair(const SoftNumber& n, Pair expected, const std::string& what) {
    EXPECT_DOUBLE_EQ(n.significand(), expected.significand) << what;
    EXPECT_EQ(n.exponent(), expected.exponent) << what;
}

TEST(SoftNumberTest, ConstructionNormalizes) {
    struct Case {
        SoftNumber value;
        Pair expected;
        const char* what;
    };
    // For 0.05 with exponent 3 the significand becomes 5 by moving two places, and 3 - 2 leaves
    // exponent 1. The smallest double needs a shift of 324 places, and 1e324 is itself beyond a
    // double, so one plain multiplication cannot do it. In the last two rows the exponent would
    // leave the 32-bit range and must stop at its end.
    const std::vector<Case> cases = {
        {SoftNumber(0.0, 7), {0, 0}, "zero keeps no exponent"},
        {SoftNumber(-0.0, 3), {0, 0}, "negative zero"},
        {SoftNumber(950.0, 0), {9.5, 2}, "above ten"},
        {SoftNumber(0.05, 3), {5, 1}, "below one"},
        {SoftNumber(-1234.0, 0), {-1.234, 3}, "sign kept"},
        {SoftNumber(10.0, 0), {1, 1}, "exactly ten"},
        {SoftNumber(1e300, 5), {1, 305}, "large significand"},
        {SoftNumber(5e-324, 0), {4.9406564584124654, -324}, "smallest double"},
        {SoftNumber(7), {7, 0}, "from int"},
        {SoftNumber(2.5f), {2.5, 0}, "from float"},
        {SoftNumber(1.0, kMaxExponent) * 10.0, {1, kMaxExponent}, "exponent saturates instead of wrapping"},
        {SoftNumber(1.0, -kMaxExponent) / SoftNumber(1.0, 100), {1, std::numeric_limits<std::int32_t>::min()},
         "negative exponent saturates"},
    };
    for (const Case& c : cases) ExpectPair(c.value, c.expected, c.what);
}

TEST(SoftNumberTest, Arithmetic) {
    struct Case {
        SoftNumber value;
        Pair expected;
        const char* what;
    };
    const SoftNumber b(3.0, 2);
    // Results are normalized again after each operation: 9.5e2 + 0.6e2 is 10.1e2, stored as {1.01,
    // 3}, and 4e10 * 2.5 is 10e10, stored as {1, 11}. Adding 1 to 1e20 changes nothing because a
    // double holds only about 16 digits. Zero has exponent 0, yet it must not pull the other
    // operand's exponent with it.
    const std::vector<Case> cases = {
        {SoftNumber(950) + SoftNumber(60), {1.01, 3}, "carry past ten"},
        {SoftNumber(1.0, 20) + SoftNumber(1), {1, 20}, "twenty orders apart: the smaller vanishes"},
        {SoftNumber(1) + SoftNumber(1.0, 20), {1, 20}, "either order"},
        {SoftNumber(5) - SoftNumber(5), {0, 0}, "difference of equals"},
        {SoftNumber(1000) - SoftNumber(1), {9.99, 2}, "borrow"},
        {SoftNumber(0) + b, {3, 2}, "zero plus b is b"},
        {b + SoftNumber(0), {3, 2}, "b plus zero is b"},
        {SoftNumber(1.0, 3) + SoftNumber(-1.0, 3), {0, 0}, "opposites"},
        {SoftNumber(-2.0, 5) - SoftNumber(3.0, 5), {-5, 5}, "negatives"},
        {SoftNumber(2.0, 3) * SoftNumber(3.0, 4), {6, 7}, "product"},
        {SoftNumber(5) * SoftNumber(3), {1.5, 1}, "product carries"},
        {SoftNumber(4.0, 10) * 2.5, {1, 11}, "by a double"},
        {SoftNumber(1.0, 3) / SoftNumber(4), {2.5, 2}, "quotient"},
        {SoftNumber(1) / 4.0, {2.5, -1}, "quotient by a double"},
        {SoftNumber(-9.0, 100) / SoftNumber(3.0, 50), {-3, 50}, "negative quotient"},
    };
    for (const Case& c : cases) ExpectPair(c.value, c.expected, c.what);
}

TEST(SoftNumberTest, DivisionByZeroIsAnError) {
    const SoftNumber a(5.0, 3);
    EXPECT_THROW((void)(a / SoftNumber(0)), std::domain_error);
    // A zero built with exponent 40 is stored as {0, 0}, so it must be caught just like the plain
    // zero; the double overload has to make the same check.
    EXPECT_THROW((void)(a / SoftNumber(0.0, 40)), std::domain_error);
    EXPECT_THROW((void)(a / 0.0), std::domain_error);
    ExpectPair(a, {5, 3}, "operand unchanged");
}

TEST(SoftNumberTest, Ordering) {
    struct Case {
        SoftNumber a;
        SoftNumber b;
        int expected;
    };
    // Exponents alone do not give the order. Among negatives the larger exponent is the smaller
    // number, so -5e41 comes before -5e40, and 1e-300 is above zero although its exponent is below
    // zero's.
    const std::vector<Case> cases = {
        {SoftNumber(-1), SoftNumber(0), -1},
        {SoftNumber(0), SoftNumber(1), -1},
        {SoftNumber(-100), SoftNumber(-1), -1},
        {SoftNumber(2.0, 3), SoftNumber(9.9, 2), 1},
        {SoftNumber(1.0, 3), SoftNumber(1000), 0},
        {SoftNumber(0), SoftNumber(0.0, 9), 0},
        {SoftNumber(0), SoftNumber(-5), 1},
        {SoftNumber(-5.0, 40), SoftNumber(-5.0, 40), 0},
        {SoftNumber(-5.0, 41), SoftNumber(-5.0, 40), -1},
        {SoftNumber(1.0, -300), SoftNumber(0), 1},
    };
    for (const Case& c : cases) {
        const std::string what = c.a.ToString() + " vs " + c.b.ToString();
        EXPECT_EQ(c.a.CompareTo(c.b), c.expected) << what;
        // Swapping the operands must flip the sign, which catches a branch that handles only one
        // side. EXPECT_EQ also holds CompareTo to exactly -1, 0 or 1.
        EXPECT_EQ(c.b.CompareTo(c.a), -c.expected) << what;
        EXPECT_EQ(c.a == c.b, c.expected == 0) << what;
        EXPECT_EQ(c.a != c.b, c.expected != 0) << what;
        EXPECT_EQ(c.a < c.b, c.expected < 0) << what;
        EXPECT_EQ(c.a >= c.b, c.expected >= 0) << what;
    }
    EXPECT_TRUE(SoftNumber(1.0, 3) == 1000); // through the implicit conversion
    // Equal values must hash alike to work as keys in a hashed container; both of these are stored
    // as {1, 3}.
    EXPECT_EQ(SoftNumber(1.0, 3).GetHashCode(), SoftNumber(1000).GetHashCode());
}

TEST(SoftNumberTest, FromBigInteger) {
    struct Case {
        const char* value;
        Pair expected;
    };
    // Fifteen significant digits are kept and the rest cut off, not rounded: 123456789012345678
    // gives 1.23456789012345, though the next digit is 6, and eighteen nines stay below 1e18. The
    // rows around 9223372036854775807 sit on both sides of the signed 64-bit limit, where a
    // shortcut through a 64-bit integer would stop working.
    const std::vector<Case> cases = {
        {"0", {0, 0}},
        {"7", {7, 0}},
        {"-1000", {-1, 3}},
        {"123456789012345678", {1.23456789012345, 17}},
        {"99999999999999", {9.9999999999999, 13}},
        {"999999999999999999", {9.99999999999999, 17}},
        {"9223372036854775807", {9.22337203685477, 18}},
        {"-9223372036854775808", {-9.22337203685477, 18}},
        {"9223372036854775808", {9.22337203685477, 18}},
        {"1000000000000000000000000000000", {1, 30}},
        {"-9999999999999999999999999999999999999999", {-9.99999999999999, 39}},
        {"123456789012345678901234567890123456789012345678901234567890", {1.23456789012345, 59}},
    };
    for (const Case& c : cases) {
        ExpectPair(SoftNumber::FromBigInteger(*BigInteger::Parse(c.value)), c.expected, c.value);
    }
    // A power of ten with two thousand digits, beyond the kept powers.
    ExpectPair(SoftNumber::FromBigInteger(BigInteger::Pow(10, 2000) * 3), {3, 2000}, "3e2000");
}

TEST(SoftNumberTest, ToBigIntegerTruncates) {
    struct Case {
        SoftNumber value;
        const char* expected;
    };
    // The fraction is dropped toward zero, so -2.5 gives -2 where a floor would give -3. The
    // 17-digit row must come out exact: 12345678901234567 is odd and above 2^53, so no double can
    // hold it and multiplying the significand out as a double would lose the last digit. A NaN
    // significand passes the constructor and converts to zero.
    const std::vector<Case> cases = {
        {SoftNumber(1.5, 3), "1500"},
        {SoftNumber(1.5, 0), "1"},
        {SoftNumber(0), "0"},
        {SoftNumber(-2.5, 1), "-25"},
        {SoftNumber(-2.5, 0), "-2"},
        {SoftNumber(5.0, -3), "0"},
        {SoftNumber(9.0, -40), "0"},
        {SoftNumber(1.23, 20), "123000000000000000000"},
        {SoftNumber(1.2345678901234567, 16), "12345678901234567"},
        {SoftNumber(1.2345678901234567, 10), "12345678901"},
        {SoftNumber(std::nan(""), 0), "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.value.ToBigInteger().ToString(), c.expected) << c.value.ToString();
    }
    // Written out, this number would need more than two billion digits, so the conversion must
    // refuse with an exception.
    EXPECT_THROW((void)SoftNumber(1.0, kMaxExponent).ToBigInteger(), std::length_error);
}

TEST(SoftNumberTest, DoublesInAndOut) {
    ExpectPair(SoftNumber::FromDouble(-0.00125), {-1.25, -3}, "from double");
    for (double bad : {std::nan(""), std::numeric_limits<double>::infinity(),
                       -std::numeric_limits<double>::infinity()}) {
        // A try block is used because the message is checked too. An exception of another type is
        // not caught here and fails the test.
        try {
            (void)SoftNumber::FromDouble(bad);
            ADD_FAILURE() << "accepted " << bad;
        } catch (const std::invalid_argument& e) {
            EXPECT_STREQ(e.what(), "Invalid double value");
        }
    }
    EXPECT_DOUBLE_EQ(SoftNumber(1.5, 3).ToDouble(), 1500);
    // 1e400 is above the largest double, about 1.8e308, and becomes infinity; 1e-400 is below the
    // smallest one and becomes 0. Neither throws.
    EXPECT_EQ(SoftNumber(1.0, 400).ToDouble(), std::numeric_limits<double>::infinity());
    EXPECT_EQ(SoftNumber(1.0, -400).ToDouble(), 0);
}

TEST(SoftNumberTest, Text) {
    struct Case {
        SoftNumber value;
        const char* expected;
    };
    // Rounding to two decimals touches the text only and does not move the exponent, so 9.999e2
    // prints as 10.00e2 and not as 1.00e3.
    const std::vector<Case> cases = {
        {SoftNumber(0), "0.00e0"},
        {SoftNumber(1.23456, 15), "1.23e15"},
        {SoftNumber(-1.5, -3), "-1.50e-3"},
        {SoftNumber(9.999, 2), "10.00e2"},
    };
    for (const Case& c : cases) EXPECT_EQ(c.value.ToString(), c.expected);
}

TEST(SoftNumberTest, RatioAndClamp) {
    struct Case {
        SoftNumber current;
        SoftNumber max;
        float expected;
    };
    // The ratio is held between 0 and 1, and a zero maximum gives 0 where a plain division would
    // throw. 1e300 over 2e300 still gives 0.5, while exponents 400 apart run out of a float's
    // range and must end at 0 or 1, not at infinity.
    const std::vector<Case> cases = {
        {SoftNumber(50), SoftNumber(100), 0.5f},
        {SoftNumber(0), SoftNumber(100), 0.0f},
        {SoftNumber(200), SoftNumber(100), 1.0f},
        {SoftNumber(-5), SoftNumber(100), 0.0f},
        {SoftNumber(5), SoftNumber(0), 0.0f},
        {SoftNumber(1.0, 300), SoftNumber(2.0, 300), 0.5f},
        {SoftNumber(1), SoftNumber(1.0, 400), 0.0f},
        {SoftNumber(1.0, 400), SoftNumber(1), 1.0f},
    };
    for (const Case& c : cases) {
        EXPECT_NEAR(SoftNumber::GetRatio(c.current, c.max), c.expected, 1e-6)
            << c.current.ToString() << " / " << c.max.ToString();
    }
    EXPECT_EQ(SoftNumber::Clamp01(-0.5f), 0.0f);
    EXPECT_EQ(SoftNumber::Clamp01(1.5f), 1.0f);
    EXPECT_EQ(SoftNumber::Clamp01(0.25f), 0.25f);
}

} // namespace
