#include "game/model/RecordText.h"

#include <charconv>
#include <cmath>

namespace game::record {

namespace {

bool PlainByte(char ch) {
    const auto c = static_cast<unsigned char>(ch);
    return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
}

// Whether the eight bytes hold one that is not plain: 0x80 or above, below 0x20, 0x7F, a quote or a
// backslash (each test exact once no byte is 0x80 or above).
bool AnyEscaped(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    auto anyZero = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    return ((w & kHighs) | ((w - 0x20 * kOnes) & ~w & kHighs) | anyZero(w ^ (0x7F * kOnes)) | anyZero(w ^ ('"' * kOnes)) |
            anyZero(w ^ ('\\' * kOnes))) != 0;
}

// Printable ASCII without quotes or backslashes, looked at eight bytes at a time.
bool Plain(std::string_view v) {
    const char* p = v.data();
    const size_t n = v.size();
    if (n < 8) return std::all_of(v.begin(), v.end(), PlainByte);
    uint64_t w;
    for (size_t k = 0; k + 8 < n; k += 8) {
        std::memcpy(&w, p + k, 8);
        if (AnyEscaped(w)) return false;
    }
    std::memcpy(&w, p + n - 8, 8);
    return !AnyEscaped(w);
}

} // namespace

void AppendText(TextOut& out, std::string_view v) {
    // Printable ASCII needs no escape; anything else takes the tree's own escaping and UTF-8 checks.
    if (!Plain(v)) {
        AppendTree(out, OrderedJson(std::string(v)));
        return;
    }
    if (v.size() + 2 > TextOut::kMostRoom) {
        out.Put('"');
        out.Put(v);
        out.Put('"');
        return;
    }
    char* p = out.Room(v.size() + 2);
    *p++ = '"';
    std::memcpy(p, v.data(), v.size());
    p += v.size();
    *p++ = '"';
    out.Took(p);
}

void AppendText(std::string& out, std::string_view v) {
    TextOut text(out);
    AppendText(text, v);
}

void AppendInteger(TextOut& out, int64_t v) {
    char* p = out.Room(24);
    out.Took(std::to_chars(p, p + 24, v).ptr);
}

void AppendInteger(std::string& out, int64_t v) {
    TextOut text(out);
    AppendInteger(text, v);
}

namespace {

// A whole number as the tree prints a whole double of up to 15 digits: its digits and ".0".
char* WholeDigits(char* p, bool negative, uint64_t whole) {
    if (negative) *p++ = '-';
    p = std::to_chars(p, p + 20, whole).ptr;
    *p++ = '.';
    *p++ = '0';
    return p;
}

} // namespace

char* DoubleDigits(char* p, double v) {
    // A whole number below 10^15 is its own shortest digits (the doubles there lie at most 1/8 apart).
    const double magnitude = std::fabs(v);
    if (magnitude < 1e15) {
        const auto whole = static_cast<uint64_t>(magnitude);
        if (static_cast<double>(whole) == magnitude) return WholeDigits(p, std::signbit(v), whole);
    }
    // the tree's own shortest digits, as its dump prints a number
    return nlohmann::detail::to_chars(p, p + kNumberRoom, v);
}

char* FloatDigits(char* p, float v) {
    // a whole float below 2^24 is written as that whole number (see FloatAsWritten)
    const float magnitude = std::fabs(v);
    if (magnitude < 16777216.0f) {
        const auto whole = static_cast<uint32_t>(magnitude);
        if (static_cast<float>(whole) == magnitude) return WholeDigits(p, std::signbit(v), whole);
    }
    return DoubleDigits(p, FloatAsWritten(v));
}

void AppendTree(TextOut& out, const OrderedJson& v) { out.Flush() += v.dump(); }

} // namespace game::record
