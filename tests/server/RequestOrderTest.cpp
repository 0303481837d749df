// What runs beside what: a password being worked out holds no lock, a read does not wait for a write in
// progress, and the requests of one player take turns in the order they came while other players go on.
#include <gtest/gtest.h>

#include <sched.h>

#include <atomic>
#include <condition_variable>
#include <future>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "server/Accounts.h"
#include "server/Crypto.h"
#include "server/HttpFront.h"
#include "support/TempDir.h"
#include "RawHttp.h"
#include "ServerTestSupport.h"

namespace {

using namespace servertest;
using server::RequestStep;

// A request this thread makes is held at its step until the gate opens.
thread_local RequestStep* holdAt = nullptr;

struct Gate {
    std::promise<void> reached;
    std::promise<void> opened;
    std::shared_future<void> open = opened.get_future().share();
};

struct Watched {
    ManualClock clock;
    testsupport::TempDir dir;
    std::mutex mutex;
    std::vector<std::string> turns; // the tag of each request whose turn came, in order
    Gate gate;
    std::promise<void> waiting; // a request found an earlier one of its player still running
    std::unique_ptr<server::Server> server;
    std::atomic<bool> holdNextPassword{false};

    explicit Watched(bool onFile) {
        auto options = Options(clock, onFile ? dir / "world.db" : std::filesystem::path(":memory:"));
        options.rehearseWhenIdle = true;
        options.requestSteps = [this](std::string_view, RequestStep step) {
            if (step == RequestStep::WaitsForTurn) waiting.set_value();
            if (step == RequestStep::Turn) {
                std::lock_guard lock(mutex);
                turns.push_back(tag);
            }
            // a password is worked out on a thread of the server's own, which the request's hold misses
            if ((holdAt && *holdAt == step) || (step == RequestStep::PasswordWork && holdNextPassword.exchange(false))) {
                gate.reached.set_value();
                gate.open.wait();
            }
        };
        server = std::make_unique<server::Server>(options);
    }
    static thread_local std::string tag;

    std::string Ticket(const std::string& customId) {
        auto reply = SignIn(*server, customId);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return reply.data.value("SessionTicket", "");
    }
    services::BackendReply SetLanguage(const std::string& ticket, const std::string& language) {
        return server->Handle("/Client/SetProfileLanguage", {{"Language", language}}, ticket);
    }
};
thread_local std::string Watched::tag;

class RequestOrder : public ::testing::TestWithParam<bool> {};

TEST_P(RequestOrder, APasswordBeingWorkedOutHoldsNoOneElseUp) {
    Watched w(GetParam());
    auto& s = *w.server;
    ASSERT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "a@example.com"}, {"Password", "right-password"}}, "").ok);
    struct Case {
        const char* password;
        bool signsIn;
    } cases[] = {{"right-password", true}, {"wrong-password", false}};
    for (const auto& c : cases) {
        Watched::tag.clear();
        w.gate = Gate{};
        auto reached = w.gate.reached.get_future();
        w.holdNextPassword = true;
        auto login = std::async(std::launch::async, [&] {
            return s.Handle("/Client/LoginWithEmailAddress", {{"Email", "a@example.com"}, {"Password", c.password}}, "");
        });
        reached.wait();
        // while the check is held: another player signs in and writes, and the writer is free
        const std::string other = w.Ticket(std::string("other-") + c.password);
        EXPECT_TRUE(w.SetLanguage(other, "ko").ok);
        EXPECT_EQ(s.WithStore([](server::Store& st) { return st.Prepare("SELECT 1").Step(); }), true);
        w.gate.opened.set_value();
        const auto reply = login.get();
        EXPECT_EQ(reply.ok, c.signsIn) << c.password;
        if (c.signsIn) EXPECT_FALSE(reply.data.value("SessionTicket", "").empty());
        else EXPECT_EQ(reply.error.name, "InvalidEmailOrPassword");
    }
    // a new password is hashed the same way, and the account takes it
    const std::string ticket = w.Ticket("third");
    EXPECT_TRUE(s.Handle("/Client/RegisterWithEmail", {{"Email", "b@example.com"}, {"Password", "second-password"}}, "").ok);
    EXPECT_TRUE(s.Handle("/Client/LoginWithEmailAddress", {{"Email", "b@example.com"}, {"Password", "second-password"}}, "").ok);
    EXPECT_FALSE(s.Handle("/Client/LoginWithEmailAddress", {{"Email", "b@example.com"}, {"Password", "right-password"}}, "").ok);
}

