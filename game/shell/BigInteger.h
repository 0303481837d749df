// The game's one exact integer of any size: gold, costs, attack, damage, rewards and stage hit points.
// Division truncates toward zero; the remainder takes the dividend's sign. Dividing by zero (or a
// negative power) throws std::domain_error, which the caller that can reach it catches.
#pragma once

#include "game/shell/Numbers.h"

#include <nlohmann/json_fwd.hpp>

#include <compare>
#include <concepts>
#include <cstddef>
#include <cstdint>
#include <iosfwd>
#include <optional>
#include <string>
#include <string_view>

namespace game {

/// Built-in integer kinds a BigInteger mixes with directly (bool and characters are left out).
template <typename T>
concept BigIntegerScalar = std::integral<T> && !std::same_as<T, bool> && !std::same_as<T, char> &&
                           !std::same_as<T, char8_t> && !std::same_as<T, char16_t> && !std::same_as<T, char32_t> &&
                           !std::same_as<T, wchar_t>;

class BigInteger {
public:
    BigInteger() noexcept;
    template <BigIntegerScalar T>
    BigInteger(T value) : BigInteger() {  // NOLINT: implicit, like the built-in integers it widens
        if constexpr (std::is_signed_v<T>) {
            AssignSigned(static_cast<std::int64_t>(value));
        } else {
            AssignUnsigned(static_cast<std::uint64_t>(value));
        }
    }
    BigInteger(const BigInteger& other);
    BigInteger(BigInteger&& other) noexcept;
    BigInteger& operator=(const BigInteger& other);
    BigInteger& operator=(BigInteger&& other) noexcept;
    ~BigInteger();

    /// The whole part of a double, truncated toward zero. NaN gives 0; ±infinity gives ±the largest
    /// finite double (the value a "capped" formula would reach).
    static BigInteger FromDouble(double value);
    /// Decimal text. Integer style: blanks around, one leading sign, digits. Permissive style also takes
    /// "," groups, a decimal point with a zero fraction, an exponent ("1.5e+3"), a trailing sign and
    /// parentheses. Malformed text, a non-zero fraction or a result above kMaxParsedDigits gives nullopt.
    static std::optional<BigInteger> Parse(std::string_view text, NumberStyle style = NumberStyle::Integer);
    static constexpr std::size_t kMaxParsedDigits = 100000;

    /// base^exponent; a negative exponent throws std::domain_error, a result beyond kMaxPowBits
    /// throws std::length_error (instead of exhausting memory).
    static BigInteger Pow(const BigInteger& base, int exponent);
    static constexpr std::size_t kMaxPowBits = std::size_t{1} << 26;

    /// Natural logarithm as a double, exact in range for any size: 0 gives -infinity, negatives NaN.
    static double Log(const BigInteger& value);
    static double Log10(const BigInteger& value);

    /// Quotient truncated toward zero, or nullopt for a zero divisor.
    static std::optional<BigInteger> TryDivide(const BigInteger& dividend, const BigInteger& divisor);

    std::string ToString() const;
    /// Nearest double (halves to even); beyond the double range gives ±infinity.
    double ToDouble() const;
    /// The value clamped to the int64 range.
    std::int64_t ToInt64() const;
    /// The value when it fits in int64, else nullopt.
    std::optional<std::int64_t> TryToInt64() const;

    bool IsZero() const noexcept;
    bool IsNegative() const noexcept { return Sign() < 0; }
    bool IsEven() const noexcept;
    /// -1, 0 or 1.
    int Sign() const noexcept;
    BigInteger Abs() const;
    std::size_t Hash() const noexcept;

    BigInteger operator-() const&;
    BigInteger operator-() &&;
    BigInteger& operator+=(const BigInteger& other);
    BigInteger& operator-=(const BigInteger& other);
    BigInteger& operator*=(const BigInteger& other);
    /// Throws std::domain_error for a zero divisor; the value is unchanged then.
    BigInteger& operator/=(const BigInteger& other);
    BigInteger& operator%=(const BigInteger& other);
    // Small operands go straight to the machine-word routines.
    template <BigIntegerScalar T>
    BigInteger& operator+=(T other) { return ScalarOp(Op::Add, other); }
    template <BigIntegerScalar T>
    BigInteger& operator-=(T other) { return ScalarOp(Op::Sub, other); }
    template <BigIntegerScalar T>
    BigInteger& operator*=(T other) { return ScalarOp(Op::Mul, other); }
    template <BigIntegerScalar T>
    BigInteger& operator/=(T other) { return ScalarOp(Op::Div, other); }
    template <BigIntegerScalar T>
    BigInteger& operator%=(T other) { return ScalarOp(Op::Mod, other); }
    BigInteger& operator++() { return *this += 1; }
    BigInteger& operator--() { return *this -= 1; }

