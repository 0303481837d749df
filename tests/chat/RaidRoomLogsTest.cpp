// Reading a raid room's score and position logs: the newest counting line per member, taken only from
// the member it names; the values' forms; the ranked board; the mirror's roster following and timers.
#include <gtest/gtest.h>

#include "game/raid/RaidRoomLogs.h"
#include "game/raid/RaidRoomMirror.h"

namespace {

using game::BigInteger;
using game::OrderedMap;
using namespace game::raidroom;

std::optional<int32_t> Int(std::string_view t) { return ParseGuildRaidScore(t); }

TEST(RaidRoomLogs, NewestCountingLinePerSender) {
    // line by line: text, publisher
    const std::vector<std::pair<std::string, std::string>> lines = {
        {"B@500", "B"},        // older line of B: passed over
        {"C@70", "C"},         //
        {"ME@999", "ME"},      // the own id: the own battle knows better
        {"B@7", "B"},          // B's newest counts even though it is smaller
        {"C@123456", "X"},     // X claims C's name: changes nothing
        {"garbage", "D"},      // one field only
        {"D@not a number", "D"},
        {"D@40", "D"},         // newer than D's unreadable lines, so it counts
        {"E@", "E"},           // an empty value is no score
    };
    std::string log;
    std::vector<std::string> publishers;
    for (const auto& [text, by] : lines) {
        log += (log.empty() ? "" : "\n") + text;
        publishers.push_back(by);
    }
    const auto read = NewestPerSender<int32_t>(log, publishers, "ME", Int);
    using Entries = std::vector<std::pair<std::string, int32_t>>;
    const Entries expected = {{"D", 40}, {"B", 7}, {"C", 70}};
    EXPECT_EQ(Entries(read.begin(), read.end()), expected) << "newest first";

    EXPECT_TRUE((NewestPerSender<int32_t>("", {}, "ME", Int).empty()));
    EXPECT_TRUE((NewestPerSender<int32_t>("B@1\nC@2", {"B"}, "ME", Int).size() == 1)) << "a line without publisher";
}

TEST(RaidRoomLogs, ValueForms) {
    EXPECT_EQ(ParseRaidScore("123456789012345678901234567890"), BigInteger::Parse("123456789012345678901234567890"));
    EXPECT_EQ(ParseRaidScore("-5"), BigInteger(-5));
    EXPECT_EQ(ParseRaidScore("1,000"), BigInteger(1000)) << "any number style";
    EXPECT_EQ(ParseRaidScore("1.5"), std::nullopt);
    EXPECT_EQ(ParseGuildRaidScore("2147483647"), 2147483647);
    EXPECT_EQ(ParseGuildRaidScore("2147483648"), std::nullopt);
    EXPECT_EQ(ParseGuildRaidScore(" 42 "), 42);

    struct Case {
        const char* text;
        std::optional<engine::Vector3> position;
    };
    const Case cases[] = {
        {"(1.50, 0.00, -2.25)", engine::Vector3{1.5f, 0, -2.25f}},
        {"1.5,0,-2.25", engine::Vector3{1.5f, 0, -2.25f}},
        {"(12.35, 0.00, -4.10", std::nullopt}, // one bracket only stays and spoils the number
        {"(1, 2)", std::nullopt},
        {"(1, 2, 3, 4)", std::nullopt},
        {"(NaN, 0, 0)", std::nullopt},
        {"(1, Infinity, 0)", std::nullopt},
        {"(a, b, c)", std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(ParsePosition(c.text), c.position) << c.text;
}

TEST(RaidRoomLogs, RankIsAStableSortHighToLow) {
    OrderedMap<std::string, BigInteger> board;
    board["A"] = 5;
    board["ME"] = 9;
    board["B"] = 9; // equal to ME but added later: ranks after it
    board["C"] = 12;
    EXPECT_EQ(RankOf(board, "C"), 1);
    EXPECT_EQ(RankOf(board, "ME"), 2);
    EXPECT_EQ(RankOf(board, "B"), 3);
    EXPECT_EQ(RankOf(board, "A"), 4);
    EXPECT_EQ(RankOf(board, "nobody"), 0);
}

TEST(RaidRoomMirror, FollowsTheRosterUpToTheCapBeforeTheStart) {
    game::RaidRoomMirror<BigInteger> mirror;
    game::ChatManager::RosterTable roster;
    for (const char* id : {"ME", "Z", "A", "M"}) roster[id] = std::string("name of ") + id;
    EXPECT_TRUE(mirror.FollowRoster(roster, 3));
    std::vector<std::string> ids;
    for (const auto& [id, score] : mirror.ScoreBoard) ids.push_back(id);
    EXPECT_EQ(ids, (std::vector<std::string>{"ME", "Z", "A"})) << "the first three in roster order";
    EXPECT_FALSE(mirror.FollowRoster(roster, 3)) << "nothing changed";
    roster.erase("Z");
    EXPECT_TRUE(mirror.FollowRoster(roster, 3));
    EXPECT_FALSE(mirror.ScoreBoard.contains("Z"));
    EXPECT_TRUE(mirror.ScoreBoard.contains("M")) << "the next member moves up";
}

TEST(RaidRoomMirror, SendTimers) {
    game::RaidRoomMirror<int32_t> mirror;
    // a score of 0 is never due by the timer; once it is not 0 the period counts from the last send
    int due = 0;
    for (int i = 0; i < 150; ++i) due += mirror.ScoreDue(0.02f, 0);
    EXPECT_EQ(due, 0);
    for (int i = 0; i < 250; ++i) due += mirror.ScoreDue(0.02f, 3);
    EXPECT_EQ(due, 2);
    // a position is due only when the hero moved since the last check
    EXPECT_FALSE(mirror.PositionDue(2.5f, {}));
    EXPECT_FALSE(mirror.PositionDue(1.0f, {1, 0, 0}));
    EXPECT_TRUE(mirror.PositionDue(1.5f, {1, 0, 0}));
    EXPECT_FALSE(mirror.PositionDue(2.5f, {1, 0, 0}));
}

} // namespace
