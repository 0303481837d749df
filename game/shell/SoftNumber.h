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
struct SoftPowers {
    static constexpr int kRange = 340;
    static inline bool ready = false;
    static inline double values[2 * kRange + 1] = {};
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
        const std::int64_t difference = static_cast<std::int64_t>(a.exponent_) - b.exponent_;
        const std::int64_t gap = std::abs(difference);
        const bool scaleA = difference < 0; // on a tie b is scaled
        const SoftNumber& smaller = scaleA ? a : b;
        const SoftNumber& larger = scaleA ? b : a;
        // Eighteen or more orders apart, the scaled operand (below 10^-17) is under half the smallest step
        // of a significand in [1, 10): the sum rounds back to the larger operand, already normalized.
        if (gap >= 18 && std::fabs(smaller.significand_) < 10 && IsPlainlyNormalized(larger.significand_))
            return larger;
        if (a.significand_ == 0) return b;
        if (b.significand_ == 0) return a;
        // A large gap makes the power underflow to 0: the smaller operand vanishes.
        const double scaled = detail::Pow10(-gap) * smaller.significand_;
        return Make(scaled + larger.significand_, larger.exponent_);
    }
    friend SoftNumber operator-(const SoftNumber& a, const SoftNumber& b) noexcept {
        // Negating a plainly normalized pair leaves it normalized.
        return a + (IsPlainlyNormalized(b.significand_) ? Pair(-b.significand_, b.exponent_)
                                                       : Make(-b.significand_, b.exponent_));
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
        // The common case inline: both positive and normalized (in [1, 10]), magnitudes in
        // [exponent, exponent + 1]. Two or more apart, the exponents decide. One apart, they decide too
        // unless the lower one's significand is so near 10 and the upper one's so near 1 that the
        // logarithms, rounded to the size of the exponent, may tie: below 9.999 the lower magnitude stays
        // 4e-5 under the upper exponent, far beyond a rounding of |exponent| < 2^31. Of one exponent,
        // the significands decide once 0.4 times their gap passes CompareByLogarithm's widest margin
        // (7.7e-5). The rest goes the whole way, with the same answers.
        // The range by the bits, as InOneToTen (NaN, infinities and negatives fall outside), both in one
        // unsigned comparison: no branch on which operand is larger.
        constexpr std::uint64_t kOne = std::bit_cast<std::uint64_t>(1.0), kTen = std::bit_cast<std::uint64_t>(10.0);
        const double a = significand_, b = other.significand_;
        if (std::max(std::bit_cast<std::uint64_t>(a) - kOne, std::bit_cast<std::uint64_t>(b) - kOne) <= kTen - kOne)
            [[likely]] {
            const std::int64_t gap = static_cast<std::int64_t>(exponent_) - other.exponent_;
            if (gap != 0) {
                if (static_cast<std::uint64_t>(gap + 1) > 2 || (gap > 0 ? b : a) < 9.999) [[likely]]
                    return static_cast<int>(gap > 0) - static_cast<int>(gap < 0);
            } else if (std::fabs(a - b) > 2e-4 || a == b) [[likely]] {
                return static_cast<int>(a > b) - static_cast<int>(a < b);
            }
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
        return size >= 1 && size <= 10 * (1 - kMargin);
    }
    static SoftNumber Pair(double significand, std::int64_t exponent) noexcept {
        SoftNumber n;
        n.significand_ = significand;
        n.exponent_ = static_cast<std::int32_t>(std::clamp<std::int64_t>(
            exponent, std::numeric_limits<std::int32_t>::min(), std::numeric_limits<std::int32_t>::max()));
        return n;
    }
    static SoftNumber MakeByLogarithm(double significand, std::int64_t exponent) noexcept;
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
