// The fast arithmetic against the arithmetic as first written (support/SoftNumberReference.h): on a large
// seeded set of operands every operation must give the same bits, since stored values depend on them.
#include <gtest/gtest.h>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <iterator>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "game/shell/SoftNumber.h"
#include "support/SoftNumberReference.h"

using game::SoftNumber;
using reference::Soft;

namespace {

constexpr std::int32_t kMin = std::numeric_limits<std::int32_t>::min();
constexpr std::int32_t kMax = std::numeric_limits<std::int32_t>::max();

// Significands and exponents chosen to reach every branch: the decades' edges (where the shortcuts
// hand over to log10), exact tens, huge gaps, saturation, zero, denormals, NaN and infinities.
class Operands {
public:
    explicit Operands(std::uint64_t seed) : random_(seed) {}

    double Significand() {
        switch (Pick(12)) {
        case 0: return Signed(Uniform(1, 10));
        case 1: return Signed(Edge());
        case 2: return Signed(std::pow(10.0, Uniform(-330, 310)));
        case 3: return Signed(Uniform(0, 100));
        case 4: return std::bit_cast<double>(random_()); // any pattern: NaN, infinities, denormals
        case 5: return Signed(static_cast<double>(Pick(41)) * 0.25);
        case 6: return 0.0;
        case 7: return Signed(std::numeric_limits<double>::denorm_min() * static_cast<double>(1 + Pick(1000)));
        case 8: return Signed(Uniform(0.09, 0.11));
        case 9: return Signed(Uniform(9.99, 10.01));
        case 10: return Signed(Uniform(99.9, 100.1));
        default: return Signed(Uniform(1, 10));
        }
    }

    std::int32_t Exponent() {
        switch (Pick(6)) {
        case 0: return static_cast<std::int32_t>(Pick(41)) - 20;
        case 1: return static_cast<std::int32_t>(Pick(801)) - 400;
        case 2: return static_cast<std::int32_t>(random_());
        case 3: return Pick(2) ? kMax - static_cast<std::int32_t>(Pick(3)) : kMin + static_cast<std::int32_t>(Pick(3));
        default: return static_cast<std::int32_t>(Pick(21)) - 10;
        }
    }

private:
    std::uint64_t Pick(std::uint64_t n) { return random_() % n; }
    double Uniform(double low, double high) { return std::uniform_real_distribution<double>(low, high)(random_); }
    double Signed(double v) { return Pick(4) == 0 ? -v : v; }
    // A few ulps either side of 0.1, 1, 10 and 100, or of the shortcuts' margins around them.
    double Edge() {
        static const double edges[] = {0.1, 1, 10, 100, 0.1 * (1 + 1e-9), 1 - 1e-9, 10 * (1 - 1e-9),
                                       10 * (1 + 1e-9), 100 * (1 - 1e-9)};
        double v = edges[Pick(std::size(edges))];
        for (std::uint64_t steps = Pick(6); steps > 0; --steps)
            v = std::nextafter(v, Pick(2) ? 0.0 : 1000.0);
        return v;
    }

