// A number far beyond the 64-bit range, kept as a double significand in [1, 10) (with its sign) and a
// power of ten: hit points of monsters and bosses. About 15 to 17 significant digits survive; the
// exact values of the game are BigIntegers, which it converts from and to.
// Errors: FromDouble refuses NaN and infinities with std::invalid_argument ("Invalid double value");
// dividing by zero throws std::domain_error. The exponent is worked out in 64 bits and saturates at the
// 32-bit limits instead of wrapping.
#pragma once

#include "game/shell/BigInteger.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <compare>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <functional>
#include <limits>
#include <string>

namespace game {

namespace detail {
// The powers of ten 10^-340 to 10^340 exactly as pow gives them, filled when the program starts (until
// then, and outside the range, pow itself answers): a lookup changes no bit of any result.
// `scales` holds, for an exponent difference d = a - b in [-340, 340], the factors a sum applies to its
// operands: 10^-d to b and 1 to a for d >= 0, 10^d to a and 1 to b below. Until filled they are 0, so
// every sum comes out 0 and takes the whole way, which asks pow.
struct SoftPowers {
    static constexpr int kRange = 340;
    struct Scales {
        double a[2 * kRange + 1], b[2 * kRange + 1]; // apart, so that one address form reaches either
    };
    static inline bool ready = false;
    static inline double values[2 * kRange + 1] = {};
    static inline Scales scales = {};
};

// |value| in [1, 10], by its bits: a positive double's bits grow with it, so one unsigned comparison
// tells (NaN and the infinities lie outside).
inline bool InOneToTen(double value) noexcept {
    constexpr std::uint64_t kOne = std::bit_cast<std::uint64_t>(1.0), kTen = std::bit_cast<std::uint64_t>(10.0);
    return (std::bit_cast<std::uint64_t>(std::fabs(value)) - kOne) <= kTen - kOne;
}

inline double Pow10(std::int64_t power) noexcept {
    if (power < -SoftPowers::kRange || power > SoftPowers::kRange || !SoftPowers::ready) [[unlikely]]
        return std::pow(10.0, static_cast<double>(power));
    return SoftPowers::values[power + SoftPowers::kRange];
}
} // namespace detail

class SoftNumber {
public:
    constexpr SoftNumber() noexcept = default;
    SoftNumber(double significand, std::int32_t exponent) noexcept : SoftNumber(Make(significand, exponent)) {}
    // Implicit, as the built-in numbers it widens; no check for NaN here (FromDouble checks).
    SoftNumber(int value) noexcept : SoftNumber(static_cast<double>(value), 0) {}        // NOLINT
    SoftNumber(float value) noexcept : SoftNumber(static_cast<double>(value), 0) {}      // NOLINT
    SoftNumber(double value) noexcept : SoftNumber(value, 0) {}                          // NOLINT

    double significand() const noexcept { return significand_; }
    std::int32_t exponent() const noexcept { return exponent_; }

    /// Brings the pair back to a significand in [1, 10) (or 0 with exponent 0).
    void Normalize() noexcept;

    /// significand × 10^exponent; beyond the double range infinity, below it 0.
    double ToDouble() const noexcept;
    static SoftNumber FromDouble(double value);
    /// Truncated toward zero. NaN gives 0, an infinite significand ± the largest double; an exponent
    /// too large for a BigInteger throws std::length_error.
    BigInteger ToBigInteger() const;
    /// 15 significant digits, truncated.
    static SoftNumber FromBigInteger(const BigInteger& value);

