// Two halberd-server processes on one PostgreSQL world, as several behind one address serve it: a
// session of one is good on the other, a write of one is seen by the other, a coupon taken on both at
// once is granted once, and the chat's lines cross from one to the other.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/ServerUserModel.h"
#include "PostgresWorld.h"
#include "RawHttp.h"
#include "server/Store.h"
#include "ServerProcess.h"

namespace {

using namespace servertest;
using nlohmann::json;

// Starts two servers on one database for each test and speaks to both over HTTP, so what is
// written through one port can be read through the other. SignIn yields the ticket that Script,
// KeptRecord and Gems send, and OpenChat goes on from it to the connection that the chat's calls
// send instead. Body turns an answer that is no JSON into a discarded value and doesn't throw, so
// a caller can ask is_object() before it looks inside.
json Body(const std::string& answer) { return json::parse(BodyOf(answer), nullptr, false); }

// The header brings its own line end, as Chatter::Header does, so either can be handed to Post as
// its last argument.
std::string Auth(const std::string& ticket) { return "X-Authorization: " + ticket + "\r\n"; }

class SharedWorld : public PostgresWorldTest {
protected:
    void SetUp() override {
        PostgresWorldTest::SetUp();
        // GTEST_SKIP and a fatal assertion leave only the function they stand in, so the base's
        // outcome has to be asked for here; without this the servers would be started after a
        // setup that had already given up.
        if (IsSkipped() || HasFatalFailure()) return;
        first = std::make_unique<ServerProcess>(world);
        second = std::make_unique<ServerProcess>(world);
        // A port of 0 or less means the server did not come up. The fatal failure keeps the test's
        // body from running, but TearDown still runs.
        ASSERT_GT(first->port(), 0) << first->firstLine();
        ASSERT_GT(second->port(), 0) << second->firstLine();
    }
    // Either pointer is null when SetUp returned early. A server that ends with a status other
    // than 0 fails the test it served, even if each check in the body held.
    void TearDown() override {
        if (second) {
            EXPECT_EQ(second->Stop(), 0);
        }
        if (first) {
            EXPECT_EQ(first->Stop(), 0);
        }
    }

    struct Player {
        std::string id, ticket;
    };
    // Creates the account on the first sign-in of a custom id. A reply without data gives an empty
    // Player, so the tests assert on the ticket before they use it.
    Player SignIn(int port, const std::string& customId) {
        const json reply = Body(Post(port, "/Client/LoginWithCustomID",
                                     json{{"CustomId", customId}, {"CreateAccount", true}}.dump()));
        if (!reply.is_object() || !reply.contains("data")) return {};
        return {reply["data"].value("PlayerId", ""), reply["data"].value("SessionTicket", "")};
    }
    // What the function itself returned lies deeper in the reply, under data and then
    // FunctionResult.
    json Script(int port, const std::string& ticket, const std::string& function, json argument) {
        return Body(Post(port, "/Client/ExecuteCloudScript",
                         json{{"FunctionName", function}, {"FunctionParameter", std::move(argument)}}.dump(), Auth(ticket)));
    }
    // The record is JSON kept as text inside the JSON reply, so it is parsed twice: first the
    // reply, then the key's Value. A key that isn't there gives null, which the caller's
    // is_object() tells from a record.
    json KeptRecord(int port, const std::string& ticket, const std::string& key) {
        const json reply = Body(Post(port, "/Client/GetUserReadOnlyData", json{{"Keys", {key}}}.dump(), Auth(ticket)));
        if (!reply.is_object() || !reply["data"]["Data"].contains(key)) return nullptr;
        return json::parse(reply["data"]["Data"][key].value("Value", ""), nullptr, false);
    }
    // A missing reply or balance gives -1, which no purse holds, so a failed read can't pass for a
    // player with 0 gems.
    std::int64_t Gems(int port, const std::string& ticket) {
        const json reply = Body(Post(port, "/Client/GetUserInventory", "{}", Auth(ticket)));
        return reply.is_object() ? reply["data"]["VirtualCurrency"].value("GE", std::int64_t{-1}) : -1;
    }

