// The live events on the server: the stored progress a second sign-in reads back, the rolls the server
// throws and draws itself with the tickets it counts by the UTC clock, the slot tickets it credits from
// the daily missions, the stack milestones from the points it counted, the dungeon-pass levels and the
// bingo's reset; and every refusal, which changes nothing.
#include <gtest/gtest.h>

#include <deque>
#include <filesystem>
#include <fstream>
#include <thread>

#include "ServerTestSupport.h"
#include "server/Accounts.h"
#include "server/functions/ShopReceipt.h"
#include "support/ServerItems.h"
#include "support/TempDir.h"

namespace {

using namespace servertest;
using namespace std::chrono;

// A day and hour of the events' month.
system_clock::time_point At(int day, int hour) { return sys_days{year{2026} / 12 / day} + hours(hour); }

// Gives each test a fresh server with one signed-in player. Tests steer it from three sides: the
// clock, the queue of draws, and values planted straight into the store in place of hours of play.
class GameEventTest : public ::testing::Test {
protected:
    GameEventTest() {
        auto reply = SignIn(s, "eventer");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    static server::ServerOptions Drawn(ManualClock& clock, std::deque<std::uint32_t>& draws) {
        // The options keep hold of the caller's clock, so moving clock.now later also moves the
        // time of a server already built from them.
        server::ServerOptions options = Options(clock);
        // the test's own draws, in order; 0 once they are used up
        options.randomBelow = [&draws](std::uint32_t bound) {
            if (draws.empty()) return std::uint32_t{0};
            // The remainder keeps a scripted number below the bound the server asked for. For the
            // die a draw of 4 shows as 5, since the drawn range starts at 0.
            const std::uint32_t next = draws.front() % bound;
            draws.pop_front();
            return next;
        };
        return options;
    }
    /// The clock moves on and the player signs in again, as after a pause.
    void SetClock(system_clock::time_point t) {
        clock.now = t;
        ticket = SignIn(s, "eventer", false).data["SessionTicket"].get<std::string>();
    }
    // A refused purchase is still an ok reply: its code sits in the error field of the
    // FunctionResult. That is why this can expect reply.ok while callers compare error with
    // numbers such as -10002.
    json Function(const std::string& name, json argument) {
        auto reply = Script(s, ticket, name, std::move(argument));
        EXPECT_TRUE(reply.ok) << name << " " << reply.error.message;
        return reply.data["FunctionResult"];
    }
    // The position means different things by event: dice, bingo and slot replace it with the
    // server's own draw, while stacks and the pass take it as the row to claim. held is the count
    // the device says it has, which tests inflate to show that it buys nothing by itself.
    json Buy(const std::string& event, std::vector<int> positions, std::int64_t held = 0) {
        return Function("purchargeEventItem", {{"eventID", event}, {"eventSubId", positions}, {"intput_Cost_Count", held},
                                               {"isConsumable", true}, {"QA", false}});
    }
    /// The values getGameEventInfo answers for the event, through a new sign-in (a second device's view).
    json Stored(const std::string& event) {
        // The second ticket stays local, so the member ticket used by the other helpers is not
        // replaced.
        const std::string other = SignIn(s, "eventer", false).data["SessionTicket"].get<std::string>();
        const json info = Script(s, other, "getGameEventInfo", {{"QA", false}}).data["FunctionResult"];
        for (const auto& entry : info["eventProcess"]["eventProcesses"])
            if (entry["Key"] == event) return entry["Value"];
        // Turns into a JSON null when the answer has no entry for the event, so a test that
        // indexes the result should first check that it is an array.
        return nullptr;
    }
    // Reads the store and not a reply, so it also catches a refusal that paid something without
    // saying so.
    std::int64_t Balance(const char* code) {
        return s.WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, code); });
    }
    // Replaces the whole value under the key. A field left out of the new JSON is gone, so planted
    // progress has to name all the fields its test depends on.
    void Keep(const std::string& key, const json& value) {
        s.WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, playerId, key, value.dump(), 0);
            return 0;
        });
    }
    // A day's count of the server's own (the arena battles it ended, the raids won).
    void Count(const std::string& counter, std::int64_t day, std::int64_t count) {
        s.WithStore([&](server::Store& st) {
            // The day is part of the key: three arena battles on 27 December 2026 are kept under
            // arena_games@20814, and the day before has a counter of its own.
            testsupport::SetProgressCount(st, playerId, counter + "@" + std::to_string(day), count);
            return 0;
        });
    }
    // The play the server credited today, as its play-time reports do.
    void PlayedToday(std::int64_t seconds) {
        s.WithStore([&](server::Store& st) {
            // A second call for the player updates the day and the play time and leaves position
            // and reported_at as they were. The day is fixed, so the credit belongs to 27 December
            // whatever the clock says.
            st.Prepare("INSERT INTO playtime_state (player_id, day, playtime, position, reported_at) VALUES (?1, ?2, ?3, 0, 0) "
                       "ON CONFLICT (player_id) DO UPDATE SET day = ?2, playtime = ?3")
                .Bind(1, playerId)
                .Bind(2, "2026-12-27")
                .Bind(3, seconds)
                .Run();
            return 0;
        });
    }
    // Days since 1970 in UTC, 20814 for 27 December 2026. The cast drops the hours, so any time
    // within one day gives the same number.
    static std::int64_t Today(system_clock::time_point t) { return duration_cast<days>(t.time_since_epoch()).count(); }
    // Midnight UTC of 20 December in seconds, 1797724800, where Today counts in days. Planted
    // progress carries it as its start.
    static std::int64_t StartOfEvents() { return duration_cast<seconds>(sys_days{year{2026} / 12 / 20}.time_since_epoch()).count(); }

    ManualClock clock;
    std::deque<std::uint32_t> draws;
    // Has to stay below clock and draws. Members are built in declaration order, and Drawn hands
    // the server references to both, which must also outlive it when the fixture is destroyed.
    server::Server s{Drawn(clock, draws)};
    std::string ticket, playerId;
};

