/*
 * Converts between floating values, integers and number text without depending on the locale.
 * Parsing runs through ScanDecimal, which splits a text into sign, digits and a power of ten; the
 * floating parsers pass those digits to std::from_chars, the integer parsers first fold the
 * exponent in with MakeWhole and then check the range. Formatting goes the other way:
 * std::to_chars supplies the shortest digits, ShortestOf turns them into a DecimalText and
 * ToGeneralText lays them out. The functions share no state, so DecimalText is the only thing
 * carried between the two halves.
 */
#include "game/shell/Numbers.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <limits>
#include <system_error>

namespace game {

namespace {

// The order of the tests matters: NaN compares false with both bounds and would otherwise reach
// the cast, which is undefined for a value the integer type can't hold.
template <typename Int>
Int TruncateTo(double value) noexcept {
    // The bounds are powers of two, so they are exact doubles: [min, max + 1) converts without overflow.
    constexpr double lower = static_cast<double>(std::numeric_limits<Int>::min());
    // Negating min gives max + 1 exactly, 2147483648 for 32 bits. Converting max itself would
    // round up for 64 bits, where 2^63 - 1 has no exact double.
    constexpr double upper = -lower;
    if (std::isnan(value)) {
        return 0;
    }
    if (value >= upper) {
        return std::numeric_limits<Int>::max();
    }
    if (value <= lower) {
        return std::numeric_limits<Int>::min();
    }
    return static_cast<Int>(value);
}

// Scales, rounds and scales back in Float, so the float overload keeps float products. For example
// 0.125 with 2 decimals becomes 12.5, rounds to the even 12 and returns 0.12.
template <typename Float>
Float RoundTo(Float value, int decimals) noexcept {
    // Beyond 1e16 a double has no fraction digits left to round.
    if (!std::isfinite(value) || std::fabs(value) >= Float(1e16)) {
        return value;
    }
    // At most 15 decimals and a value below 1e16 keep the product under about 1e31, which fits
    // even a float.
    decimals = std::clamp(decimals, 0, 15);
    Float power = 1;
    for (int i = 0; i < decimals; ++i) {
        power *= 10;
    }
    const Float scaled = value * power;
    return static_cast<Float>(RoundHalfEven(static_cast<double>(scaled))) / power;
}

bool IsBlank(char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string_view TrimBlanks(std::string_view text) {
    while (!text.empty() && IsBlank(text.front())) {
        text.remove_prefix(1);
    }
    while (!text.empty() && IsBlank(text.back())) {
        text.remove_suffix(1);
    }
    return text;
}

// Only the first text is folded, so the second must be given in lower case. Texts of different
// length compare unequal.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    return std::equal(a.begin(), a.end(), b.begin(), b.end(), [](char x, char y) {
        return (x >= 'A' && x <= 'Z' ? x + ('a' - 'A') : x) == y;
    });
}

// "Infinity", "-Infinity" and "NaN" in any case, with an optional sign.
template <typename Float>
std::optional<Float> ParseSpecial(std::string_view text) {
    text = TrimBlanks(text);
    bool negative = false;
    if (!text.empty() && (text.front() == '+' || text.front() == '-')) {
        negative = text.front() == '-';
        text.remove_prefix(1);
    }
    if (EqualsNoCase(text, "infinity")) {
        return negative ? -std::numeric_limits<Float>::infinity() : std::numeric_limits<Float>::infinity();
    }
    if (EqualsNoCase(text, "nan")) {
        return std::numeric_limits<Float>::quiet_NaN();
    }
    return std::nullopt;
}