    // A chat connection of a new player on the server at `port`, following the channel, its greeting
    // and subscription taken.
    struct Chatter {
        int port;
        // The id is the player's and serves as the chat's user name, so a notice's user can be
        // compared with it. The connection is empty when the open was refused.
        std::string id, connection;
        std::string Header() const { return "X-Chat-Connection: " + connection + "\r\n"; }
    };
    // Each step needs the one before: the sign-in's ticket buys a chat token, the token and player
    // id open the connection, and its id goes with each later call. Failures on the way aren't
    // reported here; they show as an empty connection, which the tests assert on.
    Chatter OpenChat(int port, const std::string& customId, const std::string& channel, bool announced) {
        const Player player = SignIn(port, customId);
        const json token = Body(Post(port, "/Client/GetChatAuthToken", json{{"ChatApplicationId", "chat"}}.dump(),
                                     Auth(player.ticket)));
        const json credentials{{"applicationId", "chat"},
                               {"parameters", {{"username", player.id}, {"token", token["data"].value("AuthToken", "")}}}};
        Chatter chatter{port, player.id, Body(Post(port, "/Chat/Open", credentials.dump())).value("connection", "")};
        Post(port, "/Chat/Subscribe", json{{"channels", {channel}}, {"publishSubscribers", announced}}.dump(), chatter.Header());
        // Taken here so that a later PollUntil starts with what happened after the subscription.
        Post(port, "/Chat/Poll", "{}", chatter.Header()); // the greeting and the subscription
        return chatter;
    }
    // The events of the chatter's next polls (a poll waits for the next events) until `enough` holds of
    // them, five polls at most.
    template <class Enough> json PollUntil(const Chatter& chatter, Enough enough) {
        json events = json::array();
        // The condition is asked before each poll and sees all events gathered so far: with a join
        // in the first poll and a leave in the second, a wait for two ends after the second.
        // Running out of polls is no failure here; the caller's own check then fails on what came.
        for (int poll = 0; poll < 5 && !enough(events); ++poll) {
            const std::string answer = Post(chatter.port, "/Chat/Poll", "{}", chatter.Header());
            const json body = Body(answer);
            if (!body.is_object()) {
                ADD_FAILURE() << "no answer to a poll: " << answer.substr(0, 300);
                break;
            }
            for (const auto& event : body.value("events", json::array())) events.push_back(event);
        }
        return events;
    }

