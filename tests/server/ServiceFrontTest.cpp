// A running halberd-server against the inputs that used to stop or stall it: each gets a clear answer
// and the server goes on serving.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Store.h"
#include "support/TempDir.h"
#include "RawHttp.h"
#include "ServerProcess.h"

namespace {

using namespace servertest;
using nlohmann::json;

std::string Nested(int depth) { return std::string(static_cast<size_t>(depth), '[') + std::string(static_cast<size_t>(depth), ']'); }

json BodyJson(const std::string& answer) { return json::parse(BodyOf(answer), nullptr, false); }

// The error name of an answer's body; empty when it has none.
std::string ErrorOf(const std::string& answer) {
    const json body = BodyJson(answer);
    return body.is_object() ? body.value("error", "") : "";
}

class ServiceFront : public ::testing::Test {
protected:
    testsupport::TempDir dir;
    std::unique_ptr<ServerProcess> process = std::make_unique<ServerProcess>(dir / "world.db");
    int port() const { return process->port(); }

    void ExpectStillServing(const std::string& after) {
        const std::string answer = Post(port(), "/Client/GetTime", "{}");
        EXPECT_EQ(StatusOf(answer), 200) << "after " << after << ": " << answer.substr(0, 200);
    }
    std::string SignIn(const std::string& customId, json info = json::object()) {
        const json reply = BodyJson(Post(port(), "/Client/LoginWithCustomID",
                                         json{{"CustomId", customId}, {"CreateAccount", true}, {"InfoRequestParameters", info}}.dump()));
        return reply["data"].value("SessionTicket", "");
    }
};

TEST_F(ServiceFront, EachBadRequestIsAnsweredClearlyAndTheServerStaysUp) {
    ASSERT_GT(port(), 0) << process->firstLine();
    const std::string ticket = SignIn("bad-input");
    ASSERT_FALSE(ticket.empty());
    const std::string auth = "X-Authorization: " + ticket + "\r\n";

    // a report whose text nests 20,000 deep is kept, as text
    for (const char* function : {"netErrorLog", "clientErrorLog", "uiPopupUpgradeLog"}) {
        const json call{{"FunctionName", function}, {"FunctionParameter", {{"log", Nested(20000)}}}};
        const std::string answer = Post(port(), "/Client/ExecuteCloudScript", call.dump(), auth);
        EXPECT_EQ(StatusOf(answer), 200) << function << ": " << answer.substr(0, 200);
        ExpectStillServing(function);
    }

    struct Case {
        const char* what;
        std::string request;
        int status;
        const char* error;
    } cases[] = {
        {"a body nested too deep", "POST /Client/GetTime HTTP/1.1\r\nContent-Length: 40000\r\nConnection: close\r\n\r\n" + Nested(20000),
         400, "InvalidRequest"},
        {"an unknown method", "BREW /Client/GetTime HTTP/1.1\r\nConnection: close\r\n\r\n", 405, "MethodNotAllowed"},
        {"an unknown operation", "POST /Client/NoSuch HTTP/1.1\r\nContent-Length: 2\r\nConnection: close\r\n\r\n{}", 404,
         "UnknownEndpoint"},
        {"a body too large",
         "POST /Client/GetTime HTTP/1.1\r\nContent-Length: 99999999\r\nConnection: close\r\n\r\n{}", 413, "RequestTooLarge"},
        {"a header too large", "POST /Client/GetTime HTTP/1.1\r\nX-Filler: " + std::string(20000, 'x') + "\r\n\r\n", 431,
         "RequestHeaderFieldsTooLarge"},
        {"another method", "GET /Client/GetTime HTTP/1.1\r\nConnection: close\r\n\r\n", 405, "MethodNotAllowed"},
        {"no HTTP at all", "\x16\x03\x01\x02\x00\x01\x00\x01\xfc\x03\x03\r\n\r\n", 400, "BadRequest"},
    };
    for (const auto& c : cases) {
        RawConnection connection(port());
        ASSERT_TRUE(connection.Send(c.request)) << c.what;
        const std::string answer = connection.ReadAnswer();
        EXPECT_EQ(StatusOf(answer), c.status) << c.what << ": " << answer.substr(0, 300);
        EXPECT_EQ(ErrorOf(answer), c.error) << c.what << ": " << BodyOf(answer).substr(0, 300);
        ExpectStillServing(c.what);
    }
    EXPECT_EQ(process->Stop(), 0);
}

TEST_F(ServiceFront, AKeptTextThatIsNoValidUtf8IsAnsweredWithReplacementCharacters) {
    ASSERT_GT(port(), 0) << process->firstLine();
    ASSERT_FALSE(SignIn("kept-bytes").empty());
    ASSERT_EQ(process->Stop(), 0);
    {
        server::Store store(dir / "world.db");
        store.Prepare("UPDATE read_only_data SET value = ? WHERE key = (SELECT MIN(key) FROM read_only_data)")
            .Bind(1, std::string("broken \xff\xfe text"))
            .Run();
        ASSERT_EQ(store.Changes(), 1);
    }
    process = std::make_unique<ServerProcess>(dir / "world.db");
    ASSERT_GT(port(), 0) << process->firstLine();
    const std::string answer = Post(port(), "/Client/LoginWithCustomID",
                                    json{{"CustomId", "kept-bytes"}, {"InfoRequestParameters", {{"GetUserReadOnlyData", true}}}}.dump());
    EXPECT_EQ(StatusOf(answer), 200) << answer.substr(0, 300);
    EXPECT_NE(BodyOf(answer).find("broken \xEF\xBF\xBD\xEF\xBF\xBD text"), std::string::npos);
    ExpectStillServing("a broken text");
}

// Connections of the clients that send a request byte by byte are closed when their whole request has
// not come within the timeout (each byte does not start it again), and nobody else waits for them.
TEST(ServiceFrontLimits, SlowClientsAreCutOffAtTheWholeRequestTimeoutWhileOthersAreServed) {
    testsupport::TempDir dir;
    ServerProcess process(dir / "world.db", {"--request-timeout", "1"});
    ASSERT_GT(process.port(), 0) << process.firstLine();
    std::vector<std::unique_ptr<RawConnection>> slow;
    for (int i = 0; i < 20; ++i) {
        slow.push_back(std::make_unique<RawConnection>(process.port()));
        ASSERT_TRUE(slow.back()->Send("POST /Client/GetTime HTTP/1.1\r\n"));
    }
    // served at once, with every slow client still sending
    EXPECT_EQ(StatusOf(Post(process.port(), "/Client/GetTime", "{}")), 200);
    // a byte each tenth of a second for at most five seconds: the server ends each within its one
    int closed = 0;
    for (int tick = 0; tick < 50 && closed < 20; ++tick) {
        closed = 0;
        for (auto& c : slow) {
            if (c->ClosedByPeer(0)) ++closed;
            else c->Send("X");
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(100));
    }
    EXPECT_EQ(closed, 20);
    EXPECT_EQ(StatusOf(Post(process.port(), "/Client/GetTime", "{}")), 200);
}

// Waiting chat polls hold no thread: with more of them open than the server has threads, a request
// is answered at once and the polls go on waiting.
TEST(ServiceFrontLimits, ManyWaitingChatPollsHoldUpNoRequest) {
    testsupport::TempDir dir;
    ServerProcess process(dir / "world.db");
    ASSERT_GT(process.port(), 0) << process.firstLine();
    const int port = process.port();
    std::vector<std::unique_ptr<RawConnection>> polls;
    for (int player = 0; player < 16; ++player) {
        const json signedIn = BodyJson(Post(port, "/Client/LoginWithCustomID",
                                            json{{"CustomId", "poller-" + std::to_string(player)}, {"CreateAccount", true}}.dump()));
        const std::string ticket = signedIn["data"].value("SessionTicket", "");
        const json token = BodyJson(Post(port, "/Client/GetChatAuthToken", json{{"ChatApplicationId", "chat"}}.dump(),
                                         "X-Authorization: " + ticket + "\r\n"));
        const json credentials{{"applicationId", "chat"},
                               {"parameters", {{"username", signedIn["data"].value("PlayerId", "")},
                                               {"token", token["data"].value("AuthToken", "")}}}};
        for (int i = 0; i < 4; ++i) {
            const std::string connection = BodyJson(Post(port, "/Chat/Open", credentials.dump())).value("connection", "");
            ASSERT_FALSE(connection.empty()) << player;
            polls.push_back(std::make_unique<RawConnection>(port));
            ASSERT_TRUE(polls.back()->Send("POST /Chat/Poll HTTP/1.1\r\nContent-Length: 2\r\nX-Chat-Connection: " +
                                           connection + "\r\n\r\n{}"));
            // the first poll returns the connection's greeting at once; the next one waits
            ASSERT_EQ(StatusOf(polls.back()->ReadAnswer()), 200);
            ASSERT_TRUE(polls.back()->Send("POST /Chat/Poll HTTP/1.1\r\nContent-Length: 2\r\nX-Chat-Connection: " +
                                           connection + "\r\n\r\n{}"));
        }
    }
    for (int i = 0; i < 5; ++i) EXPECT_EQ(StatusOf(Post(port, "/Client/GetTime", "{}")), 200);
    int answered = 0;
    for (auto& p : polls)
        if (!p->ReadAnswer(0).empty()) ++answered;
    EXPECT_EQ(answered, 0) << "the polls are still waiting for events";
}

TEST(ServiceFrontLimits, AClientAddressHoldsABoundedNumberOfConnectionsAndKeepsThemAlive) {
    testsupport::TempDir dir;
    ServerProcess process(dir / "world.db", {"--connections-per-address", "8"});
    ASSERT_GT(process.port(), 0) << process.firstLine();
    std::vector<std::unique_ptr<RawConnection>> held;
    const std::string ask = "POST /Client/GetTime HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}";
    for (int i = 0; i < 8; ++i) {
        held.push_back(std::make_unique<RawConnection>(process.port()));
        // each kept alive: three requests on one connection
        for (int n = 0; n < 3; ++n) {
            ASSERT_TRUE(held.back()->Send(ask));
            ASSERT_EQ(StatusOf(held.back()->ReadAnswer()), 200) << i << " " << n;
        }
    }
    RawConnection ninth(process.port());
    ninth.Send(ask);
    const std::string refused = ninth.ReadAnswer();
    EXPECT_EQ(StatusOf(refused), 429);
    EXPECT_EQ(ErrorOf(refused), "TooManyRequests");
    held.pop_back();
    // the server counts the closed one out as it notices it (within a minute: a loaded machine may be slow
    // to let it notice)
    int status = 0;
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
    while (status != 200 && std::chrono::steady_clock::now() < deadline) {
        RawConnection again(process.port());
        again.Send(ask);
        status = StatusOf(again.ReadAnswer());
        if (status != 200) std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
    EXPECT_EQ(status, 200);
}

// A crash in the middle of a burst of writes loses none that was answered: each answer comes after
// its commit.
TEST(ServiceFrontCrash, AKilledServerKeepsEveryWriteItAnswered) {
    testsupport::TempDir dir;
    auto process = std::make_unique<ServerProcess>(dir / "world.db", std::vector<std::string>{"--accounts-per-address-hour", "0"});
    auto port = [&] { return process->port(); };
    ASSERT_GT(port(), 0) << process->firstLine();
    std::atomic<int> acknowledged{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    std::mutex mutex;
    std::vector<std::string> made;
    for (int w = 0; w < 4; ++w)
        writers.emplace_back([&, w] {
            RawConnection c(port());
            for (int i = 0; i < 400 && !killed; ++i) {
                const std::string id = "burst-" + std::to_string(w) + "-" + std::to_string(i);
                const std::string body = json{{"CustomId", id}, {"CreateAccount", true}}.dump();
                if (!c.Send("POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                            "\r\n\r\n" + body))
                    return;
                if (StatusOf(c.ReadAnswer(5000)) != 200) return;
                std::lock_guard lock(mutex);
                made.push_back(id);
                ++acknowledged;
            }
        });
    // the kill falls inside the burst: after some answers, before all
    while (acknowledged < 100) std::this_thread::yield();
    process->Kill();
    killed = true;
    for (auto& t : writers) t.join();
    ASSERT_LT(made.size(), 1600u) << "the burst ended before the kill";
    process = std::make_unique<ServerProcess>(dir / "world.db");
    ASSERT_GT(port(), 0) << process->firstLine();
    RawConnection c(port());
    int missing = 0;
    for (const auto& id : made) {
        const std::string body = json{{"CustomId", id}, {"CreateAccount", false}}.dump();
        c.Send("POST /Client/LoginWithCustomID HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n\r\n" + body);
        if (StatusOf(c.ReadAnswer()) != 200) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << made.size() << " answered sign-ups";
}

TEST_F(ServiceFront, ASecondServerOnTheSameFileIsRefusedWithItsReason) {
    ASSERT_GT(port(), 0) << process->firstLine();
    auto [text, status] = RunServer({"--port", "0", "--db", (dir / "world.db").string()});
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("another server is already using this database"), std::string::npos) << text;
    EXPECT_NE(text.find("world.db"), std::string::npos) << text;
    ExpectStillServing("a second server");
}

} // namespace
