// Raids and guild raids on one server with several players: rooms opened, joined to their cap and
// refused past it, started, reported and settled by the server from the scores it accepted; the
// rewards it granted; the day's entries and the tickets past them; the guild raid's season score and
// the season rewards; the room channels only for the room's members.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/raid/RaidBoss.h"
#include "server/Accounts.h"
#include "server/functions/PowerEstimate.h"
#include "server/functions/RaidRooms.h"
#include "ServerTestSupport.h"
#include "support/TitleData.h"
#include "support/KeptHero.h"

namespace {

using namespace servertest;

// The ticket authenticates a player's function calls, while the id names the same player in store
// queries, channel names and join requests.
struct Player {
    std::string ticket;
    std::string id;
};

// A new fixture is built for each test, so every test starts with its own server and clock. Time
// moves only when a test changes the clock, which makes elapsed seconds and day changes exact.
class RaidTest : public ::testing::Test {
protected:
    RaidTest() {
        // The options are adjusted before the server is built, because they are moved into it and
        // this local copy is of no use afterwards.
        auto options = Options(clock);
        // every draw takes the last outcome: a trophy reward, the last trophy row that covers the floor
        options.randomBelow = [](std::uint32_t bound) { return bound - 1; };
        // the tests pass days and weeks on the server's clock without signing in again
        options.sessionLifetime = std::chrono::hours(24 * 30);
        s = std::make_unique<server::Server>(std::move(options));
    }
    // Signs a new player in through the server. EXPECT stands here because gtest's ASSERT macros
    // return without a value, which does not compile in a function that returns one.
    Player Join(const std::string& name) {
        auto reply = SignIn(*s, name);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return {reply.data["SessionTicket"].get<std::string>(), reply.data["PlayerId"].get<std::string>()};
    }
    // Players whose kept records are heroes at the caps, whose power deals any damage a floor takes.
    std::vector<Player> Players(int n) {
        std::vector<Player> out;
        // The index in the name keeps the accounts apart: raider0, raider1 and so on, in the same
        // order as the returned vector.
        for (int i = 0; i < n; ++i) out.push_back(Join("raider" + std::to_string(i)));
        Heroes(out);
        return out;
    }
    // Without an argument the function receives a JSON null, which is how the tests start a raid
    // without naming a floor.
    json Call(const Player& p, const char* function, json argument = nullptr) {
        return FunctionResult(*s, p.ticket, function, std::move(argument));
    }
    // A room is identified by its host's player id together with the raid index. The index alone
    // does not name it.
    json Join(const Player& p, const Player& host, std::int64_t index) {
        return Call(p, "raidJoin", {{"hostPlayerId", host.id}, {"hostRaidIndex", index}});
    }
    // Reads the rewards granted to a player, oldest first, each as the item and its amount in one
    // text, such as "trophy_01 1".
    std::vector<std::string> Grants(const Player& p) {
        return s->WithStore([&](server::Store& st) {
            std::vector<std::string> out;
            auto q = st.Prepare("SELECT item_id || ' ' || amount FROM pending_grants WHERE player_id = ? ORDER BY id");
            q.Bind(1, p.id);
            while (q.Step()) out.push_back(q.Text(0));
            return out;
        });
    }
    // Changes one key of the inventory and writes the whole document back, so the other keys
    // survive. A player without a record starts from an empty object. The number is stored as
    // text, the form Tickets reads.
    void SetTickets(const Player& p, int tickets) {
        s->WithStore([&](server::Store& st) {
            json inventory = json::parse(server::ReadOnlyValue(st, p.id, "inventory_data").value_or("{}"));
            inventory["TicketRaid"] = std::to_string(tickets);
            server::SetReadOnlyValue(st, p.id, "inventory_data", inventory.dump(), 0);
            return 0;
        });
    }
    // The players' kept records: heroes at the levels given (the caps by default).
    void Heroes(const std::vector<Player>& players, int level = 1000, int gearLevel = 200) {
        s->WithStore([&](server::Store& st) {
            for (const Player& p : players) testsupport::WriteKeptHero(st, p.id, level, gearLevel);
            return 0;
        });
    }
    // Asks the server's own estimate for the bound, so the expectations follow the title data and
    // the kept records instead of fixed numbers.
    game::BigInteger DamagePerSecondBound(const Player& p) {
        return s->WithStore([&](server::Store& st) { return server::DamagePerSecondBound(st, s->titleData(), p.id); });
    }
    std::string KeptScore(const Player& p) { return KeptRaidScore(*s, p.id); }
    // The inventory record must already exist with TicketRaid as text, so call SetTickets first.
    // The optional is dereferenced without a check.
    std::string Tickets(const Player& p) {
        return s->WithStore([&](server::Store& st) {
            return json::parse(*server::ReadOnlyValue(st, p.id, "inventory_data"))["TicketRaid"].get<std::string>();
        });
    }
    // Checks the channel rule directly, at the test clock's present moment. Dividing by one second
    // turns the time since the epoch into the whole number passed to the rule.
    bool MayFollow(const Player& p, const std::string& channel) {
        return s->WithStore([&](server::Store& st) {
            return server::MayFollowRaidChannel(st, p.id, channel, clock.now.time_since_epoch() / std::chrono::seconds(1));
        });
    }
    // Declared before the server so that it is built first and destroyed last. The server was
    // given options made from this clock and sees each change a test makes to it.
    ManualClock clock;
    std::unique_ptr<server::Server> s;
};

// Exactly the health of the floor 1 boss, as text for the score field. One such report is enough
// to win that floor.
const std::string kFloorOneHp = testsupport::SampleRaidBossHp(1).ToString();

TEST_F(RaidTest, RoomFillsToItsCapOnThePlayersActuallyInIt) {
    // Player 0 hosts and players 1 to 11 join, which makes twelve and fills the room. Players 12
    // and 13 are left over to meet the cap.
    auto p = Players(14);
    json opened = Call(p[0], "raidOpen");
    ASSERT_EQ(opened["error"], false) << opened.dump();
    const std::int64_t index = opened["raidIndex"];
    EXPECT_EQ(Join(p[0], p[0], index)["reasonOfError"], "raid_not_open") << "the host cannot join its own room";
    // The host is right but the room number is one too high, so the pair names no open room.
    EXPECT_EQ(Call(p[1], "raidJoin", {{"hostPlayerId", p[0].id}, {"hostRaidIndex", index + 1}})["reasonOfError"], "raid_not_open");
    // ASSERT stops the test at the first failed join, since the checks below mean something only
    // with a full room.
    for (int i = 1; i < 12; ++i) ASSERT_EQ(Join(p[i], p[0], index)["error"], false) << i;
    EXPECT_EQ(Join(p[12], p[0], index)["reasonOfError"], "raid_full");
    // one leaves before the start: a place is free again, and the one who left is out of the room's channels
    const std::string score = "ingame_raid_0_" + p[0].id + "_" + std::to_string(index);
    EXPECT_TRUE(MayFollow(p[11], score));
    ASSERT_EQ(Call(p[11], "raidLeave", {{"willGetReward", false}, {"skillUseCount", 0}})["error"], false);
    EXPECT_FALSE(MayFollow(p[11], score));
    EXPECT_FALSE(MayFollow(p[13], score)) << "never a member";
    EXPECT_TRUE(MayFollow(p[13], "system_raid_list_01")) << "the list is for everyone";
    // The earlier refusal does not bar player 12. Its join brings the room back to twelve, so
    // player 13 is refused next.
    EXPECT_EQ(Join(p[12], p[0], index)["error"], false);
    EXPECT_EQ(Join(p[13], p[0], index)["reasonOfError"], "raid_full");
    // Player 1 is still a member of the room that has not started, which keeps it from opening one
    // of its own.
    EXPECT_EQ(Call(p[1], "raidOpen")["reasonOfError"], "already_in_raid");
    EXPECT_EQ(Call(p[1], "raidStart")["reasonOfError"], "raid_not_open") << "only the host starts";
}

TEST_F(RaidTest, ServerDecidesTheWinFromTheAcceptedScoresAndGrantsTheReward) {
    auto p = Players(4);
    const std::int64_t index = Call(p[0], "raidOpen")["raidIndex"];
    for (int i = 1; i < 4; ++i) ASSERT_EQ(Join(p[i], p[0], index)["error"], false);
    ASSERT_EQ(Call(p[0], "raidStart", {{"floor", 1}})["error"], false);
    EXPECT_EQ(Call(p[0], "raidStart", {{"floor", 1}})["reasonOfError"], "raid_not_open") << "started once";
    // Accepted damage is limited by the time since the start, so the clock moves before anyone
    // reports.
    clock.now += std::chrono::seconds(40);

    // The division drops a remainder of up to 3, and the added 1 makes four shares cover it. With
    // a health of 103 a share is 26: four give 104 and win, three give 78 and lose. The win below
    // therefore needs the damage of the member who dodged.
    const game::BigInteger quarter = testsupport::SampleRaidBossHp(1) / 4 + 1;
    // a member's report waits for the room
    json first = Call(p[1], "raidLeave", {{"willGetReward", true}, {"skillUseCount", 2}, {"score", quarter.ToString()}});
    // Three of the four have yet to report, so the room can neither be won nor pay anything.
    EXPECT_EQ(first["settled"], false);
    EXPECT_TRUE(first["raidRewards"].empty());
    // one member dodged (no reward for it) but its damage counts
    Call(p[2], "raidLeave", {{"willGetReward", false}, {"skillUseCount", 0}, {"score", quarter.ToString()}});
    Call(p[3], "raidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", quarter.ToString()}});
    // This is the fourth and last report, so the room settles within this call and the reply
    // already carries the result and the host's reward.
    json last = Call(p[0], "raidEnd", {{"willGetReward", true}, {"skillUseCount", 1}, {"score", quarter.ToString()}});
    ASSERT_EQ(last["settled"], true) << last.dump();
    EXPECT_EQ(last["isWin"], true);
    ASSERT_EQ(last["raidRewards"].size(), 1u);
    // the trophy of floor 1, times the multiplier of four players (1.6) taken whole
    EXPECT_EQ(last["raidRewards"][0], (json{{"itemId", "trophy_01"}, {"count", "1"}, {"usedTicket", 0}}));
    EXPECT_EQ(Grants(p[0]), std::vector<std::string>{"trophy_01 1"});
    EXPECT_EQ(Grants(p[2]), std::vector<std::string>{}) << "a dodger gets nothing";
    // the members who reported before are told at their next refresh, once
    json told = Call(p[1], "raidRefresh", {{"goldRewardWeight", "0"}, {"heartRewardWeight", "0"}, {"gemRewardWeight", 0},
                                          {"raidTicketRewardWeight", 0}});
    EXPECT_EQ(told["raidRewards"].size(), 1u);
    // One of the day's five entries has been used: 5 - 1 = 4.
    EXPECT_EQ(told["dailyLimitLeft"], 4);
    // The first refresh delivered the reward, so a second one has nothing to tell. The single
    // grant checked next shows that it was not paid twice either.
    EXPECT_TRUE(Call(p[1], "raidRefresh")["raidRewards"].empty());
    EXPECT_EQ(Grants(p[1]), std::vector<std::string>{"trophy_01 1"});
}