TEST_F(GameEventTest, TheServerThrowsTheDieMovesThePieceAndCountsTheDaysTicketsAndLaps) {
    // no die before the first charge: the day's base is 0 and a charge comes every two hours
    EXPECT_EQ(Buy("DefaultDiceEvent", {3}, 5)["error"], -10002) << "the device's count is no ticket";
    EXPECT_EQ(Stored("DefaultDiceEvent"), json::array({0, 0, Today(clock.now)}));

    // A charge every two hours makes four by 08:00, so the first roll leaves 3 and three more
    // leave none.
    SetClock(At(27, 8)); // four charges
    // These show as the throws 5, 6, 6 and 6, which take the piece from 0 to 5, 11, 17 and then
    // past the start. The queue is filled after the server was built, which works because it is
    // held by reference.
    draws = {4, 5, 5, 5};
    const json first = Buy("DefaultDiceEvent", {19});
    ASSERT_EQ(first["error"], 0) << first.dump();
    EXPECT_EQ(first["diceNumber"], 5);
    EXPECT_EQ(first["eventSubId"], json::array({5})) << "the server's cell, not the device's";
    EXPECT_EQ(first["cost_Type"], "Dice");
    EXPECT_EQ(first["cost_count"], 3);
    EXPECT_EQ(first["outValues"], json::array({5, 1, Today(clock.now)}));
    EXPECT_EQ(first["rewardItems"], json::parse(R"([{"reward_type": "GEM", "reward_id": 0, "reward_count": 20}])"))
        << "the sixth cell pays 20 gems, answered as the total held";
    EXPECT_EQ(Balance("GE"), 20);
    EXPECT_EQ(first["stack_Type"], "StackCount");
    EXPECT_EQ(first["stack_count"], 0);

    for (int target : {11, 17}) EXPECT_EQ(Buy("DefaultDiceEvent", {0})["outValues"][0], target);
    const json lap = Buy("DefaultDiceEvent", {0});
    // The track has 20 cells: 17 + 6 = 23, less 20, is 3. The second value is the number of rolls
    // made today.
    EXPECT_EQ(lap["outValues"], json::array({3, 4, Today(clock.now)})) << "17 + 6 goes round to 3";
    EXPECT_EQ(lap["stack_count"], 1) << "a lap past the start";
    EXPECT_EQ(lap["cost_count"], 0);

    // the day's dice are spent: refused, and nothing moves
    const std::int64_t gems = Balance("GE");
    EXPECT_EQ(Buy("DefaultDiceEvent", {0}, 10)["error"], -10002);
    EXPECT_EQ(Stored("DefaultDiceEvent"), json::array({3, 4, Today(clock.now)})) << "the second device sees the same";
    EXPECT_EQ(Balance("GE"), gems);

    // the next day starts from its own charges; after the event's end nothing is rolled
    SetClock(At(28, 2));
    // The piece stays on cell 3 overnight, while the day's roll count returns to 0.
    EXPECT_EQ(Stored("DefaultDiceEvent"), json::array({3, 0, Today(clock.now)}));
    // A throw of 2 moves the piece from 3 to 5, the cell that paid 20 gems the day before.
    draws = {1};
    EXPECT_EQ(Buy("DefaultDiceEvent", {0})["outValues"][0], 5);
    SetClock(sys_days{year{2027} / 1 / 10} + hours(12));
    EXPECT_EQ(Buy("DefaultDiceEvent", {0})["error"], -10004);
    EXPECT_EQ(Balance("GE"), gems + 20) << "one more roll paid, the late one nothing";
}

