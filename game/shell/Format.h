// The game's one composite formatter for texts with numbered placeholders: "{0}", "{1:F2}", "{0:N0}",
// "{0:00}", "{0:#,###0.#}", "{0,5}", with "{{" and "}}" for braces. Invariant culture throughout.
//
// Rounding rule (one place for every format): a value is taken as its shortest round-trip decimal text
// (integers and BigInteger exactly) and rounded there half away from zero, so 2.675 "F2" -> "2.68".
// Where the game needs halves to even it rounds with RoundHalfEven before formatting. A value that
// rounds to zero shows no minus sign ("-0.001" "F2" -> "0.00").
// Standard formats: F, N, P (" %" after), E, G, R, D and X (integers only); custom layouts with "0", "#",
// ".", grouping and scaling ",", "%", "‰", quotes, "\" and up to three ";" sections (no exponent part).
// A malformed placeholder or a missing argument stays as text; a format that does not fit the value
// (D on a float, an unknown letter, a precision above 999) gives the value's default text.
#pragma once

#include "game/shell/BigInteger.h"

#include <concepts>
#include <cstdint>
#include <initializer_list>
#include <span>
#include <string>
#include <string_view>
#include <variant>

namespace game {

/// One argument of a format call. It refers to texts and big integers without copying them, so it
/// lives only for the call it is made for.
class FormatArg {
public:
    template <BigIntegerScalar T>
    FormatArg(T value) {  // NOLINT: implicit, so Format takes plain values
        if constexpr (std::is_signed_v<T>) {
            value_ = static_cast<std::int64_t>(value);
        } else {
            value_ = static_cast<std::uint64_t>(value);
        }
    }
    FormatArg(bool value) : value_(value) {}
    FormatArg(char value) : value_(Character{value}) {}
    FormatArg(double value) : value_(value) {}
    FormatArg(float value) : value_(value) {}
    FormatArg(const char* value) : value_(std::string_view(value == nullptr ? "" : value)) {}
    FormatArg(std::string_view value) : value_(value) {}
    FormatArg(const std::string& value) : value_(std::string_view(value)) {}
    FormatArg(const BigInteger& value) : value_(&value) {}

private:
    friend std::string FormatValue(const FormatArg& value, std::string_view format);
    struct Character {
        char value;
    };
    std::variant<std::int64_t, std::uint64_t, double, float, bool, Character, std::string_view, const BigInteger*>
        value_;
};

/// Fills the numbered placeholders of format from args.
std::string FormatArgs(std::string_view format, std::span<const FormatArg> args);
inline std::string FormatArgs(std::string_view format, std::initializer_list<FormatArg> args) {
    return FormatArgs(format, std::span<const FormatArg>(args.begin(), args.size()));
}
template <typename... Args>
std::string Format(std::string_view format, const Args&... args) {
    return FormatArgs(format, {FormatArg(args)...});
}

/// One value in one format ("N0", "D3", "F2", "P1", "X", "0.00", "#,###0.#", "" for the default text).
/// A format that does not fit the value gives the default text.
std::string FormatValue(const FormatArg& value, std::string_view format);

}  // namespace game