TEST_F(RaidTest, ForgedScoreIsIgnoredAndTheRoomLoses) {
    auto p = Players(2);
    const std::int64_t index = Call(p[0], "raidOpen")["raidIndex"];
    Join(p[1], p[0], index);
    Call(p[0], "raidStart");
    // a score above the boss's health is not one the battle allows; nor is text that is no number
    const game::BigInteger beyond = testsupport::SampleRaidBossHp(1) + 1;
    Call(p[1], "raidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", beyond.ToString()}});
    json end = Call(p[0], "raidEnd", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", "lots"}});
    // A refused score still counts as its sender's report. Both players have reported, so the room
    // settles at once, on a total of zero.
    EXPECT_EQ(end["settled"], true);
    EXPECT_EQ(end["isWin"], false);
    EXPECT_TRUE(end["raidRewards"].empty());
    EXPECT_TRUE(Grants(p[0]).empty());
    EXPECT_TRUE(Grants(p[1]).empty());
}

// A member's damage counts only as far as the power of its kept records deals it in the time since the
// room's start (with the estimate's margin); beyond, it counts nothing, and the room is won or lost on
// the damage that counts.
TEST_F(RaidTest, ADamageBeyondWhatTheMembersPowerDealsSinceTheStartCountsNothing) {
    auto p = Players(4);
    // Overwrites the records that Players wrote at the caps. The host keeps its full power, which
    // the last report of this test relies on.
    Heroes({p[1], p[2], p[3]}, 100, 1); // heroes of level 100, far below the caps
    const std::int64_t index = Call(p[0], "raidOpen")["raidIndex"];
    for (int i = 1; i < 4; ++i) Join(p[i], p[0], index);
    // a floor whose boss outlasts level-100 heroes
    constexpr int kFloor = 30;
    ASSERT_EQ(Call(p[0], "raidStart", {{"floor", kFloor}})["error"], false);
    clock.now += std::chrono::seconds(40);
    // The most damage the server accepts from a weak member: damage per second, times the elapsed
    // seconds plus the slack, times the margin. For example, 100 per second with a slack of 5 and
    // a margin of 2 would give 100 * 45 * 2 = 9000. It is measured on p[1] and holds for p[2] and
    // p[3], whose heroes have the same levels.
    const game::BigInteger bound =
        DamagePerSecondBound(p[1]) * game::BigInteger(40 + server::kRunSlackSeconds) * game::BigInteger(server::kPowerMargin);
    const game::BigInteger hp = testsupport::SampleRaidBossHp(kFloor);
    // Keeps bound + 1 below the boss's health, so the first case can be refused for lack of power
    // and not for exceeding the health. It also puts the full health out of a weak member's reach.
    ASSERT_LT(bound * 4, hp) << "weak heroes beside the boss";
    // The host's own report must not be cut by its power, or the near miss at the end would prove
    // nothing.
    ASSERT_GT(DamagePerSecondBound(p[0]), hp) << "the host deals the floor in a second";

    // The member is held by reference into the players' vector, which must not change size while
    // the cases are in use.
    struct Case {
        const Player& member;
        game::BigInteger reported;
        std::string kept;
    };
    const Case cases[] = {
        {p[1], bound + 1, "0"},               // beyond the power in 40 s
        {p[2], bound, bound.ToString()},      // the power's whole
        {p[3], hp, "0"},                      // a floor's health from a weak hero
    };
    // A score beyond the bound is dropped whole and kept as "0", not trimmed to the bound. A score
    // equal to the bound is kept in full.
    for (const Case& c : cases) {
        Call(c.member, "raidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", c.reported.ToString()}});
        EXPECT_EQ(KeptScore(c.member), c.kept) << c.reported.ToString();
    }
    // the host's damage closes the gap only as far as the counted damage goes
    const json end = Call(p[0], "raidEnd", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", (hp - bound - 1).ToString()}});
    ASSERT_EQ(end["settled"], true);
    // The counted total is 0 + bound + 0 + (hp - bound - 1) = hp - 1. With a health of 1000 and a
    // bound of 200 that is 200 + 799 = 999. Had either refused score counted, the room would have
    // won.
    EXPECT_EQ(end["isWin"], false) << "one short: the forged damage did not count";
    EXPECT_TRUE(Grants(p[0]).empty());
}

