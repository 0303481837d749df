// The reward requests' arguments and how their replies are read: what each writes into the local copies
// and which callback it calls, for the answers the server gives and for damaged or missing ones.
#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <memory>

#include "engine/Prefs.h"
#include "game/backend/BackendClient.h"
#include "game/backend/RewardRequests.h"
#include "game/backend/ServerNetworkManager.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/SignedInWorld.h"

namespace {

using nlohmann::json;
using testsupport::FakeBackend;
namespace rewards = game::rewards;

// Exercises the reward requests on two levels. The tests on this fixture script the backend's
// reply, send one request, run frames until a callback has left its word in the shared string, and
// then look at the client's copies and the recorded argument. The later tests use a server whose
// clock they move themselves, and compare its stored balances with what the device shows. In both
// halves the table cases share one player and run in order, so an expected balance is usually a
// running total.
class RewardRequests : public testsupport::SignedInWorld {
protected:
    // Switches the service to the fake and signs a player in by hand. The 100 gems set here are
    // the base of the totals below: a reply of 50 gems must end at 150.
    RewardRequests() : backend(services::ServiceRegistry::Use<FakeBackend>()) {
        game::BackendClient::SignedInPlayer()->PlayerId = "PLAYER1";
        game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
        client->user->PlayerId = "PLAYER1";
        client->inventory->Gem(100);
        client->dailyPlaytimeInfo = std::make_shared<game::DailyPlaytimeInfo>();
    }
    // The credentials are reached through static calls and would outlive the fixture, so they are
    // dropped here; otherwise the next test would start signed in.
    ~RewardRequests() override { game::BackendClient::ForgetAllCredentials(); }
    // Keeps its own copy of the reply, because the parameter is gone by the time a request is
    // sent. The same reply serves each request until the next Answer replaces it.
    void Answer(json result) {
        backend.answer = [result](const FakeBackend::Sent&) { return FakeBackend::Script(result); };
    }
    // Expects exactly one recorded call of the function. Calls add up over a test, so read the
    // argument before sending the same function a second time. No call, or a call without a
    // parameter, gives a null value.
    json Argument(const std::string& function) {
        auto calls = backend.Function(function);
        EXPECT_EQ(calls.size(), 1u) << function;
        return calls.empty() ? json() : calls.back().request.value("FunctionParameter", json());
    }
    /// Runs frames until the reply was read; "success", "failure" or "none".
    std::string Outcome(const std::string& seen) {
        // The reference parameter matters: the callbacks write the string during these frames, and
        // a copy taken at the call would still be empty. The frames run in full, so a second,
        // wrong callback would overwrite the first word.
        for (int i = 0; i < 10; ++i) Frame();
        return seen.empty() ? "none" : seen;
    }
    game::InventoryModel& inventory() { return *client->inventory; }