    std::mt19937_64 random_;
};

constexpr double kInfinity = std::numeric_limits<double>::infinity();
const double kNaN = std::numeric_limits<double>::quiet_NaN();

// The double `steps` representable values away from `value` (the bits as an integer, moved).
double Steps(double value, std::int64_t steps) {
    return std::bit_cast<double>(std::bit_cast<std::uint64_t>(value) + static_cast<std::uint64_t>(steps));
}

bool SameBits(const SoftNumber& fast, const Soft& old) {
    return std::bit_cast<std::uint64_t>(fast.significand()) == std::bit_cast<std::uint64_t>(old.significand) &&
           fast.exponent() == old.exponent;
}

std::string Show(double significand, std::int32_t exponent) {
    char text[64];
    std::snprintf(text, sizeof text, "(%a, %d)", significand, exponent);
    return text;
}

TEST(SoftNumberDifferentialTest, EveryOperationGivesTheSameBitsAsBefore) {
    Operands operands(20261227);
    constexpr int kValues = 4000;
    std::vector<SoftNumber> fast;
    std::vector<Soft> old;
    for (int i = 0; i < kValues; ++i) {
        const double s = operands.Significand();
        const std::int32_t e = operands.Exponent();
        fast.emplace_back(s, e);
        old.push_back(reference::Make(s, e));
        ASSERT_TRUE(SameBits(fast.back(), old.back())) << "normalizing " << Show(s, e);
    }
    // Products of exact factors land on exact tens and hundreds.
    for (double f : {2.0, 4.0, 5.0, 2.5, 8.0, 1.25}) {
        fast.emplace_back(f, 3);
        old.push_back(reference::Make(f, 3));
    }

    std::mt19937_64 pairs(7);
    long long checked = 0;
    for (int n = 0; n < 300000; ++n) {
        const std::size_t i = pairs() % fast.size();
        const std::size_t j = pairs() % fast.size();
        const SoftNumber &a = fast[i], &b = fast[j];
        const Soft &x = old[i], &y = old[j];
        const double d = operands.Significand();
        const std::string what = Show(x.significand, x.exponent) + " and " + Show(y.significand, y.exponent);
        ASSERT_TRUE(SameBits(a + b, reference::Add(x, y))) << "adding " << what;
        ASSERT_TRUE(SameBits(a - b, reference::Subtract(x, y))) << "subtracting " << what;
        ASSERT_TRUE(SameBits(a * b, reference::Multiply(x, y))) << "multiplying " << what;
        ASSERT_TRUE(SameBits(a * d, reference::Multiply(x, d))) << "multiplying " << what << " by " << d;
        ASSERT_EQ(a.CompareTo(b), reference::Compare(x, y)) << "comparing " << what;
        ASSERT_EQ(std::bit_cast<std::uint64_t>(a.ToDouble()), std::bit_cast<std::uint64_t>(reference::ToDouble(x)))
            << "converting " << what;
        if (y.significand != 0) {
            ASSERT_TRUE(SameBits(a / b, reference::Divide(x, y))) << "dividing " << what;
        } else {
            ASSERT_THROW((void)(a / b), std::domain_error) << what;
        }
        if (d != 0) {
            ASSERT_TRUE(SameBits(a / d, reference::Divide(x, d))) << "dividing " << what << " by " << d;
        }
        ++checked;
    }
    EXPECT_EQ(checked, 300000);
}

// Close magnitudes are where comparing by exponent alone would be wrong: neighbours in one decade and
// across a decade's edge must order exactly as the logarithms did.
TEST(SoftNumberDifferentialTest, CloseMagnitudesCompareAsBefore) {
    std::mt19937_64 random(99);
    for (int n = 0; n < 100000; ++n) {
        const std::int32_t e = static_cast<std::int32_t>(random() % 2001) - 1000 + (n % 7 == 0 ? 2'000'000'000 : 0);
        double s = 1 + static_cast<double>(random() % 9000) / 1000;
        double t = n % 3 == 0 ? std::nextafter(s, 11.0) : 1 + static_cast<double>(random() % 9000) / 1000;
        if (n % 2) {
            s = -s;
            t = -t;
        }
        const std::int32_t f = e + static_cast<std::int32_t>(random() % 3) - 1;
        const SoftNumber a(s, e), b(t, f);
        ASSERT_EQ(a.CompareTo(b), reference::Compare(reference::Make(s, e), reference::Make(t, f)))
            << Show(s, e) << " and " << Show(t, f);
    }
}

// The comparison decides neighbouring magnitudes inline down to fixed thresholds (a significand of
// 9.999 below an exponent one higher, 2^40 steps of the bits between significands of one exponent) and
// sends signs, zeros, infinities and NaN the whole way: on either side of each, at small and at the
// largest exponents, it must order as the logarithms did.
TEST(SoftNumberDifferentialTest, ComparisonThresholdsOrderAsBefore) {
    struct Case {
        const char* what;
        double s, t; // significands, t of the exponent e + gap
        int gap;
    };
    const Case cases[] = {
        {"lower at 9.999 below an upper 1", 9.999, 1, 1},
        {"lower near 10 below an upper 1", 10 * (1 - 1e-15), 1, 1},
        {"lower near 10 below an upper just over 1", 9.9999999, 1.0000001, 1},
        {"lower exactly 10 below an upper 1", 10, 1, 1},
        {"one exponent, 2e-4 apart", 5, 5 + 2e-4, 0},
        {"one exponent, 1e-4 apart", 5, 5 + 1e-4, 0},
        {"one exponent, 2e-4 apart under 10", 10 - 2e-4, 10, 0},
        {"one exponent, 1e-9 apart", 1, 1 + 1e-9, 0},
        {"one exponent, the same", 7.25, 7.25, 0},
        {"one exponent, 2^40 steps apart", 5, Steps(5, std::int64_t{1} << 40), 0},
        // near the largest exponents the logarithms tie up to some 2^32 steps apart
        {"one exponent, 2^31 steps apart", 5, Steps(5, std::int64_t{1} << 31), 0},
        {"one exponent, 2^33 steps apart", 5, Steps(5, std::int64_t{1} << 33), 0},
        {"one exponent, 2^40 steps below", 5, Steps(5, -(std::int64_t{1} << 40)), 0},
        {"one exponent, 2^40 steps apart across 8", Steps(8, -(std::int64_t{1} << 39)), Steps(8, std::int64_t{1} << 39), 0},
        {"one exponent, 2^40 steps under 10", Steps(10, -(std::int64_t{1} << 40)), 10, 0},
        {"one exponent, negatives", -5, -6, 0},
        {"one exponent, negatives 2^40 steps apart", -5, -Steps(5, std::int64_t{1} << 40), 0},
        {"one exponent, opposite signs", 5, -5, 0},
        {"one exponent, zero and a value", 0, 5, 0},
        {"one exponent, zero and the smallest double", 0, 5e-324, 0},
        {"one exponent, infinities", kInfinity, kInfinity, 0},
        {"one exponent, an infinity and a value", kInfinity, 9.5, 0},
        {"one exponent, opposite infinities", -kInfinity, kInfinity, 0},
        {"one exponent, NaN and a value", kNaN, 5, 0},
        {"one exponent, NaN and an infinity", kNaN, kInfinity, 0},
        {"one apart, NaN below a value", kNaN, 5, 1},
        {"one apart, an infinity below a value", kInfinity, 5, 1},
        {"two apart, zero below a value", 0, 5, 2},
        {"two apart, negatives", -5, -5, 2},
    };
    const std::int32_t exponents[] = {0, 1, -1, 300, -300, 1 << 20, 1'000'000'000, kMax - 1, kMin, kMin + 1};
    for (const Case& c : cases) {
        for (std::int32_t e : exponents) {
            // a few ulps to either side of the case's own significands
            for (int ds = -3; ds <= 3; ++ds) {
                for (int dt = -3; dt <= 3; dt += 3) {
                    double s = c.s, t = c.t;
                    for (int k = 0; k < std::abs(ds); ++k) s = std::nextafter(s, ds < 0 ? 0.0 : 20.0);
                    for (int k = 0; k < std::abs(dt); ++k) t = std::nextafter(t, dt < 0 ? 0.0 : 20.0);
                    const auto f = static_cast<std::int32_t>(std::clamp<std::int64_t>(std::int64_t{e} + c.gap, kMin, kMax));
                    const SoftNumber a(s, e), b(t, f);
                    const Soft x = reference::Make(s, e), y = reference::Make(t, f);
                    ASSERT_EQ(a.CompareTo(b), reference::Compare(x, y)) << c.what << ": " << Show(s, e) << " and " << Show(t, f);
                    ASSERT_EQ(b.CompareTo(a), reference::Compare(y, x)) << c.what << ": " << Show(t, f) << " and " << Show(s, e);
                }
            }
        }
    }
}

// A sum scales the operand of the lower exponent by a power from a table of exponent differences up to
// 340 and leaves the rest to the whole way: differences beyond the table, zeros, NaN, infinities, sums
// off [1, 10) and negated significands that normalizing would change. At every difference to past the
// table's ends, with significands at the edges of the decade, and at the exponent's limits, sums and
// differences in either order must give the bits they gave before.
TEST(SoftNumberDifferentialTest, SumsAtEveryExponentGapGiveTheSameBitsAsBefore) {
    const double significands[] = {1,
                                   1 + 0x1p-52,
                                   5.5,
                                   9.99,
                                   10 * (1 - 1e-9),
                                   std::nextafter(10 * (1 - 1e-9), 10.0),
                                   std::nextafter(10.0, 0.0),
                                   -1,
                                   -7.25,
                                   -std::nextafter(10 * (1 - 1e-9), 10.0),
                                   0,
                                   kInfinity,
                                   -kInfinity,
                                   kNaN,
                                   5e-324};
    struct Range {
        std::int32_t base;
        int widest; // every gap from -widest to widest
    };
    const Range ranges[] = {{0, 345}, {100, 345}, {-300, 345}, {kMax - 400, 3}, {kMin + 400, 3}, {kMax, 3}, {kMin, 3}};
    const std::int64_t far[] = {-1000, 1000, -341, 341, 1LL << 31, -(1LL << 31), 1LL << 32, -(1LL << 32)};
    for (const Range& range : ranges) {
        std::vector<std::int64_t> gaps;
        for (int g = -range.widest; g <= range.widest; ++g) gaps.push_back(g);
        gaps.insert(gaps.end(), std::begin(far), std::end(far));
        for (const std::int64_t gap : gaps) {
            const auto f = static_cast<std::int32_t>(std::clamp<std::int64_t>(range.base + gap, kMin, kMax));
            for (const double s : significands) {
                for (const double t : significands) {
                    const SoftNumber a(s, range.base), b(t, f);
                    const Soft x = reference::Make(s, range.base), y = reference::Make(t, f);
                    const std::string what = Show(x.significand, x.exponent) + " and " + Show(y.significand, y.exponent);
                    ASSERT_TRUE(SameBits(a + b, reference::Add(x, y))) << "adding " << what;
                    ASSERT_TRUE(SameBits(b + a, reference::Add(y, x))) << "adding the other way " << what;
                    ASSERT_TRUE(SameBits(a - b, reference::Subtract(x, y))) << "subtracting " << what;
                    ASSERT_TRUE(SameBits(b - a, reference::Subtract(y, x))) << "subtracting the other way " << what;
                }
            }
        }
    }
}

} // namespace