TEST_F(RaidTest, RoomSettlesWithoutTheMembersWhoNeverReport) {
    auto p = Players(2);
    const std::int64_t index = Call(p[0], "raidOpen")["raidIndex"];
    Join(p[1], p[0], index);
    Call(p[0], "raidStart");
    json end = Call(p[0], "raidEnd", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", kFloorOneHp}});
    // Player 1 has not reported, so the room stays open to its report although the host's score
    // alone covers the boss's health.
    EXPECT_EQ(end["settled"], false);
    EXPECT_EQ(Call(p[0], "raidOpen")["error"], false) << "a reported host may open its next room";
    // Moves the clock by exactly the window and no more, so the check also fixes the edge: at that
    // second the time for reports is over.
    clock.now += std::chrono::seconds(server::kRaidReportWindow);
    json told = Call(p[0], "raidRefresh");
    ASSERT_EQ(told["raidRewards"].size(), 1u) << "the window passed: the room settled on what it had";
    // The room has settled without player 1, and a late report is refused instead of reopening it.
    EXPECT_EQ(Call(p[1], "raidLeave", {{"willGetReward", true}, {"score", "1"}})["reasonOfError"], "raid_not_open");
}

TEST_F(RaidTest, EntriesPastTheDayNeedTicketsAndAWinTakesThem) {
    auto p = Players(2);
    SetTickets(p[0], 0);
    SetTickets(p[1], 50);
    // The clock stands still through the loop, so these are five rooms on one server day, despite
    // the counter's name. Both players report each time, which frees them for the next room.
    for (int day = 0; day < 5; ++day) {
        const std::int64_t index = Call(p[0], "raidOpen")["raidIndex"];
        Join(p[1], p[0], index);
        Call(p[0], "raidStart");
        Call(p[1], "raidLeave", {{"willGetReward", false}, {"score", "0"}});
        Call(p[0], "raidEnd", {{"willGetReward", false}, {"score", "0"}});
    }
    EXPECT_EQ(Call(p[0], "raidRefresh")["dailyLimitLeft"], 0);
    // The five entries are used up and the host holds no tickets, so the refusal comes when the
    // room is opened, before anyone could join.
    EXPECT_EQ(Call(p[0], "raidOpen")["reasonOfError"], "not_enough_ticket");
    SetTickets(p[0], 60);
    EXPECT_EQ(Join(p[1], p[0], Call(p[0], "raidOpen")["raidIndex"])["error"], false) << "50 tickets pay the first extra entry";
    Call(p[1], "raidLeave", {{"willGetReward", false}});
    // The host closes this room without having started it. It costs no tickets and no entry, as
    // the balance and the count at the end of the test show.
    Call(p[0], "raidEnd", {{"willGetReward", false}});
    const std::int64_t index = Call(p[0], "raidOpen")["raidIndex"];
    Join(p[1], p[0], index);
    Call(p[0], "raidStart");
    Call(p[1], "raidLeave", {{"willGetReward", false}, {"score", "0"}});
    json end = Call(p[0], "raidEnd", {{"willGetReward", true}, {"score", kFloorOneHp}});
    ASSERT_EQ(end["raidRewards"].size(), 1u);
    // two players: the payback rate 0.1 of 50 tickets
    EXPECT_EQ(end["raidRewards"][0]["usedTicket"], 5);
    // The win took 50 * 0.1 = 5 of the 60 tickets. Holding 50 was needed to enter, but the whole
    // price was not charged.
    EXPECT_EQ(Tickets(p[0]), "55");
    // Six started rooms against five daily entries give 5 - 6 = -1. The count goes below zero for
    // entries past the day.
    EXPECT_EQ(Call(p[0], "raidRefresh")["dailyLimitLeft"], -1);
    // The clock has not moved before this in the test, so the refresh sees one gap of exactly 24
    // hours, which is also one change of the UTC day.
    clock.now += std::chrono::hours(24);
    json next = Call(p[0], "raidRefresh");
    EXPECT_EQ(next["dailyLimitLeft"], 5) << "a new UTC day";
    EXPECT_EQ(next["dayPassed"], 1);
    EXPECT_EQ(next["hourPassed"], 24);
}

TEST_F(RaidTest, TicketPurchaseTakesTheGemsAndGrantsTheTicketsOnTheServer) {
    const Player p = Join("buyer");
    // Reads the balance from the store at each call, so the checks see what the server kept and
    // not what a reply claims.
    auto gems = [&] { return s->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, p.id, "GE"); }); };
    SetTickets(p, 30);
    s->WithStore([&](server::Store& st) {
        server::SetCurrencyAmount(st, p.id, "GE", 150);
        return 0;
    });
    // A null refusal marks a purchase that must succeed. The two balances are those expected after
    // the call, whether it was refused or not.
    struct Case {
        int amount;
        const char* refusal; // none: bought
        std::int64_t gemsAfter;
        const char* ticketsAfter;
    };
    // The cases share one account and their order matters. One gem buys one ticket: 200 is refused
    // at 150 gems, 100 leaves 50 gems and 130 tickets, 51 fails by a single gem, and 50 empties
    // the balance for 180 tickets.
    for (const Case& c : {Case{200, "not_enough_gem", 150, "30"}, Case{100, nullptr, 50, "130"},
                          Case{51, "not_enough_gem", 50, "130"}, Case{50, nullptr, 0, "180"}}) {
        const json reply = Call(p, "purchaseRaidTicket", {{"amount", c.amount}});
        if (c.refusal) {
            EXPECT_EQ(reply["reasonOfError"], c.refusal) << c.amount;
        } else {
            EXPECT_EQ(reply["ticketRaid"], std::stoi(c.ticketsAfter)) << c.amount;
        }
        // Checked after refusals too, so a refused purchase must leave both gems and tickets as
        // they were.
        EXPECT_EQ(gems(), c.gemsAfter) << c.amount;
        EXPECT_EQ(Tickets(p), c.ticketsAfter) << c.amount;
    }
}

