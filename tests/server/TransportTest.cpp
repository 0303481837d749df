/*
 * Runs one set of backend calls against a server in the test's own process and against a separate
 * server process over HTTP, and expects matching answers, lasting data and clear errors. Calls are
 * asynchronous: a reply comes in through a callback while frames run, so the tests keep running
 * frames until it is there. Each temporary directory is declared before the server process that
 * uses it, so the process object is destroyed first. The last part starts the server program
 * directly and checks its output and exit status.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <fstream>
#include <optional>
#include <thread>

#include "engine/Http.h"
#include "server/EmbeddedBackend.h"
#include "server/functions/ShopReceipt.h"
#include "services/backend/HttpBackendService.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"
#include "ServerProcess.h"
#include "ServerTestSupport.h"
#include "paths/BuildPaths.h"

namespace {

using namespace servertest;
using services::BackendReply;

// Await and Conversation take the BackendService interface, so one script of calls serves both
// transports, and Comparable reduces each reply to what can be compared.
class TransportTest : public testsupport::TestWorld {
protected:
    // Runs frames until the reply arrives (a minute at most of real time: only a hang takes that long,
    // a server process on a loaded machine may take seconds).
    BackendReply Await(services::BackendService& backend, const std::string& endpoint, json request,
                       const std::string& ticket = {}) {
        // Empty means no reply yet, which keeps waiting apart from a reply that came and reports
        // an error.
        std::optional<BackendReply> reply;
        backend.Call(endpoint, std::move(request), ticket, [&](BackendReply r) { reply = std::move(r); });
        // On either transport the callback may only come from a later frame, never from within
        // Call itself.
        EXPECT_FALSE(reply) << "answered inside the call";
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            Frame();
            // Checked again because the frame just run may have delivered the reply; otherwise the
            // short sleep leaves the processor to the server.
            if (!reply) std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        EXPECT_TRUE(reply) << endpoint << " got no reply";
        // After a timeout the test is already marked failed; a default reply lets the caller go on
        // where value() would throw.
        return reply.value_or(BackendReply{});
    }

    // What must agree between transports: the outcome, the error, and the reply's shape with its
    // stable values (tickets, ids and times differ by nature).
    static json Comparable(const BackendReply& reply) {
        // The error's message is left out, so its wording may differ between transports.
        json out{{"ok", reply.ok}, {"code", reply.error.code}, {"name", reply.error.name}};
        if (!reply.ok) return out;
        json data = reply.data;
        // Masked only where present, so a key that one transport lacks still shows up as a
        // difference.
        for (const char* volatileKey : {"SessionTicket", "PlayerId", "LastLoginTime", "ExecutionTimeSeconds", "Time"})
            if (data.contains(volatileKey)) data[volatileKey] = "*";
        if (data.contains("FunctionResult") && data["FunctionResult"].is_object())
            data["FunctionResult"]["serverUtcTime"] = "*";
        if (data.contains("InfoResultPayload")) {
            json& info = data["InfoResultPayload"];
            info["AccountInfo"] = "*";
            info["PlayerProfile"]["PlayerId"] = "*";
            // Each entry becomes its own key, so {"a": {...}} turns into {"a": "a"}: the set of
            // keys is compared, the values are not.
            for (auto& [key, entry] : info["UserReadOnlyData"].items()) entry = key;
        }
        out["data"] = data;
        return out;
    }

    // The order matters twice: the sign-in comes first because later calls use its ticket, and the
    // test picks replies by index, where 0 is the sign-in and 5 the call with the ticket "bad".
    std::vector<json> Conversation(services::BackendService& backend, const std::string& customId) {
        std::vector<json> seen;
        auto signIn = Await(backend, "/Client/LoginWithCustomID",
                            {{"CustomId", customId}, {"CreateAccount", true}, {"InfoRequestParameters", FullInfo()}});
        seen.push_back(Comparable(signIn));
        const std::string ticket = signIn.data.value("SessionTicket", "");
        seen.push_back(Comparable(Await(backend, "/Client/GetTime", json::object())));
        seen.push_back(Comparable(Await(backend, "/Client/GetTitleData", {{"Keys", {"setting_json", "balance_rune"}}})));
        seen.push_back(Comparable(Await(backend, "/Client/ExecuteCloudScript", {{"FunctionName", "checkDeveloper"}}, ticket)));
        // From here odd input is mixed in: the function "nothing", the ticket "bad", a number as
        // CustomId and the endpoint NoSuchThing. Refusals have to match as closely as successes.
        seen.push_back(Comparable(Await(backend, "/Client/ExecuteCloudScript", {{"FunctionName", "nothing"}}, ticket)));
        seen.push_back(Comparable(Await(backend, "/Client/ExecuteCloudScript", {{"FunctionName", "checkDeveloper"}}, "bad")));
        seen.push_back(Comparable(Await(backend, "/Client/GetUserInventory", json::object(), ticket)));
        seen.push_back(Comparable(Await(backend, "/Client/GetDropTables", {{"TableIDs", {"gacha_orb_01"}}}, ticket)));
        seen.push_back(Comparable(Await(backend, "/Client/LoginWithCustomID", {{"CustomId", 5}})));
        seen.push_back(Comparable(Await(backend, "/Client/NoSuchThing", json::object())));
        return seen;
    }
};

TEST_F(TransportTest, EmbeddedAndHttpGiveTheSameAnswers) {
    testsupport::TempDir dir;
    ServerProcess process(dir / "world.db");
    ASSERT_GT(process.port(), 0) << process.firstLine();

    server::ServerOptions options;
    options.dataRoot = DataRoot();
    server::EmbeddedBackend embedded(options);
    // The trailing slash is deliberate input: the other tests pass the base without it, and both
    // forms have to work.
    services::HttpBackendService http(process.base() + "/");

    const auto viaEmbedded = Conversation(embedded, "same-answers");
    const auto viaHttp = Conversation(http, "same-answers");
    // Stops the test on a mismatch, since the loop below indexes both lists by the size of one.
    ASSERT_EQ(viaEmbedded.size(), viaHttp.size());
    for (size_t i = 0; i < viaEmbedded.size(); ++i) EXPECT_EQ(viaEmbedded[i], viaHttp[i]) << "call " << i;
    // Equality would also hold if both transports failed alike, so two replies are checked for
    // their actual outcome.
    EXPECT_TRUE(viaHttp[0]["ok"].get<bool>());
    EXPECT_EQ(viaHttp[5]["code"], 1074);
    EXPECT_EQ(process.Stop(), 0);
}

TEST_F(TransportTest, ARestartedServerKeepsItsWorldAndClientsShareIt) {
    testsupport::TempDir dir;
    // Declared outside the block because they are compared and used again once the first process
    // is gone.
    std::string playerId, ticket;
    {
        ServerProcess process(dir / "world.db");
        ASSERT_GT(process.port(), 0) << process.firstLine();
        services::HttpBackendService first(process.base()), second(process.base());
        auto a = Await(first, "/Client/LoginWithCustomID", {{"CustomId", "shared"}, {"CreateAccount", true}});
        ASSERT_TRUE(a.ok) << a.error.message;
        // No CreateAccount here, so this succeeds only if the second client sees the account the
        // first one made.
        auto b = Await(second, "/Client/LoginWithCustomID", {{"CustomId", "shared"}});
        ASSERT_TRUE(b.ok) << b.error.message;
        EXPECT_EQ(a.data["PlayerId"], b.data["PlayerId"]);
        playerId = a.data["PlayerId"];
        ticket = a.data["SessionTicket"];
        // Leaves a mark in the player's data, is_default_settings_applied, which is read back
        // after the restart.
        ASSERT_TRUE(Await(first, "/Client/ExecuteCloudScript", {{"FunctionName", "defaultPlayerSetting"}}, ticket).ok);
        EXPECT_EQ(process.Stop(), 0);
    }
    // Opens the same database file, after the first process has been stopped and its block has
    // ended.
    ServerProcess again(dir / "world.db");
    ASSERT_GT(again.port(), 0) << again.firstLine();
    services::HttpBackendService client(again.base());
    auto back = Await(client, "/Client/LoginWithCustomID",
                      {{"CustomId", "shared"}, {"InfoRequestParameters", {{"GetUserReadOnlyData", true}}}});
    ASSERT_TRUE(back.ok);
    EXPECT_EQ(back.data["PlayerId"], playerId);
    EXPECT_EQ(back.data["InfoResultPayload"]["UserReadOnlyData"]["is_default_settings_applied"]["Value"], "true");
    // The ticket was issued by the first process, so sessions have to outlast a restart as well as
    // player data.
    EXPECT_TRUE(Await(client, "/Client/ExecuteCloudScript", {{"FunctionName", "checkDeveloper"}}, ticket).ok);
}

TEST_F(TransportTest, MalformedAndOversizedBodiesGetErrorRepliesOverHttp) {
    testsupport::TempDir dir;
    ServerProcess process(dir / "world.db");
    ASSERT_GT(process.port(), 0) << process.firstLine();
    // Posts raw text, since Call takes a json value and could not send a broken body; ReadAnswer
    // then turns the raw response into the usual reply.
    auto post = [&](std::string body) {
        std::optional<BackendReply> reply;
        engine::Http::Post(process.base() + "/Client/LoginWithCustomID", std::move(body),
                           {"Content-Type: application/json"}, [&](const engine::HttpResponse& r) {
                               reply = services::HttpBackendService::ReadAnswer(r.status, r.body, r.error);
                           });
        const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(60);
        while (!reply && std::chrono::steady_clock::now() < deadline) {
            Frame();
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return reply.value_or(BackendReply{});
    };
    // Text that is cut short gives 3, while valid JSON that is not an object gives 1071.
    EXPECT_EQ(post("{\"CustomId\":").error.code, 3);
    EXPECT_EQ(post("[]").error.code, 1071);
    // 1024 * 1024 + 1 is 1,048,577 bytes, one over 1 MiB. Blanks alone are not valid JSON either,
    // so 1072 shows that size is judged before content.
    EXPECT_EQ(post(std::string(1024 * 1024 + 1, ' ')).error.code, 1072);
    EXPECT_EQ(post(std::string(2 * 1024 * 1024, ' ')).error.code, 1072);
    services::HttpBackendService client(process.base());
    // The same server still answers after the bad bodies; an unknown id without CreateAccount
    // gives 1001.
    auto none = Await(client, "/Client/LoginWithCustomID", {{"CustomId", "x"}});
    EXPECT_EQ(none.error.code, 1001);

    auto gone = Await(client, "/Client/../../etc", json::object());
    EXPECT_EQ(gone.error.code, 1073);
    process.Stop();
    // With the process stopped there is no server to answer, so the client side has to produce
    // this error itself.
    auto down = Await(client, "/Client/GetTime", json::object());
    EXPECT_EQ(down.error.code, 2);
    EXPECT_EQ(down.error.name, "ConnectionError");
}

TEST_F(TransportTest, AStandaloneServerConfirmsTheOrdersSignedUnderItsStoreKey) {
    testsupport::TempDir dir;
    const std::string key(40, 'k');
    {
        std::ofstream file(dir / "store.key");
        // The file ends in a newline but the receipts below are signed with the bare key, so the
        // server has to drop the line end for them to match.
        file << key << "\n";
    }
    ServerProcess process(dir / "world.db", {"--store-key-file", (dir / "store.key").string()});
    ASSERT_GT(process.port(), 0) << process.firstLine();
    services::HttpBackendService client(process.base());
    auto signIn = Await(client, "/Client/LoginWithCustomID", {{"CustomId", "buyer"}, {"CreateAccount", true}});
    ASSERT_TRUE(signIn.ok) << signIn.error.message;
    const std::string ticket = signIn.data["SessionTicket"];
    // A refused purchase is still a successful call: the reply is ok, and the refusal stands
    // inside FunctionResult.
    auto confirm = [&](const std::string& receipt) {
        auto reply = Await(client, "/Client/ExecuteCloudScript",
                           {{"FunctionName", "confirmStorePurchase"},
                            {"FunctionParameter", {{"productId", "bundle_gem_01"}, {"receipt", receipt}}}},
                           ticket);
        EXPECT_TRUE(reply.ok) << reply.error.message;
        return reply.data.value("FunctionResult", json::object());
    };
    // Tried first with the same order id: a receipt that fails its signature must not use up
    // "order-1", which is granted next.
    EXPECT_EQ(confirm(server::IssueStoreReceipt(std::string(40, 'x'), "bundle_gem_01", "order-1")).value("reasonOfError", ""),
              "invalid_receipt")
        << "signed under another key";
    const json granted = confirm(server::IssueStoreReceipt(key, "bundle_gem_01", "order-1"));
    // The default is true, so a result without an "error" field fails the check.
    EXPECT_EQ(granted.value("error", json(true)), json(false)) << granted.dump();
    EXPECT_EQ(confirm(server::IssueStoreReceipt(key, "bundle_gem_01", "order-1")).value("reasonOfError", ""), "receipt_used");
}

} // namespace

namespace {

// The output and exit status of halberd-server with the arguments (no shell: each argument as it is).
std::pair<std::string, int> RunServer(std::vector<std::string> args) {
    int out[2];
    if (pipe(out) != 0) return {"", -1};
    posix_spawn_file_actions_t actions;
    posix_spawn_file_actions_init(&actions);
    // Both streams go into one pipe, so the returned text holds normal output and error messages
    // alike.
    posix_spawn_file_actions_adddup2(&actions, out[1], STDOUT_FILENO);
    posix_spawn_file_actions_adddup2(&actions, out[1], STDERR_FILENO);
    posix_spawn_file_actions_addclose(&actions, out[0]);
    std::string bin = buildpaths::ServerProgram();
    // The pointers refer to the buffers of bin and args, which outlive the spawn; the list has to
    // end in a null pointer.
    std::vector<char*> argv{bin.data()};
    for (auto& a : args) argv.push_back(a.data());
    argv.push_back(nullptr);
    pid_t pid = 0;
    // posix_spawn returns its error number, so 0 means started; the read and the wait below are
    // skipped otherwise.
    const int rc = posix_spawn(&pid, bin.c_str(), &actions, nullptr, argv.data(), environ);
    posix_spawn_file_actions_destroy(&actions);
    // Has to come before the reading: read reports the end only once every write end is closed,
    // and this one would keep the loop waiting forever.
    close(out[1]);
    std::string text;
    char buffer[4096];
    // Drained before waitpid, because a child that fills the pipe would block on writing and never
    // exit.
    for (ssize_t n; rc == 0 && (n = read(out[0], buffer, sizeof buffer)) > 0;) text.append(buffer, static_cast<size_t>(n));
    close(out[0]);
    int status = 0;
    if (rc == 0) waitpid(pid, &status, 0);
    // A child ended by a signal gives -1, which no exit status can equal.
    return {text, rc == 0 && WIFEXITED(status) ? WEXITSTATUS(status) : -1};
}

TEST(ServerProgram, HelpNamesItsOptionsAndBadArgumentsAreRefused) {
    auto [help, helpStatus] = RunServer({"--help"});
    EXPECT_EQ(helpStatus, 0);
    for (const char* shown : {"--port N", "--db FILE", "--data DIR", "127.0.0.1"})
        EXPECT_NE(help.find(shown), std::string::npos) << shown;
    // A port above 65535, a number with trailing text, a missing value, an empty value and an
    // unknown option: each has to end with status 2.
    for (std::vector<std::string> bad : {std::vector<std::string>{"--port", "70000"}, {"--port", "12x"}, {"--port"},
                                         {"--db", ""}, {"--frobnicate"}}) {
        auto [text, status] = RunServer(bad);
        EXPECT_EQ(status, 2) << bad[0];
        EXPECT_NE(text.find("halberd-server: "), std::string::npos) << text;
    }
    testsupport::TempDir dir;
    // Kept running to the end of the test, so that its port is still taken for the last check.
    ServerProcess first(dir / "a.db");
    ASSERT_GT(first.port(), 0);
    EXPECT_NE(first.firstLine().find("a.db"), std::string::npos) << first.firstLine();
    // a store key that is too short is refused, from its file as from the environment
    {
        std::ofstream file(dir / "short.key");
        file << "short\n";
    }
    // Port 0 lets the system choose a free port, so a port conflict cannot be what stops this run.
    auto [shortKey, shortStatus] = RunServer({"--store-key-file", (dir / "short.key").string(), "--port", "0", "--db", (dir / "c.db").string()});
    EXPECT_EQ(shortStatus, 2);
    EXPECT_NE(shortKey.find("no store key of at least 32 bytes"), std::string::npos) << shortKey;
    // Set in the test's own environment, which RunServer hands to the child, and removed right
    // after so that the next run gets as far as listening.
    setenv("HALBERD_STORE_KEY", "short", 1);
    auto [shortEnv, shortEnvStatus] = RunServer({"--port", "0", "--db", (dir / "c.db").string()});
    unsetenv("HALBERD_STORE_KEY");
    EXPECT_EQ(shortEnvStatus, 2);
    EXPECT_NE(shortEnv.find("HALBERD_STORE_KEY"), std::string::npos) << shortEnv;
    // It has a database file of its own, so the port is all it shares with the first server.
    // Failing to listen gives status 1, apart from the 2 for bad arguments.
    auto [taken, takenStatus] = RunServer({"--port", std::to_string(first.port()), "--db", (dir / "b.db").string()});
    EXPECT_EQ(takenStatus, 1) << taken;
    EXPECT_NE(taken.find("cannot listen"), std::string::npos) << taken;
}

} // namespace
