/*
 * Drives the client's backend call queue and its direct path against a fake backend on simulated
 * time, and checks send order, pacing, queue resets, refusals, script-error reports and log lines.
 * A test sets the fake's latency and answer, makes calls through BackendClient, advances frames,
 * then compares the fake's record of sent calls with the events its handlers wrote. Queued calls
 * need frames to go out, whereas direct calls are sent inside the call itself. The signed-in
 * player, the time scale and the log settings are shared by the whole process, so they are put
 * back after use.
 */
#include <gtest/gtest.h>

#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/Log.h"
#include "engine/Time.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendRequestManager.h"
#include "game/shell/DeviceSecret.h"
#include "game/shell/ApplicationEx.h"
#include "services/ServiceRegistry.h"
#include "support/FakeBackend.h"
#include "support/TestWorld.h"

using namespace game;
using testsupport::FakeBackend;

namespace {

// Swaps in the fake backend and signs a player in by writing the credentials directly, so no login
// call shows up in sent() and its indexes start at the test's own calls.
class BackendQueueTest : public testsupport::TestWorld {
protected:
    BackendQueueTest() : backend(services::ServiceRegistry::Use<FakeBackend>()) {
        BackendClient::SignedInPlayer()->PlayerId = "P1";
        BackendClient::SignedInPlayer()->SessionTicket = "ticket-P1";
    }
    // The signed-in player outlives the fixture object; left in place, its ticket would still be
    // there for a later test.
    ~BackendQueueTest() override { BackendClient::ForgetAllCredentials(); }

    static ExecuteCloudScriptRequest Request(const std::string& name, Json argument = Json::object()) {
        ExecuteCloudScriptRequest request;
        request.FunctionName = name;
        request.FunctionParameter = std::move(argument);
        request.GeneratePlayStreamEvent = true;
        return request;
    }
    // Returns the refusal when the call is turned down at once, and nothing when it was queued.
    // The handlers record "ok name" or "err name code", so one vector shows which handler ran and
    // in what order. The lambdas hold this, so no frame may run them after the fixture is gone.
    std::optional<BackendError> Queue(const std::string& name, float delay = 0) {
        return BackendClient::ExecuteCloudScript(
            Request(name), [this, name](const ExecuteCloudScriptResult&) { events.push_back("ok " + name); },
            [this, name](const BackendError& e) { events.push_back("err " + name + " " + std::to_string(e.code)); },
            delay);
    }
    // Small frames, so that the timing checks see the queue's own waits and not the frame length.
    void Run(double seconds) { engine->RunFor(seconds, 1.0 / 240); }