// Adds a guild to the raid fixture: player 0 creates it, players 1 and 2 join, and player 3 stays
// outside for the tests that need a stranger or a newcomer.
class GuildRaidTest : public RaidTest {
protected:
    GuildRaidTest() {
        p = Players(4);
        for (const Player& m : p)
            s->WithStore([&](server::Store& st) {
                server::SetCurrencyAmount(st, m.id, "GE", 5000);
                server::SetReadOnlyValue(st, m.id, "inventory_data", json{{"GuildToken", 0}}.dump(), 0);
                // Gives each player a stage progress of 1, which equals the requirement the guild
                // is created with below.
                st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, "
                           "dps, updated_at) VALUES (?, '', 1, 0, 0, 0, 0)")
                    .Bind(1, m.id)
                    .Run();
                return 0;
            });
        json created = Call(p[0], "guildCreate", {{"guildName", "Raiders"}, {"guildFlagIndex", 1}, {"guildNotice", ""},
                                                 {"isPrivate", false}, {"requiredStageProgress", 1}});
        group = created["guildManagementData"]["GroupId"];
        // The guild to join is named by its creator's player id. The group id kept above serves
        // the channel name and the score bound.
        for (int i = 1; i < 3; ++i) Call(p[i], "guildJoin", {{"guildId", p[0].id}, {"userName", "x"}, {"userStageProgress", 1}});
        // the members joined two days ago: past the newcomers' wait
        s->WithStore([](server::Store& st) {
            // 172800 seconds are two days. The update has no condition but touches just the three
            // members there are by now. Player 3, if it joins later, keeps its true join time.
            st.Prepare("UPDATE guild_members SET joined_at = joined_at - 172800").Run();
            return 0;
        });
    }
    json Refresh(const Player& m) { return Call(m, "guildRaidRefresh", {{"QA", false}}); }
    std::vector<Player> p;
    std::string group;
};