TEST_F(GameEventTest, TheBingoMarksACellTheServerDrawsAndResetsOnlyAFullBoard) {
    SetClock(At(27, 3)); // the base of 2 and one charge
    // A draw picks among the cells still open, not among all 25. Two zeros therefore mark cell 0
    // and then cell 1, as cell 0 is no longer in the list.
    draws = {0, 0};
    const json first = Buy("BingoEvent", {24}, 99);
    ASSERT_EQ(first["error"], 0) << first.dump();
    EXPECT_EQ(first["eventSubId"], json::array({0}));
    EXPECT_EQ(first["cost_count"], 2);
    std::vector<int> board(25, 0);
    board[0] = 1;
    EXPECT_EQ(first["outValues"], json::array({json(board), 1, Today(clock.now)}));
    const json second = Buy("BingoEvent", {0});
    EXPECT_EQ(second["eventSubId"], json::array({1})) << "the first open cell drawn: a marked one is never drawn again";
    EXPECT_EQ(Function("resetEvent", {{"eventID", "BingoEvent"}, {"QA", false}})["error"], -10000) << "a board with lines to make";

    // a board one cell short of full: its last roll completes all twelve lines
    std::vector<int> almost(25, 1);
    almost[12] = 0;
    // Two rolls already counted today leave one of the three tickets. The draws are used up and
    // give 0, which picks the one open cell, 12. Filling it completes five rows, five columns and
    // two diagonals, twelve lines in all.
    Keep("event_progress_BingoEvent", {{"start", StartOfEvents()}, {"board", almost}, {"day", Today(clock.now)}, {"rolls", 2}});
    const json last = Buy("BingoEvent", {0});
    ASSERT_EQ(last["error"], 0) << last.dump();
    EXPECT_EQ(last["eventSubId"], json::array({12}));
    EXPECT_EQ(last["stack_count"], 12);
    EXPECT_EQ(Buy("BingoEvent", {0})["error"], -10002) << "the three tickets of the day are spent";
    // By 07:00 a further charge has come, so the refusal below is due to the full board and not to
    // a missing ticket.
    SetClock(At(27, 7));
    EXPECT_EQ(Buy("BingoEvent", {0})["error"], -10000) << "a full board has no open cell";

    const json reset = Function("resetEvent", {{"eventID", "BingoEvent"}, {"QA", false}});
    ASSERT_EQ(reset["error"], 0) << reset.dump();
    // The reset clears the cells but keeps the day's three rolls, so it hands no ticket back.
    EXPECT_EQ(reset["outValues"], json::array({json(std::vector<int>(25, 0)), 3, Today(clock.now)}));
    EXPECT_EQ(Stored("BingoEvent")[0], json(std::vector<int>(25, 0)));
    // One marked cell makes no line, so the 12 comes wholly from the board that was reset.
    EXPECT_EQ(Buy("BingoEvent", {0})["stack_count"], 12) << "the reset board's lines stay counted";

    struct Case {
        const char* event;
        int error;
    } cases[] = {{"DefaultDiceEvent", -10001}, {"BingoEventStack", -10001}, {"NoEvent", -10001}};
    for (const Case& c : cases) EXPECT_EQ(Function("resetEvent", {{"eventID", c.event}, {"QA", false}})["error"], c.error) << c.event;
}