    std::unique_ptr<ServerProcess> first, second;
};

TEST_F(SharedWorld, APlayerSignedInThroughOneServerSyncsThroughTheOther) {
    const Player player = SignIn(first->port(), "shared-sync");
    ASSERT_FALSE(player.ticket.empty());
    const json kept = KeptRecord(second->port(), player.ticket, "user_data");
    ASSERT_TRUE(kept.is_object()) << "the other server reads the new player's record";
    // Both syncs send the SyncVersion read at the start, and the stage goes into the record and
    // beside it with the same value.
    auto sync = [&](int port, int stage) {
        game::ServerUserModel user;
        user.SyncVersion = kept.value("SyncVersion", 0);
        user.StageProgress = stage;
        const json synced = Script(port, player.ticket, "syncPlayerDataV2",
                                   {{"localCacheLost", false}, {"userData", game::ToJson(user)}, {"progressValue", 0},
                                    {"stageProgress", stage}, {"dps", 100}, {"killedMobsForCurrentStage", 0},
                                    {"syncOrigin", "test"}, {"userEnchantScrollData", "{}"}});
        // The default of true makes a result without an error field count as a failure.
        EXPECT_EQ(synced["data"]["FunctionResult"].value("error", true), false) << synced.dump();
    };
    // each server reads what the other kept
    sync(second->port(), 7);
    EXPECT_EQ(KeptRecord(first->port(), player.ticket, "user_data").value("StageProgress", 0), 7);
    sync(first->port(), 8);
    // The second server wrote 7 itself, so reading 8 shows that it doesn't answer from what it
    // last wrote.
    EXPECT_EQ(KeptRecord(second->port(), player.ticket, "user_data").value("StageProgress", 0), 8);
}

TEST_F(SharedWorld, ACouponClaimedTwentyTimesAtOnceAcrossBothServersIsGrantedOnce) {
    const Player player = SignIn(first->port(), "shared-coupon");
    ASSERT_FALSE(player.ticket.empty());
    const std::int64_t before = Gems(first->port(), player.ticket);
    ASSERT_GE(before, 0);
    // Sized before the threads start and never resized, so each thread can write its own element
    // without a lock.
    std::vector<std::string> answers(20);
    std::vector<std::thread> claims;
    // A starting gate: each thread counts itself in and spins until all 20 are there, so the
    // claims overlap instead of following one another.
    std::atomic<int> ready{0};
    for (size_t i = 0; i < answers.size(); ++i)
        claims.emplace_back([&, i] {
            // Odd claims go to the second server and even ones to the first, ten each.
            const int port = i % 2 ? second->port() : first->port();
            ++ready;
            while (ready < 20) std::this_thread::yield();
            answers[i] = Post(port, "/Client/RedeemCoupon", json{{"CouponCode", "HALB-ERD0-2027"}}.dump(), Auth(player.ticket));
        });
    for (auto& t : claims) t.join();
    int granted = 0, refused = 0;
    for (const auto& answer : answers) {
        // Only the coupon's own refusal counts as refused. Any other answer, such as a failed
        // transaction, is a failure of its own and not hidden among the 19.
        if (StatusOf(answer) == 200) ++granted;
        else if (Body(answer).value("error", "") == "CouponAlreadyRedeemed") ++refused;
        else ADD_FAILURE() << "neither granted nor refused as taken: " << answer.substr(0, 300);
    }
    EXPECT_EQ(granted, 1);
    EXPECT_EQ(refused, 19);
    // Read through the second server, whichever of the two granted it; a double grant would show
    // as 1000 more.
    EXPECT_EQ(Gems(second->port(), player.ticket), before + 500);
    const json inventory = Body(Post(first->port(), "/Client/GetUserInventory", "{}", Auth(player.ticket)));
    int auras = 0;
    for (const auto& item : inventory["data"]["Inventory"])
        if (item.value("ItemId", "") == "aura_01") ++auras;
    EXPECT_EQ(auras, 1);
}

TEST_F(SharedWorld, AChatLineSentThroughOneServerIsReadThroughTheOther) {
    // Both are subscribed before the line is published, so the listener can't miss it by coming
    // late.
    const Chatter speaker = OpenChat(first->port(), "shared-speaker", "world_shared", false);
    const Chatter listener = OpenChat(second->port(), "shared-listener", "world_shared", false);
    ASSERT_FALSE(speaker.connection.empty());
    ASSERT_FALSE(listener.connection.empty());
    const json sent = Body(Post(speaker.port, "/Chat/Publish", json{{"channel", "world_shared"}, {"text", "across the servers"}}.dump(),
                                speaker.Header()));
    ASSERT_EQ(sent.value("result", ""), "sent") << sent.dump();
    // Searches the whole dump for the text, so the check doesn't depend on the shape of the event.
    const json events = PollUntil(listener, [](const json& got) { return got.dump().find("across the servers") != std::string::npos; });
    EXPECT_NE(events.dump().find("across the servers"), std::string::npos)
        << "the line published on the first server reached the second's subscriber";
}

TEST_F(SharedWorld, AJoinAndALeaveOnOneServerAreAnnouncedOnTheOther) {
    const std::string room = "world_shared_lobby";
    // The listener comes first, so that it is already in the room when the guest joins.
    const Chatter listener = OpenChat(second->port(), "shared-room-host", room, true);
    const Chatter joiner = OpenChat(first->port(), "shared-room-guest", room, true);
    ASSERT_FALSE(listener.connection.empty());
    ASSERT_FALSE(joiner.connection.empty());
    Post(joiner.port, "/Chat/Unsubscribe", json{{"channels", {room}}}.dump(), joiner.Header());
    // Keeps only what concerns the guest in this room, so the host's own arrival isn't counted.
    auto notices = [&](const json& events) {
        std::vector<std::string> out;
        for (const auto& e : events)
            if (e.value("channel", "") == room && e.value("user", "") == joiner.id) out.push_back(e.value("kind", ""));
        return out;
    };
    const json events = PollUntil(listener, [&](const json& got) { return notices(got).size() >= 2; });
    // Comparing the whole list fixes the order and the number: a notice delivered twice fails as
    // well as a missing one.
    EXPECT_EQ(notices(events), (std::vector<std::string>{"userSubscribed", "userUnsubscribed"})) << events.dump();
}

// A restart of PostgreSQL cuts every connection of both servers; the chat's checks and its log, which
// run outside a transaction, connect again as the requests do, and the first line after it is sent.
TEST_F(SharedWorld, TheChatSpeaksAgainOnBothServersRightAfterTheDatabaseRestarts) {
    const Chatter first_ = OpenChat(first->port(), "restart-first", "world_shared", false);
    const Chatter second_ = OpenChat(second->port(), "restart-second", "world_shared", false);
    ASSERT_FALSE(first_.connection.empty());
    ASSERT_FALSE(second_.connection.empty());
    // Shows that both connections could speak before the restart, so a failure afterwards comes
    // from the restart.
    for (const Chatter* chatter : {&first_, &second_}) {
        const json sent = Body(Post(chatter->port, "/Chat/Publish", json{{"channel", "world_shared"}, {"text", "before"}}.dump(),
                                    chatter->Header()));
        ASSERT_EQ(sent.value("result", ""), "sent") << sent.dump();
    }
    if (!cluster->Restart()) GTEST_SKIP() << "the environment's PostgreSQL is not the test's to restart";
    for (const Chatter* chatter : {&first_, &second_}) {
        const std::string line = "after the restart, from " + chatter->id;
        // Sent once with no retry, so the server itself has to get over the lost connection within
        // this request.
        const std::string answer = Post(chatter->port, "/Chat/Publish",
                                        json{{"channel", "world_shared"}, {"text", line}}.dump(), chatter->Header());
        EXPECT_EQ(Body(answer).value("result", ""), "sent") << answer.substr(0, 300);
    }
    // the log the moderators read holds both lines
    server::Store log(world, server::Store::ReadOnly{});
    // The transaction only reads and is never committed. A query without a row gives -1, which
    // can't be mistaken for a count.
    auto logged = [&](const std::string& text) {
        server::Transaction read(log);
        auto count = log.Prepare("SELECT COUNT(*) FROM chat_log WHERE text = ?");
        count.Bind(1, text);
        return count.Step() ? count.Int(0) : -1;
    };
    // The chatter's id makes the text unique, so a line logged twice while connecting again would
    // count 2 and fail.
    EXPECT_EQ(logged("after the restart, from " + first_.id), 1);
    EXPECT_EQ(logged("after the restart, from " + second_.id), 1);
    // and a sign-in, a request in a transaction, goes through too
    EXPECT_FALSE(SignIn(second->port(), "restart-late").ticket.empty());
}

} // namespace