TEST_F(GuildRaidTest, SeasonScoreFromTheMembersOwnScoresAndTheSeasonRewards) {
    EXPECT_EQ(Call(p[3], "guildRaidOpen", {{"QA", false}})["reasonOfError"], "not_guild_member");
    const std::int64_t index = Call(p[0], "guildRaidOpen", {{"QA", false}})["raidIndex"];
    EXPECT_EQ(Call(p[3], "guildRaidJoin", {{"hostPlayerId", p[0].id}, {"hostGuildRaidIndex", index}, {"QA", false}})["reasonOfError"],
              "not_guild_member");
    for (int i = 1; i < 3; ++i)
        ASSERT_EQ(Call(p[i], "guildRaidJoin", {{"hostPlayerId", p[0].id}, {"hostGuildRaidIndex", index}, {"QA", false}})["error"], false);
    EXPECT_TRUE(MayFollow(p[1], "system_raid_list_1_" + group));
    EXPECT_FALSE(MayFollow(p[3], "system_raid_list_1_" + group)) << "another guild's list";
    ASSERT_EQ(Call(p[0], "guildRaidStart")["error"], false);
    // The reports below must carry a season, and the server's own answer supplies it.
    const json season = Refresh(p[0])["currentSeason"];
    Call(p[1], "guildRaidLeave", {{"willGetReward", true}, {"season", season}, {"personalScore", 120}, {"skillUseCount", 0}});
    Call(p[2], "guildRaidLeave", {{"willGetReward", true}, {"season", season}, {"personalScore", 5'000'000}, {"skillUseCount", 0}});
    // the host's list claims more for the others than they reported: only its own first entry counts
    Call(p[0], "guildRaidEnd", {{"willGetReward", true}, {"score", 999999}, {"participantList", {p[0].id, p[1].id, p[2].id}},
                                {"participantScoreList", {80, 900000, 900000}}, {"season", season}, {"skillUseCount", 0},
                                {"checkTimeStampForChanges", true}});
    json now = Refresh(p[1]);
    EXPECT_EQ(now["score"], 200) << "80 + 120, the forged 5 000 000 ignored";
    // Positions count from zero, so this is first place.
    EXPECT_EQ(now["position"], 0);
    EXPECT_EQ(now["dailyLimitLeft"], 4);
    // The rank list arrives as JSON text inside the JSON reply and has to be parsed a second time.
    EXPECT_EQ(json::parse(now["guildRankList"].get<std::string>())[0]["name"], "Raiders");

    // the next season pays the last one's rewards once, the guild's experience once for the guild
    clock.now += std::chrono::hours(24 * 7);
    // Player 1 refreshes first in the new season, which makes this the call that also pays the
    // guild's experience. The zero expected for the host further down depends on that order.
    json paid = Refresh(p[1]);
    EXPECT_EQ(paid["lastSeasonPosition"], 0);
    EXPECT_EQ(paid["lastSeasonScore"], 200);
    EXPECT_EQ(paid["lastSeasonRewardGem"], 4000);
    EXPECT_EQ(paid["lastSeasonRewardGuildToken"], 3000);
    EXPECT_EQ(s->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, p[1].id, "GT"); }), 3000)
        << "into the one guild-token balance, which no sync replaces";
    EXPECT_EQ(paid["lastSeasonRewardExp"], 3000);
    EXPECT_FALSE(paid.contains("position")) << "no score yet this season";
    json again = Refresh(p[1]);
    EXPECT_EQ(again["lastSeasonRewardGem"], 0);
    json host = Refresh(p[0]);
    EXPECT_EQ(host["lastSeasonRewardGem"], 4000);
    EXPECT_EQ(host["lastSeasonRewardExp"], 0) << "the guild was paid by the first refresh";
    EXPECT_EQ(Refresh(p[2])["lastSeasonRewardGem"], 0) << "its only score was ignored: it did not score";
}

