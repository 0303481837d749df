#include "game/model/RecordText.h"

#include <charconv>
#include <cmath>

namespace game::record {

void AppendText(TextOut& out, std::string_view v) {
    // Printable ASCII needs no escape; anything else takes the tree's own escaping and UTF-8 checks.
    const bool plain = std::all_of(v.begin(), v.end(), [](char ch) {
        const auto c = static_cast<unsigned char>(ch);
        return c >= 0x20 && c < 0x7F && c != '"' && c != '\\';
    });
    if (!plain) {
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