    friend BigInteger operator+(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator-(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator*(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator/(const BigInteger& a, const BigInteger& b);
    friend BigInteger operator%(const BigInteger& a, const BigInteger& b);
    // A temporary on the left is reused instead of allocating a fresh result.
    friend BigInteger operator+(BigInteger&& a, const BigInteger& b) { return std::move(a += b); }
    friend BigInteger operator-(BigInteger&& a, const BigInteger& b) { return std::move(a -= b); }
    friend BigInteger operator*(BigInteger&& a, const BigInteger& b) { return std::move(a *= b); }
    friend BigInteger operator/(BigInteger&& a, const BigInteger& b) { return std::move(a /= b); }
    friend BigInteger operator%(BigInteger&& a, const BigInteger& b) { return std::move(a %= b); }

    template <BigIntegerScalar T>
    friend BigInteger operator+(BigInteger a, T b) { return std::move(a += b); }
    template <BigIntegerScalar T>
    friend BigInteger operator-(BigInteger a, T b) { return std::move(a -= b); }
    template <BigIntegerScalar T>
    friend BigInteger operator*(BigInteger a, T b) { return std::move(a *= b); }
    template <BigIntegerScalar T>
    friend BigInteger operator/(BigInteger a, T b) { return std::move(a /= b); }
    template <BigIntegerScalar T>
    friend BigInteger operator%(BigInteger a, T b) { return std::move(a %= b); }
    template <BigIntegerScalar T>
    friend BigInteger operator+(T a, BigInteger b) { return std::move(b += a); }
    template <BigIntegerScalar T>
    friend BigInteger operator*(T a, BigInteger b) { return std::move(b *= a); }

    friend bool operator==(const BigInteger& a, const BigInteger& b) noexcept;
    friend std::strong_ordering operator<=>(const BigInteger& a, const BigInteger& b) noexcept;
    template <BigIntegerScalar T>
    friend bool operator==(const BigInteger& a, T b) noexcept { return a.CompareScalar(b) == 0; }
    template <BigIntegerScalar T>
    friend std::strong_ordering operator<=>(const BigInteger& a, T b) noexcept { return a.CompareScalar(b) <=> 0; }

    friend std::ostream& operator<<(std::ostream& out, const BigInteger& value);

private:
    // Storage of the GMP integer itself, kept opaque so GMP stays out of this header.
    struct Rep;
    Rep* rep() noexcept;
    const Rep* rep() const noexcept;

    void AssignSigned(std::int64_t value);
    void AssignUnsigned(std::uint64_t value);
    int CompareSigned(std::int64_t value) const noexcept;
    int CompareUnsigned(std::uint64_t value) const noexcept;

    enum class Op { Add, Sub, Mul, Div, Mod };
    BigInteger& SmallOp(Op op, std::int64_t value);
    BigInteger& BigOp(Op op, const BigInteger& value);
    template <BigIntegerScalar T>
    BigInteger& ScalarOp(Op op, T value) {
        if constexpr (std::is_signed_v<T> || sizeof(T) < sizeof(std::int64_t)) {
            return SmallOp(op, static_cast<std::int64_t>(value));
        } else {
            return BigOp(op, BigInteger(value));
        }
    }
    template <BigIntegerScalar T>
    int CompareScalar(T value) const noexcept {
        if constexpr (std::is_signed_v<T>) {
            return CompareSigned(static_cast<std::int64_t>(value));
        } else {
            return CompareUnsigned(static_cast<std::uint64_t>(value));
        }
    }

    alignas(void*) unsigned char storage_[2 * sizeof(int) + sizeof(void*)];
};

/// Save records carry big integers as decimal text; a JSON number is read as well.
void to_json(nlohmann::json& j, const BigInteger& value);
void from_json(const nlohmann::json& j, BigInteger& value);
void to_json(nlohmann::ordered_json& j, const BigInteger& value);
void from_json(const nlohmann::ordered_json& j, BigInteger& value);

}  // namespace game

template <>
struct std::hash<game::BigInteger> {
    std::size_t operator()(const game::BigInteger& value) const noexcept { return value.Hash(); }
};
