// The battle modes on the server: the leaderboards (positions, versions, servers, the sample rivals),
// the arena's refusals, its points and defences, and the tower's deployments, climbs and payouts.
#include <gtest/gtest.h>

#include <limits>
#include <map>
#include <string>
#include <vector>

#include "server/Accounts.h"
#include "server/functions/Catalog.h"
#include "server/functions/PowerEstimate.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

// The tests drive an in-process server through its client endpoints and cloud functions, on a
// clock they move by hand, and reach into its store to seed or read what no call gives them. Join
// signs a player in and yields the ticket and id that Call and Board then send. ModesTest starts a
// world with no rivals, ModesWithRivalsTest one with twenty. Order matters in the arena tests:
// rows around the player must be read before n_ArenaStart, since the server takes just opponents
// it has served, and n_ArenaEndPlayer comes before n_ArenaEndEnemy.
struct Player {
    std::string ticket;
    std::string id;
};

class ModesTest : public ::testing::Test {
protected:
    // The flag has to be set before the server is built, since the options are moved into it. Left
    // at false, the boards hold only what a test puts there, so exact positions can be checked.
    explicit ModesTest(bool rivals = false) {
        auto options = Options(clock);
        options.sampleRivals = rivals;
        s = std::make_unique<server::Server>(std::move(options));
    }

    // The display name is set as a step of its own after the sign-in, because the board checks
    // compare rows by name. A player who has only joined has no value on any board.
    Player Join(const std::string& name) {
        auto reply = SignIn(*s, name);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        Player p{reply.data["SessionTicket"].get<std::string>(), reply.data["PlayerId"].get<std::string>()};
        EXPECT_TRUE(s->Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, p.ticket).ok);
        return p;
    }
    // A refusal arrives inside the returned object, not as a failed reply: the arena functions put
    // a number in "error" (0 is success), the tower ones a truth value there and the cause in
    // "reasonOfError".
    json Call(const Player& p, const char* function, json argument = json::object()) {
        return FunctionResult(*s, p.ticket, function, std::move(argument));
    }
    // Expects the request to succeed, so a test of refused requests has to call Handle itself.
    json Board(const Player& p, const char* endpoint, json request) {
        auto reply = s->Handle(endpoint, request, p.ticket);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return reply.data;
    }
    // Writes the row directly, so that a test picks the time a value was reached, which decides
    // ties. The version must be the season the board is showing, or the row stays out of sight.
    void SetStatistic(const std::string& name, const std::string& server, int version, const std::string& player,
                      int value, int at) {
        // WithStore hands back whatever the callable returns; the callables that just write return
        // 0 for it.
        s->WithStore([&](server::Store& st) {
            st.Prepare("INSERT INTO statistics (name, server_id, version, player_id, value, updated_at) VALUES (?, ?, ?, ?, ?, ?)")
                .Bind(1, name).Bind(2, server).Bind(3, version).Bind(4, player).Bind(5, value).Bind(6, at).Run();
            return 0;
        });
    }
    // Keeps the order of the rows, so comparing the result checks the sorting as well as the
    // positions.
    static std::vector<std::pair<std::string, int>> Rows(const json& board) {
        std::vector<std::pair<std::string, int>> out;
        for (const auto& e : board["Leaderboard"]) out.emplace_back(e["DisplayName"].get<std::string>(), e["Position"].get<int>());
        return out;
    }
    // A single row around the caller is the caller's own, even with no value yet, which then reads
    // as 0. This is a matching read too, but it does not displace the rivals served earlier: the
    // arena tests still start against them afterwards.
    std::int64_t Stars(const Player& p) {
        const json mine = Board(p, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "star"}, {"MaxResultsCount", 1}});
        return mine["Leaderboard"][0]["StatValue"].get<std::int64_t>();
    }
    // Sets a time of day, in UTC, on one fixed day. Unlike Later it can move the clock backwards,
    // as from 23:55 to 01:00 in the opening hours test.
    void At(int hour, int minute, int second = 0) {
        clock.now = std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(hour) +
                    std::chrono::minutes(minute) + std::chrono::seconds(second);
    }
    // Counts on from wherever the clock stands; hours convert to seconds by themselves, so callers
    // may pass either.
    void Later(std::chrono::seconds by) { clock.now += by; }
    // The first rival of the rows the arena's matching reads around the player, which the server keeps.
    std::string FirstRival(const Player& p) {
        // Fifty rows are more than the twenty rivals and the player, so the first row is the top
        // of the board. A player without stars stands at the bottom and is never that row. Without
        // this read, a start against the rival is refused with -10209.
        const json around = Board(p, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "star"}, {"MaxResultsCount", 50}});
        return around["Leaderboard"][0]["PlayerId"].get<std::string>();
    }

    // Declared before the server and so destroyed after it: the server keeps reading this clock
    // while At and Later move it.
    ManualClock clock;
    std::unique_ptr<server::Server> s;
};