template <typename Float>
std::optional<Float> ParseFloating(std::string_view text, NumberStyle style) {
    // Special names are tried first because the scanner knows digits and punctuation only. They
    // are accepted in either style, and the sign of a NaN is dropped.
    if (auto special = ParseSpecial<Float>(text)) {
        return special;
    }
    auto scanned = ScanDecimal(text, style);
    if (!scanned) {
        return std::nullopt;
    }
    const Float sign = scanned->negative ? Float(-1) : Float(1);
    if (scanned->digits.empty()) {
        // An empty digit string means zero; multiplying by the sign keeps "-0" as negative zero.
        return sign * Float(0);
    }
    // Far outside the range the answer is known without reading the digits.
    const std::int64_t magnitude = static_cast<std::int64_t>(scanned->digits.size()) + scanned->exponent;
    if (magnitude > 400) {
        return sign * std::numeric_limits<Float>::infinity();
    }
    if (magnitude < -400) {
        return sign * Float(0);
    }
    std::string normal = std::move(scanned->digits);
    // Rebuilds a plain "digits, e, exponent" text, so "1,234.5" reaches from_chars as "12345e-1".
    // The sign is left out and applied at the end.
    normal += 'e';
    normal += std::to_string(scanned->exponent);
    Float value{};
    auto [end, error] = std::from_chars(normal.data(), normal.data() + normal.size(), value);
    // from_chars leaves the value untouched when out of range and gives the same error for too
    // large and too small, so the magnitude decides between infinity and zero.
    if (error == std::errc::result_out_of_range) {
        value = magnitude > 0 ? std::numeric_limits<Float>::infinity() : Float(0);
    } else if (error != std::errc{} || end != normal.data() + normal.size()) {
        return std::nullopt;
    }
    return sign * value;
}

template <typename Int>
std::optional<Int> ParseInteger(std::string_view text, NumberStyle style) {
    auto scanned = ScanDecimal(text, style);
    // The limit is 19 + 1 = 20 digits, the length of the largest uint64. A 20-digit number beyond
    // that is refused by from_chars below. In Permissive style "1.50e1" passes as 15, while "1.5"
    // fails.
    if (!scanned || !scanned->MakeWhole(std::numeric_limits<std::uint64_t>::digits10 + 1)) {
        return std::nullopt;
    }
    std::uint64_t magnitude = 0;
    const char* first = scanned->digits.data();
    const char* last = first + scanned->digits.size();
    // Zero arrives as an empty digit string, which from_chars would reject, so the magnitude
    // simply stays 0.
    if (first != last) {
        auto [end, error] = std::from_chars(first, last, magnitude);
        if (error != std::errc{} || end != last) {
            return std::nullopt;
        }
    }
    constexpr auto max = static_cast<std::uint64_t>(std::numeric_limits<Int>::max());
    if (scanned->negative) {
        // The negative side reaches one further than the positive: for 32 bits 2147483648 is
        // accepted here but refused below.
        if (magnitude > max + 1) {
            return std::nullopt;
        }
        // Negating in unsigned arithmetic wraps instead of overflowing, so the minimum, whose
        // magnitude has no positive Int, converts correctly.
        return static_cast<Int>(0 - magnitude);
    }
    if (magnitude > max) {
        return std::nullopt;
    }
    return static_cast<Int>(magnitude);
}

template <typename Float>
DecimalText ShortestOf(Float value) {
    DecimalText result;
    result.negative = std::signbit(value);
    // Zero, NaN and infinities all leave the digits empty, so callers must sort out the non-finite
    // ones beforehand, as InvariantText does.
    if (value == 0 || !std::isfinite(value)) {
        return result;
    }
    char buffer[64];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, std::fabs(value), std::chars_format::scientific);
    (void)error;  // 64 characters always hold a scientific float
    // "d.ddde+XX": the digits, then the exponent of the first one.
    const char* p = buffer;
    for (; p != end && *p != 'e'; ++p) {
        if (IsDigit(*p)) {
            result.digits += *p;
        }
    }
    int exponent = 0;
    if (p != end) {
        ++p;
        // from_chars takes a minus sign but not a plus sign, so the plus has to be skipped.
        if (*p == '+') {
            ++p;
        }
        std::from_chars(p, end, exponent);
    }
    while (!result.digits.empty() && result.digits.back() == '0') {
        result.digits.pop_back();
        ++exponent;
    }
    // The text gives the power of the first digit, DecimalText that of the last. 1500 prints as
    // "1.5e+03", so digits "15" get exponent 3 - 2 + 1 = 2.
    result.exponent = exponent - static_cast<std::int64_t>(result.digits.size()) + 1;
    return result;
}