TEST_F(GameEventTest, SlotTicketsAreTheDailyMissionsTheServerCreditedOnceEachLessTheSpins) {
    SetClock(At(27, 10));
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0}, 50)["error"], -10002) << "no mission received";
    const std::string today = "2026-12-27";
    auto missions = [&](json progresses) {
        // Swaps the mission list only. The spins are kept under the event's own progress key, so
        // planting new missions does not bring back a ticket already spent.
        Keep("user_data", {{"EventDailyMission", {{"LastDate", today}, {"Progresses", std::move(progresses)}}}});
    };
    // the log-in mission is received; the kill mission claims a reward it has not reached
    missions(json::array({{{"Idx", 1}, {"Type", "GAME_ACCESS"}, {"Value", 1}, {"IsReceive", true}},
                          {{"Idx", 2}, {"Type", "MONSTER_KILL"}, {"Value", 10}, {"IsReceive", true}}}));
    // One draw for each reel: rows 0, 1 and 0 pay 50 gems, 10 feathers and 50 gems again.
    draws = {0, 1, 0};
    const json spin = Buy("DefaultEventSlot", {2, 2, 2}, 50);
    ASSERT_EQ(spin["error"], 0) << spin.dump();
    EXPECT_EQ(spin["eventSubId"], json::array({0, 1, 0}));
    EXPECT_EQ(spin["cost_Type"], "SlotTicket");
    EXPECT_EQ(spin["cost_count"], 0);
    EXPECT_EQ(spin["outValues"], json::array({50, 10, 50}));
    ASSERT_EQ(spin["rewardItems"].size(), 3u);
    EXPECT_EQ(spin["rewardItems"][2]["reward_count"], 100) << "the second gem row answers the total of both";
    EXPECT_EQ(Balance("GE"), 100);
    EXPECT_EQ(Balance("FE"), 10);
    EXPECT_EQ(spin["stack_count"], 1) << "a spin is a slot stack point";
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0}, 50)["error"], -10002) << "a mission pays once a day";

    // finished: the kill mission pays its two tickets
    missions(json::array({{{"Idx", 1}, {"Type", "GAME_ACCESS"}, {"Value", 1}, {"IsReceive", true}},
                          {{"Idx", 2}, {"Type", "MONSTER_KILL"}, {"Value", 500}, {"IsReceive", true}}}));
    // The log-in ticket and the kill mission's two make three. One was spun above, so this spin
    // leaves 1 and the next leaves 0.
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 1);
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 0);
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["error"], -10002);
}

TEST_F(GameEventTest, ASpinWithoutATicketOutsideTheWindowOrTwiceAtOnceIsRefusedAndChangesNothing) {
    SetClock(At(27, 10));
    // one ticket: the log-in mission received
    Keep("user_data", {{"EventDailyMission",
                        {{"LastDate", "2026-12-27"},
                         {"Progresses", json::array({{{"Idx", 1}, {"Type", "GAME_ACCESS"}, {"Value", 1}, {"IsReceive", true}}})}}}});
    // Built by hand because both threads send the same request straight to Handle. Function and
    // Buy would also run expectations inside the threads.
    const json spin{{"FunctionName", "purchargeEventItem"},
                    {"FunctionParameter",
                     {{"eventID", "DefaultEventSlot"}, {"eventSubId", {0, 0, 0}}, {"intput_Cost_Count", 5}, {"isConsumable", true}, {"QA", false}}},
                    {"GeneratePlayStreamEvent", true}};
    json answers[2];
    std::thread a([&] { answers[0] = s.Handle("/Client/ExecuteCloudScript", spin, ticket).data["FunctionResult"]; });
    std::thread b([&] { answers[1] = s.Handle("/Client/ExecuteCloudScript", spin, ticket).data["FunctionResult"]; });
    a.join();
    b.join();
    std::vector<int> errors{answers[0]["error"].get<int>(), answers[1]["error"].get<int>()};
    // Either thread may win, so the codes are sorted before comparing and the refusal, being
    // negative, comes first. The vector below is in parentheses because the macro would otherwise
    // split it at its comma.
    std::sort(errors.begin(), errors.end());
    EXPECT_EQ(errors, (std::vector<int>{-10002, 0})) << "one ticket, one spin";
    auto spins = [&] {
        return s.WithStore([&](server::Store& st) {
            // Without stored progress the fallback is an empty object, which counts as 0 spins.
            return json::parse(server::ReadOnlyValue(st, playerId, "event_progress_DefaultEventSlot").value_or("{}")).value("spins", 0);
        });
    };
    ASSERT_EQ(spins(), 1);
    const std::int64_t gems = Balance("GE"), feathers = Balance("FE");

    struct Case {
        const char* name;
        system_clock::time_point at;
        int error;
    } cases[] = {
        {"the ticket spent", At(27, 11), -10002},
        {"before the event began", At(19, 12), -10004},
        {"after the event, its shop still open", sys_days{year{2027} / 1 / 11}, -10004},
    };
    // The ticket is spent by now, so the -10004 rows show that outside the window it is the
    // window's refusal that is answered, not the missing ticket's. The spin count and both
    // balances are compared after each attempt, so a partly applied refusal would show.
    for (const Case& c : cases) {
        SetClock(c.at);
        EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0}, 5)["error"], c.error) << c.name;
        EXPECT_EQ(spins(), 1) << c.name;
        EXPECT_EQ(Balance("GE"), gems) << c.name;
        EXPECT_EQ(Balance("FE"), feathers) << c.name;
    }
}

