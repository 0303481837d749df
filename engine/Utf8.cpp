/*
 * Walks UTF-8 by sequences and maps letters to upper case. Next is the one stepping rule: Length,
 * ByteOffset (and Prefix through it) and ToUpperInvariant all advance by it, so their counts and
 * cuts agree. ToUpperInvariant decodes a sequence, passes it through UpperOf and writes the result
 * back with Append.
 */
#include "engine/Utf8.h"

namespace engine::utf8 {

namespace {
// The length promised by the lead byte alone; Next checks how much of it is really there.
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1; // stray byte
}

// Needs pos < text.size(). Moves at least one byte, so the callers' loops end; E2 82 followed by
// 'a' steps 2 bytes, not 3.
size_t Next(std::string_view text, size_t pos) {
    size_t n = SequenceLength(static_cast<unsigned char>(text[pos]));
    size_t end = pos + 1;
    // only real continuation bytes belong to the sequence
    while (end < text.size() && end < pos + n && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end;
}
char32_t UpperOf(char32_t c) {
    if (c >= U'a' && c <= U'z') return c - 32;
    if (c < 0xB5) return c;
    if (c == 0xB5) return 0x39C;
    // 0xF7 is the division sign amid the letters; minus 32 would make it the multiplication sign.
    if (c >= 0xE0 && c <= 0xFE) return c == 0xF7 ? c : c - 32;
    if (c == 0xFF) return 0x178;
    if (c >= 0x100 && c <= 0x17F) {
        // Must come before the parity test, which would turn 0x131 into 0x130.
        if (c == 0x131) return U'I';
        if (c == 0x17F) return U'S';
        // Pairs here are neighbours, but which of the two is lower case flips by range: 0x101
        // gives 0x100, 0x13A gives 0x139.
        const bool oddLower = (c <= 0x137) || (c >= 0x14A && c <= 0x177);
        const bool evenLower = (c >= 0x139 && c <= 0x148) || (c >= 0x179 && c <= 0x17E);
        if (oddLower && (c & 1)) return c - 1;
        if (evenLower && !(c & 1)) return c - 1;
        return c;
    }
    if (c == 0x1A1 || c == 0x1B0) return c - 1;
    // Final sigma (0x3C2) has no capital 32 below it; it shares 0x3A3 with 0x3C3.
    if (c >= 0x3B1 && c <= 0x3CB) return c == 0x3C2 ? 0x3A3 : c - 32;
    if (c == 0x3AC) return 0x386;
    if (c >= 0x3AD && c <= 0x3AF) return c - 37;
    if (c == 0x3CC) return 0x38C;
    if (c == 0x3CD || c == 0x3CE) return c - 63;
    if (c >= 0x430 && c <= 0x44F) return c - 32;
    if (c >= 0x450 && c <= 0x45F) return c - 80;
    if (((c >= 0x1E00 && c <= 0x1E95) || (c >= 0x1EA0 && c <= 0x1EFF)) && (c & 1)) return c - 1;
    if (c >= 0xFF41 && c <= 0xFF5A) return c - 32;
    return c;
}

} // namespace

void Append(std::string& out, char32_t c) {
    if (c < 0x80) {
        out += static_cast<char>(c);
    } else if (c < 0x800) {
        out += static_cast<char>(0xC0 | (c >> 6));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else if (c < 0x10000) {
        out += static_cast<char>(0xE0 | (c >> 12));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (c >> 18));
        out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (c & 0x3F));
    }
}

std::string ToUpperInvariant(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (size_t pos = 0; pos < text.size();) {
        const size_t end = Next(text, pos);
        const auto lead = static_cast<unsigned char>(text[pos]);
        const size_t n = SequenceLength(lead);
        // Only two- and three-byte letters change; anything else (and any malformed sequence) is copied.
        if (end - pos == n && (n == 1 || n == 2 || n == 3)) {
            char32_t c = n == 1 ? lead : (n == 2 ? lead & 0x1F : lead & 0x0F);
            for (size_t i = pos + 1; i < end; ++i) c = (c << 6) | (static_cast<unsigned char>(text[i]) & 0x3F);
            // C1 81 would decode to 0x41 and be written back as 'A'; an overlong form is copied
            // byte for byte instead.
            const bool overlong = (n == 2 && c < 0x80) || (n == 3 && c < 0x800);
            if (!overlong) {
                Append(out, UpperOf(c));
                pos = end;
                continue;
            }
        }
        out.append(text.substr(pos, end - pos));
        pos = end;
    }
    return out;
}

size_t Length(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos = Next(text, pos)) ++count;
    return count;
}

// In "aéb" index 2 gives byte 3, since é takes two bytes.
size_t ByteOffset(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < text.size(); ++i) pos = Next(text, pos);
    return pos;
}

std::string Prefix(std::string_view text, size_t count) { return std::string(text.substr(0, ByteOffset(text, count))); }

} // namespace engine::utf8
