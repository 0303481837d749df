/*
 * Converts single JSON values to numbers, text, bools and big integers and back, and parses JSON
 * text behind a nesting limit. The readers switch on the kind of value, send texts through the
 * permissive number parses and throw RecordError for what does not fit. Such an error starts
 * without a location; the codecs that call the readers add path segments while it unwinds.
 * ParseJsonText instead reports bad text through its error pointer and an empty result.
 */
#include "game/model/RecordJson.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <string>

#include "game/model/JsonDepth.h"
#include "game/model/RecordText.h"
#include "game/shell/Numbers.h"

namespace game {

// Segments arrive from the innermost outwards, so each goes in front. ": expected an integer, got
// null" becomes ".Hp: expected..." and then "StageInfoModel.Hp: expected...", while a message
// starting with a quote gets ": " put between.
void RecordError::Prefix(std::string_view segment) {
    if (segment.empty()) return;
    std::string out(segment);
    // A record name before a path starting with a key reads "Record.Key"; before the message "Record: ".
    if (!message_.empty() && message_.front() != '.' && message_.front() != '[' && message_.front() != ':') out += ": ";
    out += message_;
    message_ = std::move(out);
}

// Counts brackets outside string literals without building a tree, so [{"a":"[["}] gives 2. The
// scan ends once stopAt is reached, which caps the result. Mismatched brackets go unnoticed here
// and are left to the parser.
int JsonNestingDepth(std::string_view text, int stopAt) {
    int depth = 0, deepest = 0;
    bool inString = false, escaped = false;
    for (char ch : text) {
        if (inString) {
            // The character after a backslash is skipped whatever it is, so an escaped quote does
            // not end the string and an escaped backslash does not escape the quote after it.
            if (escaped) escaped = false;
            else if (ch == '\\') escaped = true;
            else if (ch == '"') inString = false;
        } else if (ch == '"') {
            inString = true;
        } else if (ch == '[' || ch == '{') {
            deepest = std::max(deepest, ++depth);
            if (deepest >= stopAt) break;
        } else if (ch == ']' || ch == '}') {
            --depth;
        }
    }
    return deepest;
}

std::optional<Json> ParseJsonText(std::string_view text, std::string_view what, std::string* error) {
    // Asking for one level past the limit ends the scan at the first bracket that breaks it,
    // before the parser builds anything.
    if (JsonNestingDepth(text, kMaxJsonTextNesting + 1) > kMaxJsonTextNesting) {
        if (error) *error = std::string(what) + ": nests deeper than " + std::to_string(kMaxJsonTextNesting);
        return std::nullopt;
    }
    try {
        return Json::parse(text.begin(), text.end());
    } catch (const Json::exception& e) {
        if (error) *error = std::string(what) + ": not valid JSON (" + e.what() + ")";
        return std::nullopt;
    }
}

namespace record {

void Fail(std::string message) { throw RecordError(std::move(message)); }

std::string_view KindName(const Json& v) {
    switch (v.type()) {
    case Json::value_t::null: return "null";
    case Json::value_t::object: return "an object";
    case Json::value_t::array: return "an array";
    case Json::value_t::string: return "a text";
    case Json::value_t::boolean: return "a bool";
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned: return "an integer";
    case Json::value_t::number_float: return "a number";
    default: return "a binary value";
    }
}

// For a value of the wrong kind; FailText below is for a text of an accepted kind that does not
// parse. Both quote at most 40 bytes of the text.
void FailKind(std::string_view expected, const Json& got) {
    std::string message = ": expected ";
    message += expected;
    message += ", got ";
    message += KindName(got);
    if (got.is_string()) message += " \"" + got.get_ref<const std::string&>().substr(0, 40) + "\"";
    Fail(std::move(message));
}

namespace {

[[noreturn]] void FailText(std::string_view expected, const std::string& text) {
    Fail(": \"" + text.substr(0, 40) + "\" is not " + std::string(expected));
}

// Both bounds are inclusive, and v serves only the message: -200 read into an int8_t gives ": -200
// is out of range [-128, 127]".
int64_t CheckRange(int64_t n, int64_t lo, int64_t hi, const Json& v) {
    if (n < lo || n > hi) Fail(": " + v.dump() + " is out of range [" + std::to_string(lo) + ", " + std::to_string(hi) + "]");
    return n;
}

} // namespace

std::optional<int64_t> TextToInt64(std::string_view text) { return ParseInt64(text, NumberStyle::Permissive); }
std::optional<double> TextToDouble(std::string_view text) { return ParseDouble(text, NumberStyle::Permissive); }
std::optional<float> TextToFloat(std::string_view text) { return ParseFloat(text, NumberStyle::Permissive); }
std::optional<BigInteger> TextToBigInteger(std::string_view text) {
    return BigInteger::Parse(text, NumberStyle::Permissive);
}

int64_t ReadInteger(const Json& v, int64_t lo, int64_t hi) {
    switch (v.type()) {
    case Json::value_t::number_integer: return CheckRange(v.get<int64_t>(), lo, hi, v);
    // The parser stores non-negative integers as unsigned. Comparing before the cast keeps values
    // above the int64_t maximum from turning negative. This needs hi to be non-negative, and lo is
    // not tested, so it must be zero or less.
    case Json::value_t::number_unsigned: {
        auto u = v.get<uint64_t>();
        if (u > static_cast<uint64_t>(hi)) CheckRange(hi, lo, hi - 1, v); // reports the range
        return static_cast<int64_t>(u);
    }
    case Json::value_t::number_float: {
        double d = v.get<double>();
        // 1e3 arrives as a float and passes as 1000, while 5.5 fails. Infinity equals its own
        // trunc, hence the separate finite test.
        if (!std::isfinite(d) || d != std::trunc(d)) Fail(": " + v.dump() + " is not a whole number");
        if (d < static_cast<double>(lo) || d > static_cast<double>(hi)) CheckRange(hi, lo, hi - 1, v);
        return static_cast<int64_t>(d);
    }
    case Json::value_t::string: {
        const auto& text = v.get_ref<const std::string&>();
        auto n = TextToInt64(text);
        if (!n) FailText("a whole number", text);
        return CheckRange(*n, lo, hi, v);
    }
    default: FailKind("an integer", v);
    }
}

double ReadDouble(const Json& v) {
    if (v.is_number()) return v.get<double>();
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (auto d = TextToDouble(text)) return *d;
        FailText("a number", text);
    }
    FailKind("a number", v);
}

float ReadFloat(const Json& v) {
    if (v.is_number()) return static_cast<float>(v.get<double>());
    if (v.is_string()) {
        const auto& text = v.get_ref<const std::string&>();
        if (auto f = TextToFloat(text)) return *f;
        FailText("a number", text);
    }
    FailKind("a number", v);
}

namespace {

// JSON has no NaN or infinities; their invariant texts read back through the number parse.
bool WriteNonFinite(OrderedJson& out, double v) {
    // A true result means out is already set, so the callers store the number only on false.
    const char* text = NonFiniteText(v);
    if (text) out = text;
    return text != nullptr;
}

} // namespace

const char* NonFiniteText(double v) {
    if (std::isnan(v)) return "NaN";
    if (std::isinf(v)) return v > 0 ? "Infinity" : "-Infinity";
    return nullptr;
}

void WriteDouble(OrderedJson& out, double v) {
    if (!WriteNonFinite(out, v)) out = v;
}

double FloatAsWritten(float v) {
    // A whole float below 2^24 is its own shortest digits: any other number as short is another whole
    // number, a whole step away, and the floats there lie at most 1 apart.
    if (std::fabs(v) < 16777216.0f && v == std::trunc(v)) return static_cast<double>(v);
    // The shortest float digits read as a double, so 0.1f is written "0.1" and reads back as 0.1f.
    char digits[32];
    // Casting 0.1f straight to double would give 0.10000000149011612. to_chars writes no
    // terminating zero, so end must bound the read that follows.
    const char* end = std::to_chars(digits, digits + sizeof digits, v, std::chars_format::scientific).ptr;
    double d = 0;
    std::from_chars(digits, end, d);
    return d;
}

void WriteFloat(OrderedJson& out, float v) {
    if (!WriteNonFinite(out, v)) out = FloatAsWritten(v);
}

// Null reads as empty text. A number is printed anew from its parsed value, so 1.50 becomes "1.5";
// bools, arrays and objects are refused.
std::string ReadText(const Json& v) {
    switch (v.type()) {
    case Json::value_t::string: return v.get<std::string>();
    case Json::value_t::null: return {};
    case Json::value_t::number_integer:
    case Json::value_t::number_unsigned:
    case Json::value_t::number_float: return v.dump();
    default: FailKind("a text", v);
    }
}

bool ReadBool(const Json& v) {
    if (v.is_boolean()) return v.get<bool>();
    // Covers unsigned values too. Any non-zero integer is true, but a float or the text "1" is
    // refused.
    if (v.is_number_integer()) return v.get<int64_t>() != 0;
    if (v.is_string()) {
        std::string text = v.get<std::string>();
        // The unsigned char cast is needed because tolower is undefined for negative values other
        // than EOF.
        for (auto& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
        if (text == "true") return true;
        if (text == "false") return false;
    }
    FailKind("a bool", v);
}

BigInteger ReadBigInteger(const Json& v) {
    switch (v.type()) {
    case Json::value_t::number_integer: return BigInteger(v.get<int64_t>());
    // Kept apart from the signed case so that values above the int64_t maximum survive.
    case Json::value_t::number_unsigned: return BigInteger(v.get<uint64_t>());
    // Integer literals too large for 64 bits also arrive here, already rounded to a double; only
    // the text form keeps all their digits.
    case Json::value_t::number_float: {
        double d = v.get<double>();
        if (!std::isfinite(d) || d != std::trunc(d)) Fail(": " + v.dump() + " is not a whole number");
        return BigInteger::FromDouble(d);
    }
    case Json::value_t::string: {
        const auto& text = v.get_ref<const std::string&>();
        if (auto b = TextToBigInteger(text)) return std::move(*b);
        FailText("a whole number", text);
    }
    default: FailKind("a whole number", v);
    }
}

} // namespace record
} // namespace game