TEST_F(GameEventTest, ABingoRollOrAPassClaimOutsideItsWindowIsRefusedAndChangesNothing) {
    // A thousand earned points are planted so that the pass claims cannot fail for lack of points.
    // The bingo needs nothing planted, as its base of 2 tickets does not wait for a charge.
    Keep("event_dungeon_pass_points", {{"event", "DungeonPass"}, {"earned", 1000}, {"spent", 0}, {"at", 0}});
    const struct {
        const char* name;
        system_clock::time_point at;
        const char* event;
    } cases[] = {
        {"a roll before the bingo began", At(19, 12), "BingoEvent"},
        {"a roll once the bingo ended", sys_days{year{2027} / 2 / 15} + hours(1), "BingoEvent"},
        {"a claim before the pass began", At(14, 12), "DungeonPass"},
        {"a claim once the pass ended", sys_days{year{2027} / 1 / 31} + hours(1), "DungeonPass"},
    };
    for (const auto& c : cases) {
        SetClock(c.at);
        EXPECT_EQ(Buy(c.event, {0}, 1000)["error"], -10004) << c.name;
    }
    EXPECT_EQ(Balance("GE"), 0);
    EXPECT_EQ(Balance("FE"), 0);
    // Back inside both windows, so that the progress can be read as a player would see it during
    // the events.
    SetClock(At(27, 10));
    const json bingo = Stored("BingoEvent");
    // Stored may answer null, so this stops the test before the entries are indexed.
    ASSERT_TRUE(bingo.is_array()) << bingo.dump();
    EXPECT_EQ(bingo[0], json(std::vector<int>(25, 0))) << "no cell marked";
    EXPECT_EQ(bingo[1], 0) << "no roll counted";
    EXPECT_EQ(Stored("DungeonPass")[1], 0) << "no level claimed";
}

TEST_F(GameEventTest, AMissionCountedBeyondWhatItsDayCouldMakePaysNoTicketUntilTheDayCatchesUp) {
    // two thousand kills synced five minutes after midnight: more than the hunt makes in five minutes
    SetClock(At(27, 0) + minutes(5));
    // There is no log-in mission in this list, so the tickets counted below come from the kills
    // and the play time alone.
    Keep("user_data", {{"EventDailyMission",
                        {{"LastDate", "2026-12-27"},
                         {"Progresses", json::array({{{"Idx", 2}, {"Type", "MONSTER_KILL"}, {"Value", 2000}, {"IsReceive", true}},
                                                     {{"Idx", 3}, {"Type", "PLAY_TIME"}, {"Value", 30}, {"IsReceive", true}}})}}}});
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["error"], -10002);
    // twenty minutes in, the kills are within the day, the half hour of play is not
    SetClock(At(27, 0) + minutes(20));
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 1) << "the kills' two tickets less the spin; play time not yet";
    // Ten hours leave ample room for half an hour of play, so from here on it is the missing
    // play-time record that holds the mission back, and not the clock.
    SetClock(At(27, 10));
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 0) << "the kills' second ticket; no play credited today";
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["error"], -10002);
    // 1800 seconds are the 30 minutes the mission names. Two tickets for kills and two for play,
    // less three spins, leave 1.
    PlayedToday(1800);
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 1) << "the half hour's two tickets once credited";
}

TEST_F(GameEventTest, SlotTicketsComeOnlyFromMissionsTheServersRecordsShowPlayedToday) {
    SetClock(At(27, 10));
    // a new account whose sync holds the arena, raid and play-time missions finished and received
    Keep("user_data", {{"EventDailyMission",
                        {{"LastDate", "2026-12-27"},
                         {"Progresses", json::array({{{"Idx", 1}, {"Type", "GAME_ACCESS"}, {"Value", 1}, {"IsReceive", true}},
                                                     {{"Idx", 3}, {"Type", "PLAY_TIME"}, {"Value", 30}, {"IsReceive", true}},
                                                     {{"Idx", 4}, {"Type", "ARENA_COUNT"}, {"Value", 3}, {"IsReceive", true}},
                                                     {{"Idx", 5}, {"Type", "RAID_COUNT"}, {"Value", 1}, {"IsReceive", true}}})}}}});
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 0) << "the log-in mission's one ticket, spun";
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["error"], -10002) << "no arena battle, raid or play the server saw";
    // yesterday's battles count nothing today
    Count("arena_games", Today(At(26, 0)), 3);
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["error"], -10002);
    // today's three arena battles, one won raid and half an hour of play, as the server recorded them
    Count("arena_games", Today(At(27, 0)), 3);
    Count("raid_wins", Today(At(27, 0)), 1);
    PlayedToday(1800);
    EXPECT_EQ(Buy("DefaultEventSlot", {0, 0, 0})["cost_count"], 4) << "1 + 2 + 2 tickets, one spun";
}