// A member's points count only as far as the power of its kept records gathers them in the time since
// the room's start.
TEST_F(GuildRaidTest, PointsBeyondWhatTheMembersPowerGathersSinceTheStartAreIgnored) {
    const std::int64_t index = Call(p[0], "guildRaidOpen", {{"QA", false}})["raidIndex"];
    for (int i = 1; i < 3; ++i)
        ASSERT_EQ(Call(p[i], "guildRaidJoin", {{"hostPlayerId", p[0].id}, {"hostGuildRaidIndex", index}, {"QA", false}})["error"], false);
    ASSERT_EQ(Call(p[0], "guildRaidStart")["error"], false);
    clock.now += std::chrono::seconds(20);
    // Computes the server's own limit for a member over a given number of seconds, so the reports
    // can sit exactly on it and one point past it.
    auto bound = [&](const Player& m, std::int64_t seconds) {
        return s->WithStore([&](server::Store& st) {
            return server::GuildRaidScoreBound(st, s->titleData(), m.id, group, seconds);
        });
    };
    const std::int64_t most = bound(p[1], 20);
    // Since most is below a million, most + 1 is still within the flat cap, and a refusal of it
    // can come from the power alone.
    ASSERT_LT(most, 1'000'000) << "below the flat cap, so the power is what holds it";
    const json season = Refresh(p[0])["currentSeason"];
    Call(p[1], "guildRaidLeave", {{"willGetReward", true}, {"season", season}, {"personalScore", most + 1}, {"skillUseCount", 0}});
    Call(p[2], "guildRaidLeave", {{"willGetReward", true}, {"season", season}, {"personalScore", most}, {"skillUseCount", 0}});
    Call(p[0], "guildRaidEnd", {{"willGetReward", true}, {"score", 0}, {"participantList", {p[0].id, p[1].id, p[2].id}},
                                {"participantScoreList", {0, most, most}}, {"season", season}, {"skillUseCount", 0},
                                {"checkTimeStampForChanges", true}});
    // The sum is 0 from the host, 0 for the refused most + 1, and most from player 2. Trimming the
    // refused score, or believing the host's list, would give twice as much.
    EXPECT_EQ(Refresh(p[1])["score"], most) << "only the points the power gathers";
}