    FakeBackend& backend;
    std::vector<std::string> events;
};

TEST_F(BackendQueueTest, CallsRunOneAtATimeInTheOrderMade) {
    // Three calls of 0.2 s need about 0.6 s one after another, so the 1.0 s run below finishes
    // them, while a single frame leaves the first unanswered.
    backend.latency = 0.2;
    Queue("first");
    Queue("second");
    Queue("third");
    EXPECT_TRUE(BackendRequestManager::isNetProcess());
    Frame();
    ASSERT_EQ(backend.sent().size(), 1u);
    Run(1.0);
    ASSERT_EQ(backend.sent().size(), 3u);
    // Handler order alone would also look right if the calls overlapped and were answered in turn;
    // this rules the overlap out.
    EXPECT_EQ(backend.maxOutstanding(), 1);
    const char* order[] = {"first", "second", "third"};
    for (size_t i = 0; i < 3; ++i) {
        EXPECT_EQ(backend.sent()[i].request["FunctionName"], order[i]);
        EXPECT_EQ(backend.sent()[i].sessionTicket, "ticket-P1");
        if (i > 0) {
            EXPECT_GE(backend.sent()[i].sentAt, backend.sent()[i - 1].answeredAt);
        }
    }
    EXPECT_EQ(events, (std::vector<std::string>{"ok first", "ok second", "ok third"}));
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
}

// Worked cases: delay 1.0 with latency 0.5 holds for 1.0 - 0.35 = 0.65 s, and 2.5 with 0.5 for
// 2.15 s. With latency 2.0 the sum would fall below zero (1.0 - 1.4), yet a short wait of 0.07 s
// remains. A call without a delay holds nothing.
TEST_F(BackendQueueTest, APacedCallHoldsTheNextForItsDelayLessSevenTenthsOfItsDuration) {
    struct Case {
        float delay;
        double latency;
        double hold; // from the first answer to the second send
    } cases[] = {{1.0f, 0.5, 0.65}, {1.0f, 1.3, 0.07}, {2.5f, 0.5, 2.15}, {1.0f, 1.2, 0.16}, {1.0f, 2.0, 0.07},
                 {0.0f, 0.5, 0.0}};
    for (const auto& c : cases) {
        backend.latency = c.latency;
        // The cases share one backend whose record keeps growing, so the indexes below count from
        // this mark.
        const size_t before = backend.sent().size();
        Queue("paced", c.delay);
        Queue("next");
        bool busyAfterAnswer = false;
        // Steps one frame at a time, for at most 5 simulated seconds, until the second call goes
        // out. Reading sent()[before] after the first frame counts on the queue sending its head
        // call within that frame.
        for (int i = 0; i < 240 * 5 && backend.sent().size() < before + 2; ++i) {
            Frame(1.0 / 240);
            // answeredAt stays negative until the answer arrives, so this picks out the gap
            // between the first answer and the second send.
            if (backend.sent()[before].answeredAt >= 0 && backend.sent().size() == before + 1)
                busyAfterAnswer = busyAfterAnswer || BackendRequestManager::isNetProcess();
        }
        // Lets the second call be answered as well, so the next case starts with an idle queue.
        Run(c.latency + 0.1);
        ASSERT_EQ(backend.sent().size(), before + 2) << c.delay << " " << c.latency;
        const double hold = backend.sent()[before + 1].sentAt - backend.sent()[before].answeredAt;
        EXPECT_NEAR(hold, c.hold, 0.02) << "delay " << c.delay << " latency " << c.latency;
        // Without a delay there may be no frame between the answer and the next send in which to
        // see the queue busy.
        if (c.delay > 0) {
            EXPECT_TRUE(busyAfterAnswer) << "the pause still counts as a call in progress";
        }
    }
}

TEST_F(BackendQueueTest, PacingCountsRealTimeWhateverTheTimeScale) {
    // At a quarter of normal speed, a wait on scaled time would last 0.65 / 0.25 = 2.6 s and the
    // second call would miss the 2.0 s run.
    engine::Time::SetTimeScale(0.25f);
    backend.latency = 0.5;
    Queue("paced", 1.0f);
    Queue("next");
    Run(2.0);
    ASSERT_EQ(backend.sent().size(), 2u);
    EXPECT_NEAR(backend.sent()[1].sentAt - backend.sent()[0].answeredAt, 0.65, 0.02);
    engine::Time::SetTimeScale(1);
}

TEST_F(BackendQueueTest, AMainSceneStartDuringAPacingWaitLeavesTheQueueWorking) {
    backend.latency = 0.1;
    // Answered after about 0.1 s, the call then holds the queue for 5.0 - 0.07 = 4.93 s, so its
    // wait ends about 5 s into the test, long after the reset.
    Queue("paced sync", 5.0f);
    Run(0.5); // answered; its pacing holds the queue
    ASSERT_EQ(events, (std::vector<std::string>{"ok paced sync"}));
    // the next main scene resets every manager while the paced call still holds the queue
    BackendRequestManager::Instance()->ResetData();
    Queue("after the reset");
    Run(0.5);
    EXPECT_EQ(events.back(), "ok after the reset") << "not held by the wait of a call the reset dropped";
    Run(5.0); // the old wait ends and finds its call gone
    // Two more calls show that the expired wait took no newer call off the queue and left no stale
    // busy state: each runs once, in order.
    Queue("later");
    Queue("last");
    Run(1.0);
    EXPECT_EQ(events, (std::vector<std::string>{"ok paced sync", "ok after the reset", "ok later", "ok last"}));
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
}

TEST_F(BackendQueueTest, AnAnswerDueWhenTheQueueIsResetReachesNoHandlerAndTheCallsAfterItGoOn) {
    for (const float delay : {0.0f, 2.0f}) {
        events.clear();
        const size_t before = backend.sent().size();
        // The reset comes one frame after the send, so with this latency the answer is still due.
        backend.latency = 0.3;
        // the handlers belong to the scene the reset leaves: they must not run once it is gone
        auto scene = std::make_shared<std::vector<std::string>>();
        // The handlers hold a weak pointer, so scene.reset() below really destroys the list. A
        // handler that ran afterwards would get null from lock() and fail the assertion instead of
        // writing into freed memory.
        std::weak_ptr<std::vector<std::string>> weakScene = scene;
        BackendClient::ExecuteCloudScript(
            Request("in flight"),
            [weakScene](const ExecuteCloudScriptResult&) {
                auto alive = weakScene.lock();
                ASSERT_TRUE(alive) << "an answer after the reset ran its handler";
                alive->push_back("answered");
            },
            [weakScene](const BackendError&) { ASSERT_TRUE(weakScene.lock()) << "an error after the reset ran its handler"; },
            delay);
        Queue("waiting");
        Frame();
        ASSERT_EQ(backend.sent().size(), before + 1);
        BackendRequestManager::Instance()->ResetData(); // the main scene starts again
        scene.reset();
        Queue("after the reset");
        // Covers the answer at 0.3 s and, for delay 2.0, a wait of up to 2.0 - 0.21 = 1.79 s, so a
        // late effect of the dropped call would show within the run.
        Run(delay + 1.5);
        std::vector<std::string> sent;
        for (size_t i = before; i < backend.sent().size(); ++i) sent.push_back(backend.sent()[i].request["FunctionName"]);
        EXPECT_EQ(sent, (std::vector<std::string>{"in flight", "after the reset"})) << "delay " << delay << ": the dropped call stays unsent";
        EXPECT_EQ(events, (std::vector<std::string>{"ok after the reset"})) << "delay " << delay;
        EXPECT_FALSE(BackendRequestManager::isNetProcess()) << "delay " << delay;
        Queue("later");
        Run(0.5);
        EXPECT_EQ(events.back(), "ok later") << "delay " << delay;
    }
}

TEST_F(BackendQueueTest, AFailingHandlerDoesNotStopTheQueue) {
    engine::Log::SetEcho(false);
    // The exception has to be caught around the handler. If it skipped the step that retires the
    // call, "after" would never be sent and isNetProcess would stay true.
    BackendClient::ExecuteCloudScript(
        Request("throws"), [](const ExecuteCloudScriptResult&) { throw std::runtime_error("handler bug"); }, nullptr);
    Queue("after");
    Run(0.5);
    engine::Log::SetEcho(true);
    EXPECT_EQ(events, (std::vector<std::string>{"ok after"}));
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
}

TEST_F(BackendQueueTest, TransportErrorsReachTheErrorHandler) {
    backend.answer = [](const FakeBackend::Sent&) { return FakeBackend::Fail(1002, "AccountBanned", "banned"); };
    Queue("any");
    Run(0.2);
    EXPECT_EQ(events, (std::vector<std::string>{"err any 1002"}));
}

TEST_F(BackendQueueTest, NoCallWithoutASignedInPlayer) {
    BackendClient::ForgetAllCredentials();
    // Both paths refuse at once through the return value and leave the handlers alone, so a caller
    // that watches its handlers and ignores the return value would wait for nothing.
    const auto queued = Queue("refused");
    const auto direct = BackendClient::DirectExecuteCloudScript(Request("refusedToo"), nullptr, nullptr);
    for (const auto& refusal : {queued, direct}) {
        ASSERT_TRUE(refusal.has_value());
        EXPECT_EQ(refusal->code, 1074);
        EXPECT_EQ(refusal->message, "Must be logged in to call this method");
    }
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
    Run(0.2);
    EXPECT_TRUE(backend.sent().empty());
    EXPECT_TRUE(events.empty());

    // A request that carries its own signed-in player is sent for that player.
    auto request = Request("forOther");
    // Nobody is signed in at this point, so the ticket can come from the request's own context
    // alone.
    request.AuthenticationContext = std::make_shared<BackendAuthenticationContext>();
    request.AuthenticationContext->SessionTicket = "ticket-P2";
    EXPECT_FALSE(BackendClient::ExecuteCloudScript(std::move(request), nullptr, nullptr).has_value());
    Run(0.2);
    ASSERT_EQ(backend.sent().size(), 1u);
    EXPECT_EQ(backend.sent()[0].sessionTicket, "ticket-P2");
}

// --- script errors --------------------------------------------------------------------------------

Json ScriptFailure(const std::string& name, Json logData, const std::string& padding = "") {
    // A call that succeeded as transport but whose script failed: "Error" is filled and
    // "FunctionResult" is null. The data of the error-level log line is where the report finds its
    // code and reason; padding lengthens the first line for a test that needs a long log.
    return {{"FunctionName", "f"},
            {"FunctionResult", nullptr},
            {"Logs", Json::array({{{"Level", "Info"}, {"Message", padding}},
                                  {{"Level", "Error"}, {"Message", "failed"}, {"Data", std::move(logData)}}})},
            {"Error", {{"Error", name}, {"Message", "script said no"}, {"StackTrace", "at f"}}}};
}

TEST_F(BackendQueueTest, AScriptErrorBecomesABackendErrorAndIsReported) {
    // The handler's code comes from the error name: a known name gives its number, digits stand
    // for themselves ("1074" gives 1074) and an unknown name gives 1. The reported code and reason
    // come from apiError in the log data, which may be JSON text, as in the first case, or an
    // object. What is missing, unreadable or of the wrong type is reported as 0 and empty text.
    struct Case {
        std::string name;
        Json data;
        int code;
        int32_t reportedCode;
        std::string reportedReason;
    } cases[] = {
        {"AccountBanned", R"({"api":"/x","apiError":{"error":"NOT_ENOUGH_GEM","errorCode":-10007}})", 1002, -10007,
         "NOT_ENOUGH_GEM"},
        {"1074", {{"api", "/x"}, {"apiError", {{"error", "e"}, {"errorCode", 5}}}}, 1074, 5, "e"},
        {"NoSuchName", "not json", 1, 0, ""},
        {"CloudScriptFunctionError", {{"apiError", {{"error", 7}}}}, 1206, 0, ""},
    };
    for (const auto& c : cases) {
        // The report travels through the same fake, so it gets a plain success. Answered with the
        // failure too, it would itself end in a script error, and one report per case could no
        // longer be counted on.
        backend.answer = [&](const FakeBackend::Sent& s) {
            if (s.request.value("FunctionName", "") == "netErrorLog") return FakeBackend::Script(nullptr);
            return FakeBackend::Ok(ScriptFailure(c.name, c.data));
        };
        const size_t reportsBefore = backend.Function("netErrorLog").size();
        BackendError received;
        bool resultCalled = false;
        BackendClient::ExecuteCloudScript(
            Request("f"), [&](const ExecuteCloudScriptResult&) { resultCalled = true; },
            [&](const BackendError& e) { received = e; });
        Run(0.2);
        EXPECT_FALSE(resultCalled) << c.name;
        EXPECT_EQ(received.code, c.code) << c.name;
        EXPECT_EQ(received.message, "script said no");
        const auto reports = backend.Function("netErrorLog");
        ASSERT_EQ(reports.size(), reportsBefore + 1) << c.name;
        const Json& argument = reports.back().request["FunctionParameter"];
        EXPECT_EQ(argument["error"], c.reportedCode) << c.name;
        EXPECT_EQ(argument["reasonOfError"], c.reportedReason) << c.name;
        // errLog is the script result as JSON text inside the argument, so it takes a parse of its
        // own.
        EXPECT_EQ(Json::parse(argument["errLog"].get<std::string>())["Error"]["Message"], "script said no");
        EXPECT_EQ(reports.back().request["GeneratePlayStreamEvent"], true);
        EXPECT_FALSE(reports.back().request.contains("SpecificRevision"));
    }
}

// The limit for sending a log whole is one byte above the piece size: 25000 bytes stay together,
// while 60000 become 24999 + 24999 + 10002.
TEST(ErrorLogPieces, WholeUpTo25000BytesElsePiecesOf24999ThatKeepCharactersWhole) {
    EXPECT_EQ(BackendRequestManager::ErrorLogPieces(std::string(25000, 'a')).size(), 1u);
    const auto pieces = BackendRequestManager::ErrorLogPieces(std::string(60000, 'a'));
    ASSERT_EQ(pieces.size(), 3u);
    EXPECT_EQ(pieces[0].size(), 24999u);
    EXPECT_EQ(pieces[1].size(), 24999u);
    EXPECT_EQ(pieces[2].size(), 10002u);

    // A three-byte character straddling the cut moves whole into the next piece.
    std::string text(24998, 'a');
    text += "\xE2\x82\xAC"; // bytes 24998..25000
    text += std::string(100, 'b');
    // The text has 24998 + 3 + 100 = 25101 bytes. A cut at 24999 would leave one byte of the
    // character behind, so the first piece ends at 24998.
    const auto split = BackendRequestManager::ErrorLogPieces(text);
    ASSERT_EQ(split.size(), 2u);
    EXPECT_EQ(split[0].size(), 24998u);
    EXPECT_EQ(split[1].substr(0, 3), "\xE2\x82\xAC");
    EXPECT_EQ(split[0] + split[1], text);
}

TEST_F(BackendQueueTest, ALongScriptLogIsReportedInPiecesInOrder) {
    backend.answer = [](const FakeBackend::Sent& s) {
        if (s.request.value("FunctionName", "") == "netErrorLog") return FakeBackend::Script(nullptr);
        return FakeBackend::Ok(ScriptFailure("Unknown", nullptr, std::string(60000, 'x')));
    };
    Queue("f");
    Run(0.2);
    const auto reports = backend.Function("netErrorLog");
    ASSERT_EQ(reports.size(), 3u);
    std::string joined;
    for (const auto& r : reports) {
        const std::string piece = r.request["FunctionParameter"]["errLog"];
        EXPECT_LE(piece.size(), 24999u);
        joined += piece;
    }
    // A piece alone is not valid JSON, so this parse succeeds only if the pieces came in order
    // with nothing lost between them.
    EXPECT_EQ(Json::parse(joined)["Logs"][0]["Message"].get<std::string>().size(), 60000u);
}

// --- the direct path ------------------------------------------------------------------------------

TEST_F(BackendQueueTest, DirectCallsGoOutBesideAQueuedCallAndAreNotCounted) {
    backend.latency = 1.0;
    Queue("slow");
    Frame();
    ASSERT_EQ(backend.sent().size(), 1u);
    bool answered = false;
    BackendClient::DirectExecuteCloudScript(
        Request("gatchAchievementLog", {{"errLog", "x"}}), [&](const ExecuteCloudScriptResult&) { answered = true; },
        nullptr);
    EXPECT_EQ(backend.sent().size(), 2u) << "sent at once, while the queued call is in flight";
    EXPECT_EQ(backend.maxOutstanding(), 2);
    Run(1.2);
    EXPECT_TRUE(answered);
    EXPECT_FALSE(BackendRequestManager::isNetProcess());

    BackendClient::DirectExecuteCloudScript(Request("purchaseGoldBundleLog"), nullptr, nullptr);
    // The queue is empty and the direct call has had no frame in which to be answered, so false
    // here means that direct calls do not count as busy.
    EXPECT_FALSE(BackendRequestManager::isNetProcess());
}

TEST_F(BackendQueueTest, ClientErrorReportCallsBackOnlyWithoutScriptError) {
    int callbacks = 0;
    // The fake's answer is swapped between the two reports with no frame in between. That works
    // because a report is sent at once and the fake settles its answer at the send: the first gets
    // a success, the second a script error.
    backend.answer = [](const FakeBackend::Sent&) { return FakeBackend::Script(Json::object()); };
    BackendRequestManager::ClientErrorLog({"model_id", {"a", "b"}, "boom", "at x"}, [&] { ++callbacks; });
    backend.answer = [](const FakeBackend::Sent&) { return FakeBackend::Ok(ScriptFailure("Unknown", nullptr)); };
    BackendRequestManager::ClientErrorLog({"model_id", {}, "boom", ""}, [&] { ++callbacks; });
    Run(0.2);
    EXPECT_EQ(callbacks, 1);
    const auto sent = backend.Function("clientErrorLog");
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].request["FunctionParameter"],
              Json({{"device", "model_id"}, {"logs", {"a", "b"}}, {"errMsg", "boom"}, {"stack", "at x"}}));
    EXPECT_TRUE(backend.Function("netErrorLog").empty()) << "the direct path converts no script error";
}