class ModesWithRivalsTest : public ModesTest {
protected:
    // Supplies the constructor without arguments that the test framework needs, with the rivals
    // switched on.
    ModesWithRivalsTest() : ModesTest(true) {}
};

// A world in a file reads on connections of its own beside the writer: the boards, which enter the
// rivals' rows of a season as they are read, still show them.
TEST(ModesOnAFile, TheBoardsShowTheSampleRivals) {
    // The clock and the directory come before the server, so the server is gone before either of
    // them is destroyed.
    ManualClock clock;
    testsupport::TempDir dir;
    auto options = Options(clock, dir / "world.db");
    options.sampleRivals = true;
    server::Server s(std::move(options));
    const std::string ticket = SignIn(s, "Myself").data.value("SessionTicket", "");
    for (const char* board : {"star", "ranking"}) {
        const auto reply = s.Handle("/Client/GetLeaderboard", {{"StatisticName", board}, {"MaxResultsCount", 100}}, ticket);
        ASSERT_TRUE(reply.ok) << board << ": " << reply.error.message;
        // Twenty is the rivals alone. The signed-in player has no value and a top list leaves such
        // players out, and the limit of 100 is too high to have cut the list short.
        EXPECT_EQ(reply.data["Leaderboard"].size(), 20u) << board;
    }
}

// The rivals stand within the title's stages (two worlds of twenty stages), so that a player can pass
// each of them on the stage board; a world whose rivals were made past the last stage has them come
// down to their stages when the server starts again.
TEST(ModesOnAFile, TheSampleRivalsStandWithinTheTitlesStages) {
    ManualClock clock;
    testsupport::TempDir dir;
    // Each call opens the same file with a new server, so what one server wrote is there for the
    // next.
    auto start = [&] {
        auto options = Options(clock, dir / "world.db");
        options.sampleRivals = true;
        return std::make_unique<server::Server>(std::move(options));
    };
    auto stages = [&](server::Server& s) {
        const std::string ticket = SignIn(s, "Myself").data.value("SessionTicket", "");
        const auto reply = s.Handle("/Client/GetLeaderboard", {{"StatisticName", "ranking"}, {"MaxResultsCount", 100}}, ticket);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        std::vector<std::int64_t> out;
        // The board's value carries the stage above its last five digits, and the whole division
        // drops the rest: anything from 4000000 to 4099999 gives 40.
        for (const auto& row : reply.data["Leaderboard"]) out.push_back(row["StatValue"].get<std::int64_t>() / 100000);
        return out;
    };
    std::vector<std::int64_t> first;
    {
        auto s = start();
        first = stages(*s);
        ASSERT_EQ(first.size(), 20u);
        EXPECT_EQ(first.front(), 40) << "the top rival stands on the last stage";
        for (std::int64_t stage : first) {
            EXPECT_GE(stage, 1);
            EXPECT_LE(stage, 40);
        }
        // as an older sample left them
        s->WithStore([](server::Store& st) {
            // The subquery stands where one value is expected, and SQLite takes its first row
            // there, so a single rival is moved, to stage 65 of a possible 40.
            st.Exec("UPDATE stage_statistics SET stage_progress = 65 WHERE player_id = "
                    "(SELECT player_id FROM players WHERE sample = 1)");
            return 0;
        });
        // A running server shows the row as it is; the stage is brought down at the next start and
        // not when the board is read.
        EXPECT_EQ(stages(*s).front(), 65);
    }
    // The first server ended with the block above, so this one opens the file anew. Comparing the
    // full list shows that the moved rival got its own stage back and that the others kept theirs.
    auto s = start();
    EXPECT_EQ(stages(*s), first);
}