    FakeBackend& backend;
    // Clear this before another request in the same test, or the word from the earlier reply would
    // pass for the later one.
    std::string seen;
    std::function<void()> ok = [this] { seen = "success"; };
    std::function<void()> fail = [this] { seen = "failure"; };
};

TEST_F(RewardRequests, ADailyClaimOfGemsClearsTheGemCountersFirst) {
    // Gives both counters a value that must disappear: after the claim the acquired count is 50,
    // not 120, and the used count is 0. The balance still goes from 100 to 150, so clearing the
    // counters takes no gems away.
    client->AcquiredGem(70);
    client->UsedGem(30);
    // Index 2 is the slot of the Special type: the claim uses up its ticket, 1 to 0, and raises
    // the claim count at the same index to 1.
    inventory().DailyRewardTicket[2] = 1;
    Answer({{"error", false}, {"itemId", "gem"}, {"count", 50}});
    game::DailyRewardModel got;
    rewards::RequestDailyReward(*client, game::DailyRewardType::Special, [&](const game::DailyRewardModel& m) {
        got = m;
        seen = "success";
    }, fail);
    EXPECT_EQ(Outcome(seen), "success");
    // Compares the whole object, so an extra field or a second flag set to true fails too.
    EXPECT_EQ(Argument("getDailyReward"),
              (json{{"isNewDaily", false}, {"isSpecialDaily", true}, {"isNewbiePackageDaily", false}, {"QA", false}}));
    EXPECT_EQ(std::make_tuple(got.ItemId, got.ItemCount), std::make_tuple(std::string("gem"), 50));
    EXPECT_EQ(inventory().Gem(), 150);
    EXPECT_EQ(client->AcquiredGem(), 50) << "only the claim's gems";
    EXPECT_EQ(client->UsedGem(), 0);
    EXPECT_EQ(inventory().DailyRewardTicket[2], 0);
    EXPECT_EQ(client->DailyRewardCount()[2], 1);
}

TEST_F(RewardRequests, PlaytimeRepliesByTheirIntegerCodes) {
    // Preferences may hold a playtime from elsewhere; they are emptied so that the missing key
    // below proves the refusal wrote nothing.
    engine::Prefs::DeleteAll();
    // These replies carry a number as their error: 0 is success, and another code goes unchanged
    // to the failure callback.
    Answer({{"error", -10302}});
    int32_t code = 0;
    rewards::RefreshDailyPlaytime(*client, ok, [&](int32_t c) {
        code = c;
        seen = "failure";
    });
    EXPECT_EQ(Outcome(seen), "failure");
    EXPECT_EQ(code, -10302);
    EXPECT_FALSE(engine::Prefs::HasKey("PLAYER1_local_playtime")) << "nothing kept on a refusal";

    seen.clear();
    // The playtime record is JSON text inside the JSON reply and is parsed a second time. Its
    // seconds also land in the preferences under a key that begins with the player's id, so
    // players on one device keep separate values.
    Answer({{"error", 0}, {"playtimeReward", R"({"position": 2, "playtimeSecond": 1800, "lastTimeDay": "2026-12-27"})"}});
    rewards::RefreshDailyPlaytime(*client, ok, {});
    EXPECT_EQ(Outcome(seen), "success");
    EXPECT_EQ(client->DailyPlaytime()->Position, 2);
    EXPECT_EQ(engine::Prefs::GetInt("PLAYER1_local_playtime", 0), 1800);

    // a claim: an empty answer still counts as received; an empty list sends a count of 0
    seen.clear();
    // The null reply counts as success but pays nothing, which the gem total further down
    // confirms.
    Answer(nullptr);
    rewards::ReceivePlaytimeReward(*client, {}, ok, [&](int32_t) { seen = "failure"; });
    EXPECT_EQ(Outcome(seen), "success");
    // Checked before the second claim goes out, because Argument accepts a single recorded call.
    EXPECT_EQ(Argument("receivePlaytimeReward")["rewardCount"], 0);
    seen.clear();
    Answer({{"error", 0}, {"position", 3}, {"addGemAmount", 20}, {"addFeatherAmount", 5}});
    const int32_t feathers = inventory().Feather;
    rewards::ReceivePlaytimeReward(*client, {2}, ok, [&](int32_t) { seen = "failure"; });
    EXPECT_EQ(Outcome(seen), "success");
    // The position is replaced by the reply's value while the amounts are added: 100 gems and 20
    // more make 120.
    EXPECT_EQ(std::make_tuple(client->DailyPlaytime()->Position, inventory().Gem(), inventory().Feather),
              std::make_tuple(3, 120, feathers + 5));
}

TEST_F(RewardRequests, GemRewardsMirrorWhatTheBackendGranted) {
    struct Case {
        const char* what;
        std::function<void()> send;
        json reply;
        std::string outcome;
        int32_t gems;
    };
    // Covers both exchanges: the refused one must leave 45 points, and the accepted one takes 30,
    // which leaves the 15 checked at the end.
    inventory().VipPoint = 45;
    // Three lists with the same old entry make a write to the wrong one visible. The request for
    // package 2 must replace the list at index 1 and leave index 0 alone.
    client->receivedGrowthSupportRewardList.assign(3, {"old"});
    // The gems column is a running total: 100, then 50 more for the free gems, 100 for the
    // exchange and 300 for the growth reward give 550. A reply without a gem count still succeeds
    // and adds nothing.
    const Case cases[] = {
        {"free gems without a count", [&] { rewards::GetFreeGemAds(*client, [&](int32_t) { seen = "success"; }, fail); },
         {{"error", false}, {"leftLimit", 2}}, "success", 100},
        {"free gems", [&] { rewards::GetFreeGemAds(*client, [&](int32_t) { seen = "success"; }, fail); },
         {{"error", false}, {"gemCount", 50}, {"leftLimit", 1}, {"nextFreeGemAdsTimeStamp", 1800000300}}, "success", 150},
        {"a refused VIP exchange", [&] { rewards::RequestVIPReward(*client, ok, fail); },
         {{"error", true}, {"reasonOfError", "not_enough_vip_point"}}, "failure", 150},
        {"a VIP exchange", [&] { rewards::RequestVIPReward(*client, ok, fail); },
         {{"error", false}, {"usedVIPPoint", 30}, {"rewardGemAmount", 100}}, "success", 250},
        {"a paid growth reward", [&] { rewards::RequestGrowthSupportReward(*client, "growth_support_02_20", 20, 2, ok, fail); },
         {{"error", false}, {"rewardGemAmount", 300}, {"updatedReceivedRewardList", R"(["growth_support_02_20"])"}},
         "success", 550},
        {"no answer", [&] { rewards::GetFreeGemDailyLeftLimit(*client, ok, fail); }, nullptr, "failure", 550},
    };
    for (const Case& c : cases) {
        seen.clear();
        Answer(c.reply);
        c.send();
        EXPECT_EQ(Outcome(seen), c.outcome) << c.what;
        EXPECT_EQ(inventory().Gem(), c.gems) << c.what;
    }
    EXPECT_EQ(inventory().VipPoint, 15);
    // Comes from the second free-gem reply; the unanswered request at the end of the table must
    // not reset it.
    EXPECT_EQ(client->FreeGemDailyLeftLimit(), 1);
    EXPECT_EQ(client->NextFreeGemAdsTimeStamp(), 1800000300);
    EXPECT_EQ(client->ReceivedGrowthSupportRewardList()[0], std::vector<std::string>{"old"});
    EXPECT_EQ(client->ReceivedGrowthSupportRewardList()[1], std::vector<std::string>{"growth_support_02_20"})
        << "only the package's own list";
    const auto vip = backend.Function("requestVIPReward");
    ASSERT_EQ(vip.size(), 2u);
    EXPECT_EQ(vip[0].request["FunctionParameter"], json::object()) << "an empty object";
    // An absent parameter and an explicit null both read as null here, so either form passes. The
    // exchange above differs: it must send an object, even an empty one.
    EXPECT_TRUE(backend.Function("getFreeGemAds")[0].request.value("FunctionParameter", json()).is_null())
        << "the free-gem requests send no argument";
}

TEST_F(RewardRequests, AttendanceRepliesKeepTheEventEvenWhenRefused) {
    std::string reason;
    // A refusal that still carries the event: the failure callback gets the reason, and the event
    // and the last day are stored all the same.
    Answer({{"error", true},
            {"reasonOfError", "event_expired"},
            {"lastAttendanceTimeStamp", 20813},
            {"attendanceEventInfo", R"({"TitleName": "winter", "AttendanceDayLimit": 7, "AttendanceEventRewardList": []})"}});
    rewards::RefreshAttendanceEventInfo(*client, ok, [&](const std::string& r) {
        reason = r;
        seen = "failure";
    });
    EXPECT_EQ(Outcome(seen), "failure");
    EXPECT_EQ(reason, "event_expired");
    // Ends the test on a null event, since the next line dereferences it.
    ASSERT_TRUE(client->AttendanceEventInfo());
    EXPECT_EQ(client->AttendanceEventInfo()->TitleName, "winter");
    EXPECT_EQ(client->LastAttendanceTimeStampDay(), 20813);

    // The last claim shows that a reply without an error can still end in failure: its gold kind
    // is not accepted and changes no balance. The other two bring the gems from 100 to 140 and the
    // feathers up by 10.
    const struct {
        json reply;
        std::string outcome;
    } claims[] = {
        {{{"error", false}, {"itemId", "gem"}, {"itemCode", "GE"}, {"count", 40}}, "success"},
        {{{"error", false}, {"itemId", "feather"}, {"itemCode", "FE"}, {"count", 10}}, "success"},
        {{{"error", false}, {"itemId", "gold"}, {"itemCode", "gold"}, {"count", 10}}, "failure"},
    };
    const int32_t feathers = inventory().Feather;
    for (const auto& c : claims) {
        seen.clear();
        Answer(c.reply);
        rewards::RequestAttendanceEventReward(*client, 0, ok, fail);
        EXPECT_EQ(Outcome(seen), c.outcome) << c.reply.dump();
    }
    EXPECT_EQ(inventory().Gem(), 140);
    EXPECT_EQ(inventory().Feather, feathers + 10);
}

TEST_F(RewardRequests, TheLocalTimeAnswerClearsThePendingHotTimeAmounts) {
    inventory().HotTimeItemContainer = std::make_unique<game::HotTimeItemContainer>();
    // Pending amounts that must be dropped and not added: the feathers stay at 7 instead of
    // becoming 11, and the dust becomes the reply's 90, not 92.
    inventory().HotTimeItemContainer->HotTimeFeather = 4;
    inventory().HotTimeItemContainer->HotTimeRuneDust = 2;
    inventory().Feather = 7;
    Answer({{"error", false}, {"currentRuneDustAmount", 90}});
    rewards::UpdateLocTimeValAndHotTimeDrops(*client);
    // The request takes no callback, so a fixed number of frames is run for the reply to be read.
    for (int i = 0; i < 10; ++i) Frame();
    EXPECT_EQ(inventory().HotTimeItemContainer->HotTimeFeather, 0);
    EXPECT_EQ(inventory().HotTimeItemContainer->HotTimeRuneDust, 0);
    EXPECT_EQ(inventory().Feather, 7) << "no feather amount in the answer";
    EXPECT_EQ(inventory().RuneDust, 90) << "replaced, not added";
    rewards::LogHotTimeEventDrops(*client, "gem", 3, 120);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(Argument("logHotTimeEventDrops")["dropInfo"], "Dropped Item : gem / Count : 3 / Stage : 120");
}

TEST_F(RewardRequests, TitleRewardsAreWhatTheServerAnsweredItPaidAndARefusalIsAFailure) {
    // The success flag says whether the reply was accepted, not whether it paid: a reply with no
    // rewards, or with refused titles alone, is still a success.
    struct Case {
        const char* name;
        FakeBackend::Answer answer;
        bool success;
        rewards::GrantedRewards granted;
        std::vector<int32_t> refused;
    };
    const Case cases[] = {
        {"the server's rewards",
         [](const FakeBackend::Sent&) {
             // Four entries of which two survive: an unknown kind and a negative count are left
             // out, and the rest keep their order. One bad entry does not spoil the whole reply.
             return FakeBackend::Script({{"error", false},
                                         {"rewards", {{{"index", 3}, {"itemType", "GEM"}, {"count", 50}},
                                                      {{"index", 7}, {"itemType", "FEATHER"}, {"count", 2}},
                                                      {{"index", 8}, {"itemType", "NOT_A_KIND"}, {"count", 9}},
                                                      {{"index", 9}, {"itemType", "GEM"}, {"count", -4}}}}});
         },
         true,
         {{game::GameItemType::GEM, 50}, {game::GameItemType::FEATHER, 2}},
         {}},
        {"a title its records do not show earned",
         [](const FakeBackend::Sent&) { return FakeBackend::Script({{"error", false}, {"refused", {7, "x"}}}); }, true, {}, {7}},
        {"a reply that pays nothing", [](const FakeBackend::Sent&) { return FakeBackend::Script({{"error", false}}); }, true, {}, {}},
        {"a refusal", [](const FakeBackend::Sent&) { return FakeBackend::Script({{"error", true}, {"refused", {3}}}); }, false, {}, {}},
        {"a reply that is no object", [](const FakeBackend::Sent&) { return FakeBackend::Script(json(12)); }, false, {}, {}},
        {"no reply", [](const FakeBackend::Sent&) { return FakeBackend::Fail(2, "ConnectionError", "down"); }, false, {}, {}},
    };
    for (const Case& c : cases) {
        backend.answer = c.answer;
        // Starts without a value, so a callback that never ran differs from one that reported
        // failure. The lists are local to the pass for the same reason: nothing is left from the
        // case before.
        std::optional<bool> got;
        rewards::GrantedRewards granted;
        std::vector<int32_t> refused;
        rewards::TitleNamingGetCurrentReward(
            *client, {3, 7}, [&](bool success, const rewards::GrantedRewards& g, const std::vector<int32_t>& r) {
                got = success;
                granted = g;
                refused = r;
            });
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(got, std::optional<bool>(c.success)) << c.name;
        EXPECT_EQ(granted, c.granted) << c.name;
        EXPECT_EQ(refused, c.refused) << c.name;
    }
    const auto calls = backend.Function("timeNamingGetCurrentReward");
    // One request per case, so the failed and refused ones were not sent again. The next line also
    // needs at least one entry.
    ASSERT_EQ(calls.size(), std::size(cases));
    // the device names the titles only: kinds and amounts are the server's
    EXPECT_EQ(calls[0].request["FunctionParameter"], (json{{"isQa", false}, {"indexes", {3, 7}}}));
}

} // namespace