TEST_P(RequestOrder, OnePlayersRequestsTakeTurnsInTheirOrderWhileAnotherPlayerGoesOn) {
    Watched w(GetParam());
    auto& s = *w.server;
    const std::string a = w.Ticket("a");
    const std::string b = w.Ticket("b");
    {
        std::lock_guard lock(w.mutex);
        w.turns.clear();
    }
    auto reached = w.gate.reached.get_future();
    auto waiting = w.waiting.get_future();
    auto first = std::async(std::launch::async, [&] {
        RequestStep step = RequestStep::Turn;
        holdAt = &step;
        Watched::tag = "a1";
        auto reply = w.SetLanguage(a, "ko");
        holdAt = nullptr;
        return reply;
    });
    reached.wait();
    auto second = std::async(std::launch::async, [&] {
        Watched::tag = "a2";
        return w.SetLanguage(a, "ja");
    });
    waiting.wait();
    // the second of the player waits; another player's request does not
    Watched::tag = "b";
    EXPECT_TRUE(w.SetLanguage(b, "en").ok);
    w.gate.opened.set_value();
    EXPECT_TRUE(first.get().ok);
    EXPECT_TRUE(second.get().ok);
    {
        std::lock_guard lock(w.mutex);
        EXPECT_EQ(w.turns, (std::vector<std::string>{"a1", "b", "a2"}));
    }
    const auto language = s.WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT language FROM players p JOIN sessions s ON s.player_id = p.player_id "
                            "WHERE s.ticket_hash = ?");
        q.Bind(1, server::Sha256Hex(a));
        return q.Step() ? q.Text(0) : std::string();
    });
    EXPECT_EQ(language, "ja");
}

INSTANTIATE_TEST_SUITE_P(Databases, RequestOrder, ::testing::Values(false, true),
                         [](const auto& info) { return info.param ? "OnFile" : "InMemory"; });

// A read runs on its own connection: a write transaction still open leaves it neither waiting nor
// seeing the write.
TEST(Readers, AReadIsAnsweredBesideAnOpenWriteAndSeesOnlyWhatWasCommitted) {
    ManualClock clock;
    testsupport::TempDir dir;
    server::Server s(Options(clock, dir / "world.db"));
    auto signedIn = SignIn(s, "reader");
    ASSERT_TRUE(signedIn.ok);
    const std::string ticket = signedIn.data.value("SessionTicket", "");
    const std::string player = signedIn.data.value("PlayerId", "");
    auto gems = [&] {
        auto reply = s.Handle("/Client/GetUserInventory", json::object(), ticket);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return reply.data["VirtualCurrency"].value("GE", std::int64_t{-1});
    };
    const std::int64_t before = gems();
    s.WithStore([&](server::Store& st) {
        server::Transaction open(st);
        st.Prepare("INSERT INTO currencies (player_id, code, amount) VALUES (?, 'GE', 1000) "
                   "ON CONFLICT (player_id, code) DO UPDATE SET amount = amount + 1000")
            .Bind(1, player)
            .Run();
        EXPECT_EQ(std::async(std::launch::async, gems).get(), before);
        return 0; // rolled back
    });
    EXPECT_EQ(gems(), before);
}

