// The rewards whose limits the server keeps: daily claims, playtime credited by the server's clock, free
// gems, the VIP exchange, the supply box's minutes, attendance and growth support.
#include <gtest/gtest.h>

#include "game/model/PlaytimeRewardListModel.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/shell/DateText.h"
#include "server/Accounts.h"
#include "ServerTestSupport.h"
#include "support/ServerItems.h"

namespace {

using namespace servertest;

// Each test gets its own server running on a clock that the test moves by hand, with one player
// already signed in. The tests call the server's functions as the device would, and use the store
// directly to set up or read what those calls don't return.
class RewardsServer : public ::testing::Test {
protected:
    // The members are initialised before this body runs, so the server already exists when the
    // first sign-in reaches it.
    RewardsServer() { SignInAgain(); }
    void SignInAgain() {
        auto reply = SignIn(s, "reward-player");
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    // A function's own refusal arrives inside FunctionResult and passes these checks; only a
    // failed call or an Error entry fails the test here. The server's time is removed so that a
    // test can compare a whole reply with a literal object.
    json Call(const std::string& function, json argument = nullptr) {
        auto reply = Script(s, ticket, function, std::move(argument));
        EXPECT_TRUE(reply.ok) << function;
        EXPECT_FALSE(reply.data.contains("Error")) << reply.data.dump();
        json result = reply.data["FunctionResult"];
        if (result.is_object()) result.erase("serverUtcTime");
        return result;
    }
    // Reads refusals whose "error" is a boolean. The playtime functions answer with a number
    // there, which the json library will not convert to bool, so their tests compare the code
    // directly.
    std::string Refusal(const json& r) { return r.value("error", false) == true ? r.value("reasonOfError", "?") : "none"; }
    std::int64_t Balance(const char* code) {
        return s.WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, code); });
    }
    void SetBalance(const char* code, std::int64_t amount) {
        s.WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, playerId, code, amount);
            return 0;
        });
    }
    std::vector<std::string> PendingGrants() {
        return s.WithStore([&](server::Store& st) {
            std::vector<std::string> grants;
            // Settled grants are left out, and the rest come oldest first as text such as "gold
            // 10000", joined by the query so that a test can compare plain strings.
            auto q = st.Prepare("SELECT item_id || ' ' || amount FROM pending_grants WHERE player_id = ? AND settled_at IS NULL ORDER BY id");
            q.Bind(1, playerId);
            while (q.Step()) grants.push_back(q.Text(0));
            return grants;
        });
    }
    // Moves the server's time without waiting. Jumps of twelve hours or more are followed by
    // SignInAgain, because the ticket held from before would have lapsed.
    void Advance(std::chrono::seconds by) { clock.now += by; }
    // Replaces the player's whole user_data record directly in the store, so a test can hold
    // claims there that the server's own records don't support.
    void SetSynced(const game::ServerUserModel& user) {
        s.WithStore([&](server::Store& st) {
            server::SetReadOnlyValue(st, playerId, "user_data", game::ToJson(user), 0);
            return 0;
        });
    }
    // The stage the server ranks the player by, as a sync within its bounds wrote it.
    void SetRankedStage(std::int64_t stage) {
        s.WithStore([&](server::Store& st) {
            // The first call inserts the row; a later one changes the stage alone and leaves the
            // other columns as they were. The numbered parameters let ?2 serve both branches.
            st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                       "updated_at) VALUES (?1, 'Server01', ?2, 0, 0, 0, 0) ON CONFLICT (player_id) DO UPDATE SET "
                       "stage_progress = ?2")
                .Bind(1, playerId)
                .Bind(2, stage)
                .Run();
            return 0;
        });
    }
    std::string Today() {
        return game::datetext::FormatDate(std::chrono::floor<std::chrono::days>(clock.now));
    }

    // Has to stay declared above the server: members are built in declaration order, and
    // Options(clock) needs a clock that already exists. Destruction runs in reverse, so the server
    // goes first.
    ManualClock clock; // 2026-12-27 01:00 UTC
    server::Server s{Options(clock)};
    std::string ticket, playerId;
};