// A new player syncing the starting kit with the highest DPS figure a device can send is held to the
// margin over the server's estimate of its records: it ranks below every sample rival, each of which
// is stronger than the starting kit.
TEST_F(ModesWithRivalsTest, AStartingKitsSyncedDpsRanksBelowTheSampleRivals) {
    const Player me = Join("Myself");
    // The record the server itself holds is sent back unchanged, so the sync brings no better
    // equipment than the starting kit and just the DPS figure is out of proportion.
    const std::string user = s->WithStore([&](server::Store& st) { return server::ReadOnlyValue(st, me.id, "user_data"); }).value_or("");
    const json sync = Call(me, "syncPlayerDataV2",
                           {{"localCacheLost", false}, {"userData", user}, {"progressValue", 0}, {"stageProgress", 1},
                            {"dps", std::numeric_limits<std::int32_t>::max()}, {"killedMobsForCurrentStage", 0},
                            {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}});
    ASSERT_EQ(sync["error"], false) << sync;
    const json board = Board(me, "/Client/GetLeaderboard", {{"StatisticName", "dps"}, {"MaxResultsCount", 100}});
    ASSERT_FALSE(board["Leaderboard"].empty());
    EXPECT_EQ(board["Leaderboard"].back()["DisplayName"], "Myself") << board["Leaderboard"];
    // the starting kit's estimate times the margin, ln(...) x 10000 as the device sends it
    const std::int64_t bound = s->WithStore(
        [&](server::Store& st) { return server::SyncedDpsBound(st, s->titleData(), me.id); });
    // The stored value is the bound itself: a figure that is too high is cut down to it, and the
    // sync still succeeds.
    EXPECT_EQ(board["Leaderboard"].back()["StatValue"], bound);
    // The list runs from the highest value down, so being below the row directly above means being
    // below every rival.
    EXPECT_LT(bound, board["Leaderboard"][board["Leaderboard"].size() - 2]["StatValue"].get<std::int64_t>());
}

TEST_F(ModesWithRivalsTest, SampleRivalsStandOnEveryServerUntilRealPlayersTakeTheirPlaces) {
    const Player me = Join("Myself");
    // Asks the server again at each call, so the counts before and after the inserted row can be
    // compared.
    auto ranked = [&] {
        return Board(me, "/Client/GetLeaderboard", {{"StatisticName", "ranking"}, {"MaxResultsCount", 100}})["Leaderboard"].size();
    };
    EXPECT_EQ(ranked(), 20u);
    EXPECT_EQ(Board(me, "/Client/GetLeaderboard", {{"StatisticName", "star"}, {"MaxResultsCount", 100}})["Leaderboard"].size(), 20u);
    // a new player's server has them too, on rows of its own
    EXPECT_EQ(Board(me, "/Client/GetLeaderboard", {{"StatisticName", "star_02"}, {"MaxResultsCount", 100}})["Leaderboard"].size(), 20u);
    EXPECT_EQ(Board(me, "/Client/GetLeaderboard", {{"StatisticName", "ranking_02"}, {"MaxResultsCount", 100}})["Leaderboard"].size(), 20u);
    // The empty server id is the server whose boards have no suffix, so this row belongs to
    // "ranking" and not to "ranking_02".
    s->WithStore([&](server::Store& st) {
        st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                   "updated_at) VALUES (?, '', 3, 0, 3, 10, 0)").Bind(1, me.id).Run();
        return 0;
    });
    EXPECT_EQ(ranked(), 20u) << "one rival fewer, the real player in";
    const json top = Board(me, "/Client/GetLeaderboard", {{"StatisticName", "ranking"}, {"MaxResultsCount", 100}});
    // With the player in the last of twenty rows, nineteen rivals are left: the places are filled
    // up to twenty, not added on top of the real players.
    EXPECT_EQ(top["Leaderboard"].back()["DisplayName"], "Myself");
}

