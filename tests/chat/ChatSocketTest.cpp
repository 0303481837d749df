// The chat over the server's WebSocket: lines cross between socket clients and long-polling ones, the
// socket keeps the chat's bounds (the token, the frame size, the player's rate and connections), a
// quiet client is kept by its pongs and a silent one is closed, one that never reads is stopped and
// reset, and a server without sockets is long-polled. The server runs in this process on a loopback port.
#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/time.h>

// Boost 1.74's coroutine support uses std::exchange without including it
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>

#include <memory>
#include <string>
#include <thread>

#include <nlohmann/json.hpp>

#include "server/HttpFront.h"
#include "server/RawHttp.h"
#include "server/ServerTestSupport.h"
#include "services/chat/ChatClient.h"
#include "services/chat/HttpChatService.h"
#include "support/TempDir.h"
#include "RemoteChat.h"

namespace {

namespace asio = boost::asio;
namespace beast = boost::beast;
namespace websocket = beast::websocket;
using tcp = asio::ip::tcp;
using chattest::Listener;
using chattest::Until;
using nlohmann::json;

struct Player {
    std::string id, token;
};

// A chat socket driven frame by frame, as no game client would drive it; a read waits five seconds
// at most.
class RawSocket {
public:
    /// `receiveBuffer` bytes of the kernel's receive buffer (0: its usual).
    explicit RawSocket(int port, int receiveBuffer = 0) {
        ws_.next_layer().open(tcp::v4());
        if (receiveBuffer > 0)
            ws_.next_layer().set_option(asio::socket_base::receive_buffer_size(receiveBuffer));
        ws_.next_layer().connect(tcp::endpoint(asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)));
        timeval wait{5, 0};
        setsockopt(ws_.next_layer().native_handle(), SOL_SOCKET, SO_RCVTIMEO, &wait, sizeof wait);
        ws_.handshake("127.0.0.1", "/Chat/Socket");
    }
    void Send(const std::string& frame) {
        ws_.text(true);
        beast::error_code ignored;
        ws_.write(asio::buffer(frame), ignored);
    }
    void Send(const json& frame) { Send(frame.dump()); }
    void Open(const Player& player) {
        Send(json{{"op", "open"}, {"applicationId", "app"}, {"parameters", {{"username", player.id}, {"token", player.token}}}});
    }
    /// The next frame's events; null once the server has closed the socket.
    json Next() {
        beast::flat_buffer in;
        beast::error_code ec;
        ws_.read(in, ec);
        if (ec) return nullptr;
        const json frame = json::parse(beast::buffers_to_string(in.data()), nullptr, false);
        return frame.is_object() ? frame.value("events", json::array()) : json::array();
    }
    /// Every event until one of the kind (inclusive) or the socket's end.
    json EventsThrough(const std::string& kind) {
        json all = json::array();
        for (json events = Next(); !events.is_null(); events = Next()) {
            bool found = false;
            for (auto& e : events) {
                found = found || e.value("kind", "") == kind;
                all.push_back(std::move(e));
            }
            if (found) break;
        }
        return all;
    }
    /// Reads until the server closes: the close's code (0 for none).
    unsigned short CloseCode() {
        while (!Next().is_null()) {
        }
        return static_cast<unsigned short>(ws_.reason().code);
    }
    websocket::stream<tcp::socket>& ws() { return ws_; }
    asio::io_context& io() { return io_; }

private:
    asio::io_context io_;
    websocket::stream<tcp::socket> ws_{io_};
};

size_t Count(const json& events, const std::string& kind, const std::string& text = {}) {
    size_t n = 0;
    for (const auto& e : events)
        if (e.value("kind", "") == kind && e.value("text", "").find(text) != std::string::npos) ++n;
    return n;
}