// --- through the real server: the device counts what the server paid, and a refusal pays nothing ------

#include "server/Accounts.h"
#include "support/ServerWorld.h"

namespace {

// Works against the server in place of scripted replies. A balance can be read on both sides, the
// server's store and the device's copy, and the tests expect them to agree after each claim.
class ServerRewardRequests : public testsupport::ServerWorld {
protected:
    // Uses EXPECT because a fatal assertion cannot be used in a constructor. Tests that move the
    // clock sign in again with this same device name to get the same player back.
    ServerRewardRequests() { EXPECT_EQ(SignIn("reward-requests-device"), std::nullopt); }
    // Asks the store directly, so a device that merely counted up its own copy cannot make the
    // check pass. The player id is read per call and follows a change of sign-in.
    std::int64_t BackendCurrency(const char* code) {
        const std::string playerId = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::CurrencyAmount(st, playerId, code); });
    }
    void SetBackendCurrency(const char* code, std::int64_t amount) {
        const std::string playerId = client.User()->PlayerId;
        backend.server().WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, playerId, code, amount);
            return 0;
        });
    }
    /// Runs the request to its answer: "success" or "failure".
    std::string Run(const std::function<void(std::function<void()> ok, std::function<void()> fail)>& send) {
        // The loop ends as soon as a callback has written its word, so a request answered at once
        // runs no frame; after 30 frames without an answer the result is "none".
        std::string seen;
        send([&] { seen = "success"; }, [&] { seen = "failure"; });
        for (int i = 0; i < 30 && seen.empty(); ++i) Frame();
        return seen.empty() ? "none" : seen;
    }
};