TEST_F(ModesTest, LeaderboardPositionsCountFromZeroWithTiesByTimeReachedAndBannedPlayersLeftOut) {
    const Player reader = Join("Reader");
    // A count of 0 is a valid request that brings no rows, but the reply still names the current
    // season, which the inserted rows need as their version.
    const int season = Board(reader, "/Client/GetLeaderboard", {{"StatisticName", "star"}, {"MaxResultsCount", 0}})["Version"];
    struct Standing {
        const char* name;
        int value, at;
    };
    // A and B tie: B reached the value first and stands above
    const Standing standings[] = {{"Ann", 50, 5}, {"Ben", 50, 3}, {"Cid", 40, 1}, {"Dan", 30, 1}, {"Eve", 100, 1}};
    std::map<std::string, std::string> ids;
    for (const Standing& standing : standings) {
        const Player p = Join(standing.name);
        ids[standing.name] = p.id;
        SetStatistic("star", "", season, p.id, standing.value, standing.at);
    }
    ids["Reader"] = reader.id;
    s->WithStore([&](server::Store& st) {
        // Eve's 100 would lead the board. With her banned, Ben moves to position 0 and nobody's
        // position has a gap.
        st.Prepare("UPDATE players SET banned = 1 WHERE player_id = ?").Bind(1, ids["Eve"]).Run();
        return 0;
    });
    using Rows = std::vector<std::pair<std::string, int>>;
    // A case with a name in "around" sends PlayerId and its start is not used; one without sends
    // StartPosition.
    struct Case {
        const char* what;
        const char* endpoint;
        const char* around; // the player whose rows are asked for; none for a top list
        int start, count;
        Rows expected;
    };
    // A window of three is centred and then pushed back inside the board. Around Cid at 2 it
    // covers 1 to 3; around Ben at 0 it would begin at -1 and becomes 0 to 2; around Dan at 3 it
    // would end at 4 and becomes 1 to 3. Reader, without a value, and Eve, banned, both get
    // position 4, the place after the four ranked players.
    const Case cases[] = {
        {"top list", "/Client/GetLeaderboard", nullptr, 0, 10, {{"Ben", 0}, {"Ann", 1}, {"Cid", 2}, {"Dan", 3}}},
        {"top list from a position", "/Client/GetLeaderboard", nullptr, 2, 1, {{"Cid", 2}}},
        {"top list past the end", "/Client/GetLeaderboard", nullptr, 9, 3, {}},
        {"around the middle", "/Client/GetLeaderboardAroundPlayer", "Cid", 0, 3, {{"Ann", 1}, {"Cid", 2}, {"Dan", 3}}},
        {"around the first, held at the top", "/Client/GetLeaderboardAroundPlayer", "Ben", 0, 3, {{"Ben", 0}, {"Ann", 1}, {"Cid", 2}}},
        {"around the last, held at the bottom", "/Client/GetLeaderboardAroundPlayer", "Dan", 0, 3, {{"Ann", 1}, {"Cid", 2}, {"Dan", 3}}},
        {"one row: the player's own", "/Client/GetLeaderboardAroundPlayer", "Ann", 0, 1, {{"Ann", 1}}},
        {"a player without a value stands below everyone", "/Client/GetLeaderboardAroundPlayer", "Reader", 0, 3,
         {{"Cid", 2}, {"Dan", 3}, {"Reader", 4}}},
        {"a banned player has no row", "/Client/GetLeaderboardAroundPlayer", "Eve", 0, 1, {{"Eve", 4}}},
    };
    for (const Case& c : cases) {
        json request{{"StatisticName", "star"}, {"MaxResultsCount", c.count}};
        // The names in the cases must match the joined ones exactly: looking up an unknown name in
        // this map would add an empty id and not fail.
        if (c.around) request["PlayerId"] = ids[c.around];
        else request["StartPosition"] = c.start;
        // The class name is needed because the local alias Rows hides the helper function of the
        // same name.
        EXPECT_EQ(ModesTest::Rows(Board(reader, c.endpoint, request)), c.expected) << c.what;
    }
}

TEST_F(ModesTest, MalformedBoardRequestsAreRefusedAsInvalid) {
    const Player reader = Join("Reader");
    // The counts -1 and 101 lie just outside what is accepted: 0 and 100 are used elsewhere in
    // these tests. The other entries have a wrong type, a fraction, an unknown board or a season
    // that does not exist.
    const json bad[] = {
        {{"StatisticName", 7}},
        {{"StatisticName", "nothing"}},
        {{"StatisticName", "star"}, {"MaxResultsCount", "10"}},
        {{"StatisticName", "star"}, {"MaxResultsCount", 101}},
        {{"StatisticName", "star"}, {"MaxResultsCount", -1}},
        {{"StatisticName", "star"}, {"MaxResultsCount", 2.5}},
        {{"StatisticName", "star"}, {"Version", "1"}},
        {{"StatisticName", "star"}, {"Version", 99}},
        {{"StatisticName", "star"}, {"ShowTags", "yes"}},
    };
    for (const char* endpoint : {"/Client/GetLeaderboard", "/Client/GetLeaderboardAroundPlayer"})
        for (const json& request : bad) { // each endpoint reads these keys alike
            const auto reply = s->Handle(endpoint, request, reader.ticket);
            EXPECT_FALSE(reply.ok) << endpoint << " " << request.dump();
            // The code is checked as well as the refusal, so a request turned down for some other
            // cause does not pass.
            EXPECT_EQ(reply.error.code, static_cast<int>(services::BackendErrorCode::InvalidParams))
                << endpoint << " " << request.dump() << " " << reply.error.message;
        }
}