// Every endpoint that runs beside the writer answers on a file database: none of them writes.
TEST(Readers, TheReadingEndpointsAnswerFromAReadOnlyConnection) {
    ManualClock clock;
    testsupport::TempDir dir;
    server::Server s(Options(clock, dir / "world.db"));
    auto signedIn = SignIn(s, "reader");
    ASSERT_TRUE(signedIn.ok);
    const std::string ticket = signedIn.data.value("SessionTicket", "");
    struct Case {
        const char* path;
        json body;
    } cases[] = {
        {"/Client/GetTime", json::object()},
        {"/Client/GetTitleData", json::object()},
        {"/Client/GetCatalogItems", json::object()},
        {"/Client/GetUserInventory", json::object()},
        {"/Client/GetDropTables", {{"TableIDs", json::array({"nothing"})}}},
        {"/Client/GetLeaderboard", {{"StatisticName", "star"}, {"MaxResultsCount", 10}}},
        {"/Client/GetLeaderboardAroundPlayer", {{"StatisticName", "star"}, {"MaxResultsCount", 10}}},
        {"/Client/GetTitleNews", json::object()},
    };
    for (const auto& c : cases) {
        auto reply = s.Handle(c.path, c.body, ticket);
        EXPECT_TRUE(reply.ok) << c.path << ": " << reply.error.message;
    }
    // and a reading endpoint still refuses a request without its session
    EXPECT_EQ(s.Handle("/Client/GetUserInventory", json::object(), "").error.name, "NotAuthenticated");
}

// Requests waiting for the writer hold every work thread of the front; a read is answered all the same.
TEST(Readers, AReadIsAnsweredWhileEveryWorkThreadWaitsForTheWriter) {
    ManualClock clock;
    testsupport::TempDir dir;
    auto options = Options(clock, dir / "world.db");
    std::atomic<int> writes{0};
    std::promise<void> allWriting;
    options.requestSteps = [&](std::string_view endpoint, RequestStep step) {
        if (step == RequestStep::Turn && endpoint == "/Client/SetProfileLanguage" && ++writes == 2) allWriting.set_value();
    };
    server::Server s(options);
    server::FrontLimits limits;
    limits.workThreads = 2;
    limits.readThreads = 1;
    server::HttpFront front(s, {}, limits);
    const int port = front.Bind(0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { front.Serve(); });
    const std::string first = SignIn(s, "first").data.value("SessionTicket", "");
    const std::string second = SignIn(s, "second").data.value("SessionTicket", "");
    auto setLanguage = [&](RawConnection& c, const std::string& ticket) {
        const std::string body = json{{"Language", "ko"}}.dump();
        return c.Send("POST /Client/SetProfileLanguage HTTP/1.1\r\nContent-Length: " + std::to_string(body.size()) +
                      "\r\nX-Authorization: " + ticket + "\r\n\r\n" + body);
    };
    RawConnection one(port), two(port);
    std::string time;
    s.WithStore([&](server::Store&) {
        EXPECT_TRUE(setLanguage(one, first));
        EXPECT_TRUE(setLanguage(two, second));
        allWriting.get_future().wait();
        RawConnection reader(port);
        EXPECT_TRUE(reader.Send("POST /Client/GetTime HTTP/1.1\r\nContent-Length: 2\r\n\r\n{}"));
        time = reader.ReadAnswer();
        return 0;
    });
    EXPECT_EQ(StatusOf(time), 200) << time;
    EXPECT_EQ(StatusOf(one.ReadAnswer()), 200);
    EXPECT_EQ(StatusOf(two.ReadAnswer()), 200);
    front.Stop();
    serving.join();
}

// A sign-in rehearsed beside the writer on the state before a ban landed is answered as the writer
// finds the player when its turn there comes: banned.
TEST(RehearsedRequests, ASignInRehearsedBeforeABanLandedIsAnsweredOnTheBan) {
    Watched w(true);
    auto& s = *w.server;
    w.Ticket("banned-meanwhile");
    auto reached = w.gate.reached.get_future();
    auto login = std::async(std::launch::async, [&] {
        RequestStep step = RequestStep::Rehearsed;
        holdAt = &step;
        auto reply = SignIn(s, "banned-meanwhile", false);
        holdAt = nullptr;
        return reply;
    });
    ASSERT_EQ(reached.wait_for(std::chrono::seconds(60)), std::future_status::ready) << "the sign-in was not rehearsed";
    s.WithStore([](server::Store& st) {
        st.Exec("UPDATE players SET banned = 1");
        return 0;
    });
    w.gate.opened.set_value();
    const auto reply = login.get();
    EXPECT_FALSE(reply.ok);
    EXPECT_EQ(reply.error.name, "AccountBanned");
    EXPECT_FALSE(SignIn(s, "banned-meanwhile", false).ok);
}

} // namespace