TEST_F(ServerRewardRequests, FreeGemsAndTheVipExchangeShowWhatTheServerPaidAndARefusalPaysNothing) {
    SeedGems(100);
    // Drops the number that the success callback receives, so that this request fits the same
    // two-callback shape as the exchange and both can sit in one table.
    auto freeGems = [&](std::function<void()> ok, std::function<void()> fail) {
        game::rewards::GetFreeGemAds(client, [ok](int32_t) { ok(); }, fail);
    };
    auto vip = [&](std::function<void()> ok, std::function<void()> fail) { game::rewards::RequestVIPReward(client, ok, fail); };
    struct Case {
        const char* what;
        std::function<void()> before;
        std::function<void(std::function<void()>, std::function<void()>)> send;
        const char* outcome;
        std::int64_t serverGems;
    };
    // Each row starts from the state the previous one left. The second claim fails because no time
    // has passed, and the third succeeds once the clock is 300 seconds further. With 25 points,
    // two tickets pay 200 gems and 5 points remain, so a ticket costs 10 points and pays 100 gems.
    const Case cases[] = {
        {"free gems", [] {}, freeGems, "success", 150},
        {"again inside the pause between two claims", [] {}, freeGems, "failure", 150},
        {"after the pause", [&] { serverNow += std::chrono::seconds(300); }, freeGems, "success", 200},
        {"a VIP exchange without points", [] {}, vip, "failure", 200},
        {"a VIP exchange of two whole tickets",
         [&] {
             // Both sides get the 25 points: the server pays from its own balance, and the
             // device's copy has to end at the same 5.
             SetBackendCurrency("VP", 25);
             client.Inventory()->VipPoint = 25;
         },
         vip, "success", 400},
    };
    for (const Case& c : cases) {
        c.before();
        EXPECT_EQ(Run(c.send), c.outcome) << c.what;
        EXPECT_EQ(BackendCurrency("GE"), c.serverGems) << c.what;
        EXPECT_EQ(client.Inventory()->Gem(), c.serverGems) << c.what << ": the device shows the server's balance";
    }
    EXPECT_EQ(BackendCurrency("VP"), 5) << "the points of the tickets exchanged are spent";
    EXPECT_EQ(client.Inventory()->VipPoint, 5);
}

} // namespace