    // The arithmetic is inline: its common cases are a few instructions, and a call would cost more.
    friend SoftNumber operator+(const SoftNumber& a, const SoftNumber& b) noexcept {
        SoftNumber sum;
        if (QuickSum(a.significand_, a.exponent_, b.significand_, b.exponent_, sum)) [[likely]] return sum;
        return SumWholly(a, b);
    }
    friend SoftNumber operator-(const SoftNumber& a, const SoftNumber& b) noexcept {
        // b is normalized again once negated; a significand up to 10 (1 - 1e-9) comes out of it as it
        // went in, and so does 0 as far as the quick sum goes (+0 or -0 added to a nonzero term alike).
        SoftNumber difference;
        if (!(std::fabs(b.significand_) > kPlainTop) &&
            QuickSum(a.significand_, a.exponent_, -b.significand_, b.exponent_, difference)) [[likely]]
            return difference;
        return SumWholly(a, Make(-b.significand_, b.exponent_));
    }
    friend SoftNumber operator*(const SoftNumber& a, const SoftNumber& b) noexcept {
        return Make(a.significand_ * b.significand_, static_cast<std::int64_t>(a.exponent_) + b.exponent_);
    }
    friend SoftNumber operator*(const SoftNumber& a, double b) noexcept { return Make(a.significand_ * b, a.exponent_); }
    friend SoftNumber operator/(const SoftNumber& a, const SoftNumber& b) {
        if (b.significand_ == 0) DivideByZero();
        return Make(a.significand_ / b.significand_, static_cast<std::int64_t>(a.exponent_) - b.exponent_);
    }
    friend SoftNumber operator/(const SoftNumber& a, double b) {
        if (b == 0) DivideByZero();
        return Make(a.significand_ / b, a.exponent_);
    }

    /// -1, 0 or 1, by sign and then by decimal magnitude.
    int CompareTo(const SoftNumber& other) const noexcept {
        // The common cases inline, decided by the bits of the significands, which grow with a
        // non-negative double (NaN lies above the infinities, negatives above all). The rest goes the
        // whole way, with the same answers.
        constexpr std::uint64_t kOne = std::bit_cast<std::uint64_t>(1.0);
        constexpr std::uint64_t kNearTen = std::bit_cast<std::uint64_t>(9.999);
        constexpr std::uint64_t kInfinity = std::bit_cast<std::uint64_t>(std::numeric_limits<double>::infinity());
        const auto a = std::bit_cast<std::uint64_t>(significand_), b = std::bit_cast<std::uint64_t>(other.significand_);
        const std::int64_t gap = static_cast<std::int64_t>(exponent_) - other.exponent_;
        if (gap == 0) {
            // One exponent, neither negative nor NaN (their bits at most the infinity's): 2^40
            // or more steps apart, the significands' ratio is at least 1 + 2^-13 (a step is at least 2^-53
            // of the value) and their logarithms 5e-5 apart, far beyond the rounding of a magnitude under
            // 2^31 + 330 (5e-7): the bits order them as the logarithms do. Zeros and infinities alike:
            // the same bits tie, zero against a normal value is far below it.
            const auto steps = static_cast<std::int64_t>(a - b);
            const bool ordered = a <= kInfinity && b <= kInfinity;
            // steps >> 40 is -1 or 0 within 2^40 steps
            if (ordered && static_cast<std::uint64_t>((steps >> 40) + 1) > 1) [[likely]]
                return static_cast<int>(steps >> 63) | 1;
            if (ordered && steps == 0) return 0;
        } else if (((a - kOne) | (b - kOne)) < (std::uint64_t{1} << 54)) [[likely]] {
            // Both significands in [1, 16), normalized ones in [1, 10): magnitudes in [exponent, exponent +
            // 1.21). Two or more apart, the exponents decide. One apart, they decide too unless the lower
            // one's significand is 9.999 or more: below it the lower magnitude stays 4e-5 under the upper
            // exponent.
            if (static_cast<std::uint64_t>(gap + 1) > 2 || (gap > 0 ? b : a) < kNearTen) [[likely]]
                return static_cast<int>(gap >> 63) | 1;
        }
        return CompareWholly(other);
    }
    bool Equals(const SoftNumber& other) const noexcept { return CompareTo(other) == 0; }
    std::size_t GetHashCode() const noexcept;
    friend bool operator==(const SoftNumber& a, const SoftNumber& b) noexcept { return a.Equals(b); }
    friend std::weak_ordering operator<=>(const SoftNumber& a, const SoftNumber& b) noexcept {
        return a.CompareTo(b) <=> 0;
    }

    /// "{0:F2}e{1}": "1.23e15", "0.00e0".
    std::string ToString() const;