class ChatSocket : public ::testing::Test {
protected:
    void Start(server::ChatLimits chat = {}, server::FrontLimits limits = {}) {
        world = std::make_unique<server::Server>(servertest::Options(clock));
        front = std::make_unique<server::HttpFront>(*world, chat, limits);
        port = front->Bind(0);
        ASSERT_GT(port, 0);
        serving = std::thread([this] { front->Serve(); });
        services::ChatServices::Use<services::HttpChatService>(base());
    }
    ~ChatSocket() override {
        clients.clear();
        services::ChatServices::Reset();
        if (front) front->Stop();
        if (serving.joinable()) serving.join();
    }
    std::string base() const { return "http://127.0.0.1:" + std::to_string(port); }

    Player Join(const std::string& customId) {
        const auto signIn = servertest::SignIn(*world, customId);
        const std::string ticket = signIn.data.value("SessionTicket", "");
        const auto token = world->Handle("/Client/GetChatAuthToken", {{"ChatApplicationId", "app"}}, ticket);
        return {signIn.data.value("PlayerId", ""), token.data.value("AuthToken", "")};
    }
    // A game's chat client of the player on the current chat service, connected and following `channel`.
    services::ChatClient& Connect(const Player& player, Listener& hears, const std::string& channel, bool announced = false) {
        auto& client = *clients.emplace_back(std::make_unique<services::ChatClient>(hears));
        client.SetAuthValues(player.id, {{"username", player.id}, {"token", player.token}});
        client.ConnectUsingSettings("app", "1.0", "asia");
        EXPECT_TRUE(Until({&client}, [&] { return hears.connected; })) << player.id;
        client.Subscribe({channel}, announced);
        EXPECT_TRUE(Until({&client}, [&] { return !hears.subscribed.empty(); })) << player.id;
        return client;
    }

    servertest::ManualClock clock;
    std::unique_ptr<server::Server> world;
    std::unique_ptr<server::HttpFront> front;
    int port = 0;
    std::thread serving;
    std::vector<std::unique_ptr<services::ChatClient>> clients;
};

TEST_F(ChatSocket, ALineFromASocketClientReachesAnotherSocketClientAndALongPollingOne) {
    Start();
    const Player alice = Join("socket-alice"), bob = Join("socket-bob"), carol = Join("poll-carol");
    Listener aliceHears, bobHears, carolHears;
    auto& aliceChat = Connect(alice, aliceHears, "main_01");
    auto& bobChat = Connect(bob, bobHears, "main_01");
    services::ChatServices::Use<services::HttpChatService>(base(), services::ChatTransport::LongPoll);
    auto& carolChat = Connect(carol, carolHears, "main_01");
    EXPECT_TRUE(aliceHears.Told("chat over a WebSocket"));
    EXPECT_TRUE(bobHears.Told("chat over a WebSocket"));
    EXPECT_TRUE(carolHears.Told("chat over long polling"));

    aliceChat.PublishMessage("main_01", "from the socket");
    ASSERT_TRUE(Until({&aliceChat, &bobChat, &carolChat},
                      [&] { return !aliceHears.heard.empty() && !bobHears.heard.empty() && !carolHears.heard.empty(); }));
    for (const Listener* hears : {&aliceHears, &bobHears, &carolHears}) {
        EXPECT_EQ(hears->heard[0].text, "from the socket");
        EXPECT_EQ(hears->heard[0].sender, alice.id) << "stamped by the service";
    }
    carolChat.PublishMessage("main_01", "from the long poll");
    ASSERT_TRUE(Until({&aliceChat, &bobChat, &carolChat}, [&] { return aliceHears.heard.size() == 2 && bobHears.heard.size() == 2; }));
    EXPECT_EQ(bobHears.heard[1].text, "from the long poll");
    EXPECT_EQ(bobHears.heard[1].sender, carol.id);

    aliceChat.Disconnect();
    ASSERT_TRUE(Until({&aliceChat}, [&] { return aliceHears.disconnected; }));
}