// --- through the real server: each claim is paid once, when the server counts it due ----------------

namespace {

TEST_F(ServerRewardRequests, DailyPlaytimeAttendanceAndGrowthClaimsArePaidOnceAndOnlyWhenTheServerCountsThemDue) {
    SeedGems(0);
    SetBackendCurrency("FE", 0);
    client.Inventory()->Feather = 0;
    // The playtime claims below write through this pointer, so it must exist before the first of
    // them runs.
    if (!client.dailyPlaytimeInfo) client.dailyPlaytimeInfo = std::make_shared<game::DailyPlaytimeInfo>();
    using Send = std::function<void(std::function<void()>, std::function<void()>)>;
    auto newUserDay = [&](std::function<void()> ok, std::function<void()> fail) {
        game::rewards::RequestDailyReward(client, game::DailyRewardType::NewUser, [ok](const game::DailyRewardModel&) { ok(); }, fail);
    };
    // Returns a request that claims one row while the device reports the given seconds. The values
    // are captured by copy because the request runs after this factory has returned.
    auto playtimeRow = [&](int32_t row, int32_t deviceSeconds) -> Send {
        return [this, row, deviceSeconds](std::function<void()> ok, std::function<void()> fail) {
            // The device reports 660 seconds both before and after the clock moves, yet only the
            // later claim is paid: the server goes by its own count, and eleven minutes are those
            // 660 seconds.
            client.dailyPlaytimeInfo->PlaytimeSecond = deviceSeconds; // what the device says it played
            game::rewards::ReceivePlaytimeReward(client, {row}, ok, [fail](int32_t) { fail(); });
        };
    };
    auto attendanceDay = [&](int32_t day) -> Send {
        return [this, day](std::function<void()> ok, std::function<void()> fail) {
            game::rewards::RequestAttendanceEventReward(client, day, ok, fail);
        };
    };
    auto freeGrowth = [&](std::function<void()> ok, std::function<void()> fail) {
        game::rewards::RequestGrowthSupportFreeReward(client, "growth_support_00_10", 10, ok, fail);
    };
    auto paidGrowth = [&](std::function<void()> ok, std::function<void()> fail) {
        game::rewards::RequestGrowthSupportReward(client, "growth_support_01_10", 10, 1, ok, fail);
    };
    auto reachStage = [&](int32_t stage) {
        // The stage is set on the device and then synced, because the server judges the milestone
        // by its own record and would otherwise still see the old stage.
        return [this, stage] {
            client.User()->StageProgress = stage;
            ASSERT_EQ(Sync(), std::nullopt);
        };
    };
    auto later = [&](std::chrono::seconds by) { return [this, by] { serverNow += by; }; };
    auto nextDay = [&] { // the session of the day before has run out
        serverNow += std::chrono::hours(24);
        // Signing out and in again after moving the clock replaces the expired session; the claims
        // that follow need a valid one.
        SignOut();
        ASSERT_EQ(SignIn("reward-requests-device"), std::nullopt);
    };
    const auto nothing = [] {};
    struct Case {
        const char* what;
        std::function<void()> before;
        Send send;
        const char* outcome;
        std::int64_t gems, feathers; // the server's balances after it, which the device shows
    };
    // Balances run on from row to row: 100 for the calendar, 20 for playtime, 100 for attendance
    // and 100 for the milestone make 320 gems. The next day adds 200 and 10 feathers. Failed rows
    // repeat the previous figures, so a refusal that paid anything would show. Moving a row
    // changes the totals below it.
    const Case cases[] = {
        {"the new player's first calendar day", nothing, newUserDay, "success", 100, 0},
        {"that calendar again the same day", nothing, newUserDay, "failure", 100, 0},
        {"a playtime row the server has not counted", nothing, playtimeRow(0, 660), "failure", 100, 0},
        {"the row after eleven minutes of play", later(std::chrono::minutes(11)), playtimeRow(0, 660), "success", 120, 0},
        {"the same row again", nothing, playtimeRow(0, 660), "failure", 120, 0},
        {"a row beyond the played time", nothing, playtimeRow(1, 660), "failure", 120, 0},
        {"the attendance event's first day", nothing, attendanceDay(0), "success", 220, 0},
        {"its next day on the same day", nothing, attendanceDay(1), "failure", 220, 0},
        {"a growth milestone before its stage", nothing, freeGrowth, "failure", 220, 0},
        {"the milestone at its stage", reachStage(10), freeGrowth, "success", 320, 0},
        {"the milestone again", nothing, freeGrowth, "failure", 320, 0},
        {"a paid package's milestone without the package", nothing, paidGrowth, "failure", 320, 0},
        {"the calendar's next day", nextDay, newUserDay, "success", 320, 200},
        {"a day of the attendance event skipped", nothing, attendanceDay(2), "failure", 320, 200},
        {"the attendance event's second day", nothing, attendanceDay(1), "success", 320, 210},
    };
    // The preparation runs first, then the claim, then both balances are read on both sides.
    // Comparing gems and feathers in each row also catches a payment in the wrong currency.
    for (const Case& c : cases) {
        c.before();
        EXPECT_EQ(Run(c.send), c.outcome) << c.what;
        EXPECT_EQ(BackendCurrency("GE"), c.gems) << c.what;
        EXPECT_EQ(BackendCurrency("FE"), c.feathers) << c.what;
        EXPECT_EQ(client.Inventory()->Gem(), c.gems) << c.what << ": the device shows the server's gems";
        EXPECT_EQ(client.Inventory()->Feather, c.feathers) << c.what << ": and its feathers";
    }
}

} // namespace

