/*
 * Decides whether a nickname contains a protected syllable sequence and whether it goes beyond
 * ASCII. The syllable groups are loaded from a resource on first use and kept for the run; the
 * caller passes them to the check together with the text. Matching works on raw bytes and is
 * case-sensitive.
 */
#include "game/outgame/NicknameRules.h"

#include <algorithm>
#include <optional>

#include <nlohmann/json.hpp>

#include "engine/Resources.h"
#include "game/shell/Debug.h"

namespace game::nickname {

namespace {

constexpr const char* kSpecialCaseResource = "Setting/special_case.json";

// Whether a syllable of each group follows one of the group before, in the groups' order. Taking each
// syllable's first occurrence leaves the longest rest, so no later occurrence can do better.
bool InOrder(std::string_view text, const std::vector<std::string>& first, const std::vector<std::string>& second,
             const std::vector<std::string>& third) {
    // Each spelling of the first group is tried with each of the second and third, and every
    // search starts behind the previous match, so syllables cannot overlap. Empty spellings are
    // skipped because find would match them anywhere. An empty group means no match at all.
    for (const std::string& a : first) {
        if (a.empty()) continue;
        const size_t at = text.find(a);
        if (at == std::string_view::npos) continue;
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
    // With the groups x, y and z, "x1y2z" matches the first order and "yzx" the second, while
    // "zxy" matches neither and is accepted.
    return InOrder(text, groups.A, groups.B, groups.C) || InOrder(text, groups.B, groups.C, groups.A);
}

bool ParseSpecialCase(std::string_view json, SpecialCaseGroups& out) {
    out = {};
    // With exceptions turned off, malformed text gives a discarded value, which is not an object
    // and so fails the next test.
    const nlohmann::json doc = nlohmann::json::parse(json, nullptr, false);
    if (!doc.is_object()) return false;
    // The groups are collected in a local and moved out only when all three are complete, so a
    // failure halfway leaves the caller's groups empty.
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
    // The initialiser runs once, so a missing file is warned about once and not tried again until
    // the program restarts.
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

} // namespace game::nickname