const json kDaily{{"isNewDaily", false}, {"isSpecialDaily", false}, {"isNewbiePackageDaily", false}, {"QA", false}};

TEST_F(RewardsServer, ADailyClaimOnceADayTheNextOneFromUtcMidnight) {
    Call("getDailyRewardInfo", kDaily);
    const json first = Call("getDailyReward", kDaily);
    EXPECT_EQ(first, (json{{"error", false}, {"itemId", "gold"}, {"count", 10000}}));
    EXPECT_EQ(PendingGrants(), std::vector<std::string>{"gold 10000"}) << "gold is the device's: held for the sync";
    EXPECT_EQ(Refusal(Call("getDailyReward", kDaily)), "no_ticket");
    // one second before midnight still the same day; a new sign-in as the session lapses
    Advance(std::chrono::hours(22) + std::chrono::minutes(59) + std::chrono::seconds(59));
    SignInAgain();
    EXPECT_EQ(Refusal(Call("getDailyReward", kDaily)), "no_ticket");
    // The clock goes from 23:59:59 to 00:00:00 on 28 December. Only 23 hours have passed since the
    // first claim, so the limit follows the calendar day and not a rolling 24 hours.
    Advance(std::chrono::seconds(1));
    const std::int64_t gems = Balance("GE");
    EXPECT_EQ(Call("getDailyReward", kDaily), (json{{"error", false}, {"itemId", "gem"}, {"count", 50}}));
    EXPECT_EQ(Balance("GE"), gems + 50) << "a backend currency is paid into its balance";
    const json info = Call("getDailyRewardInfo", kDaily);
    EXPECT_EQ(info["userDailyRewardCount"], 1);
    EXPECT_EQ(info["dailyRewardTicket"], 0);
}

TEST_F(RewardsServer, PlaytimeIsCreditedByTheServersClockAndItsRewardsInOrder) {
    auto report = [&](std::int64_t seconds, const std::string& day) {
        return Call("refreshDailyPlaytime", {{"playtime", seconds}, {"lastTimeDay", day}});
    };
    // The claim states 99999 seconds played, far more than any reward needs. A refusal for too
    // little playtime therefore shows that the server goes by its own count.
    auto receive = [&](std::vector<int> indexes) {
        return Call("receivePlaytimeReward", {{"rewardCount", indexes.size()}, {"rewardIndexes", indexes},
                                              {"playtime", 99999}, {"lastTimeDay", Today()}, {"QA", false}});
    };
    Advance(std::chrono::minutes(10));
    // The device reports 5000 seconds, but only 600 have passed on the server's clock, so 600 are
    // credited.
    const json first = report(5000, Today());
    ASSERT_EQ(first["error"], 0);
    game::DailyPlaytimeInfo record;
    ASSERT_TRUE(game::FromJson(record, first["playtimeReward"].get<std::string>()));
    EXPECT_EQ(record.PlaytimeSecond, 600) << "ten minutes since the sign-in";
    EXPECT_EQ(record.LastTimeDay, Today());
    // No time has passed since the last report, so the lower figure must leave the stored record
    // exactly as it was, text and all.
    EXPECT_EQ(report(100, Today())["playtimeReward"], first["playtimeReward"]) << "the count never goes back";

    // Reward 1 is also short of playtime, yet the answer is the order code: the order is checked
    // before the time.
    EXPECT_EQ(receive({1})["error"], -10304) << "the next reward first";
    // Index 0 is due but index 1 is not, and the whole request is refused. The claim of index 0
    // alone still succeeds below, so a refused batch takes nothing.
    EXPECT_EQ(receive({0, 1})["error"], -10303) << "30 minutes are not played yet";
    const std::int64_t gems = Balance("GE");
    EXPECT_EQ(receive({0}), (json{{"error", 0}, {"position", 1}, {"addGemAmount", 20}, {"addFeatherAmount", 0}}));
    EXPECT_EQ(Balance("GE"), gems + 20);
    EXPECT_EQ(receive({0})["error"], -10304) << "taken once";

    EXPECT_EQ(report(700, "2026-12-26")["error"], -10302) << "the device still counts yesterday";
    EXPECT_EQ(report(700, "2026-12-28")["error"], -10301);
    // the next UTC day starts from nothing
    Advance(std::chrono::hours(24));
    SignInAgain();
    Advance(std::chrono::minutes(1));
    // Cleared so that values parsed from the first day's record can't satisfy the check below.
    record = {};
    ASSERT_TRUE(game::FromJson(record, report(60, Today())["playtimeReward"].get<std::string>()));
    EXPECT_EQ(std::make_pair(record.Position, record.PlaytimeSecond), std::make_pair(0, 60));
}

