// The daily-reward calendars as the server keeps them: the table of each kind, the claimed days and the
// one claim a UTC day opens.
#include <gtest/gtest.h>

#include <fstream>

#include "game/model/DailyRewardListModel.h"
#include "support/TempDir.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;

// Kinds 1 to 3 set exactly one flag, and kind 0 sets none, which is how the plain daily calendar
// is asked for. Flags(2), for example, has only isSpecialDaily true. The comparisons yield JSON
// booleans, and the function takes nothing else: a number in a flag is answered with
// InvalidParams.
json Flags(int kind) {
    return {{"isNewDaily", kind == 1}, {"isSpecialDaily", kind == 2}, {"isNewbiePackageDaily", kind == 3}, {"QA", false}};
}

class DailyRewardServer : public ::testing::Test {
protected:
    DailyRewardServer() { SignInAs("daily-player"); }
    // Moves the whole fixture to another player: Info uses the new ticket from here on, and
    // SetCalendar the new playerId.
    void SignInAs(const std::string& id) {
        current = id;
        auto reply = SignIn(s, id);
        ticket = reply.data["SessionTicket"].get<std::string>();
        playerId = reply.data["PlayerId"].get<std::string>();
    }
    json Info(const json& argument) {
        auto reply = Script(s, ticket, "getDailyRewardInfo", argument);
        EXPECT_TRUE(reply.ok);
        return reply.data["FunctionResult"];
    }
    // What the device reads of an answer: days, claimed position, open claims.
    std::tuple<size_t, std::int64_t, std::int64_t> Read(int kind) {
        // The defaults are values that fail the test: a missing "error" counts as true, and -99 is
        // no count a calendar can have. The table arrives as JSON text inside the JSON answer, so
        // it is parsed a second time.
        const json r = Info(Flags(kind));
        EXPECT_EQ(r.value("error", true), false) << r.dump();
        game::DailyRewardListModel days;
        EXPECT_TRUE(game::FromJson(days, r.value("dailyRewardTable", "")));
        return {days.DailyRewardList.size(), r.value("userDailyRewardCount", -99), r.value("dailyRewardTicket", -99)};
    }
    // Works on an existing row only: an UPDATE that matches nothing changes nothing and reports no
    // error here. Tests therefore ask for the kind with Read before they set it. The claimed value
    // is a count, while Read returns the position of the last claimed day, one less: 3 comes back
    // as 2, and 0 as -1.
    void SetCalendar(int kind, std::int64_t claimed, std::int64_t tickets) {
        s.WithStore([&](server::Store& st) {
            st.Prepare("UPDATE daily_reward_state SET claimed = ?, tickets = ? WHERE player_id = ? AND kind = ?")
                .Bind(1, claimed)
                .Bind(2, tickets)
                .Bind(3, playerId)
                .Bind(4, kind)
                .Run();
            return 0;
        });
    }
    // A day later the session has lapsed: the player signs in again.
    void NextDay() {
        // Adding 24 hours reaches the next UTC date whatever the hour, so exactly one new claim
        // day begins.
        clock.now += std::chrono::hours(24);
        SignInAs(current);
    }

    // Members are built in this order: the server's options take the clock, so it must come first.
    // The constructor body signs in only after both exist.
    ManualClock clock;
    server::Server s{Options(clock)};
    std::string current, ticket, playerId;
};

TEST_F(DailyRewardServer, EachKindSendsItsDaysAndOpensOneClaimADay) {
    // kind -> days of the packaged table
    const std::pair<int, size_t> kinds[] = {{0, 7}, {1, 7}, {2, 5}};
    // Kind 3 is left out because its claim also depends on a purchase. The second Read shows that
    // asking neither uses up the open claim nor adds another.
    for (const auto& [kind, days] : kinds) {
        EXPECT_EQ(Read(kind), std::make_tuple(days, std::int64_t{-1}, std::int64_t{1})) << kind;
        EXPECT_EQ(Read(kind), std::make_tuple(days, std::int64_t{-1}, std::int64_t{1})) << kind << ": asked again the same day";
    }
    const json first = Info(Flags(0));
    game::DailyRewardListModel daily;
    // Stops the test on failure, since the lines below index the second day of the list.
    ASSERT_TRUE(game::FromJson(daily, first["dailyRewardTable"].get<std::string>()));
    EXPECT_EQ(daily.DailyRewardList[1].ItemId, "gem");
    EXPECT_EQ(daily.DailyRewardList[1].ItemCode, "GE");
    EXPECT_EQ(daily.DailyRewardList[1].ItemCount, 50);

    // A claim left open is still the one open the next day: claims do not pile up.
    NextDay();
    EXPECT_EQ(std::get<2>(Read(0)), 1);
    // Three days claimed, none open: the next day opens the fourth.
    SetCalendar(0, 3, 0);
    // The Read above already opened this date's claim, so setting the tickets to 0 looks like a
    // claim taken today, and asking again must not open another.
    EXPECT_EQ(std::get<2>(Read(0)), 0) << "the day's claim was taken";
    NextDay();
    EXPECT_EQ(Read(0), std::make_tuple(size_t{7}, std::int64_t{2}, std::int64_t{1}));
}