TEST_F(ChatSocket, RefusedRequestsAreToldOrEndTheSocketAndTheServerStaysUp) {
    Start();
    const Player alice = Join("socket-refusals"), bob = Join("socket-refusals-b");
    struct Case {
        const char* what;
        Player as;
        std::string first;
        const char* told; // the warning the client reads before the end
    } endings[] = {
        {"a token of another player", {alice.id, bob.token}, "", "chat authentication refused"},
        {"no token", {alice.id, ""}, "", "chat authentication refused"},
        {"a first request that opens nothing", alice, json{{"op", "subscribe"}, {"channels", {"main_01"}}}.dump(),
         "the first request opens the connection"},
        {"a first request that is no JSON", alice, "{{{", "the first request opens the connection"},
    };
    for (const auto& c : endings) {
        RawSocket socket(port);
        if (c.first.empty()) socket.Open(c.as);
        else socket.Send(c.first);
        const json events = socket.EventsThrough("disconnected");
        EXPECT_EQ(Count(events, "debug", c.told), 1u) << c.what << ": " << events.dump();
        EXPECT_EQ(Count(events, "connected"), 0u) << c.what;
        EXPECT_EQ(Count(events, "disconnected"), 1u) << c.what;
        EXPECT_EQ(socket.CloseCode(), websocket::close_code::normal) << c.what;
    }

    // within an open connection: warned, and the connection goes on
    RawSocket socket(port);
    socket.Open(alice);
    ASSERT_EQ(Count(socket.EventsThrough("connected"), "connected"), 1u);
    socket.Send(json{{"op", "subscribe"}, {"channels", {"main_01"}}});
    ASSERT_EQ(Count(socket.EventsThrough("subscribed"), "subscribed"), 1u);
    struct Warned {
        const char* what;
        std::string frame;
        const char* told;
    } warnings[] = {
        {"no JSON", "not json", "not a JSON object"},
        {"nested too deep", std::string(200, '[') + std::string(200, ']'), "not a JSON object"},
        {"an unknown operation", json{{"op", "shout"}}.dump(), "unknown operation \"shout\""},
        {"a second opening", json{{"op", "open"}}.dump(), "the connection is open already"},
        {"a text over 512 bytes", json{{"op", "publish"}, {"channel", "main_01"}, {"text", std::string(513, 'x')}}.dump(),
         "publish refused: too_long"},
        {"an empty text", json{{"op", "publish"}, {"channel", "main_01"}, {"text", ""}}.dump(), "publish refused: empty"},
        {"a channel not followed", json{{"op", "publish"}, {"channel", "main_02"}, {"text", "hi"}}.dump(),
         "publish refused: not_subscribed"},
    };
    for (const auto& w : warnings) {
        socket.Send(w.frame);
        const json events = socket.EventsThrough("debug");
        EXPECT_EQ(Count(events, "debug", w.told), 1u) << w.what << ": " << events.dump();
    }
    socket.Send(json{{"op", "publish"}, {"channel", "main_01"}, {"text", "still open"}});
    const json line = socket.EventsThrough("messages");
    ASSERT_EQ(Count(line, "messages"), 1u) << line.dump();
    EXPECT_EQ(line.back()["messages"][0].value("text", ""), "still open");

    // a frame over 64 KiB is not read: the socket closes as too big
    socket.Send(json{{"op", "publish"}, {"channel", "main_01"}, {"text", std::string(70 * 1024, 'x')}});
    EXPECT_EQ(socket.CloseCode(), websocket::close_code::too_big);

    EXPECT_EQ(servertest::StatusOf(servertest::Post(port, "/Client/GetTime", "{}")), 200);
    RawSocket after(port);
    after.Open(bob);
    EXPECT_EQ(Count(after.EventsThrough("connected"), "connected"), 1u) << "the server still opens chat sockets";
}