namespace {

// Argon2id takes 64 MiB and a core's tenth of a second: it runs on the server's own password threads,
// whose first hash the gate holds here until it opens.
// A server with one password place and an e-mail account "a@example.com"; armed, it holds the next hash.
struct OnePasswordPlace {
    ManualClock clock;
    Gate gate;
    std::atomic<bool> armed{false};
    std::atomic<int> policy{-1}; // the scheduling class the held hash ran in
    std::unique_ptr<server::Server> server;

    explicit OnePasswordPlace(std::chrono::milliseconds longestWait) {
        auto options = Options(clock);
        options.passwordHashSlots = 1;
        options.passwordHashWait = longestWait;
        options.requestSteps = [this](std::string_view, RequestStep step) {
            if (step != RequestStep::PasswordWork || !armed.exchange(false)) return;
#ifdef __linux__
            policy = sched_getscheduler(0);
#endif
            gate.reached.set_value();
            gate.open.wait();
        };
        server = std::make_unique<server::Server>(options);
        EXPECT_TRUE(server->Handle("/Client/RegisterWithEmail", {{"Email", "a@example.com"}, {"Password", "right-password"}}, "").ok);
    }
};

// Beyond the server's few places a password is refused at once with a retry-after, while the requests
// with none go on.
TEST(PasswordPlaces, APasswordBeyondTheServersPlacesIsRefusedWithARetryAfter) {
    OnePasswordPlace held(std::chrono::milliseconds(0));
    server::Server& s = *held.server;
    held.armed = true;
    server::HttpFront front(s);
    const int port = front.Bind(0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { front.Serve(); });

    auto reached = held.gate.reached.get_future();
    auto first = std::async(std::launch::async, [&] {
        return s.Handle("/Client/LoginWithEmailAddress", {{"Email", "a@example.com"}, {"Password", "wrong-password"}}, "");
    });
    reached.wait();
    // the one place is taken: an unknown address's check needs one as well
    const std::string login = json{{"Email", "b@example.com"}, {"Password", "any-password"}}.dump();
    const std::string refused = Post(port, "/Client/LoginWithEmailAddress", login);
    EXPECT_EQ(StatusOf(refused), 429) << refused;
    EXPECT_NE(refused.find("Retry-After: 1\r\n"), std::string::npos) << refused;
    const json body = json::parse(BodyOf(refused), nullptr, false);
    EXPECT_EQ(body.value("error", ""), "RequestRateLimitExceeded");
    EXPECT_EQ(body.value("retryAfterSeconds", 0), 1);
    EXPECT_EQ(StatusOf(Post(port, "/Client/LoginWithCustomID", json{{"CustomId", "other"}, {"CreateAccount", true}}.dump())), 200);

    held.gate.opened.set_value();
    EXPECT_EQ(first.get().error.name, "InvalidEmailOrPassword");
    const json again = json::parse(BodyOf(Post(port, "/Client/LoginWithEmailAddress", login)), nullptr, false);
    EXPECT_EQ(again.value("error", ""), "InvalidEmailOrPassword") << "the place is free again";
    front.Stop();
    serving.join();
}

// The hashes run in the system's idle class on threads of their own, and the passwords waiting for them
// hold no more of the request threads than the gate lets wait: a front with four request threads still
// serves the other players while one hash runs, two wait and the rest are refused.
TEST(PasswordPlaces, WaitingPasswordsLeaveTheRequestThreadsToTheOtherPlayers) {
    OnePasswordPlace held(std::chrono::seconds(60));
    server::Server& s = *held.server;
    const auto signedIn = s.Handle("/Client/LoginWithCustomID", {{"CustomId", "player"}, {"CreateAccount", true}}, "");
    ASSERT_TRUE(signedIn.ok);
    const std::string ticket = signedIn.data.value("SessionTicket", "");
    held.armed = true;
    server::FrontLimits limits;
    limits.workThreads = 4;
    server::HttpFront front(s, {}, limits);
    const int port = front.Bind(0);
    ASSERT_GT(port, 0);
    std::thread serving([&] { front.Serve(); });

    const std::string wrong = json{{"Email", "a@example.com"}, {"Password", "wrong-password"}}.dump();
    auto reached = held.gate.reached.get_future();
    std::vector<std::future<int>> passwords;
    passwords.push_back(std::async(std::launch::async, [&] { return StatusOf(Post(port, "/Client/LoginWithEmailAddress", wrong)); }));
    reached.wait();
#ifdef __linux__
    EXPECT_EQ(held.policy.load(), SCHED_IDLE);
#endif
    // two wait for the one place, five are refused at once
    std::mutex mutex;
    std::condition_variable answered;
    int refused = 0;
    for (int i = 0; i < 7; ++i)
        passwords.push_back(std::async(std::launch::async, [&] {
            const int status = StatusOf(Post(port, "/Client/LoginWithEmailAddress", wrong));
            std::lock_guard lock(mutex);
            if (status == 429) ++refused;
            answered.notify_all();
            return status;
        }));
    {
        std::unique_lock lock(mutex);
        ASSERT_TRUE(answered.wait_for(lock, std::chrono::seconds(60), [&] { return refused == 5; })) << refused;
    }
    // three request threads are held by passwords: the fourth serves the other players' writes in turn
    const std::string auth = "X-Authorization: " + ticket + "\r\n";
    EXPECT_EQ(StatusOf(Post(port, "/Client/UpdateUserTitleDisplayName", json{{"DisplayName", "Knight"}}.dump(), auth)), 200);
    for (const char* id : {"second", "third"})
        EXPECT_EQ(StatusOf(Post(port, "/Client/LoginWithCustomID", json{{"CustomId", id}, {"CreateAccount", true}}.dump())), 200) << id;

    held.gate.opened.set_value();
    int wrongAnswers = 0;
    for (auto& p : passwords)
        if (p.get() == 400) ++wrongAnswers;
    EXPECT_EQ(wrongAnswers, 3) << "the held one and the two that waited were checked";
    front.Stop();
    serving.join();
}

// A job that takes the gate's one thread until it is let go.
struct BusyJob {
    std::promise<void> started, release;
    std::shared_future<void> released = release.get_future().share();
    std::future<bool> ran;