// --- through the real server: the comeback mail, the hot-time drops and the attendance event's window --

#include "game/backend/MailRequests.h"

namespace {

// Turns a day count from the clock's epoch into a time, by default 01:00 UTC. The hour keeps the
// moment clear of midnight, where it would sit on the border between two days.
std::chrono::system_clock::time_point OnDay(int day, int hour = 1) {
    return std::chrono::system_clock::time_point(std::chrono::sys_days(std::chrono::days(day))) + std::chrono::hours(hour);
}

TEST_F(ServerRewardRequests, AComebackMailComesOnceToAPlayerAwayBeforeTheEventsWindowAndPaysTheServersGems) {
    // the packaged event: day 20424 less 14 days of absence opens its window on day 20410; it ends on day 20514
    auto signIn = [&](const char* device, int day) {
        // The order matters: the clock moves while nobody is signed in, so the new session begins
        // on the wanted day and not on the day of the last case.
        SignOut();
        serverNow = OnDay(day);
        ASSERT_EQ(SignIn(device), std::nullopt);
    };
    // after the sign-in the game checks its device, which counts as being seen
    auto seen = [&] {
        // Either callback ends the wait; what counts is that the check has finished, not what it
        // answered.
        bool done = false;
        client.RefreshLastDevice(true, [&](bool, bool, bool) { done = true; }, [&](bool) { done = true; });
        for (int i = 0; i < 30 && !done; ++i) Frame();
        ASSERT_TRUE(done);
    };
    // Three players are last seen on day 20400, ten days before the window opens. The next step
    // brings one of them back on day 20411, inside it, which costs that player the mail.
    for (const char* device : {"comeback-away", "comeback-away-too-long", "comeback-back-inside"}) {
        signIn(device, 20400);
        seen();
    }
    signIn("comeback-back-inside", 20411);
    seen();
    struct Case {
        const char* what;
        const char* device;
        int day;
        int claims; // sent in the sign-in, before its device check
        bool mailed;
    };
    // Day 20514 is already too late, so the end day itself is outside the event. The player named
    // new has no earlier sign-in and therefore no absence. The player on day 20501 was paid the
    // day before and must get nothing more.
    const Case cases[] = {
        {"a player seen again inside the window", "comeback-back-inside", 20500, 1, false},
        {"a player who began inside it", "comeback-new", 20500, 1, false},
        {"a player last seen before the window, back inside it, claiming twice", "comeback-away", 20500, 2, true},
        {"the same player back again", "comeback-away", 20501, 1, false},
        {"a player away, back once the event ended", "comeback-away-too-long", 20514, 1, false},
    };
    for (const Case& c : cases) {
        // the sign-in claims the reward before the device check
        signIn(c.device, c.day);
        // Done after the sign-in because each device is a different player. The mail list is
        // emptied too, so the count below covers only what this case's claims brought.
        SeedGems(0);
        client.post.MailList.clear();
        // Two claims in one sign-in must still leave a single mail, which the size check after the
        // loop shows.
        for (int claim = 0; claim < c.claims; ++claim) {
            bool answered = false;
            client.RequestComebackEventReward([&] { answered = true; });
            for (int i = 0; i < 30 && !answered; ++i) Frame();
            ASSERT_TRUE(answered) << c.what;
        }
        seen();
        // Fatal, because the code after it takes the first mail and would read past an empty list.
        ASSERT_EQ(client.post.MailList.size(), c.mailed ? 1u : 0u) << c.what;
        if (!c.mailed) continue;
        // the mail the device shows is one the server holds: taking it pays the event's gems, once
        const int32_t mailId = client.post.MailList[0].Id;
        // Both callbacks merely end the wait, so the balance decides: the second taking must leave
        // 3000, not 6000, on the server and on the device.
        for (const char* take : {"taken", "taken again"}) {
            bool done = false;
            game::mail::RequestAttachedItem(
                client, mailId, [&](const std::string&, int32_t, bool, bool) { done = true; }, [&] { done = true; }, 0);
            for (int i = 0; i < 30 && !done; ++i) Frame();
            EXPECT_EQ(BackendGems(), 3000) << c.what << ", " << take;
            EXPECT_EQ(client.Inventory()->Gem(), 3000) << c.what << ", " << take;
        }
    }
}

TEST_F(ServerRewardRequests, HotTimeDropsArePaidOnlyInsideTheirWindowWithinTheDaysCapsAndOnce) {
    // December's hot time opens at 12:00 UTC; its caps a day: feathers 200, rune dust 300, latent stones 50
    for (const char* code : {"FE", "RD", "LA"}) SetBackendCurrency(code, 0);
    client.Inventory()->Feather = client.Inventory()->RuneDust = client.Inventory()->LatentAbilityStone = 0;
    // Builds a step that puts the given drops in the device's container, creating it if needed,
    // and syncs. Without the sync the server would pay from the record it already has.
    auto held = [&](int32_t feathers, int32_t dust, int32_t stones) {
        return [this, feathers, dust, stones] {
            game::InventoryModel& device = *client.Inventory();
            if (!device.HotTimeItemContainer) device.HotTimeItemContainer = std::make_unique<game::HotTimeItemContainer>();
            device.HotTimeItemContainer->HotTimeFeather = feathers;
            device.HotTimeItemContainer->HotTimeRuneDust = dust;
            device.HotTimeItemContainer->HotTimeLatentAbilityStone = stones;
            ASSERT_EQ(Sync(), std::nullopt); // the drops reach the server with the inventory record
        };
    };
    auto at = [&](int hour, std::function<void()> then) {
        return [this, hour, then] {
            // Cuts the time to midnight UTC before adding the hour, so the step sets the hour
            // within the current day whatever the time was. The inner step runs after that, and
            // its sync therefore happens at the new hour.
            const auto day = std::chrono::floor<std::chrono::days>(serverNow);
            serverNow = day + std::chrono::hours(hour);
            then();
        };
    };
    struct Case {
        const char* what;
        std::function<void()> before;
        std::int64_t feathers, dust, stones; // the server's balances after it, which the device shows
    };
    // The caps cover the whole day, earlier payments included: 30 feathers are paid first, and a
    // record of 500 then brings the balance to 200, not 230. Asking again without a new record
    // adds nothing.
    const Case cases[] = {
        {"drops held before the window opens", at(1, held(30, 40, 5)), 0, 0, 0},
        {"drops inside the window", at(13, held(30, 40, 5)), 30, 40, 5},
        {"the same record asked again", [] {}, 30, 40, 5},
        {"beyond the day's caps", at(14, held(500, 500, 500)), 200, 300, 50},
        {"the next day, before its window",
         [&] {
             // From 14:00 this lands at 14:00 on the next day; after the sign-in the last line
             // sets 01:00 of that day, before the window. The balances must stay as they were,
             // although a new day has begun.
             serverNow += std::chrono::hours(24);
             SignOut();
             ASSERT_EQ(SignIn("reward-requests-device"), std::nullopt);
             at(1, held(10, 10, 10))();
         },
         200, 300, 50},
    };
    for (const Case& c : cases) {
        c.before();
        game::rewards::UpdateLocTimeValAndHotTimeDrops(client);
        for (int i = 0; i < 10; ++i) Frame();
        EXPECT_EQ(BackendCurrency("FE"), c.feathers) << c.what;
        EXPECT_EQ(BackendCurrency("RD"), c.dust) << c.what;
        EXPECT_EQ(BackendCurrency("LA"), c.stones) << c.what;
        const game::InventoryModel& device = *client.Inventory();
        // Widens the device's counts to the type of the expected ones, so the two tuples compare
        // like with like.
        EXPECT_EQ(std::make_tuple(int64_t{device.Feather}, int64_t{device.RuneDust}, int64_t{device.LatentAbilityStone}),
                  std::make_tuple(c.feathers, c.dust, c.stones))
            << c.what << ": the device shows the server's balances";
    }
}

TEST_F(ServerRewardRequests, TheAttendanceEventPaysOnlyInsideItsWindowAndTheDeviceKeepsTheServersDayOfTheClaim) {
    // the packaged winter event runs from 2026-12-01 (day 20788) to 2027-01-31 (day 20849)
    SeedGems(0);
    struct Case {
        const char* what;
        int day;
        const char* info; // what reading the event gives: "success" or "failure"
        int32_t claimDay;
        const char* claim;
        std::int64_t gems;
        // Read back only after a successful claim, so the -1 in the first row is never compared.
        double lastClaimDay; // as the device keeps it
    };
    // Both border days count as inside: 20788 and 20849 pay, the days next to them do not. The
    // second claim comes 61 days after the first and is still reward index 1, so the index follows
    // the claims made and not the days passed. It leaves the gems at 100, since that day's reward
    // is not gems.
    const Case cases[] = {
        {"the day before the event", 20787, "failure", 0, "failure", 0, -1},
        {"its first day", 20788, "success", 0, "success", 100, 20788},
        {"its last day", 20849, "success", 1, "success", 100, 20849},
        {"the day after it", 20850, "failure", 2, "failure", 100, 20849},
    };
    for (const Case& c : cases) {
        SignOut();
        // Set between sign-out and sign-in, so that the session starts on the case's day.
        serverNow = OnDay(c.day);
        ASSERT_EQ(SignIn("reward-requests-device"), std::nullopt);
        EXPECT_EQ(Run([&](std::function<void()> ok, std::function<void()> fail) {
                      game::rewards::RefreshAttendanceEventInfo(client, ok, [fail](const std::string&) { fail(); });
                  }),
                  c.info)
            << c.what;
        EXPECT_EQ(Run([&](std::function<void()> ok, std::function<void()> fail) {
                      game::rewards::RequestAttendanceEventReward(client, c.claimDay, ok, fail);
                  }),
                  c.claim)
            << c.what;
        EXPECT_EQ(BackendCurrency("GE"), c.gems) << c.what;
        EXPECT_EQ(client.Inventory()->Gem(), c.gems) << c.what;
        // Compares text by making a string; comparing the two character pointers directly would
        // compare addresses. The event is then read once more, because the reply to that request
        // is what brings the server's last claim day to the device.
        if (c.claim == std::string("success")) {
            EXPECT_EQ(Run([&](std::function<void()> ok, std::function<void()> fail) {
                          game::rewards::RefreshAttendanceEventInfo(client, ok, [fail](const std::string&) { fail(); });
                      }),
                      "success");
            EXPECT_EQ(client.LastAttendanceTimeStampDay(), c.lastClaimDay) << c.what;
        }
    }
}

} // namespace