TEST_F(DailyRewardServer, AFinishedCalendarOpensNoMoreClaimsButTheDailyOneStartsOver) {
    // Creates the rows that SetCalendar updates below.
    for (int kind : {0, 1}) Read(kind);
    SetCalendar(0, 7, 0);
    SetCalendar(1, 7, 0);
    NextDay();
    EXPECT_EQ(Read(0), std::make_tuple(size_t{7}, std::int64_t{-1}, std::int64_t{1})) << "a new round";
    // Seven claimed days read as position 6. Kind 0 had the same count and went back to -1 with a
    // claim open; this one stays at its end with none.
    EXPECT_EQ(Read(1), std::make_tuple(size_t{7}, std::int64_t{6}, std::int64_t{0})) << "every new-user day claimed";
}

TEST_F(DailyRewardServer, TheNewbieCalendarOpensOnlyAfterThePackageWasBought) {
    // The days are shown before the purchase; only the claim is withheld.
    EXPECT_EQ(Read(3), std::make_tuple(size_t{7}, std::int64_t{-1}, std::int64_t{0}));
    s.WithStore([&](server::Store& st) {
        st.Prepare("INSERT INTO items (instance_id, player_id, item_id, purchased_at) VALUES ('newbie', ?, "
                   "'bundle_package_newbie', 0)")
            .Bind(1, playerId)
            .Run();
        return 0;
    });
    // The Read before the purchase did not use up this date's claim.
    EXPECT_EQ(std::get<2>(Read(3)), 1) << "the same day, once bought";
}

TEST_F(DailyRewardServer, CalendarsArePerPlayerAndKind) {
    Read(0);
    SetCalendar(0, 4, 0);
    EXPECT_EQ(std::get<1>(Read(1)), -1) << "another kind";
    SignInAs("daily-player-2");
    EXPECT_EQ(Read(0), std::make_tuple(size_t{7}, std::int64_t{-1}, std::int64_t{1})) << "another player";
}

TEST_F(DailyRewardServer, AKindOutsideTheTableIsRefused) {
    // Each argument sets two kind flags, which selects no calendar. The flags left out are no
    // argument error: the answer is an ordinary refusal with a reason.
    for (const json& argument : {json{{"isNewDaily", true}, {"isSpecialDaily", true}},
                                 json{{"isSpecialDaily", true}, {"isNewbiePackageDaily", true}, {"QA", true}}}) {
        const json r = Info(argument);
        EXPECT_EQ(r["error"], true) << argument.dump();
        EXPECT_EQ(r["reasonOfError"], "not_open_type");
        EXPECT_FALSE(r.contains("dailyRewardTable"));
    }
    // Bad argument types are script errors; the dispatcher refuses a call without a session.
    for (const json& argument : {json{{"isNewDaily", 1}}, json{{"QA", "yes"}}, json::array()}) {
        auto reply = Script(s, ticket, "getDailyRewardInfo", argument);
        ASSERT_TRUE(reply.ok);
        EXPECT_EQ(reply.data["Error"]["Error"], "InvalidParams") << argument.dump();
    }
    EXPECT_FALSE(Script(s, "not-a-ticket", "getDailyRewardInfo", Flags(0)).ok);
}

TEST(DailyRewardTable, AKindTheTableLacksOrCannotReadIsRefused) {
    testsupport::TempDir root;
    std::filesystem::copy(DataRoot() / "title", root / "title", std::filesystem::copy_options::recursive);
    std::filesystem::copy(DataRoot() / "server", root / "server", std::filesystem::copy_options::recursive);
    // The temporary stream closes at the end of this statement, so the file is complete before the
    // server below is built on the directory. Writing to a copy leaves the packaged tables as they
    // are for other tests.
    std::ofstream(root / "server" / "daily_rewards.json", std::ios::trunc)
        << R"({"Daily": [{"ItemId": "gem", "ItemCode": "GE", "ItemCount": 5}], "NewUser": [],
              "Special": [{"ItemId": "gem", "ItemCount": "many"}]})";
    ManualClock clock;
    server::ServerOptions options = Options(clock);
    options.dataRoot = root.path();
    server::Server s{options};
    const std::string ticket = SignIn(s, "table-player").data["SessionTicket"].get<std::string>();
    // Reduces an answer to one word: the refusal's reason, or "answered" when no error is
    // reported.
    auto reason = [&](int kind) {
        json r = Script(s, ticket, "getDailyRewardInfo", Flags(kind)).data["FunctionResult"];
        return r.value("error", false) ? r.value("reasonOfError", "") : std::string("answered");
    };
    EXPECT_EQ(reason(0), "answered");
    EXPECT_EQ(reason(1), "not_open_type") << "no days";
    EXPECT_EQ(reason(2), "not_open_type") << "a day that does not read";
    EXPECT_EQ(reason(3), "not_open_type") << "not in the table";
}

} // namespace