TEST_F(RewardsServer, FreeGemsWithinTheDailyLimitAndThePauseBetween) {
    EXPECT_EQ(Call("requestFreeGemDailyLeftLimit")["leftLimit"], 5);
    const std::int64_t gems = Balance("GE");
    const json first = Call("getFreeGemAds");
    EXPECT_EQ(first["gemCount"], 50);
    EXPECT_EQ(first["leftLimit"], 4);
    EXPECT_EQ(Refusal(Call("getFreeGemAds")), "not_yet") << "within the pause";
    // With the claim above these make five, the whole daily limit. Each waits out the five-minute
    // pause first.
    for (int i = 0; i < 4; ++i) {
        Advance(std::chrono::minutes(5));
        EXPECT_EQ(Call("getFreeGemAds")["error"], false) << i;
    }
    // The pause has to be over here too, or the refusal could be "not_yet" and would say nothing
    // about the daily limit.
    Advance(std::chrono::minutes(5));
    EXPECT_EQ(Refusal(Call("getFreeGemAds")), "daily_limit_over");
    EXPECT_EQ(Balance("GE"), gems + 5 * 50);
    Advance(std::chrono::hours(24));
    SignInAgain();
    EXPECT_EQ(Call("requestFreeGemDailyLeftLimit")["leftLimit"], 5) << "a new day";
}

TEST_F(RewardsServer, TheVipExchangeTakesWholeExchangesOnly) {
    // 25 points pay for 20 points' worth of exchange at ten gems a point, and 5 stay in the
    // balance. Those 5 are too few for another exchange, so the second request is refused.
    SetBalance("VP", 25);
    const std::int64_t gems = Balance("GE");
    EXPECT_EQ(Call("requestVIPReward", json::object()),
              (json{{"error", false}, {"usedVIPPoint", 20}, {"rewardGemAmount", 200}}));
    EXPECT_EQ(Balance("VP"), 5);
    EXPECT_EQ(Balance("GE"), gems + 200);
    EXPECT_EQ(Refusal(Call("requestVIPReward", json::object())), "not_enough_vip_point");
}

TEST_F(RewardsServer, TheSupplyBoxCountsTheServersMinutesUpToADay) {
    EXPECT_EQ(Call("requestSupplyBox")["minPassed"], 0) << "just signed up";
    Advance(std::chrono::minutes(90) + std::chrono::seconds(30));
    EXPECT_EQ(Call("requestSupplyBox")["minPassed"], 90);
    auto result = [&](std::int64_t minutes) {
        return Call("requestSupplyBoxResult", {{"prvGold", "100"}, {"nowGold", "250"}, {"minsPassedServer", minutes},
                                               {"minsPassedLocal", minutes}, {"finalSupplyBoxIncome", "100"},
                                               {"receiveGold", "150"}});
    };
    // The request above handed out 90 minutes, so 91 is one too many. The refusal uses nothing up:
    // the claim for 90 still goes through.
    EXPECT_EQ(Refusal(result(91)), "minutes_not_given");
    EXPECT_EQ(result(90)["error"], false);
    EXPECT_EQ(PendingGrants(), std::vector<std::string>{"gold 150"});
    // 90 minutes 30 seconds were counted as 90. These 30 seconds complete another minute only if
    // the earlier request kept its remainder instead of restarting the count from the current
    // time.
    Advance(std::chrono::seconds(30));
    EXPECT_EQ(Call("requestSupplyBox")["minPassed"], 1) << "the half minute left over counts on";
    // No result call came in between, so the request itself moves the count on; asking again
    // within the same minute gives 0.
    EXPECT_EQ(Call("requestSupplyBox")["minPassed"], 0) << "collected";
    Advance(std::chrono::hours(72));
    SignInAgain();
    // 72 hours are 4320 minutes, and the server gives one day's worth, 1440.
    EXPECT_EQ(Call("requestSupplyBox")["minPassed"], 1440);
}

