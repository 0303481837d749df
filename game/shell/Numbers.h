// Checked number conversions, the game's rounding rule and invariant-culture number text.
// Every float-to-integer cast, "rounded" value and number parse of the game goes through here.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Truncation toward zero; NaN gives 0, ±infinity and out-of-range values clamp to the type's limits.
std::int32_t TruncateToInt32(double value) noexcept;
std::int64_t TruncateToInt64(double value) noexcept;
/// A 64-bit result of 32-bit operands held to the 32-bit limits.
constexpr std::int32_t ClampToInt32(std::int64_t value) noexcept {
    return value < INT32_MIN ? INT32_MIN : value > INT32_MAX ? INT32_MAX : static_cast<std::int32_t>(value);
}

/// Nearest whole number, halves to the even neighbour (12.5 -> 12, 13.5 -> 14, -2.5 -> -2).
double RoundHalfEven(double value) noexcept;
/// value × 10^decimals rounded half to even, then ÷ 10^decimals, computed in the argument's precision.
double RoundHalfEven(double value, int decimals) noexcept;
float RoundHalfEven(float value, int decimals) noexcept;

/// How much a number text may carry besides digits.
enum class NumberStyle {
    /// Blanks around, one leading sign, digits.
    Integer,
    /// Also "," groups in the whole part, a "." fraction, an exponent, a trailing sign and parentheses.
    Permissive,
};

/// A number text taken apart: value = ±digits × 10^exponent, digits without leading zeros ("" for zero).
struct DecimalText {
    bool negative = false;
    std::string digits;
    std::int64_t exponent = 0;

    /// Moves the exponent into the digits so that exponent becomes 0; false (and unchanged) when a
    /// non-zero fraction would be lost or the digits would exceed maxDigits.
    bool MakeWhole(std::size_t maxDigits);
};
/// Splits a number text in the given style; nullopt when it is not one.
std::optional<DecimalText> ScanDecimal(std::string_view text, NumberStyle style);
/// The shortest digits that read back as this value (NaN and infinities are not accepted).
DecimalText ShortestDecimal(double value);
DecimalText ShortestDecimal(float value);

/// The general layout of a number text: plain digits while the power of ten of the first digit lies in
/// [-4, precision), else "d.dddE+XX". Digits are used as given (round them first for fewer).
std::string ToGeneralText(const DecimalText& number, int precision);

/// Invariant-culture parses; blanks, "Infinity" and "NaN" (any case) are accepted for floating kinds.
/// Overflow gives ±infinity for floating kinds and nullopt for integers, as does a non-zero fraction.
std::optional<double> ParseDouble(std::string_view text, NumberStyle style = NumberStyle::Permissive);
std::optional<float> ParseFloat(std::string_view text, NumberStyle style = NumberStyle::Permissive);
std::optional<std::int32_t> ParseInt32(std::string_view text, NumberStyle style = NumberStyle::Integer);
std::optional<std::int64_t> ParseInt64(std::string_view text, NumberStyle style = NumberStyle::Integer);

/// The default text of a number: shortest round-trip digits, "E+XX"/"E-XX" notation once the decimal
/// exponent reaches 15 (7 for float) or falls below -4, "NaN", "Infinity", "-Infinity".
std::string ToInvariantString(double value);
std::string ToInvariantString(float value);

}  // namespace game
