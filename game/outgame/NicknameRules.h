// The special case of the nickname check: a protected name spelled with look-alike syllables. Three
// groups of alternative spellings, one group per syllable of the name, from the data file
// "Setting/special_case.json" ({"A": [...], "B": [...], "C": [...]}); a text holding a syllable of each
// group in the order A, B, C or B, C, A, with anything between them, is refused.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace game::nickname {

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

} // namespace game::nickname