TEST_F(ModesWithRivalsTest, ArenaStartsAreRefusedOutsideOpenHoursWithoutTicketsAndWhileABattleIsOpen) {
    const Player me = Join("Myself");
    const std::string rival = FirstRival(me);
    Call(me, "n_ArenaRefresh", {{"QA", false}});

    At(0, 54);
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], -10008) << "closed before 00:55";
    At(23, 55);
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], -10008) << "closed from 23:55";
    // Back to an hour when the arena is open, so that the next refusal is about the opponent and
    // not the time.
    At(1, 0);
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", me.id}, {"QA", false}})["error"], -10209) << "not oneself";
    // the opponent's bonus stat is the one the server holds for it
    s->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, rival, "BS", 7);
        return 0;
    });
    const json started = Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}});
    ASSERT_EQ(started["error"], 0);
    EXPECT_EQ(started["opponentBonusStat"], 7);
    EXPECT_FALSE(started["opponentUserData"].get<std::string>().empty());
    // The first start leaves four tickets, so the refused ones before it took none.
    EXPECT_EQ(started["arenaPlayingInfo"]["ArenaTicketCount"], 4);
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], -10000) << "one open battle";

    // a battle left open too long is dropped: the next start goes through
    Later(std::chrono::seconds(181));
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], 0);
    // A win reported within three seconds of the start would be refused and leave the battle open,
    // and the next start would then fail. The defeats in the loop below need no such wait.
    Later(std::chrono::seconds(20));
    Call(me, "n_ArenaEndPlayer", {{"didWin", true}, {"userId", me.id}, {"QA", false}});
    Call(me, "n_ArenaEndEnemy", {{"didWin", true}, {"userId", rival}, {"QA", false}});
    // Four tickets were left after the first start and three after the second, the dropped
    // battle's ticket not being given back. These three starts use up the rest, and too little
    // time has passed for one to return.
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], 0);
        Call(me, "n_ArenaEndPlayer", {{"didWin", false}, {"userId", me.id}, {"QA", false}});
        Call(me, "n_ArenaEndEnemy", {{"didWin", false}, {"userId", rival}, {"QA", false}});
    }
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], -10204) << "no ticket left";
    // a ticket comes back every half hour on the server's clock
    Later(std::chrono::seconds(1800));
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], 0);
}

TEST_F(ModesWithRivalsTest, AnArenaOpponentIsAPlayerRankedOnThePlayersOwnServer) {
    const Player me = Join("Myself");
    At(1, 0); // the arena is open
    Call(me, "n_ArenaRefresh", {{"QA", false}});
    const Player unranked = Join("Nobody"); // signed in, never synced: on no board
    const Player elsewhere = Join("Faraway");
    s->WithStore([&](server::Store& st) {
        for (const Player* p : {&unranked, &elsewhere}) {
            // Both players get the records an opponent is expected to have, so their refusal
            // cannot be put down to missing data.
            server::SetReadOnlyValue(st, p->id, "user_data", "{}", 0);
            server::SetReadOnlyValue(st, p->id, "inventory_data", "{}", 0);
        }
        // This player does have a stage ranking, but under server id '05', while the player who
        // challenges it is on the one with the empty id.
        st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                   "updated_at) VALUES (?, '05', 30, 0, 30, 10, 0)")
            .Bind(1, elsewhere.id)
            .Run();
        return 0;
    });
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", unranked.id}, {"QA", false}})["error"], -10209);
    EXPECT_EQ(Call(me, "n_ArenaStart", {{"opponentId", elsewhere.id}, {"QA", false}})["error"], -10209) << "another server's";
    At(1, 0);
    // The rival is looked up while the arguments are built, so the matching rows are served before
    // the start is handled.
    const json started = Call(me, "n_ArenaStart", {{"opponentId", FirstRival(me)}, {"QA", false}});
    EXPECT_EQ(started["error"], 0) << "a ranked rival";
    EXPECT_EQ(started["arenaPlayingInfo"]["ArenaTicketCount"], 4) << "the refused starts took no ticket";
}