TEST_F(GuildRaidTest, RoomsOpenAndJoinOnlyInsideTheDailyPlayWindow) {
    // the default window runs from 00:55 to 23:55 UTC; the fixture's clock stands at 01:00
    const auto midnight = clock.now - std::chrono::hours(1);
    // Keeps the index of the last room that opened, which is the one player 1 opens at 23:50.
    std::int64_t lateIndex = 0;
    struct Case {
        int host;
        std::chrono::minutes at;
        bool open;
    };
    // The times sit on both edges: closed at 00:54, open at 00:55, open at 23:50, closed again at
    // 23:55. The two rooms have different hosts, since a host already in a room could not open
    // another. Player 2 is refused both times and so is still free for the join at the end.
    for (const Case& t : {Case{2, std::chrono::minutes(54), false}, Case{0, std::chrono::minutes(55), true},
                          Case{1, std::chrono::minutes(23 * 60 + 50), true}, Case{2, std::chrono::minutes(23 * 60 + 55), false}}) {
        // The first case sets the clock back six minutes from 01:00. The members joined two days
        // earlier, so their wait is over at each of these times.
        clock.now = midnight + t.at;
        const json opened = Call(p[t.host], "guildRaidOpen", {{"QA", false}});
        EXPECT_EQ(opened["error"], !t.open) << t.at.count() << " minutes after midnight";
        if (t.open) {
            lateIndex = opened.value("raidIndex", std::int64_t{0});
        } else {
            EXPECT_EQ(opened["reasonOfError"], "guild_raid_closed");
        }
    }
    // the room opened at 23:50 takes no one once the window has closed
    EXPECT_EQ(Call(p[2], "guildRaidJoin", {{"hostPlayerId", p[1].id}, {"hostGuildRaidIndex", lateIndex}, {"QA", false}})["reasonOfError"],
              "guild_raid_closed");
}

