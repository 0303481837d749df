/*
 * Produces the string a label shows and estimates the size that string needs. With rich text on,
 * the content first passes through the tag stripper; the width and height estimates both start
 * from that same result, so hidden tags take no room. Sizes come from line lengths, line counts
 * and the font size alone.
 */
#include "engine/ui/Text.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>

#include "engine/Utf8.h"

namespace engine::ui {

namespace {
// Tag names match in any case: the game's texts write "<SIZE=38>" as well as "<size=38>".
bool SameLetters(std::string_view a, std::string_view lower) {
    if (a.size() != lower.size()) return false;
    for (size_t i = 0; i < a.size(); ++i)
        if (std::tolower(static_cast<unsigned char>(a[i])) != lower[i]) return false;
    return true;
}

bool IsStyleTag(std::string_view tag) {
    // One leading slash is dropped, so closing tags match the same names as opening ones.
    if (!tag.empty() && tag.front() == '/') tag.remove_prefix(1);
    static constexpr std::array<std::string_view, 4> bare{"b", "i", "color", "size"};
    for (auto name : bare) {
        if (SameLetters(tag, name)) return true;
        if (tag.size() > name.size() && SameLetters(tag.substr(0, name.size()), name) && tag[name.size()] == '=')
            return true;
    }
    return false;
}
} // namespace

std::string StripStyleTags(const std::string& text) {
    std::string out;
    out.reserve(text.size());
    size_t i = 0;
    while (i < text.size()) {
        if (text[i] == '<') {
            size_t close = text.find('>', i + 1);
            if (close != std::string::npos && IsStyleTag(std::string_view(text).substr(i + 1, close - i - 1))) {
                i = close + 1;
                continue;
            }
        }
        // An unclosed or unknown tag loses nothing: only this character is copied and the scan
        // resumes right after it, so "<<b>" yields "<".
        out += text[i++];
    }
    return out;
}

std::string Text::displayText() const { return richText ? StripStyleTags(text) : text.get(); }

float Text::preferredWidth() const {
    std::string shown = displayText();
    size_t widest = 0, start = 0;
    // The test includes equality so that empty text, or the empty line after a final break, still
    // gets a pass.
    while (start <= shown.size()) {
        size_t end = shown.find('\n', start);
        if (end == std::string::npos) end = shown.size();
        widest = std::max(widest, utf8::Length(std::string_view(shown).substr(start, end - start)));
        start = end + 1;
    }
    // A longest line of length 10 at font size 36 gives 198.
    return static_cast<float>(widest) * static_cast<float>(fontSize) * 0.55f;
}

float Text::preferredHeight() const {
    std::string shown = displayText();
    size_t lines = 1 + static_cast<size_t>(std::count(shown.begin(), shown.end(), '\n'));
    return static_cast<float>(lines) * static_cast<float>(fontSize) * 1.2f * lineSpacing;
}

} // namespace engine::ui