// The precision only chooses where exponent notation starts; it doesn't shorten the digits.
template <typename Float>
std::string InvariantText(Float value, int precision) {
    if (std::isnan(value)) {
        return "NaN";
    }
    if (std::isinf(value)) {
        return value < 0 ? "-Infinity" : "Infinity";
    }
    return ToGeneralText(ShortestOf(value), precision);
}

}  // namespace

std::int32_t TruncateToInt32(double value) noexcept { return TruncateTo<std::int32_t>(value); }
std::int64_t TruncateToInt64(double value) noexcept { return TruncateTo<std::int64_t>(value); }

double RoundHalfEven(double value) noexcept {
    // From 2^52 on every double is already whole.
    if (!std::isfinite(value) || std::fabs(value) >= 4503599627370496.0) {
        return value;
    }
    const double below = std::floor(value);
    const double fraction = value - below;  // exact in this range
    if (fraction > 0.5) {
        return below + 1;
    }
    if (fraction < 0.5) {
        return below;
    }
    // An exact half goes to the even neighbour. For -2.5 the floor is -3, which is odd, so the
    // result is -2.
    return std::fmod(below, 2.0) == 0 ? below : below + 1;
}

double RoundHalfEven(double value, int decimals) noexcept { return RoundTo(value, decimals); }
float RoundHalfEven(float value, int decimals) noexcept { return RoundTo(value, decimals); }

bool DecimalText::MakeWhole(std::size_t maxDigits) {
    if (digits.empty()) {
        exponent = 0;
        return true;
    }
    if (exponent < 0) {
        const auto dropped = static_cast<std::uint64_t>(-exponent);
        // The dropped tail must be all zeros: "1500" with exponent -2 becomes "15". Dropping more
        // digits than there are always loses something, as the first digit is never zero.
        if (dropped > digits.size() ||
            digits.find_first_not_of('0', digits.size() - static_cast<std::size_t>(dropped)) != std::string::npos) {
            return false;
        }
        digits.resize(digits.size() - static_cast<std::size_t>(dropped));
    } else if (exponent > 0) {
        // The inner min keeps the unsigned subtraction from wrapping when the digits already
        // exceed the limit. Testing before the append also stops a huge exponent from allocating
        // that many zeros.
        if (static_cast<std::uint64_t>(exponent) > maxDigits - std::min(maxDigits, digits.size())) {
            return false;
        }
        digits.append(static_cast<std::size_t>(exponent), '0');
    }
    exponent = 0;
    return digits.size() <= maxDigits;
}

