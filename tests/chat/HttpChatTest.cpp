// Two players' chat clients on one halberd-server process, over HTTP with long polling: each sees what
// the other says, under the sender the service stamped; a client without the player's token is refused.
// Then the game itself on that server, signed in over HTTP: its chat switch connects, a line typed into
// its chat panel reaches the other player, and the other player's line shows in the panel.
#include <gtest/gtest.h>

#include <httplib.h>

#include <chrono>
#include <functional>
#include <thread>
#include <vector>

#include "engine/SceneObject.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/shell/LanguageManager.h"
#include "server/ServerProcess.h"
#include "services/ServiceRegistry.h"
#include "services/backend/HttpBackendService.h"
#include "services/chat/ChatClient.h"
#include "services/chat/HttpChatService.h"
#include "support/PopupWorld.h"
#include "support/TempDir.h"
#include "support/UiTouch.h"
#include "RemoteChat.h"

namespace {

using nlohmann::json;

using chattest::Listener;

// The pair a chat client signs in with: the player id the backend issued, which differs from the
// custom id the test logs in with, and the chat token issued to that player.
struct Player {
    std::string id, token;
};

// Creates an account and gets it ready for chat in three posts. The session ticket from the first
// authorizes the other two. The display name is stored before any chat connection, since the first
// test expects the service to stamp "Bob" as the sender's name.
Player SignIn(httplib::Client& http, const std::string& customId, const std::string& name) {
    auto post = [&](const char* path, const json& body, const std::string& ticket) {
        httplib::Headers headers{{"X-Authorization", ticket}};
        auto answer = http.Post(path, headers, body.dump(), "application/json");
        // With no HTTP answer this gives a null json. Reading a string out of null throws, so a
        // failed login or token request stops the test there instead of passing empty credentials
        // on to the chat client.
        return answer ? json::parse(answer->body)["data"] : json();
    };
    json signIn = post("/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}, "");
    const std::string ticket = signIn["SessionTicket"];
    post("/Client/UpdateUserTitleDisplayName", {{"DisplayName", name}}, ticket);
    json token = post("/Client/GetChatAuthToken", {{"ChatApplicationId", "app"}}, ticket);
    return {signIn["PlayerId"], token["AuthToken"]};
}

bool Until(services::ChatClient& a, services::ChatClient& b, const std::function<bool()>& done) {
    return chattest::Until({&a, &b}, done);
}

// On a server with chat sockets and on one started without them (behind a proxy that passes no
// upgrade), which the game's chat long-polls.
TEST(HttpChat, TwoClientsOnOneServerHearEachOther) {
    // Each case pairs the server's extra arguments with the text the listener must be told, so
    // that falling back to the other transport fails the case even if the chat itself works.
    struct Case {
        std::vector<std::string> serverArgs;
        const char* transport;
    } cases[] = {{{}, "chat over a WebSocket"}, {{"--no-chat-sockets"}, "chat over long polling"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.transport);
        // A new directory per case gives each server its own world.db. It is declared before the
        // process, so it is destroyed after it, once the server no longer needs the file.
        testsupport::TempDir dir;
        servertest::ServerProcess process(dir / "world.db", c.serverArgs);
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
        // Both transport texts begin with "chat over", so a count of one means a single transport
        // was announced, and the next check says which. A client that tried one and then switched
        // would be counted twice.
        EXPECT_EQ(aliceHears.TimesTold("chat over"), 1u);
        EXPECT_TRUE(aliceHears.Told(c.transport));

        aliceChat.Subscribe({"main_01"}, false);
        bobChat.Subscribe({"main_01"}, false);
        // Both subscriptions must be confirmed before Bob publishes: the service drops a line from
        // a connection not subscribed to the channel, and Alice has to be on it to hear him.
        ASSERT_TRUE(Until(aliceChat, bobChat, [&] { return aliceHears.subscribed.size() == 1 && bobHears.subscribed.size() == 1; }));
        // The text names Alice's id and name although Bob sends it. The checks below still expect
        // Bob's id and "Bob", which shows that the sender is taken from the connection and not
        // from what the line claims.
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
        // Waits for the refusal itself. Checking only that the client is not connected would also
        // hold right after the call, before the service had answered.
        ASSERT_TRUE(Until(forged, aliceChat, [&] { return forger.disconnected; }));
        EXPECT_FALSE(forger.connected);

        bobChat.Disconnect();
        ASSERT_TRUE(Until(aliceChat, bobChat, [&] { return bobHears.disconnected; }));
        services::ChatServices::Reset();
    }
}

// The game on the shared server: frames on the manual clock, with the wall clock let run between them
// for the HTTP workers.
class HttpChatScreen : public testsupport::PopupWorld {
protected:
    // The credentials and the chosen chat service are static and would carry over into the next
    // test. Doing this in the destructor covers a test that a failed assertion ended early.
    ~HttpChatScreen() override {
        game::BackendClient::ForgetAllCredentials();
        services::ChatServices::Reset();
    }
    // Runs at least one frame before it first checks the condition, then repeats for up to ten
    // seconds of real time and returns false if the condition still does not hold. A bare chat
    // client is not part of the scene, so frames do not drive it: pass it as peer, or it will not
    // be serviced during the wait.
    template <class Condition> bool FramesUntil(Condition done, services::ChatClient* peer = nullptr) {
        const auto end = std::chrono::steady_clock::now() + std::chrono::seconds(10);
        while (std::chrono::steady_clock::now() < end) {
            Frame();
            if (peer) peer->Service();
            if (done()) return true;
            std::this_thread::sleep_for(std::chrono::milliseconds(5));
        }
        return false;
    }
    // Depth-first search below root, which is not itself compared. A child's whole subtree is
    // searched before its next sibling, and destroyed objects are skipped with everything under
    // them. Inactive objects are found too, which the test needs to get hold of the panel before
    // it opens.
    static engine::SceneObject* Under(engine::SceneObject& root, const std::string& name) {
        for (const auto& child : root.children()) {
            if (child->IsDestroyed()) continue;
            if (child->name() == name) return child.get();
            if (engine::SceneObject* found = Under(*child, name)) return found;
        }
        return nullptr;
    }
};

TEST_F(HttpChatScreen, TheGamesPanelTalksWithAnotherPlayerOnTheSameServer) {
    testsupport::TempDir dir;
    servertest::ServerProcess process(dir / "world.db");
    ASSERT_GT(process.port(), 0) << process.firstLine();
    httplib::Client http("127.0.0.1", process.port());
    const Player bob = SignIn(http, "bob-http-screen", "Bob");
    services::ServiceRegistry::Use<services::HttpBackendService>(process.base());
    services::ChatServices::Use<services::HttpChatService>(process.base());

    auto& managers = engine::SceneObject::Create("Managers");
    managers.AddComponent<game::LanguageManager>();
    auto& client = managers.AddComponent<game::ServerNetworkManager>();
    auto& chat = managers.AddComponent<game::ChatManager>();
    Frame();
    client.AuthKey = "alice-http-screen";
    bool signedIn = false;
    client.Login([&] { signedIn = true; }, [](const std::string& reason) { ADD_FAILURE() << reason; });
    ASSERT_TRUE(FramesUntil([&] { return signedIn; }));
    // Set before the chat switch is tapped, because the game must end up on main_01_en, the
    // channel Bob subscribes to below.
    client.user->ServerId = "01";

    Listener bobHears;
    services::ChatClient bobChat(bobHears);
    bobChat.SetAuthValues(bob.id, {{"username", bob.id}, {"token", bob.token}});
    bobChat.ConnectUsingSettings("app", "1.0", "asia");
    ASSERT_TRUE(FramesUntil([&] { return bobHears.connected; }, &bobChat));
    bobChat.Subscribe({"main_01_en"}, false);
    ASSERT_TRUE(FramesUntil([&] { return !bobHears.subscribed.empty(); }, &bobChat));

    // the chat switch fetches the token, connects, and the panel opens on the main channel
    engine::SceneObject* chatButton = engine::SceneObject::Find("Chat Button");
    ASSERT_NE(chatButton, nullptr);
    testsupport::Tap(*chatButton);
    engine::SceneObject* chatCanvas = engine::SceneObject::Find("Chat Canvas");
    ASSERT_NE(chatCanvas, nullptr);
    engine::SceneObject* panel = Under(*chatCanvas, "Chat Popup");
    ASSERT_NE(panel, nullptr);
    // Finding the panel object does not mean it is open, so the wait asks for both the connection
    // and the active panel.
    ASSERT_TRUE(FramesUntil([&] { return chat.IsConnected() && panel->activeSelf(); }, &bobChat));
    EXPECT_EQ(chat.ChannelOfKind("main"), "main_01_en");

    engine::SceneObject* mainTab = Under(*panel, "Main Tab");
    ASSERT_NE(mainTab, nullptr);
    // the panel shows what Bob says once the game has joined the channel
    bobChat.PublishMessage("main_01_en", "normal_" + bob.id + "_1_0@Bob : hello from bob");
    auto* shown = Under(*mainTab, "Text Area")->GetComponent<engine::ui::Text>();
    ASSERT_TRUE(FramesUntil([&] { return shown->text.find("hello from bob") != std::string::npos; }, &bobChat)) << shown->text;
    // Bob hears his own line back, and the wait further down calls back() on this list, which is
    // undefined on an empty vector. The last sender is Bob's id at this point, so that wait can
    // only end when a later line arrives from Alice.
    ASSERT_FALSE(bobHears.heard.empty());
    auto* input = Under(*mainTab, "Input Field")->GetComponent<engine::ui::InputField>();
    // The line takes the player's own route through field, text and button, so the panel's wiring
    // is tested along with the chat manager.
    testsupport::Tap(input->gameObject());
    input->OnTextInput("hello from the game");
    testsupport::Tap(*Under(*mainTab, "Send Button"));
    const std::string aliceId = client.User()->PlayerId;
    ASSERT_TRUE(FramesUntil([&] { return bobHears.heard.back().sender == aliceId; }, &bobChat));
    EXPECT_NE(bobHears.heard.back().text.find("hello from the game"), std::string::npos);

    // The sender's own line has to appear in her panel as well, not only reach Bob.
    ASSERT_TRUE(FramesUntil([&] { return shown->text.find("hello from the game") != std::string::npos; }, &bobChat))
        << shown->text;
}

} // namespace
