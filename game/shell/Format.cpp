/*
 * Turns values into text by .NET-style format strings. FormatArgs scans a composite text, ReadItem
 * takes each brace item apart, and FormatValue renders the argument by a standard format (a letter
 * with digits) or a custom layout. Numbers are first brought to DecimalText, decimal digits times
 * a power of ten, so rounding and scaling work on digits and not on binary fractions. Inside,
 * nullopt means that a format does not apply, and FormatValue then falls back to the value's
 * default text. No state is kept between calls.
 */
#include "game/shell/Format.h"

#include "engine/Utf8.h"
#include "game/shell/Numbers.h"

#include <charconv>
#include <cmath>
#include <optional>
#include <type_traits>
#include <vector>

namespace game {

namespace {

// Larger precisions and widths come only from a broken text; they would allocate without limit.
constexpr std::int64_t kMaxPrecision = 999;
// ReadItem rejects a wider item, so its braces stay in the output as plain text.
constexpr std::int64_t kMaxWidth = 9999;
constexpr std::size_t kMaxIndex = 999999;

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool IsLetter(char c) { return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z'); }
char Upper(char c) { return c >= 'a' && c <= 'z' ? static_cast<char>(c - 'a' + 'A') : c; }

// Leading zeros out, trailing zeros into the exponent; zero is "" with exponent 0.
void Tidy(DecimalText& d) {
    // Digits "00120" with exponent 0 become "12" with exponent 1. Leading zeros leave the exponent
    // alone; each trailing zero removed raises it by one. The other helpers rely on this form:
    // empty digits are their test for zero.
    const auto first = d.digits.find_first_not_of('0');
    if (first == std::string::npos) {
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    d.digits.erase(0, first);
    const auto last = d.digits.find_last_not_of('0');
    d.exponent += static_cast<std::int64_t>(d.digits.size() - last - 1);
    d.digits.resize(last + 1);
}

// Takes the sign apart from the magnitude, so that the most negative 64-bit integer fits as well.
// 1500 becomes "15" with exponent 2.
DecimalText FromMagnitude(std::uint64_t magnitude, bool negative) {
    char buffer[24];
    auto [end, error] = std::to_chars(buffer, buffer + sizeof buffer, magnitude);
    (void)error; // 24 characters hold any 64-bit value
    DecimalText d{negative, std::string(buffer, end), 0};
    Tidy(d);
    return d;
}

// Expects plain decimal digits with an optional leading minus; other characters would be kept as
// if they were digits.
DecimalText FromText(std::string_view text) {
    DecimalText d;
    if (!text.empty() && text.front() == '-') {
        d.negative = true;
        text.remove_prefix(1);
    }
    d.digits = std::string(text);
    Tidy(d);
    return d;
}

// Power of ten of the first digit (meaningless for zero).
std::int64_t FirstPower(const DecimalText& d) { return d.exponent + static_cast<std::int64_t>(d.digits.size()) - 1; }

// Rounds half away from zero so that no digit below 10^power remains.
void RoundAt(DecimalText& d, std::int64_t power) {
    // Zero, or a value whose last digit already stands at this power or above, needs no rounding.
    if (d.digits.empty() || d.exponent >= power) return;
    const std::int64_t drop = power - d.exponent;
    const auto size = static_cast<std::int64_t>(d.digits.size());
    // 0.04 rounded to a whole number has digits "4" and exponent -2: two places drop but only one
    // digit exists, so the result is zero.
    if (drop > size) { // every digit lies below the first dropped place, which holds a zero
        d.digits.clear();
        d.exponent = 0;
        return;
    }
    // The first dropped digit alone decides. When all digits drop, keep is 0 and the carry below
    // can still make a one: 0.6 at power 0 becomes 1.
    const auto keep = static_cast<std::size_t>(size - drop);
    const bool up = d.digits[keep] >= '5';
    d.digits.resize(keep);
    d.exponent = power;
    if (up) {
        std::size_t i = d.digits.size();
        // Carries through nines. 9.96 at one decimal keeps "99" and rounds up to "00"; the
        // inserted '1' gives "100" with exponent -1, which is 10.
        while (i > 0 && d.digits[i - 1] == '9') {
            d.digits[--i] = '0';
        }
        if (i == 0) {
            d.digits.insert(d.digits.begin(), '1');
        } else {
            ++d.digits[i - 1];
        }
    }
    Tidy(d);
}

// The digits of the powers 10^0 and above; "" for a value below 1.
std::string WholeDigits(const DecimalText& d) {
    if (d.digits.empty() || FirstPower(d) < 0) return "";
    if (d.exponent >= 0) return d.digits + std::string(static_cast<std::size_t>(d.exponent), '0');
    // Digits "12345" with exponent -2 have their first digit at 10^2, so the first three, "123",
    // are the whole part.
    return d.digits.substr(0, static_cast<std::size_t>(FirstPower(d) + 1));
}

// The digits of the powers 10^-1 down to 10^-count, zeros where the value has none.
std::string FractionDigits(const DecimalText& d, std::int64_t count) {
    std::string out;
    out.reserve(static_cast<std::size_t>(count));
    for (std::int64_t power = -1; power >= -count; --power) {
        // Position of the digit that stands for this power. For 0.05 the first power is -2: power
        // -1 gives index -1 and so '0', power -2 gives index 0 and so '5'.
        const std::int64_t index = FirstPower(d) - power;
        const bool inside = !d.digits.empty() && index >= 0 && index < static_cast<std::int64_t>(d.digits.size());
        out += inside ? d.digits[static_cast<std::size_t>(index)] : '0';
    }
    return out;
}

std::string Grouped(const std::string& whole) {
    std::string out;
    out.reserve(whole.size() + whole.size() / 3);
    for (std::size_t i = 0; i < whole.size(); ++i) {
        // A comma goes in where the number of digits still to come is a multiple of three:
        // "1234567" becomes "1,234,567".
        if (i > 0 && (whole.size() - i) % 3 == 0) out += ',';
        out += whole[i];
    }
    return out;
}

// A rounded zero shows no sign.
std::string Sign(const DecimalText& d) { return d.negative && !d.digits.empty() ? "-" : ""; }

// Takes a copy because it rounds it. Whole digits, fraction and sign are read after the rounding,
// so -0.004 at two decimals gives "0.00" without a minus.
std::string Fixed(DecimalText d, std::int64_t decimals, bool grouped) {
    RoundAt(d, -decimals);
    std::string whole = WholeDigits(d);
    if (whole.empty()) whole = "0";
    std::string out = Sign(d);
    out += grouped ? Grouped(whole) : whole;
    if (decimals > 0) {
        out += '.';
        out += FractionDigits(d, decimals);
    }
    return out;
}

// minDigits pads the exponent on the left: power 5 with letter 'E', three digits and plus gives
// "E+005".
std::string ExponentText(std::int64_t power, char letter, std::size_t minDigits, bool plus) {
    std::string digits = std::to_string(power < 0 ? -power : power);
    if (digits.size() < minDigits) digits.insert(0, minDigits - digits.size(), '0');
    std::string out(1, letter);
    if (power < 0) {
        out += '-';
    } else if (plus) {
        out += '+';
    }
    return out + digits;
}

std::string Scientific(DecimalText d, std::int64_t decimals, char letter) {
    std::int64_t power = 0;
    if (!d.digits.empty()) {
        // Keeps one digit before the point and `decimals` after it: 12345 at two decimals rounds
        // at 10^2 and gives "1.23E+004".
        RoundAt(d, FirstPower(d) - decimals);
        // Read again after rounding, since a carry can raise it: 9.99 at one decimal becomes 10
        // and is written "1.0E+001".
        power = FirstPower(d);
    }
    std::string mantissa = d.digits.empty() ? "0" : d.digits;
    // Tidy has removed trailing zeros, so the mantissa is filled up again. Rounding left at most
    // decimals + 1 digits, so nothing is cut here.
    mantissa.resize(static_cast<std::size_t>(decimals + 1), '0');
    std::string out = Sign(d);
    out += mantissa[0];
    if (decimals > 0) {
        out += '.';
        out.append(mantissa, 1);
    }
    out += ExponentText(power, letter, 3, true);
    return out;
}

std::string General(DecimalText d, std::int64_t precision, bool lower) {
    // Precision counts significant digits, so the last one kept lies precision - 1 powers below
    // the first. Callers pass a precision of at least 1.
    if (!d.digits.empty()) RoundAt(d, FirstPower(d) - (precision - 1));
    std::string out = ToGeneralText(d, static_cast<int>(precision));
    if (lower) {
        for (char& c : out) {
            if (c == 'E') c = 'e';
        }
    }
    return out;
}

std::string Hex(std::uint64_t bits, std::int64_t minDigits, bool lower) {
    const char* alphabet = lower ? "0123456789abcdef" : "0123456789ABCDEF";
    std::string out;
    // The loop body runs once even for zero, which gives "0". A minDigits of -1, meaning none was
    // given, pads nothing.
    do {
        out.insert(out.begin(), alphabet[bits & 0xF]);
        bits >>= 4;
    } while (bits != 0);
    if (static_cast<std::int64_t>(out.size()) < minDigits)
        out.insert(0, static_cast<std::size_t>(minDigits) - out.size(), '0');
    return out;
}

// --- custom formats ("00", "0.##", "#,##0.0", "0.0%", "'x'0") ---------------------------------------

struct CustomLayout {
    std::int64_t integerPlaces = 0;   // digit placeholders before the decimal point
    std::int64_t fractionPlaces = 0;  // digit placeholders after it
    std::int64_t minInteger = 0;      // integer places from the first '0' to the point
    std::int64_t minFraction = 0;     // fraction places up to the last '0'
    std::int64_t scale = 0;           // powers of ten: +2 per '%', +3 per '‰', -3 per scaling ','
    bool grouped = false;
    // Makes ApplySection give up, so the value shows its default text.
    bool scientific = false;
};

bool StartsWith(std::string_view text, std::size_t i, std::string_view what) {
    return text.substr(i, what.size()) == what;
}

constexpr std::string_view kPerMille = "\xE2\x80\xB0"; // ‰

// Length of a quoted literal or escape at i (0 when there is none).
std::size_t LiteralLength(std::string_view section, std::size_t i) {
    const char c = section[i];
    // The backslash takes the next character with it; at the very end of the section it stands
    // alone.
    if (c == '\\') return i + 1 < section.size() ? 2 : 1;
    if (c == '\'' || c == '"') {
        const auto close = section.find(c, i + 1);
        // An unclosed quote makes the rest of the section literal.
        return close == std::string_view::npos ? section.size() - i : close - i + 1;
    }
    return 0;
}

// Positions are counted in digit placeholders, not characters. "#,##0.0#" has six: the point falls
// after 4, the first '0' is at 3 and the last one ends at 5. That gives 4 integer and 2 fraction
// places, at least 1 digit on either side, and grouping because the comma comes after placeholder
// 1, not right before the point.
CustomLayout ReadLayout(std::string_view section) {
    CustomLayout layout;
    std::int64_t digits = 0;
    std::int64_t decimalAt = -1;
    std::int64_t firstZero = -1;
    std::int64_t lastZero = -1;
    std::int64_t commaAt = -1;
    std::int64_t commaRun = 0;
    for (std::size_t i = 0; i < section.size();) {
        if (const std::size_t literal = LiteralLength(section, i)) {
            i += literal;
            continue;
        }
        const char c = section[i];
        if (c == '#' || c == '0') {
            if (c == '0') {
                // firstZero is the index of the first '0', while lastZero is one past the last, so
                // both turn into place counts by a plain subtraction from or of decimalAt.
                if (firstZero < 0) firstZero = digits;
                lastZero = digits + 1;
            }
            ++digits;
        } else if (c == '.') {
            if (decimalAt < 0) decimalAt = digits;
        } else if (c == ',') {
            // Commas between integer digits group; commas right before the point (or the end) scale.
            if (digits > 0 && decimalAt < 0) {
                if (commaAt >= 0) {
                    if (commaAt == digits) {
                        ++commaRun;
                        ++i;
                        continue;
                    }
                    // A new comma at a later place proves that the earlier one stood between
                    // digits.
                    layout.grouped = true;
                }
                commaAt = digits;
                commaRun = 1;
            }
        } else if (c == '%') {
            layout.scale += 2;
        } else if (StartsWith(section, i, kPerMille)) {
            layout.scale += 3;
            i += kPerMille.size();
            continue;
        } else if ((c == 'E' || c == 'e') && i + 1 < section.size() &&
                   (section[i + 1] == '0' ||
                    ((section[i + 1] == '+' || section[i + 1] == '-') && i + 2 < section.size() &&
                     section[i + 2] == '0'))) {
            layout.scientific = true;
        }
        ++i;
    }
    // Without a point all placeholders are integer places.
    if (decimalAt < 0) decimalAt = digits;
    if (commaAt >= 0) {
        if (commaAt == decimalAt) {
            // Each comma in the last run divides by a thousand: "0,," has scale -6 and shows
            // 1234567 as "1".
            layout.scale -= 3 * commaRun;
        } else {
            layout.grouped = true;
        }
    }
    layout.integerPlaces = decimalAt;
    layout.fractionPlaces = digits - decimalAt;
    layout.minInteger = firstZero >= 0 && firstZero < decimalAt ? decimalAt - firstZero : 0;
    layout.minFraction = lastZero > decimalAt ? lastZero - decimalAt : 0;
    return layout;
}

// Splits at ';' outside literals; at most three sections.
std::vector<std::string_view> Sections(std::string_view format) {
    std::vector<std::string_view> out;
    std::size_t start = 0;
    for (std::size_t i = 0; i < format.size();) {
        if (const std::size_t literal = LiteralLength(format, i)) {
            i += literal;
            continue;
        }
        // From the third ';' on, the character belongs to the last section and is written out as
        // text.
        if (format[i] == ';' && out.size() < 2) {
            out.push_back(format.substr(start, i - start));
            start = i + 1;
        }
        ++i;
    }
    out.push_back(format.substr(start));
    return out;
}

// Rounds the value for a section and reports whether it stayed non-zero.
DecimalText Prepared(DecimalText d, const CustomLayout& layout) {
    // Scaling comes before rounding, so that the decimals apply to the number shown: 0.1234 under
    // "0.0%" becomes 12.34 and then 12.3. Zero keeps its exponent of 0.
    if (!d.digits.empty()) d.exponent += layout.scale;
    RoundAt(d, -layout.fractionPlaces);
    return d;
}

// Expects d already scaled and rounded by Prepared for this same section. It lays out the digits
// first, then walks the section again and puts them in place of the placeholders.
std::optional<std::string> ApplySection(std::string_view section, const DecimalText& d, bool withSign) {
    const CustomLayout layout = ReadLayout(section);
    if (layout.scientific) return std::nullopt; // exponent layouts are not used by the game's texts
    std::string whole = WholeDigits(d);
    // 5 under "000" becomes "005". The whole part of a zero is empty, so "#" shows nothing for it
    // while "0" shows "0".
    if (static_cast<std::int64_t>(whole.size()) < layout.minInteger)
        whole.insert(0, static_cast<std::size_t>(layout.minInteger) - whole.size(), '0');
    std::string fraction = FractionDigits(d, layout.fractionPlaces);
    // Zeros that stand only for '#' places are dropped: 1.5 under "0.0##" has fraction "500",
    // which shrinks to "5".
    while (static_cast<std::int64_t>(fraction.size()) > layout.minFraction && !fraction.empty() &&
           fraction.back() == '0') {
        fraction.pop_back();
    }

    std::string out = withSign ? Sign(d) : "";
    const auto wholeSize = static_cast<std::int64_t>(whole.size());
    // Emits the whole digit of one power, with its group separator.
    auto emitWhole = [&](std::int64_t power) {
        // A '#' place above the number's first digit writes nothing.
        if (power >= wholeSize) return;
        out += whole[static_cast<std::size_t>(wholeSize - 1 - power)];
        // The separator follows the digit of 10^3, 10^6 and so on, so it lands correctly even when
        // literals stand between the placeholders.
        if (layout.grouped && power > 0 && power % 3 == 0) out += ',';
    };
    std::int64_t integerSeen = 0;
    std::int64_t fractionSeen = 0;
    bool afterPoint = false;
    for (std::size_t i = 0; i < section.size();) {
        const char c = section[i];
        if (const std::size_t literal = LiteralLength(section, i)) {
            if (c == '\\') {
                out.append(section.substr(i + 1, literal - 1));
            } else {
                // A closing quote is not copied. An unclosed literal has none, so its last
                // character is kept.
                const bool closed = literal >= 2 && section[i + literal - 1] == c;
                out.append(section.substr(i + 1, literal - (closed ? 2 : 1)));
            }
            i += literal;
            continue;
        }
        if (c == '#' || c == '0') {
            if (!afterPoint) {
                const std::int64_t power = layout.integerPlaces - 1 - integerSeen;
                if (integerSeen == 0) { // the first place takes every digit above the layout too
                    // 12345 under "00" has two places: the first stands for 10^1, so 1, 2 and 3
                    // are written before its own digit 4, and the second place writes 5.
                    for (std::int64_t p = wholeSize - 1; p > power; --p) emitWhole(p);
                }
                emitWhole(power);
                ++integerSeen;
            } else {
                if (fractionSeen < static_cast<std::int64_t>(fraction.size()))
                    out += fraction[static_cast<std::size_t>(fractionSeen)];
                ++fractionSeen;
            }
        } else if (c == '.') {
            if (!afterPoint) {
                afterPoint = true;
                // A layout without whole places (".00") still shows the whole digits before the point.
                if (layout.integerPlaces == 0) {
                    for (std::int64_t p = wholeSize - 1; p >= 0; --p) emitWhole(p);
                }
                // The point goes away with the fraction: 3 under "0.##" gives "3", not "3.".
                if (!fraction.empty()) out += '.';
            }
        } else if (c == ',') {
            // grouping and scaling are applied through the digits
        } else {
            // Percent and per-mille signs are also written here; their scaling was done in
            // Prepared.
            out += c;
        }
        ++i;
    }
    return out;
}

std::optional<std::string> Custom(const DecimalText& value, std::string_view format) {
    const auto sections = Sections(format);
    const bool negative = value.negative && !value.digits.empty();
    const bool zero = value.digits.empty();
    std::size_t chosen = 0;
    // An exact zero takes the third section even when that is empty, and then shows as nothing. An
    // empty second section is passed over, and negatives use the first one with a minus. Under
    // "0;(0);-" the value -5 gives "(5)" and 0 gives "-".
    if (sections.size() == 3 && zero) {
        chosen = 2;
    } else if (sections.size() >= 2 && negative && !sections[1].empty()) {
        chosen = 1;
    }
    DecimalText d = Prepared(value, ReadLayout(sections[chosen]));
    if (chosen == 1 && d.digits.empty()) { // a negative that rounds to zero takes the zero's section
        chosen = sections.size() == 3 && !sections[2].empty() ? 2 : 0;
        // Prepared starts again from the original value because the new section may scale and
        // round differently.
        d = Prepared(value, ReadLayout(sections[chosen]));
    }
    // Only the first section writes the sign itself; the others carry their own.
    return ApplySection(sections[chosen], d, chosen == 0);
}

// --- values ------------------------------------------------------------------------------------------

struct Standard {
    char letter;
    std::int64_t precision; // -1 when not given
};

// A standard format is one letter and at most nine digits; anything else is a custom layout.
std::optional<Standard> ReadStandard(std::string_view format) {
    // The length limit also keeps the precision, at most nine digits, far from overflowing.
    if (format.empty() || !IsLetter(format[0]) || format.size() > 10) return std::nullopt;
    std::int64_t precision = -1;
    for (std::size_t i = 1; i < format.size(); ++i) {
        if (!IsDigit(format[i])) return std::nullopt;
        // The first digit replaces the -1 that marks a missing precision; "F2" yields 2 and "F"
        // stays at -1.
        precision = (precision < 0 ? 0 : precision * 10) + (format[i] - '0');
    }
    return Standard{format[0], precision};
}

struct Number {
    DecimalText decimal;
    bool integral = false;
    // Empty for floating-point values and BigInteger, which therefore show their default text
    // under 'X'.
    std::optional<std::uint64_t> hexBits; // the two's-complement bits of a machine integer
};

std::optional<std::string> FormatStandard(const Number& n, Standard s) {
    // Too large a precision leads to the default text instead of a huge allocation.
    if (s.precision > kMaxPrecision) return std::nullopt;
    const bool lower = s.letter >= 'a';
    switch (Upper(s.letter)) {
    case 'F':
        return Fixed(n.decimal, s.precision < 0 ? 2 : s.precision, false);
    case 'N':
        return Fixed(n.decimal, s.precision < 0 ? 2 : s.precision, true);
    case 'P': {
        DecimalText scaled = n.decimal;
        // Raising the exponent by two multiplies by 100 without touching the digits: 0.256 shows
        // as "25.60 %".
        if (!scaled.digits.empty()) scaled.exponent += 2;
        return Fixed(scaled, s.precision < 0 ? 2 : s.precision, true) + " %";
    }
    case 'E':
        return Scientific(n.decimal, s.precision < 0 ? 6 : s.precision, lower ? 'e' : 'E');
    case 'G':
        if (s.precision <= 0) return std::nullopt; // the default text
        return General(n.decimal, s.precision, lower);
    case 'R':
        return std::nullopt;
    case 'D': {
        if (!n.integral) return std::nullopt;
        std::string digits = WholeDigits(n.decimal);
        if (digits.empty()) digits = "0";
        if (static_cast<std::int64_t>(digits.size()) < s.precision)
            digits.insert(0, static_cast<std::size_t>(s.precision) - digits.size(), '0');
        // The sign goes in after the padding and does not count as a digit: -42 under "D5" gives
        // "-00042".
        digits.insert(0, Sign(n.decimal));
        return digits;
    }
    case 'X':
        if (!n.hexBits) return std::nullopt;
        return Hex(*n.hexBits, s.precision, lower);
    default:
        return std::nullopt;
    }
}

template <typename Float>
std::optional<Number> FloatNumber(Float value) {
    if (!std::isfinite(value)) return std::nullopt; // NaN and infinities keep their names in every format
    return Number{ShortestDecimal(value), false, std::nullopt};
}

} // namespace

std::string FormatValue(const FormatArg& value, std::string_view format) {
    std::optional<Number> number = std::visit(
        [](const auto& v) -> std::optional<Number> {
            using T = std::decay_t<decltype(v)>;
            if constexpr (std::is_same_v<T, std::int64_t>) {
                // Negating as unsigned is defined even for the smallest int64, whose magnitude,
                // 9223372036854775808, does not fit the signed type.
                const auto magnitude = v < 0 ? 0 - static_cast<std::uint64_t>(v) : static_cast<std::uint64_t>(v);
                return Number{FromMagnitude(magnitude, v < 0), true, static_cast<std::uint64_t>(v)};
            } else if constexpr (std::is_same_v<T, std::uint64_t>) {
                return Number{FromMagnitude(v, false), true, v};
            } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                return FloatNumber(v);
            } else if constexpr (std::is_same_v<T, const BigInteger*>) {
                return Number{FromText(v->ToString()), true, std::nullopt};
            } else {
                return std::nullopt; // texts, characters and booleans ignore formats
            }
        },
        value.value_);

    // Values without a Number, such as texts, booleans, NaN and infinities, take this path
    // whatever the format.
    if (format.empty() || !number) {
        return std::visit(
            [](const auto& v) -> std::string {
                using T = std::decay_t<decltype(v)>;
                if constexpr (std::is_same_v<T, std::int64_t> || std::is_same_v<T, std::uint64_t>) {
                    return std::to_string(v);
                } else if constexpr (std::is_same_v<T, double> || std::is_same_v<T, float>) {
                    return ToInvariantString(v);
                } else if constexpr (std::is_same_v<T, bool>) {
                    return v ? "True" : "False";
                } else if constexpr (std::is_same_v<T, FormatArg::Character>) {
                    return std::string(1, v.value);
                } else if constexpr (std::is_same_v<T, std::string_view>) {
                    return std::string(v);
                } else {
                    return v->ToString();
                }
            },
            value.value_);
    }
    std::optional<std::string> text;
    if (auto standard = ReadStandard(format)) {
        text = FormatStandard(*number, *standard);
    } else {
        text = Custom(number->decimal, format);
    }
    // The empty format ends in the default branch above, so this calls itself at most once.
    return text ? *text : FormatValue(value, {});
}

namespace {

struct Item {
    std::size_t index = 0;
    std::int64_t width = 0; // negative: left-aligned
    // A view into the composite text, valid only while that text lives.
    std::string_view format;
    std::size_t end = 0;    // just past the closing brace
};

// "{index[,width][:format]}" starting at the opening brace; nullopt when malformed.
std::optional<Item> ReadItem(std::string_view text, std::size_t at) {
    // "{0,-8:F2}" gives index 0, width -8, format "F2" and an end 9 characters after the opening
    // brace.
    Item item;
    std::size_t i = at + 1;
    auto skipBlanks = [&] {
        while (i < text.size() && text[i] == ' ') ++i;
    };
    // The index must follow the brace at once: "{ 0}" is no item. Blanks are allowed only after
    // the index and around the width.
    if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
    for (; i < text.size() && IsDigit(text[i]); ++i) {
        item.index = item.index * 10 + static_cast<std::size_t>(text[i] - '0');
        // Checked after each digit, so a long run of digits is rejected before it can overflow.
        if (item.index > kMaxIndex) return std::nullopt;
    }
    skipBlanks();
    if (i < text.size() && text[i] == ',') {
        ++i;
        skipBlanks();
        const bool left = i < text.size() && text[i] == '-';
        if (left) ++i;
        if (i >= text.size() || !IsDigit(text[i])) return std::nullopt;
        std::int64_t width = 0;
        for (; i < text.size() && IsDigit(text[i]); ++i) {
            width = width * 10 + (text[i] - '0');
            if (width > kMaxWidth) return std::nullopt;
        }
        item.width = left ? -width : width;
        skipBlanks();
    }
    if (i < text.size() && text[i] == ':') {
        const std::size_t start = ++i;
        while (i < text.size() && text[i] != '}') {
            // An opening brace inside the format makes the whole item malformed.
            if (text[i] == '{') return std::nullopt;
            ++i;
        }
        item.format = text.substr(start, i - start);
    }
    if (i >= text.size() || text[i] != '}') return std::nullopt;
    item.end = i + 1;
    return item;
}

} // namespace

std::string FormatArgs(std::string_view format, std::span<const FormatArg> args) {
    std::string out;
    out.reserve(format.size() + 8 * args.size());
    for (std::size_t i = 0; i < format.size();) {
        const char c = format[i];
        // Tested before ReadItem, so that "{{0}}" comes out as "{0}" instead of being filled in.
        if ((c == '{' || c == '}') && i + 1 < format.size() && format[i + 1] == c) {
            out += c;
            i += 2;
            continue;
        }
        if (c != '{') {
            out += c;
            ++i;
            continue;
        }
        const auto item = ReadItem(format, i);
        if (!item) { // a brace that opens nothing stays as text
            // Just the brace is copied and the scan goes on right after it, so a valid item later
            // in the same text is still filled.
            out += c;
            ++i;
            continue;
        }
        if (item->index >= args.size()) {
            // An item without a matching argument is copied back unchanged, braces included,
            // rather than failing.
            out.append(format.substr(i, item->end - i));
        } else {
            std::string text = FormatValue(args[item->index], item->format);
            // Width is measured with engine::utf8::Length instead of the byte count, since one
            // character may take several bytes. Text longer than the width is not cut.
            const auto length = static_cast<std::int64_t>(engine::utf8::Length(text));
            const std::int64_t width = item->width < 0 ? -item->width : item->width;
            if (length < width) {
                const std::string pad(static_cast<std::size_t>(width - length), ' ');
                text = item->width < 0 ? text + pad : pad + text;
            }
            out += text;
        }
        // Continues behind the item in the format; the inserted text is not scanned, so braces in
        // an argument have no effect.
        i = item->end;
    }
    return out;
}

} // namespace game