TEST_F(ChatSocket, AFloodIsHeldToThePlayersRateAndAFifthConnectionClosesTheOldest) {
    server::ChatLimits limits;
    limits.burst = 10;
    limits.refillSeconds = 3600;
    Start(limits);
    const Player flooder = Join("socket-flooder"), watcher = Join("socket-watcher");
    Listener watcherHears;
    auto& watcherChat = Connect(watcher, watcherHears, "main_01");

    RawSocket first(port);
    first.Open(flooder);
    first.Send(json{{"op", "subscribe"}, {"channels", {"main_01"}}});
    ASSERT_EQ(Count(first.EventsThrough("subscribed"), "subscribed"), 1u);
    for (int i = 0; i < 50; ++i) first.Send(json{{"op", "publish"}, {"channel", "main_01"}, {"text", "flood " + std::to_string(i)}});
    // the 50 requests' answers: ten lines, forty refusals
    json answers = json::array();
    while (Count(answers, "messages") + Count(answers, "debug", "too_fast") < 50) {
        json events = first.Next();
        ASSERT_FALSE(events.is_null()) << answers.dump();
        for (auto& e : events) answers.push_back(std::move(e));
    }
    EXPECT_EQ(Count(answers, "messages"), 10u);
    EXPECT_EQ(Count(answers, "debug", "publish refused: too_fast"), 40u);
    // the allowance is the player's: another socket of theirs gets no more
    RawSocket second(port);
    second.Open(flooder);
    second.Send(json{{"op", "subscribe"}, {"channels", {"main_01"}}});
    second.Send(json{{"op", "publish"}, {"channel", "main_01"}, {"text", "from another socket"}});
    EXPECT_EQ(Count(second.EventsThrough("debug"), "debug", "too_fast"), 1u);
    // lines reach a follower in their order: what came before the watcher's own line is all there is
    watcherChat.PublishMessage("main_01", "after the flood");
    ASSERT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.heard.empty() && watcherHears.heard.back().text == "after the flood"; }));
    EXPECT_EQ(watcherHears.heard.size(), 11u) << "ten of the flood, then the watcher's";

    // four connections a player at most: the fifth closes the first
    RawSocket third(port), fourth(port), fifth(port);
    for (RawSocket* socket : {&third, &fourth}) {
        socket->Open(flooder);
        ASSERT_EQ(Count(socket->EventsThrough("connected"), "connected"), 1u);
    }
    fifth.Open(flooder);
    ASSERT_EQ(Count(fifth.EventsThrough("connected"), "connected"), 1u);
    EXPECT_EQ(Count(first.EventsThrough("disconnected"), "disconnected"), 1u);
    EXPECT_EQ(first.CloseCode(), websocket::close_code::normal);
}

TEST_F(ChatSocket, AQuietClientIsKeptByItsPongsAndASilentOneIsClosedWithItsLeaveNotice) {
    server::FrontLimits limits;
    limits.chatSocketIdle = std::chrono::milliseconds(400);
    Start({}, limits);
    const Player quiet = Join("socket-quiet"), silent = Join("socket-silent"), watcher = Join("socket-lobby");
    Listener watcherHears;
    auto& watcherChat = Connect(watcher, watcherHears, "lobby_01", true);

    // the silent client opens and joins, then reads nothing, so answers no ping
    RawSocket mute(port);
    mute.Open(silent);
    mute.Send(json{{"op", "subscribe"}, {"channels", {"lobby_01"}}, {"publishSubscribers", true}});
    ASSERT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.joined.empty(); }));
    EXPECT_EQ(watcherHears.joined[0], silent.id);
    ASSERT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.left.empty(); })) << "closed once silent past the idle time";
    EXPECT_EQ(watcherHears.left[0], silent.id);

    // the quiet client only answers pings; three of them later it still speaks
    RawSocket talker(port);
    talker.Open(quiet);
    talker.Send(json{{"op", "subscribe"}, {"channels", {"lobby_01"}}});
    auto& ws = talker.ws();
    int pings = 0;
    bool heard = false;
    const std::string line = json{{"op", "publish"}, {"channel", "lobby_01"}, {"text", "still here"}}.dump();
    ws.control_callback([&](websocket::frame_type kind, beast::string_view) {
        if (kind != websocket::frame_type::ping || ++pings != 3) return;
        asio::post(ws.get_executor(), [&] { ws.async_write(asio::buffer(line), [](beast::error_code, size_t) {}); });
    });
    beast::flat_buffer in;
    std::function<void()> read = [&] {
        ws.async_read(in, [&](beast::error_code ec, size_t) {
            if (ec) return;
            heard = beast::buffers_to_string(in.data()).find("still here") != std::string::npos;
            in.consume(in.size());
            if (!heard) read();
        });
    };
    read();
    talker.io().run_for(std::chrono::seconds(10));
    EXPECT_GE(pings, 3);
    EXPECT_TRUE(heard) << "the quiet client's line came back";
    ASSERT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.heard.empty(); }));
    EXPECT_EQ(watcherHears.heard[0].sender, quiet.id);
}