TEST_F(GameEventTest, TheBingoStackCountsTheLinesOfTheBoardAndTwelveForEachBoardReset) {
    SetClock(At(27, 10));
    // The million is the device's claim. The server works the points out from the planted board
    // and the number of boards reset.
    auto claim = [&] { return Buy("BingoEventStack", {0}, 1'000'000); };
    EXPECT_EQ(claim()["error"], -10003) << "the device's points are not the server's";
    std::vector<int> rows(25, 0);
    // Cells are numbered row by row, five to a row: 0 to 4 are the top row, 0, 5, 10, 15 and 20
    // the first column, and 0, 6, 12, 18 and 24 a diagonal. Cell 0 belongs to all three lines.
    for (int cell : {0, 1, 2, 3, 4, 5, 10, 15, 20, 6, 12, 18, 24}) rows[static_cast<size_t>(cell)] = 1;
    Keep("event_progress_BingoEvent", {{"start", StartOfEvents()}, {"board", rows}});
    EXPECT_EQ(claim()["error"], -10003) << "a row, a column and a diagonal are three of the ten";
    // The same board with one reset behind it: 12 + 3 = 15 points, which passes the ten needed.
    // The claim answers 15, so reaching a milestone does not use the points up.
    Keep("event_progress_BingoEvent", {{"start", StartOfEvents()}, {"board", rows}, {"boards", 1}});
    const json paid = claim();
    ASSERT_EQ(paid["error"], 0) << paid.dump();
    EXPECT_EQ(paid["cost_Type"], "StackCount");
    EXPECT_EQ(paid["cost_count"], 15);
    EXPECT_EQ(paid["outValues"], json::array({json::array({1})}));
    EXPECT_EQ(Balance("GE"), 100);
}

TEST_F(GameEventTest, AMilestoneReachedIsPaidOnceEvenToTwoClaimsAtOnce) {
    SetClock(At(27, 10));
    // The stack has no points of its own: the twelve spins are planted in the slot event's
    // progress, and the claim goes to DefaultEventSlotStack.
    Keep("event_progress_DefaultEventSlot", {{"start", StartOfEvents()}, {"spins", 12}});
    const json claim{{"FunctionName", "purchargeEventItem"},
                     {"FunctionParameter",
                      {{"eventID", "DefaultEventSlotStack"}, {"eventSubId", {0}}, {"intput_Cost_Count", 12}, {"isConsumable", false}, {"QA", false}}},
                     {"GeneratePlayStreamEvent", true}};
    json answers[2];
    std::thread a([&] { answers[0] = s.Handle("/Client/ExecuteCloudScript", claim, ticket).data["FunctionResult"]; });
    std::thread b([&] { answers[1] = s.Handle("/Client/ExecuteCloudScript", claim, ticket).data["FunctionResult"]; });
    a.join();
    b.join();
    std::vector<int> errors{answers[0]["error"].get<int>(), answers[1]["error"].get<int>()};
    std::sort(errors.begin(), errors.end());
    // The later claim finds the milestone already marked and gets -10006, the same code as a
    // repeat made long afterwards.
    EXPECT_EQ(errors, (std::vector<int>{-10006, 0}));
    EXPECT_EQ(Balance("GE"), 100) << "paid once";
    EXPECT_EQ(Stored("DefaultEventSlotStack"), json::array({json::array({1})}));

    struct Case {
        const char* name;
        int position;
        int error;
    } cases[] = {
        {"claimed before", 0, -10006},
        {"thirty spins not reached", 1, -10003},
        {"no such milestone", 2, -10001},
    };
    for (const Case& c : cases) EXPECT_EQ(Buy("DefaultEventSlotStack", {c.position}, 100)["error"], c.error) << c.name;
    SetClock(sys_days{year{2027} / 1 / 2});
    // Forty spins would reach the thirty of the second milestone, so the closed shop is the one
    // reason left for the refusal.
    Keep("event_progress_DefaultEventSlot", {{"start", StartOfEvents()}, {"spins", 40}});
    EXPECT_EQ(Buy("DefaultEventSlotStack", {1}, 100)["error"], -10004) << "after the stack's shop closed";
    EXPECT_EQ(Balance("GE"), 100);
    EXPECT_EQ(Balance("FE"), 0);
}