    static float Clamp01(float value) noexcept;
    /// current ÷ max as a float in [0, 1]; 0 when either is not positive.
    static float GetRatio(const SoftNumber& current, const SoftNumber& max) noexcept;

private:
    static constexpr double kMargin = 1e-9;
    static constexpr double kPlainTop = 10 * (1 - kMargin);

    /// Normalized from a 64-bit exponent, which then saturates. A significand in [0.1, 100) away from the
    /// decades' edges takes its one step of ten here: the margin of a billionth is far beyond any error
    /// of log10, so the step is the one the logarithm would choose (dividing by 10^0 changes nothing) and
    /// no correction after it could fire. The step is computed, not branched on: sums and products fall
    /// on either side of ten at random. The rest (zero, near an edge, far off) goes the whole way.
    static SoftNumber Make(double significand, std::int64_t exponent) noexcept {
        const double size = std::fabs(significand);
        const bool inRange = size >= 0.1 * (1 + kMargin) && size <= 100 * (1 - kMargin);
        const bool nearEdge = (size > 1 - kMargin && size < 1) || (size > 10 * (1 - kMargin) && size < 10 * (1 + kMargin));
        if (inRange && !nearEdge) [[likely]] {
            const int step = static_cast<int>(size >= 10) - static_cast<int>(size < 1);
            return Pair(significand / detail::Pow10(step), exponent + step);
        }
        return MakeByLogarithm(significand, exponent);
    }
    /// In [1, 10) and clear of 10: what normalizing leaves as it is.
    static bool IsPlainlyNormalized(double significand) noexcept {
        const double size = std::fabs(significand);
        return size >= 1 && size <= kPlainTop;
    }
    /// The sum of two pairs when it needs no normalizing, with the same bits as SumWholly; false when it
    /// needs the whole way. The operand of the lower exponent is scaled by 10^-gap and the other by 1,
    /// which changes nothing: no branch on which one is lower, and none on the gap, which for the
    /// battle's numbers falls at random. Far apart, the scaled one is under half a step of the other's
    /// significand and the sum comes out as the other. An operand of 0 gives back the other term: when
    /// that is the larger one and plainly normalized, it is what SumWholly returns too; the smaller one,
    /// scaled, falls under 1 and goes the whole way, as do zero sums, NaN and the infinities.
    static bool QuickSum(double a, std::int32_t aExponent, double b, std::int32_t bExponent, SoftNumber& sum) noexcept {
        const std::int64_t difference = static_cast<std::int64_t>(aExponent) - bExponent;
        if (static_cast<std::uint64_t>(difference + detail::SoftPowers::kRange) > 2 * detail::SoftPowers::kRange)
            [[unlikely]]
            return false;
        const std::int64_t at = difference + detail::SoftPowers::kRange;
        const double total = a * detail::SoftPowers::scales.a[at] + b * detail::SoftPowers::scales.b[at];
        if (!IsPlainlyNormalized(total)) [[unlikely]] return false;
        sum.significand_ = total;
        sum.exponent_ = difference >= 0 ? aExponent : bExponent;
        return true;
    }
    static SoftNumber Pair(double significand, std::int64_t exponent) noexcept {
        SoftNumber n;
        n.significand_ = significand;
        n.exponent_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            exponent, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        return n;
    }
    static SoftNumber MakeByLogarithm(double significand, std::int64_t exponent) noexcept;
    /// a + b as first written: an operand of zero gives the other one back as it is; otherwise the one of
    /// the lower exponent is scaled by 10^-gap and added, and the sum normalized.
    static SoftNumber SumWholly(const SoftNumber& a, const SoftNumber& b) noexcept;
    int CompareWholly(const SoftNumber& other) const noexcept;
    int CompareByLogarithm(const SoftNumber& other) const noexcept;
    [[noreturn]] static void DivideByZero();

    double significand_ = 0;
    std::int32_t exponent_ = 0;
};

} // namespace game

template <>
struct std::hash<game::SoftNumber> {
    std::size_t operator()(const game::SoftNumber& value) const noexcept { return value.GetHashCode(); }
};