    explicit BusyJob(server::PasswordGate& gate) {
        ran = std::async(std::launch::async, [this, &gate] {
            return gate.Run([this] {
                started.set_value();
                released.wait();
            });
        });
        started.get_future().wait();
    }
    bool LetGo() {
        release.set_value();
        return ran.get();
    }
};

TEST(PasswordPlaces, AWaitingPasswordTakesThePlaceThatComesFree) {
    server::PasswordGate gate(1, std::chrono::seconds(30));
    BusyJob first(gate);
    bool ran = false;
    auto waiter = std::async(std::launch::async, [&] { return gate.Run([&] { ran = true; }); });
    EXPECT_TRUE(first.LetGo());
    EXPECT_TRUE(waiter.get());
    EXPECT_TRUE(ran);
    // with no time to wait, a password that finds every place taken is refused at once, and not worked
    server::PasswordGate busy(1, std::chrono::milliseconds(0));
    BusyJob only(busy);
    bool refusedRan = false;
    EXPECT_FALSE(busy.Run([&] { refusedRan = true; }));
    EXPECT_FALSE(refusedRan);
    EXPECT_TRUE(only.LetGo());
    // a hash that fails says so to the request that asked for it
    EXPECT_THROW(busy.Run([] { throw std::runtime_error("not enough memory to hash a password"); }), std::runtime_error);
}

} // namespace
