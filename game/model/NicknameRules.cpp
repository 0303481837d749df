/*
 * Judges a nickname's text in two separate passes: IsAllowedNickname looks at characters and
 * length, PassesWordRules at forbidden words and the special case. Neither calls the other, so a
 * caller that wants both kinds of rule has to call both. The words and groups arrive as arguments:
 * ParseWordList makes the former from text, while SpecialCaseData loads the latter through
 * ParseSpecialCase on first use and keeps them for the life of the process.
 */
#include "game/model/NicknameRules.h"

#include <unicode/locid.h>
#include <unicode/uchar.h>
#include <unicode/unistr.h>
#include <unicode/utf8.h>

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Utf8.h"

#include "engine/Resources.h"
#include "game/shell/Debug.h"

namespace game::nickname {

namespace {

constexpr const char* kSpecialCaseResource = "Setting/special_case.json";

// Whether a syllable of each group follows one of the group before, in the groups' order. Taking each
// syllable's first occurrence leaves the longest rest, so no later occurrence can do better.
bool InOrder(std::string_view text, const std::vector<std::string>& first, const std::vector<std::string>& second,
             const std::vector<std::string>& third) {
    for (const std::string& a : first) {
        // An empty syllable would be found at position 0 of any text and make its group count as
        // present.
        if (a.empty()) continue;
        const size_t at = text.find(a);
        if (at == std::string_view::npos) continue;
        // The search resumes after the whole syllable, so matches cannot overlap. With "ab", "c"
        // and "d", the text "xabycd" leaves "ycd" after the first and "d" after the second, and is
        // refused.
        const std::string_view afterA = text.substr(at + a.size());
        for (const std::string& b : second) {
            if (b.empty()) continue;
            const size_t bAt = afterA.find(b);
            if (bAt == std::string_view::npos) continue;
            const std::string_view afterB = afterA.substr(bAt + b.size());
            for (const std::string& c : third)
                if (!c.empty() && afterB.find(c) != std::string_view::npos) return true;
        }
    }
    return false;
}

} // namespace

bool CheckSpecialCase(std::string_view text, const SpecialCaseGroups& groups) {
    // The order C, A, B is not tested, so a text with the syllables only in that order passes.
    return InOrder(text, groups.A, groups.B, groups.C) || InOrder(text, groups.B, groups.C, groups.A);
}

bool ParseSpecialCase(std::string_view json, SpecialCaseGroups& out) {
    out = {};
    // With exceptions off, broken JSON gives a discarded value, which is no object and fails the
    // next test.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return false;
    // Filled apart from the result, so a failure halfway through leaves the caller with empty
    // groups rather than some of them.
    SpecialCaseGroups read;
    for (auto [key, group] : {std::pair{"A", &read.A}, std::pair{"B", &read.B}, std::pair{"C", &read.C}}) {
        const auto it = doc.find(key);
        if (it == doc.end() || !it->is_array()) return false;
        for (const auto& syllable : *it) {
            if (!syllable.is_string()) return false;
            group->push_back(syllable.get<std::string>());
        }
    }
    out = std::move(read);
    return true;
}

const SpecialCaseGroups& SpecialCaseData() {
    // A function-local static: the file is tried once, and a failed load is kept as empty groups
    // without another attempt.
    static const SpecialCaseGroups groups = [] {
        SpecialCaseGroups read;
        const std::optional<std::string> text = engine::Resources::LoadText(kSpecialCaseResource);
        if (!text || !ParseSpecialCase(*text, read))
            Debug::LogWarning(std::string("nickname: no usable ") + kSpecialCaseResource + "; no special case refused");
        return read;
    }();
    return groups;
}

bool HasNonASCIIChars(std::string_view text) {
    // in UTF-8 every byte of a character past ASCII has its high bit set
    return std::any_of(text.begin(), text.end(), [](char c) { return static_cast<unsigned char>(c) >= 0x80; });
}

bool HasOnlyNameCharacters(std::string_view text) {
    const auto* bytes = reinterpret_cast<const uint8_t*>(text.data());
    const auto length = static_cast<int32_t>(text.size());
    // No increment here, because U8_NEXT moves i past each sequence it reads; it gives a negative
    // c for malformed bytes.
    for (int32_t i = 0; i < length;) {
        UChar32 c = 0;
        U8_NEXT(bytes, i, length, c);
        if (c < 0) return false;
        switch (u_charType(c)) {
        case U_UPPERCASE_LETTER:
        case U_LOWERCASE_LETTER:
        case U_TITLECASE_LETTER:
        case U_MODIFIER_LETTER:
        case U_OTHER_LETTER:
        case U_DECIMAL_DIGIT_NUMBER:
        case U_SPACE_SEPARATOR:
        case U_LINE_SEPARATOR:
        case U_PARAGRAPH_SEPARATOR: continue;
        // Other categories, such as punctuation, symbols and combining marks, fall through to the
        // control character test and are then refused.
        default: break;
        }
        // the control characters that count as white space
        if ((c >= 0x09 && c <= 0x0D) || c == 0x85) continue;
        return false;
    }
    return true;
}

// Empty text passes the character test, as its loop never runs, but the blank test turns it away.
bool IsAllowedNickname(std::string_view text) {
    // blanks alone are no name
    if (!HasOnlyNameCharacters(text) || text.find_first_not_of(" \t\n\v\f\r") == std::string_view::npos) return false;
    // Counted only after the UTF-8 has been checked. The limits apply to characters, so three
    // Hangul syllables are long enough at nine bytes.
    const size_t length = engine::utf8::Length(text);
    return length >= kMinNameCharacters && length <= kMaxNameCharacters;
}

std::vector<std::string> ParseWordList(std::string_view all) {
    std::vector<std::string> words;
    size_t start = 0;
    while (start < all.size()) {
        // For "a\r\n\nb" the ends are 2, 3 and 5: the first line loses its carriage return, the
        // second is empty and skipped, and the last needs no newline. Blanks within a line are
        // kept.
        size_t end = all.find('\n', start);
        if (end == std::string_view::npos) end = all.size();
        std::string line(all.substr(start, end - start));
        if (!line.empty() && line.back() == '\r') line.pop_back();
        if (!line.empty()) words.push_back(std::move(line));
        start = end + 1;
    }
    return words;
}

namespace {

std::string Lowered(const std::string& text) {
    std::string out;
    // The root locale keeps the result independent of the device's language; Turkish rules, for
    // one, lower "I" to a dotless letter.
    icu::UnicodeString::fromUTF8(text).toLower(icu::Locale::getRoot()).toUTF8String(out);
    return out;
}

} // namespace

bool PassesWordRules(const std::string& text, const std::vector<std::string>& words, const SpecialCaseGroups& groups) {
    const std::string lowered = Lowered(text);
    for (const std::string& listed : words) {
        std::string word = listed;
        if (!HasNonASCIIChars(word)) {
            // a Latin word counts as itself or between blanks, so that it does not refuse longer words
            if (lowered == word) return false;
            // With "orc" listed, "an orc king" is refused and "force" passes.
            word = " " + word + " ";
        }
        if (lowered.find(Lowered(word)) != std::string::npos) return false;
    }
    // The groups are compared as stored, so only syllables already in lower case can match the
    // lowered text.
    return !CheckSpecialCase(lowered, groups);
}

} // namespace game::nickname
