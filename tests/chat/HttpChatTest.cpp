// Two players' chat clients on one halberd-server process, over HTTP with long polling: each sees what
// the other says, under the sender the service stamped; a client without the player's token is refused.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <thread>

#include "server/ServerProcess.h"
#include "services/chat/ChatClient.h"
#include "services/chat/HttpChatService.h"
#include "support/TempDir.h"

namespace {

using nlohmann::json;

class Listener final : public services::ChatListener {
public:
    void DebugReturn(int, const std::string& message) override { debug.push_back(message); }
    void OnConnected() override { connected = true; }
    void OnDisconnected() override { disconnected = true; }
    void OnSubscribed(const std::vector<std::string>& c) override { subscribed.insert(subscribed.end(), c.begin(), c.end()); }
    void OnUnsubscribed(const std::vector<std::string>&) override {}
    void OnGetMessages(const std::string&, const std::vector<services::ChatMessage>& m) override {
        heard.insert(heard.end(), m.begin(), m.end());
    }
    void OnUserSubscribed(const std::string&, const std::string&) override {}
    void OnUserUnsubscribed(const std::string&, const std::string&) override {}
    bool connected = false, disconnected = false;
    std::vector<std::string> debug, subscribed;
    std::vector<services::ChatMessage> heard;
};

struct Player {
    std::string id, token;
};

Player SignIn(httplib::Client& http, const std::string& customId, const std::string& name) {
    auto post = [&](const char* path, const json& body, const std::string& ticket) {
        httplib::Headers headers{{"X-Authorization", ticket}};
        auto answer = http.Post(path, headers, body.dump(), "application/json");
        return answer ? json::parse(answer->body)["data"] : json();
    };
    json signIn = post("/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}, "");
    const std::string ticket = signIn["SessionTicket"];
    post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket);
    json token = post("/Client/GetChatAuthToken", {{"ChatApplicationId", "app"}}, ticket);
    return {signIn["PlayerId"], token["AuthToken"]};
}

// Pumps both clients on the wall clock until the condition holds or five seconds pass.
template <class Condition>
bool Until(services::ChatClient& a, services::ChatClient& b, Condition done) {
    const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    while (std::chrono::steady_clock::now() < end) {
        a.Service();
        b.Service();
        if (done()) return true;
        std::this_thread::sleep_for(std::chrono::milliseconds(10));
    }
    return false;
}

TEST(HttpChat, TwoClientsOnOneServerHearEachOther) {
    testsupport::TempDir dir;
    servertest::ServerProcess process(dir / "world.db");
    ASSERT_GT(process.port(), 0) << process.firstLine();
    httplib::Client http("127.0.0.1", process.port());
    const Player alice = SignIn(http, "alice-http", "Alice"), bob = SignIn(http, "bob-http", "Bob");
    services::ChatServices::Use<services::HttpChatService>(process.base());

    Listener aliceHears, bobHears;
    services::ChatClient aliceChat(aliceHears), bobChat(bobHears);
    aliceChat.SetAuthValues(alice.id, {{"username", alice.id}, {"token", alice.token}});
    bobChat.SetAuthValues(bob.id, {{"username", bob.id}, {"token", bob.token}});
    aliceChat.ConnectUsingSettings("app", "1.0", "asia");
    bobChat.ConnectUsingSettings("app", "1.0", "asia");
    ASSERT_TRUE(Until(aliceChat, bobChat, [&] { return aliceHears.connected && bobHears.connected; }));
    EXPECT_EQ(aliceChat.UserId(), alice.id);

    aliceChat.Subscribe({"main_01"}, false);
    bobChat.Subscribe({"main_01"}, false);
    ASSERT_TRUE(Until(aliceChat, bobChat, [&] { return aliceHears.subscribed.size() == 1 && bobHears.subscribed.size() == 1; }));
    bobChat.PublishMessage("main_01", "normal_" + alice.id + "_1_0@Alice : hello from bob");
    ASSERT_TRUE(Until(aliceChat, bobChat, [&] { return !aliceHears.heard.empty() && !bobHears.heard.empty(); }));
    EXPECT_EQ(aliceHears.heard[0].sender, bob.id);
    EXPECT_EQ(aliceHears.heard[0].senderName, "Bob");
    EXPECT_EQ(aliceChat.TryGetChannel("main_01")->Messages.size(), 1u);

    // someone holding Bob's token cannot speak as Alice
    Listener forger;
    services::ChatClient forged(forger);
    forged.SetAuthValues(alice.id, {{"username", alice.id}, {"token", bob.token}});
    forged.ConnectUsingSettings("app", "1.0", "asia");
    ASSERT_TRUE(Until(forged, aliceChat, [&] { return forger.disconnected; }));
    EXPECT_FALSE(forger.connected);

    bobChat.Disconnect();
    ASSERT_TRUE(Until(aliceChat, bobChat, [&] { return bobHears.disconnected; }));
    services::ChatServices::Reset();
}

} // namespace
