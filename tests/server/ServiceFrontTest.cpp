// A running halberd-server against the inputs that used to stop or stall it: each gets a clear answer
// and the server goes on serving.
#include <gtest/gtest.h>

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/RecordJson.h"
#include "game/model/ServerUserModel.h"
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

// A kept connection that sends requests and never reads their answers: once its window is full the
// server reads nothing more of it (its bytes stop going out, so what waits for it is one answer and one
// read of its requests), everyone else is served meanwhile, and the answer it never takes resets it at
// the timeout.
TEST(ServiceFrontLimits, AClientThatNeverReadsItsAnswersIsStoppedWhileOthersAreServedAndIsReset) {
    testsupport::TempDir dir;
    // the timeout well beyond the second of silence that shows the server stopped reading
    ServerProcess process(dir / "world.db", {"--request-timeout", "5"});
    ASSERT_GT(process.port(), 0) << process.firstLine();
    RawConnection stuck(process.port(), 4096);
    ASSERT_TRUE(stuck.connected());
    const std::string request = "POST /Client/GetTime HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\n\r\n{}";
    size_t sent = 0;
    EXPECT_TRUE(SendUntilNoneIsTaken(stuck.fd(), request, size_t{64} << 20, 1000, sent))
        << "the server read " << sent << " bytes of requests from a client that takes no answer";
    EXPECT_EQ(StatusOf(Post(process.port(), "/Client/GetTime", "{}")), 200);
    RawConnection kept(process.port());
    for (int i = 0; i < 3; ++i) {
        ASSERT_TRUE(kept.Send(request));
        EXPECT_EQ(StatusOf(kept.ReadAnswer()), 200) << "answer " << i << " on a kept connection";
    }
    EXPECT_TRUE(ResetByPeer(stuck.fd(), 30000)) << "still open well past the request timeout";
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

// The stores a killed server is tried on: the SQLite file always, and a PostgreSQL world when
// HALBERD_TEST_POSTGRES names one (a connection URI the test may write players into).
struct CrashStore {
    const char* name;
    std::string (*database)(const testsupport::TempDir& dir);
};
const CrashStore kCrashStores[] = {
    {"SQLite", [](const testsupport::TempDir& dir) { return (dir / "world.db").string(); }},
    {"PostgreSQL",
     [](const testsupport::TempDir&) {
         const char* url = std::getenv("HALBERD_TEST_POSTGRES");
         return std::string(url ? url : "");
     }},
};

class ServiceFrontCrash : public ::testing::TestWithParam<CrashStore> {};

std::string SignUpBody(const std::string& id, bool create) { return json{{"CustomId", id}, {"CreateAccount", create}}.dump(); }

std::string Request(const std::string& path, const std::string& body, const std::string& headers = {}) {
    return "POST " + path + " HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) + "\r\n" + headers + "\r\n" + body;
}

// A sync of the user record whose best stage's kill count is `kills`.
std::string SyncBody(int kills) {
    game::ServerUserModel user;
    user.StageProgress = 120;
    user.KillCountForBestStage = kills;
    return json{{"FunctionName", "syncPlayerDataV2"},
                {"FunctionParameter",
                 {{"localCacheLost", false}, {"userData", game::ToJson(user)}, {"progressValue", 0},
                  {"stageProgress", 120}, {"dps", 1}, {"killedMobsForCurrentStage", 0}, {"syncOrigin", "test"},
                  {"userEnchantScrollData", "{}"}}}}
        .dump();
}

// Whether a sync's answer says its record was kept.
bool SyncKept(const std::string& answer) {
    const json body = BodyJson(answer);
    if (!body.is_object() || !body.contains("data") || !body["data"].is_object()) return false;
    const json result = body["data"].value("FunctionResult", json());
    return result.is_object() && result.value("error", true) == false;
}

// A crash in the middle of a burst of writes loses none that was answered: each answer comes after
// its commit. Sign-ups make rows, syncs write over one player's kept record again and again.
TEST_P(ServiceFrontCrash, AKilledServerKeepsEveryWriteItAnswered) {
    testsupport::TempDir dir;
    const std::string database = GetParam().database(dir);
    if (database.empty()) GTEST_SKIP() << "HALBERD_TEST_POSTGRES names no PostgreSQL world";
    // ids of this run only, so that a world kept between runs serves as well
    const std::string run = std::to_string(getpid()) + "-" +
                            std::to_string(std::chrono::system_clock::now().time_since_epoch().count());
    auto process = std::make_unique<ServerProcess>(database, std::vector<std::string>{"--accounts-per-address-hour", "0"});
    auto port = [&] { return process->port(); };
    ASSERT_GT(port(), 0) << process->firstLine();
    constexpr int kWriters = 4, kWrites = 400;
    std::atomic<int> acknowledged{0};
    std::atomic<bool> killed{false};
    std::vector<std::thread> writers;
    std::mutex mutex;
    std::vector<std::string> made;
    std::vector<int> synced(kWriters, -1); // the last kill count each writer's player was answered for
    for (int w = 0; w < kWriters; ++w)
        writers.emplace_back([&, w] {
            RawConnection c(port());
            const std::string player = "syncing-" + run + "-" + std::to_string(w);
            if (!c.Send(Request("/Client/LoginWithCustomID", SignUpBody(player, true)))) return;
            const json signedIn = BodyJson(c.ReadAnswer(5000));
            if (!signedIn.is_object() || !signedIn.contains("data")) return;
            const std::string auth = "X-Authorization: " + signedIn["data"].value("SessionTicket", "") + "\r\n";
            for (int i = 0; i < kWrites && !killed; ++i) {
                const bool signUp = i % 2 == 0;
                const std::string id = "burst-" + run + "-" + std::to_string(w) + "-" + std::to_string(i);
                if (!c.Send(signUp ? Request("/Client/LoginWithCustomID", SignUpBody(id, true))
                                   : Request("/Client/ExecuteCloudScript", SyncBody(i), auth)))
                    return;
                const std::string answer = c.ReadAnswer(5000);
                if (StatusOf(answer) != 200) return;
                if (!signUp && !SyncKept(answer)) return;
                std::lock_guard lock(mutex);
                if (signUp) made.push_back(id);
                else synced[static_cast<size_t>(w)] = i;
                ++acknowledged;
            }
        });
    // the kill falls inside the burst: after some answers, before all
    while (acknowledged < 100) std::this_thread::yield();
    process->Kill();
    killed = true;
    for (auto& t : writers) t.join();
    ASSERT_LT(acknowledged.load(), kWriters * kWrites) << "the burst ended before the kill";
    process = std::make_unique<ServerProcess>(database);
    ASSERT_GT(port(), 0) << process->firstLine();
    RawConnection c(port());
    int missing = 0;
    for (const auto& id : made) {
        c.Send(Request("/Client/LoginWithCustomID", SignUpBody(id, false)));
        if (StatusOf(c.ReadAnswer()) != 200) ++missing;
    }
    EXPECT_EQ(missing, 0) << "of " << made.size() << " answered sign-ups";
    for (int w = 0; w < kWriters; ++w) {
        if (synced[static_cast<size_t>(w)] < 0) continue;
        const json info{{"GetUserReadOnlyData", true}, {"UserReadOnlyDataKeys", {"user_data"}}};
        c.Send(Request("/Client/LoginWithCustomID",
                       json{{"CustomId", "syncing-" + run + "-" + std::to_string(w)}, {"InfoRequestParameters", info}}.dump()));
        const json reply = BodyJson(c.ReadAnswer());
        game::ServerUserModel kept;
        const std::string record =
            reply.is_object() ? reply.value(json::json_pointer("/data/InfoResultPayload/UserReadOnlyData/user_data/Value"), "") : "";
        ASSERT_TRUE(game::FromJson(kept, record))
            << reply.dump().substr(0, 300);
        // the answered sync or a later one that committed without its answer reaching the writer
        EXPECT_GE(kept.KillCountForBestStage, synced[static_cast<size_t>(w)]) << "writer " << w;
    }
}

INSTANTIATE_TEST_SUITE_P(Stores, ServiceFrontCrash, ::testing::ValuesIn(kCrashStores),
                         [](const auto& info) { return std::string(info.param.name); });

TEST_F(ServiceFront, ASecondServerOnTheSameFileIsRefusedWithItsReason) {
    ASSERT_GT(port(), 0) << process->firstLine();
    auto [text, status] = RunServer({"--port", "0", "--db", (dir / "world.db").string()});
    EXPECT_EQ(status, 1) << text;
    EXPECT_NE(text.find("another server is already using this database"), std::string::npos) << text;
    EXPECT_NE(text.find("world.db"), std::string::npos) << text;
    ExpectStillServing("a second server");
}

} // namespace
