// The special case of the nickname check: a protected name in look-alike syllables, in either of its
// two orders, with anything between the syllables.
#include <gtest/gtest.h>

#include <string>

#include "game/model/NicknameRules.h"

namespace {

using game::nickname::CheckSpecialCase;
using game::nickname::ParseSpecialCase;
using game::nickname::SpecialCaseGroups;

TEST(NicknameRules, ThreeSyllablesInEitherOrderAreRefusedWithAnythingBetween) {
    const SpecialCaseGroups groups{{"가", "까"}, {"나"}, {"다", "따"}};
    struct Case {
        const char* text;
        bool refused;
    };
    const Case cases[] = {
        {"가나다", true},
        {"x까 y나z따!", true},   // another spelling of each, with characters between
        {"나다가", true},        // B, C, A
        {"다나가", false},       // C, B, A
        {"가다나", false},       // A, C, B
        {"가나", false},         // a syllable missing
        {"나가나다", true},      // a later A still finds its B and C
        {"가가나나다", true},
        {"plain name", false},
    };
    for (const Case& c : cases) EXPECT_EQ(CheckSpecialCase(c.text, groups), c.refused) << c.text;
    EXPECT_FALSE(CheckSpecialCase("가나다", SpecialCaseGroups{})) << "no groups refuse nothing";
}

TEST(NicknameRules, TheGroupsFileIsReadOrRefusedWhole) {
    SpecialCaseGroups groups;
    ASSERT_TRUE(ParseSpecialCase(R"({"A": ["a"], "B": ["b", "bb"], "C": []})", groups));
    EXPECT_EQ(groups.B.size(), 2u);
    for (const char* bad : {"", "[]", R"({"A": [], "B": []})", R"({"A": [1], "B": [], "C": []})", "{not json"}) {
        EXPECT_FALSE(ParseSpecialCase(bad, groups)) << bad;
        EXPECT_TRUE(groups.A.empty() && groups.B.empty() && groups.C.empty()) << bad;
    }
}

TEST(NicknameRules, ATextBeyondAsciiIsToldByItsBytes) {
    struct Case {
        const char* text;
        bool nonAscii;
    };
    const Case cases[] = {
        {"", false}, {"knight 7_~", false}, {"caf\xC3\xA9", true}, {"\xEA\xB0\x80", true}, {"a\xF0\x9F\x98\x80", true},
    };
    for (const Case& c : cases) EXPECT_EQ(game::nickname::HasNonASCIIChars(c.text), c.nonAscii) << c.text;
}

} // namespace
