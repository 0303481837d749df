// A number far beyond the 64-bit range, kept as a double significand in [1, 10) (with its sign) and a
// power of ten: hit points of monsters and bosses. About 15 to 17 significant digits survive; the
// exact values of the game are BigIntegers, which it converts from and to.
// Errors: FromDouble refuses NaN and infinities with std::invalid_argument ("Invalid double value");
// dividing by zero throws std::domain_error. The exponent saturates at the 32-bit limits.
#pragma once

#include "game/shell/BigInteger.h"

#include <compare>
#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>

namespace game {

class SoftNumber {
public:
    constexpr SoftNumber() noexcept = default;
    SoftNumber(double significand, std::int32_t exponent) noexcept;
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

    friend SoftNumber operator+(const SoftNumber& a, const SoftNumber& b) noexcept;
    friend SoftNumber operator-(const SoftNumber& a, const SoftNumber& b) noexcept;
    friend SoftNumber operator*(const SoftNumber& a, const SoftNumber& b) noexcept;
    friend SoftNumber operator*(const SoftNumber& a, double b) noexcept;
    friend SoftNumber operator/(const SoftNumber& a, const SoftNumber& b);
    friend SoftNumber operator/(const SoftNumber& a, double b);

    /// -1, 0 or 1, by sign and then by decimal magnitude.
    int CompareTo(const SoftNumber& other) const noexcept;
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
    /// Normalized from a 64-bit exponent, which then saturates.
    static SoftNumber Make(double significand, std::int64_t exponent) noexcept;

    double significand_ = 0;
    std::int32_t exponent_ = 0;
};

} // namespace game

template <>
struct std::hash<game::SoftNumber> {
    std::size_t operator()(const game::SoftNumber& value) const noexcept { return value.GetHashCode(); }
};
