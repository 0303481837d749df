// UTF-8 text measured as the player sees it: in code points, not bytes.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace engine::utf8 {

/// Number of code points; a stray continuation or truncated sequence counts as one each.
size_t Length(std::string_view text);
/// The first `count` code points, never cutting a sequence in half.
std::string Prefix(std::string_view text, size_t count);
/// Byte offset of the code point at `index` (text.size() when past the end).
size_t ByteOffset(std::string_view text, size_t index);
/// Upper case by the invariant rules for the Latin (with Vietnamese), Greek, Cyrillic and full-width
/// letters; other characters (Hangul, kana, ideographs, Thai, "ß") and malformed bytes stay as they are.
std::string ToUpperInvariant(std::string_view text);
/// Appends code point `c` (at most U+10FFFF) in UTF-8.
void Append(std::string& out, char32_t c);

} // namespace engine::utf8
