#include "engine/Utf8.h"

namespace engine::utf8 {

namespace {
size_t SequenceLength(unsigned char lead) {
    if (lead < 0x80) return 1;
    if ((lead & 0xE0) == 0xC0) return 2;
    if ((lead & 0xF0) == 0xE0) return 3;
    if ((lead & 0xF8) == 0xF0) return 4;
    return 1; // stray byte
}

size_t Next(std::string_view text, size_t pos) {
    size_t n = SequenceLength(static_cast<unsigned char>(text[pos]));
    size_t end = pos + 1;
    // only real continuation bytes belong to the sequence
    while (end < text.size() && end < pos + n && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) ++end;
    return end;
}
} // namespace

size_t Length(std::string_view text) {
    size_t count = 0;
    for (size_t pos = 0; pos < text.size(); pos = Next(text, pos)) ++count;
    return count;
}

size_t ByteOffset(std::string_view text, size_t index) {
    size_t pos = 0;
    for (size_t i = 0; i < index && pos < text.size(); ++i) pos = Next(text, pos);
    return pos;
}

std::string Prefix(std::string_view text, size_t count) { return std::string(text.substr(0, ByteOffset(text, count))); }

} // namespace engine::utf8