// --- log lines ------------------------------------------------------------------------------------

class RequestLogTest : public BackendQueueTest {
protected:
    // The hook stores what is logged and holds this, so it must not outlive the fixture.
    RequestLogTest() {
        ApplicationEx::EditorControllerData().ProjectType = ProjectType::DevServer_Dev; // information lines show
        hook = engine::Log::AddHook([this](const std::string& line, const std::string&, engine::LogType) {
            lines.push_back(line);
        });
    }
    // A derived destructor runs before the members and the base fixture go, so nothing logged
    // during the rest of the teardown reaches a destroyed vector.
    ~RequestLogTest() override { engine::Log::RemoveHook(hook); }
    std::string All() const {
        std::string all;
        for (const auto& l : lines) all += l + "\n";
        return all;
    }
    int hook = 0;
    std::vector<std::string> lines;
};

TEST_F(RequestLogTest, LinesNameTheCallAndHideEveryCredential) {
    backend.answer = [](const FakeBackend::Sent& s) {
        if (s.endpoint.starts_with("/Client/LoginWith"))
            return FakeBackend::Ok({{"PlayerId", "P9"}, {"SessionTicket", "TICKET-SECRET"}, {"NewlyCreated", false}});
        return FakeBackend::Script({{"customAuthToken", "CHAT-TOKEN-SECRET"}});
    };
    BackendClient::ForgetAllCredentials();
    BackendClient::Login("/Client/LoginWithCustomID", {{"CustomId", "DEVICE-KEY-SECRET"}, {"CreateAccount", true}},
                         nullptr, nullptr);
    BackendClient::Login("/Client/LoginWithEmailAddress", {{"Email", "a@b.c"}, {"Password", "PASSWORD-SECRET"}},
                         nullptr, nullptr);
    BackendClient::Login("/Client/LoginWithAndroidDeviceID", {{"AndroidDeviceId", "ANDROID-ID-SECRET"}}, nullptr,
                         nullptr);
    Run(0.2);
    const std::string deviceSecret = DeviceSecret::Get();
    ASSERT_EQ(deviceSecret.size(), 64u);
    EXPECT_EQ(backend.sent().back().request["DeviceSecret"], deviceSecret) << "a device id goes with the device's secret";
    EXPECT_EQ(BackendClient::SignedInPlayer()->PlayerId, "P9");
    Queue("getChatToken");
    Run(0.2);

    const std::string all = All();
    for (const std::string& secret : {std::string("TICKET-SECRET"), std::string("DEVICE-KEY-SECRET"),
                                      std::string("PASSWORD-SECRET"), std::string("CHAT-TOKEN-SECRET"),
                                      std::string("ANDROID-ID-SECRET"), deviceSecret})
        EXPECT_EQ(all.find(secret), std::string::npos) << secret << " in\n" << all;
    // These lines must be present, or the search for secrets above would also pass on an empty
    // log.
    EXPECT_NE(all.find(":/Client/LoginWithCustomID : RequestAdd"), std::string::npos) << all;
    EXPECT_NE(all.find(":/Client/ExecuteCloudScript : FunctionName(getChatToken) - RequestAdd"), std::string::npos);
    EXPECT_NE(all.find("/Client/LoginWithCustomID, info : "), std::string::npos);
    EXPECT_NE(all.find("P9"), std::string::npos) << "what is no credential still shows";
}

TEST_F(RequestLogTest, TheDeviceCheckOfTheQaEditionWritesNoSendOrAnswerLine) {
    Queue("refreshLastDeviceQA");
    Run(0.2);
    const std::string all = All();
    EXPECT_NE(all.find("FunctionName(refreshLastDeviceQA) - RequestAdd"), std::string::npos);
    // The login test finds ", info : " in its log, so its absence here shows that the lines are
    // held back for this one function, while the line for adding it to the queue is still written.
    EXPECT_EQ(all.find(", info : "), std::string::npos) << all;
}

} // namespace
