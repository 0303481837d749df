// The raid's numbers and view texts: the boss's health by floor (exact values worked out apart from
// the game), the seconds left, the boss gauge at its edges and the score board's lines.
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "engine/SceneObject.h"
#include "game/modes/IngameRaidController.h"
#include "game/raid/RaidBoardText.h"
#include "game/raid/RaidBoss.h"
#include "support/TestWorld.h"
#include "support/TitleData.h"

namespace {

using game::BigInteger;
using game::OrderedMap;

// Worked out in Python from the doubles the platform's pow gives (int(math.pow(a, n)), equal to
// int(float(a**n)) for every factor used):
//   B = int(math.pow(10, 43)); hp(f) = B*int(5.0**f) (f <= 9),
//   else B*int(5.0**10)*int(math.pow(11, a//2 + a%2))*int(math.pow(11, a//2)) with a = f - 10.
TEST(RaidNumbers, BossHealthByFloor) {
    const std::pair<int, const char*> cases[] = {
        {1, "50000000000000000696860584797070495653560320"},
        {9, "19531250000000000272211165936355662364672000000000"},
        {10, "97656250000000001361055829681778311823360000000000"},
        {11, "1074218750000000014971614126499561430056960000000000"},
        {12, "11816406250000000164687755391495175730626560000000000"},
        {199, "6500062585812417958557864050331101622636300620312769074103813302293302397867400010858704962878178651979228"
              "165134696505614472476559215691666132957497109187909419752459547350802858781135948301234046965695821566967"
              "900772430557078714329333760000000000"},
    };
    for (const auto& [floor, hp] : cases) EXPECT_EQ(game::RaidBossMaxHp(floor).ToString(), hp) << "floor " << floor;
    EXPECT_NE(game::RaidBossMaxHp(1), BigInteger::Parse("50000000000000000000000000000000000000000000"))
        << "the base is the double nearest 10^43, not 10^43";
}

// The title sets the base; one that is no usable health falls back to the built-in one.
TEST(RaidNumbers, TheTitlesBaseSetsEveryFloor) {
    EXPECT_EQ(game::RaidBossMaxHp(1, 1e6).ToString(), "5000000");
    EXPECT_EQ(game::RaidBossMaxHp(12, 1e6).ToString(), "1181640625000000");
    for (const double bad : {0.0, -5.0, 0.5, std::nan(""), std::numeric_limits<double>::infinity()})
        EXPECT_EQ(game::RaidBossMaxHp(3, bad), game::RaidBossMaxHp(3)) << bad;
}

// The shipped title's first floor is within what a team of the early stages deals in a raid's 30 s
// (about 1.8B seen in play), and the floors keep growing from there.
TEST(RaidNumbers, TheShippedFirstFloorsAreWithinAnEarlyTeamsReach) {
    EXPECT_LE(testsupport::SampleRaidBossHp(1), BigInteger(int64_t{1800000000}));
    for (int floor = 1; floor < 199; ++floor)
        ASSERT_LT(testsupport::SampleRaidBossHp(floor), testsupport::SampleRaidBossHp(floor + 1)) << floor;
}

std::string Plain(const BigInteger& n) { return n.ToString(); }

TEST(RaidView, BossGaugeEdges) {
    const BigInteger max = game::RaidBossMaxHp(1);
    struct Case {
        BigInteger hero, team;
        std::string text;
        float low, high;
    };
    const Case cases[] = {
        {0, 0, max.ToString(), 1, 1},                                        // untouched: full
        {max / 2, 0, (max - max / 2).ToString(), 0.4999f, 0.5001f},          // half
        {max / 4, max / 4, (max - max / 4 - max / 4).ToString(), 0.4999f, 0.5001f},
        {max, 0, "0", 0, 1e-30f},                                            // exactly down
        {max, 1, "0", 0, 0},                                                 // passed: empty
        {max * 3, max, "0", 0, 0},
    };
    for (const Case& c : cases) {
        const auto gauge = game::raidview::RaidBossGauge(max, c.hero, c.team, Plain);
        EXPECT_EQ(gauge.text, c.text) << c.hero.ToString();
        EXPECT_GE(gauge.value, c.low) << c.hero.ToString();
        EXPECT_LE(gauge.value, c.high) << c.hero.ToString();
    }
}

std::string Int(const int32_t& n) { return std::to_string(n); }
std::string Title(const std::string& key) { return "<" + key + ">"; }

TEST(RaidView, ScoreBoardLines) {
    game::ChatManager::RosterTable players, titles;
    OrderedMap<std::string, int32_t> board;
    for (const char* id : {"me", "bob", "carol"}) players[id] = std::string(id) + "-name";
    titles["me"] = "";               // the own entry carries no title
    titles["bob"] = "title_hero";
    board["me"] = 5;
    board["bob"] = 5;               // equal to me, entered later: below me
    board["gone"] = 9;              // left the room: still counted
    board["carol"] = 1;
    EXPECT_EQ(game::raidview::ScoreBoardText<int32_t>(board, players, titles, 12, Int, Title),
              "4/12\n1. ???: 9\n2. me-name: 5\n3. <title_hero> bob-name: 5");
    EXPECT_EQ(game::raidview::ScoreBoardText<int32_t>(board, players, titles, 20, Int, Title).substr(0, 5), "4/20\n")
        << "a guild's cap";

    // fifteen on the board and in the roster: the head says 12 of 12 and the top twelve show
    game::ChatManager::RosterTable many;
    OrderedMap<std::string, int32_t> big;
    for (int i = 0; i < 15; ++i) {
        const std::string id = "p" + std::to_string(i);
        many[id] = id;
        big[id] = i;
    }
    const std::string text = game::raidview::ScoreBoardText<int32_t>(big, many, {}, 12, Int, Title);
    EXPECT_EQ(text.substr(0, text.find('\n')), "12/12");
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 12);
    EXPECT_NE(text.find("1. p14: 14"), std::string::npos);
    EXPECT_NE(text.find("12. p3: 3"), std::string::npos);
    EXPECT_EQ(text.find("p2: 2"), std::string::npos);
}

} // namespace