TEST_F(GuildRaidTest, NewcomerWaitsBeforeItsFirstGuildRaid) {
    // Joins after the fixture moved the others' join times back, so this membership is brand new.
    Call(p[3], "guildJoin", {{"guildId", p[0].id}, {"userName", "x"}, {"userStageProgress", 1}});
    EXPECT_EQ(Call(p[3], "guildRaidOpen", {{"QA", false}})["reasonOfError"], "guild_join_time_not_enough");
}

TEST_F(GuildRaidTest, AGuildRaidRoomTakesNoMoreThanTheGuildsMemberCap) {
    const std::int64_t index = Call(p[0], "guildRaidOpen", {{"QA", false}})["raidIndex"];
    // Counts the room's rows in the store, where the places taken by invented players show up too.
    auto headcount = [&] {
        return s->WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT COUNT(*) FROM raid_members WHERE host_id = ? AND raid_index = ?");
            q.Bind(1, p[0].id).Bind(2, index);
            q.Step();
            return q.Int(0);
        });
    };
    // places held by players who joined and left the guild since, up to 8: the cap of a level-1 guild
    const std::int64_t held = headcount();
    // The guild has three members, too few to fill the room by real joins, so the rows are written
    // directly. If the host alone is in the room, held is 1 and the loop adds former-member-1 to
    // former-member-7, eight in all.
    s->WithStore([&](server::Store& st) {
        for (std::int64_t i = held; i < 8; ++i)
            st.Prepare("INSERT INTO raid_members (host_id, raid_index, player_id, joined_order) VALUES (?, ?, ?, ?)")
                .Bind(1, p[0].id)
                .Bind(2, index)
                .Bind(3, "former-member-" + std::to_string(i))
                .Bind(4, i)
                .Run();
        return 0;
    });
    const json join{{"hostPlayerId", p[0].id}, {"hostGuildRaidIndex", index}, {"QA", false}};
    EXPECT_EQ(Call(p[1], "guildRaidJoin", join)["reasonOfError"], "raid_full");
    // The refused join must not have left a row behind.
    EXPECT_EQ(headcount(), 8);
    s->WithStore([&](server::Store& st) {
        // The loop's last value was 7, so this row exists, and removing it leaves seven places
        // taken.
        st.Prepare("DELETE FROM raid_members WHERE player_id = 'former-member-7'").Run();
        return 0;
    });
    EXPECT_EQ(Call(p[1], "guildRaidJoin", join)["error"], false) << "a freed place is taken";
}

} // namespace
