#include "game/model/RecordTextRead.h"

#include <bit>
#include <charconv>
#include <cstring>

#include "engine/Utf8.h"

namespace game::record {

namespace {

bool InRange(const char* p, const char* end, unsigned char lo, unsigned char hi) {
    return p < end && static_cast<unsigned char>(*p) >= lo && static_cast<unsigned char>(*p) <= hi;
}

// The length of the well-formed UTF-8 sequence at `p` (its first byte 0x80 or above), by the
// parser's table; 0 for an ill-formed one.
size_t Utf8Length(const char* p, const char* end) {
    const auto c = static_cast<unsigned char>(*p);
    unsigned char lo = 0x80, hi = 0xBF;
    size_t n = 0;
    if (c >= 0xC2 && c <= 0xDF) n = 2;
    else if (c == 0xE0) n = 3, lo = 0xA0;
    else if ((c >= 0xE1 && c <= 0xEC) || c == 0xEE || c == 0xEF) n = 3;
    else if (c == 0xED) n = 3, hi = 0x9F;
    else if (c == 0xF0) n = 4, lo = 0x90;
    else if (c >= 0xF1 && c <= 0xF3) n = 4;
    else if (c == 0xF4) n = 4, hi = 0x8F;
    else return 0;
    if (!InRange(p + 1, end, lo, hi)) return 0;
    for (size_t k = 2; k < n; ++k)
        if (!InRange(p + k, end, 0x80, 0xBF)) return 0;
    return n;
}

int HexDigit(char c) {
    if (c >= '0' && c <= '9') return c - '0';
    if (c >= 'a' && c <= 'f') return c - 'a' + 10;
    if (c >= 'A' && c <= 'F') return c - 'A' + 10;
    return -1;
}

} // namespace

namespace {

// The bytes of the eight that end a plain run, as their high bits: a quote, a backslash, one below 0x20
// or one of 0x80 and above. The first one marked is exact (a false mark can only follow a true one).
uint64_t Stops(uint64_t w) {
    constexpr uint64_t kOnes = 0x0101010101010101u, kHighs = 0x8080808080808080u;
    auto zeros = [](uint64_t x) { return (x - kOnes) & ~x & kHighs; };
    return (w & kHighs) | ((w - 0x20 * kOnes) & ~w & kHighs) | zeros(w ^ ('"' * kOnes)) | zeros(w ^ ('\\' * kOnes));
}

} // namespace

const char* TextCursor::PlainRun() {
    // printable ASCII passed eight bytes at a time, up to the first byte that ends it
    for (uint64_t w; end_ - p_ >= 8;) {
        std::memcpy(&w, p_, 8);
        const uint64_t stops = Stops(w);
        if (stops == 0) {
            p_ += 8;
            continue;
        }
        if constexpr (std::endian::native == std::endian::little) p_ += __builtin_ctzll(stops) / 8;
        break;
    }
    while (p_ < end_) {
        const auto c = static_cast<unsigned char>(*p_);
        if (c == '"' || c == '\\') return p_;
        if (c < 0x20) throw Unsure{};
        if (c < 0x80) {
            ++p_;
            continue;
        }
        const size_t n = Utf8Length(p_, end_);
        if (n == 0) throw Unsure{};
        p_ += n;
    }
    throw Unsure{}; // no closing quote
}

void TextCursor::Escape(std::string& out) {
    // at the backslash
    if (end_ - p_ < 2) throw Unsure{};
    const char c = p_[1];
    p_ += 2;
    switch (c) {
    case '"': out += '"'; return;
    case '\\': out += '\\'; return;
    case '/': out += '/'; return;
    case 'b': out += '\b'; return;
    case 'f': out += '\f'; return;
    case 'n': out += '\n'; return;
    case 'r': out += '\r'; return;
    case 't': out += '\t'; return;
    case 'u': break;
    default: throw Unsure{};
    }
    auto unit = [&]() -> uint32_t {
        if (end_ - p_ < 4) throw Unsure{};
        uint32_t v = 0;
        for (int k = 0; k < 4; ++k) {
            const int d = HexDigit(p_[k]);
            if (d < 0) throw Unsure{};
            v = v * 16 + static_cast<uint32_t>(d);
        }
        p_ += 4;
        return v;
    };
    uint32_t cp = unit();
    if (cp >= 0xD800 && cp <= 0xDBFF) {
        // a high surrogate needs its low one
        if (end_ - p_ < 2 || p_[0] != '\\' || p_[1] != 'u') throw Unsure{};
        p_ += 2;
        const uint32_t low = unit();
        if (low < 0xDC00 || low > 0xDFFF) throw Unsure{};
        cp = (cp << 10) + low - 0x35FDC00u;
    } else if (cp >= 0xDC00 && cp <= 0xDFFF) {
        throw Unsure{};
    }
    engine::utf8::Append(out, cp);
}

void TextCursor::Text(std::string& out) {
    Expect('"');
    out.clear();
    while (true) {
        const char* run = p_;
        const char* stop = PlainRun();
        out.append(run, stop);
        if (*stop == '"') {
            ++p_;
            return;
        }
        Escape(out);
    }
}

std::string_view TextCursor::Key(std::string& scratch) {
    Expect('"');
    const char* run = p_;
    const char* stop = PlainRun();
    std::string_view key(run, static_cast<size_t>(stop - run));
    if (*stop == '"') {
        ++p_;
    } else {
        scratch.assign(run, stop);
        while (true) {
            Escape(scratch);
            const char* more = p_;
            const char* next = PlainRun();
            scratch.append(more, next);
            if (*next == '"') break;
        }
        ++p_;
        key = scratch;
    }
    Expect(':');
    return key;
}

bool TextCursor::TakeKey(std::string_view plain) {
    SkipBlanks();
    const size_t n = plain.size();
    if (static_cast<size_t>(end_ - p_) < n + 2 || p_[0] != '"' || p_[n + 1] != '"' ||
        std::memcmp(p_ + 1, plain.data(), n) != 0)
        return false;
    p_ += n + 2;
    Expect(':');
    return true;
}

TextNumber TextCursor::NumberAt(const char* start) {
    // read with a local cursor, kept at the end
    const char* p = start;
    const char* const end = end_;
    const bool negative = p < end && *p == '-';
    if (negative) ++p;
    // the digits, point left out, as a whole number while they fit (up to 19 of them)
    uint64_t m = 0;
    auto digits = [&] {
        const char* from = p;
        while (p < end && static_cast<unsigned char>(*p - '0') <= 9) m = m * 10 + static_cast<uint64_t>(*p++ - '0');
        return p - from;
    };
    std::ptrdiff_t whole = 1;
    if (p < end && *p == '0') ++p;
    else if ((whole = digits()) == 0) throw Unsure{};
    std::ptrdiff_t fraction = -1;
    if (p < end && *p == '.') {
        ++p;
        fraction = digits();
        if (fraction == 0) throw Unsure{};
    }
    bool exponent = false;
    if (p < end && (*p == 'e' || *p == 'E')) {
        ++p;
        if (p < end && (*p == '+' || *p == '-')) ++p;
        if (digits() == 0) throw Unsure{};
        exponent = true;
    }
    p_ = p;
    TextNumber n;
    if (fraction > 0 && !exponent && whole + fraction <= 15) {
        // at most 15 digits: as a whole number they are a double exactly, and so is the power of ten,
        // so their quotient is the correctly rounded value, as the full parse gives it
        n.kind = TextNumber::Kind::Float;
        n.d = static_cast<double>(m) / kTens[fraction];
        if (negative) n.d = -n.d;
        return n;
    }
    if (fraction < 0 && !exponent) {
        // as the parser does: a whole number that fits 64 bits stays whole, else it is a double
        uint64_t u = m;
        bool fits = true;
        if (whole > 19) {
            u = 0;
            for (const char* d = start + (negative ? 1 : 0); d < p && fits; ++d)
                fits = !__builtin_mul_overflow(u, 10u, &u) && !__builtin_add_overflow(u, static_cast<uint64_t>(*d - '0'), &u);
        }
        if (fits && !negative) {
            n.kind = TextNumber::Kind::Unsigned;
            n.u = u;
            return n;
        }
        if (fits && u <= static_cast<uint64_t>(std::numeric_limits<int64_t>::max()) + 1) {
            n.kind = TextNumber::Kind::Integer;
            n.i = static_cast<int64_t>(0 - u);
            return n;
        }
    }
    n.kind = TextNumber::Kind::Float;
    const auto [stop, error] = std::from_chars(start, p, n.d);
    // beyond a double's range: the parser's own rule (an error, or a tiny number's rounding) decides
    if (error != std::errc{} || stop != p) throw Unsure{};
    return n;
}

void TextCursor::Literal(std::string_view word) {
    SkipBlanks();
    if (static_cast<size_t>(end_ - p_) < word.size() || std::string_view(p_, word.size()) != word) throw Unsure{};
    p_ += word.size();
}

bool TextCursor::Bool() {
    SkipBlanks();
    if (end_ - p_ >= 4 && std::memcmp(p_, "true", 4) == 0) {
        p_ += 4;
        return true;
    }
    if (end_ - p_ >= 5 && std::memcmp(p_, "false", 5) == 0) {
        p_ += 5;
        return false;
    }
    throw Unsure{};
}

bool TextCursor::TakeNull() {
    if (Peek() != 'n') return false;
    Literal("null");
    return true;
}

void TextCursor::Skip() {
    switch (Peek()) {
    case '"':
        ++p_;
        while (*PlainRun() != '"') {
            std::string ignored;
            Escape(ignored);
        }
        ++p_;
        return;
    case '{': {
        Open('{');
        if (Closes('}')) return;
        std::string scratch;
        do {
            Key(scratch);
            Skip();
        } while (Take(','));
        Close('}');
        return;
    }
    case '[':
        Open('[');
        if (Closes(']')) return;
        do Skip();
        while (Take(','));
        Close(']');
        return;
    case 't':
    case 'f': Bool(); return;
    case 'n': Literal("null"); return;
    default: Number(); return;
    }
}

Json TextCursor::Value() {
    switch (Peek()) {
    case '"': {
        std::string text;
        Text(text);
        return Json(std::move(text));
    }
    case '{':
    case '[': {
        // a part checked here, then made into its tree by the parser itself
        const char* start = p_;
        Skip();
        return Json::parse(start, p_);
    }
    case 't':
    case 'f': return Json(Bool());
    case 'n': Literal("null"); return Json(nullptr);
    default: return Number().AsJson();
    }
}

} // namespace game::record