// A client's text frame as it goes on the wire, masked with a key of zeros (the payload as it is).
std::string MaskedTextFrame(const std::string& payload) {
    std::string frame{'\x81'};
    if (payload.size() < 126) {
        frame += static_cast<char>(0x80 | payload.size());
    } else {
        frame += static_cast<char>(0x80 | 126);
        frame += static_cast<char>(payload.size() >> 8);
        frame += static_cast<char>(payload.size() & 0xff);
    }
    return frame + std::string(4, '\0') + payload;
}

// A client that sends and never reads: once its window is full the server stops reading its requests,
// so that what waits for it stays bounded (the sender's bytes stop going out), everyone else is served
// meanwhile, and the write it never takes resets it at the request timeout, with its leave notice.
TEST_F(ChatSocket, AClientThatNeverReadsIsStoppedWhileOthersAreServedAndIsResetAtTheTimeout) {
    server::FrontLimits limits;
    // well beyond the second of silence that shows the server stopped reading
    limits.requestTimeout = std::chrono::seconds(5);
    Start({}, limits);
    const Player slow = Join("socket-never-reads"), watcher = Join("socket-bystander");
    Listener watcherHears;
    auto& watcherChat = Connect(watcher, watcherHears, "lobby_02", true);

    RawSocket stuck(port, 4096);
    stuck.Open(slow);
    ASSERT_EQ(Count(stuck.EventsThrough("connected"), "connected"), 1u);
    stuck.Send(json{{"op", "subscribe"}, {"channels", {"lobby_02"}}, {"publishSubscribers", true}});
    ASSERT_EQ(Count(stuck.EventsThrough("subscribed"), "subscribed"), 1u);
    ASSERT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.joined.empty(); }));

    // from here on it only sends, frames that are no JSON, each answered with a warning it never reads
    // (many times its own size, so that the answers fill every buffer on the way long before the cap)
    const int fd = stuck.ws().next_layer().native_handle();
    std::string frames;
    for (int i = 0; i < 8192; ++i) frames += MaskedTextFrame("x");
    size_t sent = 0;
    EXPECT_TRUE(servertest::SendUntilNoneIsTaken(fd, frames, size_t{64} << 20, 1000, sent))
        << "the server read " << sent << " bytes of requests from a client that takes no answer";

    watcherChat.PublishMessage("lobby_02", "while the other is stuck");
    EXPECT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.heard.empty(); }));
    EXPECT_EQ(servertest::StatusOf(servertest::Post(port, "/Client/GetTime", "{}")), 200);

    EXPECT_TRUE(servertest::ResetByPeer(fd, 30000)) << "still open well past the request timeout";
    ASSERT_TRUE(Until({&watcherChat}, [&] { return !watcherHears.left.empty(); }));
    EXPECT_EQ(watcherHears.left[0], slow.id);
}

TEST_F(ChatSocket, AServerWithoutSocketsIsLongPolled) {
    server::FrontLimits limits;
    limits.chatSockets = false;
    Start({}, limits);
    const Player alice = Join("fallback-alice"), bob = Join("fallback-bob");
    Listener aliceHears, bobHears;
    auto& aliceChat = Connect(alice, aliceHears, "main_01");
    auto& bobChat = Connect(bob, bobHears, "main_01");
    for (const Listener* hears : {&aliceHears, &bobHears}) {
        EXPECT_TRUE(hears->Told("chat over long polling"));
        EXPECT_FALSE(hears->Told("chat over a WebSocket"));
    }
    bobChat.PublishMessage("main_01", "over the long poll");
    ASSERT_TRUE(Until({&aliceChat, &bobChat}, [&] { return !aliceHears.heard.empty(); }));
    EXPECT_EQ(aliceHears.heard[0].text, "over the long poll");
    EXPECT_EQ(aliceHears.heard[0].sender, bob.id);
}

} // namespace
