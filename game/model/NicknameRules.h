// The name rules the device and the server both judge a player's name by: the characters and the
// length, the forbidden words, and the special case. The special case is a protected name spelled with
// look-alike syllables: three groups of alternative spellings, one group per syllable of the name, from
// the data file "Setting/special_case.json" ({"A": [...], "B": [...], "C": [...]}); a text holding a
// syllable of each group in the order A, B, C or B, C, A, with anything between them, is refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace game::nickname {

/// A name's length in characters as the player sees them: at least 3; at most 25 (the longest a screen
/// shows; the input fields stop at 12, the automatic names are longer).
inline constexpr std::size_t kMinNameCharacters = 3;
inline constexpr std::size_t kMaxNameCharacters = 25;
/// The gems a change of an existing name costs; the first name is free.
inline constexpr std::int32_t kNameChangePrice = 500;

/// Every character a letter, a digit or white space (Unicode categories); false for broken UTF-8.
bool HasOnlyNameCharacters(std::string_view text);
/// Within the length, of name characters only, and not of blanks alone.
bool IsAllowedNickname(std::string_view text);
/// The forbidden words of the word file's text, one a line (blank lines skipped).
std::vector<std::string> ParseWordList(std::string_view text);

struct SpecialCaseGroups {
    std::vector<std::string> A, B, C;
};

/// True when the text holds a character beyond ASCII (its UTF-8 bytes outnumber its characters).
bool HasNonASCIIChars(std::string_view text);
/// True when the text is refused.
bool CheckSpecialCase(std::string_view text, const SpecialCaseGroups& groups);
/// The groups of the data file, read once; empty groups (nothing refused) when it is missing or malformed.
const SpecialCaseGroups& SpecialCaseData();
/// Reads the groups from the file's text; false (and empty groups) when it is not the expected shape.
bool ParseSpecialCase(std::string_view json, SpecialCaseGroups& out);

/// False when the text holds a forbidden word (a Latin word as the whole text or between blanks, any
/// other word anywhere, compared in lower case) or the special case.
bool PassesWordRules(const std::string& text, const std::vector<std::string>& words, const SpecialCaseGroups& groups);

} // namespace game::nickname