TEST_F(GameEventTest, DungeonPassLevelsAreClaimedOnTheirTracksWithinThePointsTheHuntCouldMake) {
    auto claim = [&](std::vector<int> positions, std::int64_t points) { return Buy("DungeonPass", std::move(positions), points); };
    EXPECT_EQ(claim({0}, 1'000'000'000)["error"], -10003) << "no kill can have been made yet";
    // Moves the clock without a new sign-in. The account was made at the fixture's starting time,
    // so the span the hunt could have used goes from nothing to one hour.
    clock.now += hours(1); // an hour of hunting: at most 3600 points
    const json normal = claim({0, 1}, 350);
    ASSERT_EQ(normal["error"], 0) << normal.dump();
    EXPECT_EQ(normal["cost_Type"], "DungeonPassPoint");
    EXPECT_EQ(normal["cost_count"], 350);
    EXPECT_EQ(normal["outValues"], json::array({0, 2, 0, 0, 0, 0}));
    EXPECT_EQ(normal["rewardItems"], json::parse(R"([{"reward_type": "GEM", "reward_id": 0, "reward_count": 50},
                                                     {"reward_type": "FEATHER", "reward_id": 0, "reward_count": 20}])"))
        << "the pass answers the amounts added";

    // All of these come with the 350 points accepted above, so none is refused for its points.
    // Position 0 has been claimed, yet naming it twice gives -10000 and not -10006: the malformed
    // list is what gets reported.
    struct Case {
        const char* name;
        std::vector<int> positions;
        std::int64_t points;
        int error;
    } cases[] = {
        {"claimed before", {0}, 350, -10006},
        {"the special pass not bought", {2}, 350, -10002},
        {"one position twice", {0, 0}, 350, -10000},
        {"no such level", {30}, 350, -10001},
    };
    for (const Case& c : cases) EXPECT_EQ(claim(c.positions, c.points)["error"], c.error) << c.name;
    EXPECT_EQ(Balance("GE"), 50);

    // This function answers a boolean error, unlike the event functions with their numbers. The
    // default of true makes a reply without the field count as a failure. The product id has to be
    // spelled alike in the request and in the receipt.
    ASSERT_EQ(Function("confirmStorePurchase", {{"productId", "bundle_dungeon_pass_sepcial"},
                                                {"receipt", server::IssueStoreReceipt(kStoreKey, "bundle_dungeon_pass_sepcial", "p-1")}})
                  .value("error", true),
              false);
    const json special = claim({2}, 1'000'000'000);
    ASSERT_EQ(special["error"], 0) << special.dump();
    EXPECT_EQ(special["cost_count"], 15000) << "a billion points claimed are an hour's hunt";
    EXPECT_EQ(special["outValues"], json::array({0, 2, 1, 101, 0, 0}));
    EXPECT_EQ(Stored("DungeonPass"), json::array({0, 2, 1, 101, 0, 0})) << "kept for the next sign-in";
    // The special level adds 150 gems to the 50 of the normal track.
    EXPECT_EQ(Balance("GE"), 200);
}


// Stands outside the fixture because its server needs an edited copy of the data on disk before it
// is constructed.
TEST(KillCountOffers, ACostumeIsGivenOnceOutsideTheDaysAllowanceAScrollWithinItAndAWingNever) {
    // the packaged events with the hunt's item offers beside its currencies
    testsupport::TempDir root;
    std::filesystem::copy(DataRoot() / "title", root / "title", std::filesystem::copy_options::recursive);
    std::filesystem::copy(DataRoot() / "server", root / "server", std::filesystem::copy_options::recursive);
    json events = json::parse(std::ifstream(root / "title" / "game_event.json"));
    // the hunt's two currency offers, then this test's own item offers
    json& hunt = events["DefaultEventKillCount"];
    // With two rows kept, the offers added below take positions 2 to 5. A position counts from 0,
    // so it is one less than the idx of its offer.
    hunt.erase(hunt.begin() + 2, hunt.end());
    auto offer = [](int idx, const char* type, int id, int price) {
        return json{{"idx", idx}, {"eventCost", "MonKillCount"}, {"eventCostValue", price}, {"itemType0", type},
                    {"itemId0", id}, {"itemCount0", 1}, {"image", ""}, {"mainText", ""}, {"subText", ""}};
    };
    for (const json& row : {offer(3, "COSTUME_WEAPON", 1, 1000), offer(4, "WING", 3, 1000), offer(5, "ENCHANT_SCROLL_WEAPON", 7, 500),
                            offer(6, "COSTUME_BODY", 9, 100)})
        events["DefaultEventKillCount"].push_back(row);
    // The temporary stream closes at the end of this statement, so the file is fully written
    // before the server below loads it.
    std::ofstream(root / "title" / "game_event.json", std::ios::trunc) << events.dump();
    ManualClock clock;
    clock.now = At(27, 8);
    server::ServerOptions options = Options(clock);
    // Has to be set before the server is built from the options. The folder itself is declared
    // earlier, so it is removed only after the server is gone.
    options.dataRoot = root.path();
    server::Server s{options};
    const auto signIn = SignIn(s, "hunter");
    const std::string ticket = signIn.data["SessionTicket"].get<std::string>();
    const std::string playerId = signIn.data["PlayerId"].get<std::string>();
    clock.now = At(27, 10); // two hours of hunting: the server takes up to 7,200 tokens

    // Below the 7,200 that two hours allow, so the server accepts the whole claim and the balances
    // below follow from the prices alone.
    std::int64_t held = 4000;
    auto exchange = [&](int position) {
        const json r = Script(s, ticket, "purchargeEventItem",
                              {{"eventID", "DefaultEventKillCount"}, {"eventSubId", {position}}, {"intput_Cost_Count", held},
                               {"isConsumable", true}, {"QA", false}})
                           .data["FunctionResult"];
        // Takes over the balance the server answers, as the next exchange has to claim what is
        // left: 4000 - 1000 = 3000 after the costume, then 2500 after the scroll. A refusal leaves
        // it alone.
        if (r.value("error", -1) == 0) held = r["cost_count"].get<std::int64_t>();
        return r;
    };
    auto owns = [&](const char* item) {
        return s.WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT COUNT(*) FROM items WHERE player_id = ? AND item_id = ?");
            q.Bind(1, playerId).Bind(2, std::string(item));
            return q.Step() ? q.Int(0) : -1;
        });
    };
    // The rows build on one another, through held and through the costume already owned, so their
    // order matters. In refused rows rewardType and allowanceLeft are fillers that the loop never
    // reads.
    struct Case {
        const char* name;
        int position;
        int error;
        const char* rewardType;
        std::int64_t tokensLeft, allowanceLeft;
    } cases[] = {
        {"the costume", 2, 0, "COSTUME_WEAPON", 3000, 100},
        {"the costume again", 2, -10006, nullptr, 3000, 0},
        {"the wing, which the hunt never sells", 3, -10001, nullptr, 3000, 0},
        {"a scroll, from the day's allowance", 4, 0, "ENCHANT_SCROLL_WEAPON", 2500, 99},
        {"a costume the catalog does not hold", 5, -10001, nullptr, 2500, 0},
    };
    for (const Case& c : cases) {
        const json r = exchange(c.position);
        // An assertion and not an expectation, because a wrong result here would make the later
        // rows fail for reasons of their own.
        ASSERT_EQ(r.value("error", -1), c.error) << c.name << ": " << r.dump();
        EXPECT_EQ(held, c.tokensLeft) << c.name;
        if (c.error != 0) continue;
        ASSERT_EQ(r["rewardItems"].size(), 1u) << c.name;
        EXPECT_EQ(r["rewardItems"][0]["reward_type"], c.rewardType) << c.name;
        EXPECT_EQ(r["rewardItems"][0]["reward_count"], 1) << c.name;
        // The costume leaves the allowance at 100 and the scroll takes one from it, which gives
        // 99.
        EXPECT_EQ(r["outValues"][0], c.allowanceLeft) << c.name;
    }
    EXPECT_EQ(owns("costume_weapon_01"), 1) << "given once";
    EXPECT_EQ(owns("wing_03"), 0);
    // Scrolls are looked up in a stored JSON value and not in the items table that owns counts.
    // The offer's id 7 appears there as WeaponScroll_07.
    const json scrolls = s.WithStore([&](server::Store& st) {
        return json::parse(server::ReadOnlyValue(st, playerId, "scroll_inventory").value_or("{}"));
    });
    EXPECT_EQ(scrolls["OwnedScrollList"], (json::array({{{"Id", "WeaponScroll_07"}, {"Count", 1}}}))) << "kept by the server";
}

} // namespace