TEST_F(ModesWithRivalsTest, AnArenaOpponentIsOneTheMatchingServedThePlayerWithinTheHour) {
    const Player me = Join("Myself");
    Call(me, "n_ArenaRefresh", {{"QA", false}});
    auto start = [&](const std::string& rival) {
        return Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"].get<int>();
    };
    auto ids = [](const json& board) {
        std::vector<std::string> out;
        for (const auto& e : board["Leaderboard"]) out.push_back(e["PlayerId"].get<std::string>());
        return out;
    };
    // A top list counts as no match list: the rival at its head is still refused further down.
    const std::vector<std::string> top =
        ids(Board(me, "/Client/GetLeaderboard", {{"StatisticName", "star"}, {"MaxResultsCount", 20}}));
    ASSERT_EQ(top.size(), 20u);
    // the player stands below the twenty rivals: the three rows around it are the last two and its own
    const std::vector<std::string> near =
        ids(Board(me, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "star"}, {"MaxResultsCount", 3}}));
    // The player is at position 20, after rivals 0 to 19, so three rows held at the bottom are 18,
    // 19 and 20.
    ASSERT_EQ(near, (std::vector<std::string>{top[18], top[19], me.id}));
    // rows read for anything but the player's own matching are no match list
    Board(me, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "star"}, {"MaxResultsCount", 3}, {"PlayerId", top[1]}});
    // Fifty rows take in the whole board, so if this read counted as matching, far more rivals
    // than the two served above could be challenged.
    Board(me, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "ranking"}, {"MaxResultsCount", 50}});
    Board(me, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "star_02"}, {"MaxResultsCount", 50}});
    EXPECT_EQ(start(top[0]), -10209) << "ranked on the player's server, never served to it";
    EXPECT_EQ(start(top[1]), -10209) << "served around another player";
    // the hour passes: the list served then is no longer the player's to pick from
    Later(std::chrono::seconds(3601));
    EXPECT_EQ(start(top[19]), -10209) << "served more than an hour ago";
    // The damage board holds the rivals as well, and fifty rows around the player reach all of it,
    // so this rival is among those served.
    Board(me, "/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "dps"}, {"MaxResultsCount", 50}});
    EXPECT_EQ(start(top[19]), 0) << "served again, by the damage board's matching";
}

TEST_F(ModesWithRivalsTest, EndReportsNeedTheBattleStartedAndTheOpponentRecordedThenMoveTheStars) {
    const Player me = Join("Myself");
    // Reading the rival here also serves it to the player, which the start below depends on.
    const std::string rival = FirstRival(me);
    Call(me, "n_ArenaRefresh", {{"QA", false}});
    EXPECT_EQ(Call(me, "n_ArenaEndPlayer", {{"didWin", true}, {"userId", me.id}, {"QA", false}})["error"], -10203)
        << "a report for a battle never started";
    ASSERT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], 0);
    EXPECT_EQ(Call(me, "n_ArenaEndEnemy", {{"didWin", true}, {"userId", rival}, {"QA", false}})["error"], -10203)
        << "the opponent's step waits for the player's";
    // no duel is won within 3 s of its start: the battle stays open for its real end
    Later(std::chrono::seconds(2));
    // The refusal changes nothing, so the same battle can be reported again a second later.
    EXPECT_EQ(Call(me, "n_ArenaEndPlayer", {{"didWin", true}, {"userId", me.id}, {"QA", false}})["error"], -10000);
    EXPECT_EQ(Stars(me), 0);
    // Exactly three seconds have now passed since the start, which is enough for a win.
    Later(std::chrono::seconds(1));
    const json won = Call(me, "n_ArenaEndPlayer", {{"didWin", true}, {"userId", me.id}, {"QA", false}});
    EXPECT_EQ(won["point"], 30);
    EXPECT_EQ(Stars(me), 30);
    // Naming somebody else is refused without closing the step, so the right opponent's report
    // still goes through afterwards.
    EXPECT_EQ(Call(me, "n_ArenaEndEnemy", {{"didWin", true}, {"userId", me.id}, {"QA", false}})["error"], -10203)
        << "only the opponent recorded at the start";
    EXPECT_EQ(Call(me, "n_ArenaEndEnemy", {{"didWin", true}, {"userId", rival}, {"QA", false}})["error"], 0);
    const auto defences = s->WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT defender_won FROM arena_defences WHERE defender_id = ? AND attacker_id = ?");
        q.Bind(1, rival).Bind(2, me.id);
        // A missing row gives -1, which keeps "no defence recorded" apart from 0, a defence that
        // was lost.
        return q.Step() ? q.Int(0) : -1;
    });
    EXPECT_EQ(defences, 0) << "the rival lost its defence";
    // a defeat takes points, never below none
    for (int i = 0; i < 3; ++i) {
        ASSERT_EQ(Call(me, "n_ArenaStart", {{"opponentId", rival}, {"QA", false}})["error"], 0);
        Call(me, "n_ArenaEndPlayer", {{"didWin", false}, {"userId", me.id}, {"QA", false}});
        Call(me, "n_ArenaEndEnemy", {{"didWin", false}, {"userId", rival}, {"QA", false}});
    }
    EXPECT_EQ(Stars(me), 0);
}