TEST_F(RewardsServer, AttendanceOnceADayInsideTheEventsWindow) {
    const json info = Call("requestAttendanceEventInfo", {{"QA", false}});
    EXPECT_EQ(info["error"], false);
    EXPECT_EQ(info["lastAttendanceTimeStamp"], -1);
    auto claim = [&](int index) { return Call("requestAttendanceEventReward", {{"selectedRewardIndex", index}, {"QA", false}}); };
    // Rewards are taken in order, so index 1 is refused while index 0 is still open.
    EXPECT_EQ(Refusal(claim(1)), "invalid_index");
    const std::int64_t gems = Balance("GE");
    const json first = claim(0);
    EXPECT_EQ(first["itemCode"], "GE");
    EXPECT_EQ(first["count"], 100);
    EXPECT_EQ(Balance("GE"), gems + 100);
    EXPECT_EQ(Refusal(claim(1)), "already_received") << "the same day";
    // From 01:00 this lands exactly on midnight, so the next day's claim opens after 23 hours.
    Advance(std::chrono::hours(23));
    SignInAgain();
    EXPECT_EQ(claim(1)["itemCode"], "FE");
    // after the window (the sample event ends 2027-01-31)
    clock.now = std::chrono::sys_days{std::chrono::year{2027} / 2 / 1} + std::chrono::hours(1);
    SignInAgain();
    const json late = Call("requestAttendanceEventInfo", {{"QA", false}});
    EXPECT_EQ(Refusal(late), "event_expired");
    EXPECT_TRUE(late.contains("attendanceEventInfo")) << "the event is still sent";
    // Index 2 is next in order and the day is new, which leaves the closed window as the reason
    // for the refusal.
    EXPECT_EQ(Refusal(claim(2)), "event_expired");
}

TEST_F(RewardsServer, GrowthSupportOncePerReachedMilestone) {
    // The id and the index both name the milestone, so claim(10) sends "growth_support_00_10" with
    // index 10.
    auto claim = [&](int stage) {
        return Call("requestGrowthSupportFree",
                    {{"growthSupportRewardId", "growth_support_00_" + std::to_string(stage)}, {"index", stage}, {"QA", false}});
    };
    EXPECT_EQ(Refusal(claim(10)), "stage_not_reached");
    // the stage the sync ranked
    s.WithStore([&](server::Store& st) {
        // Stage 25 lies between milestones: 10 and 20 are reached, 30 is not.
        st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                   "updated_at) VALUES (?, '', 25, 0, 0, 0, 0)")
            .Bind(1, playerId)
            .Run();
        return 0;
    });
    const std::int64_t gems = Balance("GE");
    const json first = claim(10);
    EXPECT_EQ(first["rewardGemAmount"], 100);
    EXPECT_EQ(first["updatedReceivedRewardList"], R"(["growth_support_00_10"])");
    EXPECT_EQ(Balance("GE"), gems + 100);
    EXPECT_EQ(Refusal(claim(10)), "already_received");
    EXPECT_EQ(Refusal(claim(30)), "stage_not_reached");
    // Milestone 20 is reached and unclaimed, so the mismatch between id and index is what refuses
    // this.
    EXPECT_EQ(Refusal(Call("requestGrowthSupportFree",
                           {{"growthSupportRewardId", "growth_support_00_10"}, {"index", 20}, {"QA", false}})),
              "invalid_reward") << "the id names another milestone";
    EXPECT_EQ(Refusal(Call("requestGrowthSupport", {{"growthSupportRewardId", "growth_support_01_20"},
                                                    {"index", 20}, {"packageNumber", 1}, {"QA", false}})),
              "not_purchased");
}