std::optional<DecimalText> ScanDecimal(std::string_view text, NumberStyle style) {
    const bool permissive = style == NumberStyle::Permissive;
    text = TrimBlanks(text);
    DecimalText result;
    std::size_t i = 0;
    auto at = [&](char c) { return i < text.size() && text[i] == c; };
    auto takeSign = [&]() {
        if (at('+') || at('-')) {
            result.negative = text[i] == '-';
            ++i;
            return true;
        }
        return false;
    };

    const bool parenthesised = permissive && at('(');
    if (parenthesised) {
        ++i;
    }
    // A sign isn't taken after an opening parenthesis, so "(5)" is -5 but "(-5)" is rejected.
    const bool leadingSign = !parenthesised && takeSign();

    // Kept apart from the digits, because "0" is a valid number that stores no digit.
    bool anyDigit = false;
    std::int64_t shift = 0;  // fraction digits read, as a negative power of ten
    auto takeDigit = [&](bool fraction) {
        anyDigit = true;
        // Leading zeros are skipped, yet those in the fraction still move the point: "0.05" gives
        // digits "5" and shift -2.
        if (!(result.digits.empty() && text[i] == '0')) {
            result.digits += text[i];
        }
        if (fraction) {
            --shift;
        }
        ++i;
    };
    // Commas need a digit before them, but group sizes aren't checked, so "1,23" reads as 123.
    while (i < text.size() && (IsDigit(text[i]) || (permissive && anyDigit && text[i] == ','))) {
        if (text[i] == ',') {
            ++i;
        } else {
            takeDigit(false);
        }
    }
    if (permissive && at('.')) {
        ++i;
        while (i < text.size() && IsDigit(text[i])) {
            takeDigit(true);
        }
    }
    if (!anyDigit) {
        return std::nullopt;
    }

    std::int64_t power = 0;
    if (permissive && (at('e') || at('E'))) {
        ++i;
        bool negativePower = false;
        if (at('+') || at('-')) {
            negativePower = text[i] == '-';
            ++i;
        }
        if (i >= text.size() || !IsDigit(text[i])) {
            return std::nullopt;
        }
        // Saturates far beyond any value a caller accepts.
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            power = std::min<std::int64_t>(power * 10 + (text[i] - '0'), 1'000'000'000'000LL);
        }
        if (negativePower) {
            power = -power;
        }
    }

    // A trailing sign counts only when nothing has set the sign yet: "5-" is -5, while "-5-"
    // leaves a character over and fails below.
    if (permissive && !leadingSign && !parenthesised) {
        takeSign();
    }
    if (parenthesised) {
        if (!at(')')) {
            return std::nullopt;
        }
        ++i;
        result.negative = true;
    }
    if (i != text.size()) {
        return std::nullopt;
    }
    // Zero gets exponent 0 whatever was written, so "0e999" is an ordinary zero.
    result.exponent = result.digits.empty() ? 0 : power + shift;
    return result;
}

DecimalText ShortestDecimal(double value) { return ShortestOf(value); }
// Works on the float itself: 0.1f gives "1" with exponent -1, whereas widening it to double first
// would expose many more digits.
DecimalText ShortestDecimal(float value) { return ShortestOf(value); }

std::optional<double> ParseDouble(std::string_view text, NumberStyle style) {
    return ParseFloating<double>(text, style);
}
std::optional<float> ParseFloat(std::string_view text, NumberStyle style) { return ParseFloating<float>(text, style); }
std::optional<std::int32_t> ParseInt32(std::string_view text, NumberStyle style) {
    return ParseInteger<std::int32_t>(text, style);
}
std::optional<std::int64_t> ParseInt64(std::string_view text, NumberStyle style) {
    return ParseInteger<std::int64_t>(text, style);
}

std::string ToGeneralText(const DecimalText& d, int precision) {
    // Returns before the sign is added, so negative zero is written as "0".
    if (d.digits.empty()) {
        return "0";
    }
    std::string text = d.negative ? "-" : "";
    const auto count = static_cast<std::int64_t>(d.digits.size());
    const std::int64_t first = d.exponent + count - 1;  // power of ten of the first digit
    // With precision 15, digits "1" and exponent 15 give "1E+15", while exponent 14 is written out
    // in full. On the small side 0.0001 stays plain and 0.00001 becomes "1E-05".
    if (first >= precision || first < -4) {
        text += d.digits[0];
        if (count > 1) {
            text += '.';
            text.append(d.digits, 1);
        }
        text += first < 0 ? "E-" : "E+";
        const std::string power = std::to_string(first < 0 ? -first : first);
        if (power.size() < 2) {
            text += '0';
        }
        return text + power;
    }
    if (first < 0) {
        text += "0.";
        text.append(static_cast<std::size_t>(-first - 1), '0');
        return text + d.digits;
    }
    // Digits before the point: "125" with exponent -2 has first = 0, so one whole digit and
    // "1.25". If there are too few digits, zeros fill the gap, as in "15" with exponent 2 giving
    // "1500".
    const auto whole = static_cast<std::size_t>(first + 1);
    if (whole >= d.digits.size()) {
        text += d.digits;
        text.append(whole - d.digits.size(), '0');
        return text;
    }
    text.append(d.digits, 0, whole);
    text += '.';
    text.append(d.digits, whole);
    return text;
}

std::string ToInvariantString(double value) { return InvariantText(value, 15); }
std::string ToInvariantString(float value) { return InvariantText(value, 7); }

}  // namespace game