TEST_F(ModesWithRivalsTest, ATowerChallengeWonSwapsTheFloorsAndTheRetreatPaysEachFloorsHours) {
    const Player me = Join("Myself");
    const std::string rival = Join("Rex").id; // a defender that is no sample: its floor is the test's
    s->WithStore([&](server::Store& st) {
        // The end time lies far ahead of the clock, so this defender's deployment does not run out
        // during the test and has to be fought.
        st.Prepare("INSERT INTO tower_state (player_id, floor, ends_at, floor_since) VALUES (?, 6, ?, 0)")
            .Bind(1, rival).Bind(2, INT32_MAX).Run();
        return 0;
    });
    auto floorOf = [&](const std::string& id) {
        return s->WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT floor FROM tower_state WHERE player_id = ?");
            q.Bind(1, id);
            return q.Step() ? q.Int(0) : -1;
        });
    };
    // The payout is checked against this balance, so the test does not depend on how many gems a
    // new player gets.
    const std::int64_t gems = s->WithStore([&](server::Store& st) { return server::Balance(st, me.id, "GE"); });
    ASSERT_EQ(Call(me, "towerDeploy", {{"QA", false}})["error"], false);
    EXPECT_EQ(Call(me, "towerDeploy", {{"QA", false}})["reasonOfError"], "already_deployed");
    // floors 2 to 5 hold three sample rivals each, their size: the climb needs a fight
    EXPECT_EQ(Call(me, "towerAdvanceWithNoBattle", {{"QA", false}})["reasonOfError"], "floor_full");
    // Puts the player directly below the rival's floor. floor_since is set to now because the
    // payout counts the hours on a floor from it.
    s->WithStore([&](server::Store& st) {
        st.Prepare("UPDATE tower_state SET floor = 5, floor_since = ? WHERE player_id = ?")
            .Bind(1, std::chrono::duration_cast<std::chrono::seconds>(clock.now.time_since_epoch()).count()).Bind(2, me.id).Run();
        return 0;
    });
    Later(std::chrono::hours(1));
    s->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, rival, "BS", 12);
        return 0;
    });
    const json start = Call(me, "towerBattleStart", {{"opponentId", rival}, {"QA", false}});
    ASSERT_EQ(start["error"], false) << start.dump();
    EXPECT_EQ(start["canSkipBecauseOpponentFinished"], "False");
    // The tower replies give numbers and truth values as strings, where the arena sends the same
    // stat as a number.
    EXPECT_EQ(start["opponentBonusStat"], "12");
    EXPECT_EQ(Call(me, "towerBattleStart", {{"opponentId", rival}, {"QA", false}})["reasonOfError"], "unfinished_last_battle");
    Later(std::chrono::seconds(2));
    EXPECT_EQ(Call(me, "towerBattleEnd", {{"isWin", true}, {"QA", false}})["reasonOfError"], "too_short_battle");
    EXPECT_EQ(floorOf(me.id), 5) << "the floors stay";
    // The battle that was too short is still open; at three seconds its end is accepted.
    Later(std::chrono::seconds(1));
    EXPECT_EQ(Call(me, "towerBattleEnd", {{"isWin", true}, {"QA", false}})["error"], false);
    EXPECT_EQ(floorOf(me.id), 6);
    EXPECT_EQ(floorOf(rival), 5);
    // The accepted end used up the battle, so a repeated report cannot swap the floors a second
    // time.
    EXPECT_EQ(Call(me, "towerBattleEnd", {{"isWin", true}, {"QA", false}})["reasonOfError"], "no_battle");
    EXPECT_EQ(Call(me, "towerBattleStart", {{"opponentId", rival}, {"QA", false}})["reasonOfError"], "left_cooldown");

    const json mine = Call(me, "towerRefresh", {{"QA", false}});
    EXPECT_EQ(mine["currentFloor"], "6");
    // The records arrive as JSON text inside a string and need parsing once more. The entry names
    // the other side, and IsDefense is false because the player was the one attacking.
    const json log = json::parse(mine["defenceRecords"].get<std::string>());
    EXPECT_EQ(log.back()["Name"], "Rex");
    EXPECT_EQ(log.back()["IsDefense"], false);

    Later(std::chrono::hours(1));
    // The time on floor 5 was 3603 seconds, three of them in battle, yet it pays as one hour: 10 +
    // 12 gems, 30 + 35 feathers and 1 + 1 stones.
    const json paid = Call(me, "towerRetreat", {{"QA", false}});
    // an hour on floor 5 (10 gems, 30 feathers, 1 stone), then one on floor 6 (12, 35, 1)
    EXPECT_EQ(paid["rewardGem"], 22);
    EXPECT_EQ(paid["rewardFeather"], 65);
    EXPECT_EQ(paid["rewardLatentAbilityStone"], 2);
    // The reported gems have really been added to the balance, not just named in the reply.
    EXPECT_EQ(s->WithStore([&](server::Store& st) { return server::Balance(st, me.id, "GE"); }), gems + 22);
    EXPECT_EQ(Call(me, "towerDeploy", {{"QA", false}})["reasonOfError"], "left_cooldown");
}