// Titles 1 and 2 wait for stage 600 and 1000, 3 for 1000 kills, 4 for tower floor 50, 5 for 100 rune
// merges, 6 for 20 won raids, 7 for 1000 summons.
TEST_F(RewardsServer, NamingTitleRewardsArePaidOnceByTheTableOnlyForTitlesTheServersRecordsShowMet) {
    // a new account at stage 1 whose sync holds every title claimed
    game::ServerUserModel user;
    user.StageProgress = 1;
    user.TitleNamingComplets = {1, 2, 3, 4, 5, 6, 7};
    SetSynced(user);
    const std::int64_t gems = Balance("GE");
    const std::int64_t feathers = Balance("FE");
    const json all{{"isQa", false}, {"indexes", {1, 2, 3, 4, 5, 6, 7}}};
    EXPECT_EQ(Call("timeNamingGetCurrentReward", all),
              (json{{"error", false}, {"granted", json::array()}, {"rewards", json::array()}, {"refused", {1, 2, 3, 4, 5, 6, 7}}}));
    EXPECT_EQ(Balance("GE"), gems);
    EXPECT_EQ(Balance("FE"), feathers);

    // the stage the server ranks the player by reaches 600 and twenty raids were won
    SetRankedStage(600);
    s.WithStore([&](server::Store& st) {
        testsupport::SetProgressCount(st, playerId, "raid_wins", 20);
        return 0;
    });
    // Title 2 moves to the waiting list, so it no longer counts as claimed; title 3 stays claimed
    // but is not asked for below.
    user.TitleNamingComplets = {1, 3, 6};
    user.TitleNamingRewards = {2};
    SetSynced(user);
    // the device asks more than the table gives and names a title not claimed yet
    const json asked{{"isQa", false}, {"indexes", {1, 2, 6, 9}}, {"rewardItemTypes", {"GE", "FE", "GE", "GE"}},
                     {"counts", {5000, 100, 30, 10}}};
    // Title 1 asks for 5000 and gets 50, title 6 asks for 30 and gets 80, together 130. Titles 2
    // and 9 appear in neither list: "refused" names claimed titles whose condition isn't met.
    EXPECT_EQ(Call("timeNamingGetCurrentReward", asked),
              (json{{"error", false},
                    {"granted", {1, 6}},
                    {"rewards", {{{"index", 1}, {"itemType", "GEM"}, {"count", 50}}, {{"index", 6}, {"itemType", "GEM"}, {"count", 80}}}},
                    {"refused", json::array()}}));
    EXPECT_EQ(Balance("GE"), gems + 130) << "the table's amounts";
    EXPECT_EQ(Balance("FE"), feathers) << "title 2 is not claimed in the synced record";
    EXPECT_EQ(Call("timeNamingGetCurrentReward", asked),
              (json{{"error", false}, {"granted", json::array()}, {"rewards", json::array()}, {"refused", json::array()}}));
    EXPECT_EQ(Balance("GE"), gems + 130) << "paid once";
}

TEST_F(RewardsServer, OnlyATitleTheServersRecordsShowMetIsWornAndItsTagReplacesTheLast) {
    // a stage-1 player whose sync holds titles claimed and the stage title's progress at 1000
    game::ServerUserModel user;
    user.StageProgress = 1;
    user.TitleNamingComplets = {1, 3};
    user.TitleNamingRewards = {2};
    game::ServerTitleNamnigProgress stage;
    stage.cnTp = 1;
    stage.v = 1000;
    user.TitleNamingProgress = {stage};
    SetSynced(user);
    s.WithStore([&](server::Store& st) {
        server::SetProfileTag(st, playerId, "Server01", true);
        return 0;
    });
    auto naming = [&] {
        std::vector<std::string> out;
        for (const auto& tag : s.WithStore([&](server::Store& st) { return server::ProfileTags(st, playerId); }))
            if (tag.find("namingTitle_") != std::string::npos) out.push_back(tag);
        return out;
    };
    EXPECT_EQ(Refusal(Call("setNamingTitle", {{"isQa", false}, {"index", 1}})), "TitleNotEarned")
        << "the synced progress is the device's word";
    EXPECT_EQ(naming(), std::vector<std::string>{});

    SetRankedStage(650);
    struct Case {
        const char* name;
        int index;
        bool worn;
        std::vector<std::string> tags;
    };
    // The rows run in order on one player and build on each other: the first puts the tag on, the
    // refused ones must leave it there, and -1 removes it.
    const Case cases[] = {
        {"claimed and met by the ranked stage", 1, true, {"namingTitle_title_naming_1"}},
        {"waiting, not claimed", 2, false, {"namingTitle_title_naming_1"}},
        {"claimed but the kills the hunt can have made stop short", 3, false, {"namingTitle_title_naming_1"}},
        {"no such title", 77, false, {"namingTitle_title_naming_1"}},
        {"taken off", -1, true, {}},
    };
    for (const Case& c : cases) {
        const json reply = Call("setNamingTitle", {{"isQa", false}, {"index", c.index}});
        // A reply without "error" counts as a refusal, so a malformed answer can't pass as a worn
        // title.
        EXPECT_EQ(!reply.value("error", true), c.worn) << c.name << " " << reply.dump();
        EXPECT_EQ(naming(), c.tags) << c.name;
    }
    const auto tags = s.WithStore([&](server::Store& st) { return server::ProfileTags(st, playerId); });
    EXPECT_NE(std::find(tags.begin(), tags.end(), "Server01"), tags.end()) << "other tags stay";
}

TEST_F(RewardsServer, TheLocalTimeCallPaysTheSyncedHotTimeDropsOnceWithinTheDaysAccount) {
    auto hold = [&](std::int32_t feathers, std::int32_t runeDust) {
        s.WithStore([&](server::Store& st) {
            game::ServerInventoryModel record;
            record.HotTimeItemContainer.HotTimeFeather = feathers;
            record.HotTimeItemContainer.HotTimeRuneDust = runeDust;
            server::SetReadOnlyValue(st, playerId, "inventory_data", game::ToJson(record), 0);
            return 0;
        });
    };
    const json update{{"localTimeValue", 9}, {"HotTimeItemLimitContainerList", json::array()}};
    SetBalance("FE", 10);
    SetBalance("RD", 0);
    // 01:00: the day's window (12:00 to 14:00) has not opened, so no drop can have fallen yet
    hold(40, 7);
    EXPECT_EQ(Call("updateLocTimeValAndHotTimeDrops", update)["currentFeatherAmount"], 10);
    EXPECT_EQ(Balance("RD"), 0);
    // 13:00, inside the day's window.
    Advance(std::chrono::hours(12));
    SignInAgain();
    hold(40, 7);
    json r = Call("updateLocTimeValAndHotTimeDrops", update);
    EXPECT_EQ(r["currentFeatherAmount"], 50);
    EXPECT_EQ(r["currentRuneDustAmount"], 7);
    r = Call("updateLocTimeValAndHotTimeDrops", update);
    EXPECT_EQ(r["currentFeatherAmount"], 50) << "the kept record holds none after the payment";

    // the open event's daily feather cap is 200: a day pays no more
    hold(480, 0);
    // 40 of the day's 200 feathers were already paid, so 160 of these 480 are added to the balance
    // of 50, making 210.
    EXPECT_EQ(Call("updateLocTimeValAndHotTimeDrops", update)["currentFeatherAmount"], 10 + 200);
    Advance(std::chrono::hours(24));
    SignInAgain();
    hold(20, 0);
    EXPECT_EQ(Call("updateLocTimeValAndHotTimeDrops", update)["currentFeatherAmount"], 10 + 200 + 20) << "a new UTC day";
}

} // namespace