TEST_F(ModesTest, ATowerFloorWithRoomIsClimbedWithoutAFightAndADefenderWhoseTimeRanOutIsPassed) {
    const Player me = Join("Myself"), other = Join("Old");
    ASSERT_EQ(Call(me, "towerDeploy", {{"QA", false}})["error"], false);
    // This world has no rivals, so floor 2 is empty and the climb from the first floor goes
    // through.
    EXPECT_EQ(Call(me, "towerAdvanceWithNoBattle", {{"QA", false}})["currentFloor"], "2");
    for (const char* name : {"Ann", "Ben"}) {
        const Player p = Join(name);
        s->WithStore([&](server::Store& st) {
            st.Prepare("INSERT INTO tower_state (player_id, floor, ends_at) VALUES (?, 3, ?)").Bind(1, p.id).Bind(2, INT32_MAX).Run();
            return 0;
        });
    }
    // the third place of floor 3 is held by a deployment that has ended
    s->WithStore([&](server::Store& st) {
        st.Prepare("INSERT INTO tower_state (player_id, floor, ends_at) VALUES (?, 3, 1)").Bind(1, other.id).Run();
        return 0;
    });
    // A deployment that has ended still fills its place, so with Ann and Ben the floor counts
    // three and is full.
    EXPECT_EQ(Call(me, "towerAdvanceWithNoBattle", {{"QA", false}})["reasonOfError"], "floor_full");
    // The challenge finds the defender's time over and needs no battle report: the advance that
    // was refused a moment ago now succeeds.
    EXPECT_EQ(Call(me, "towerBattleStart", {{"opponentId", other.id}, {"QA", false}})["canSkipBecauseOpponentFinished"], "True");
    EXPECT_EQ(Call(me, "towerAdvanceWithNoBattle", {{"QA", false}})["currentFloor"], "3");
    const json floors = json::parse(Call(me, "towerRefreshFloors", {{"QA", false}})["floorPlayers"].get<std::string>());
    EXPECT_EQ(floors.size(), 15u);
    // The list begins with floor 1, so index 2 is floor 3; each floor is an object keyed by player
    // id.
    EXPECT_TRUE(floors[2].contains(me.id));
    EXPECT_EQ(floors[2][me.id]["DisplayName"], "Myself");
}

} // namespace
