// The backend server's hot paths: one cloud-function round trip from the game's side (embedded: worker
// thread and main-thread queue; HTTP: engine::Http to an in-process server on loopback), and the
// database write a player-data sync makes (the player's records, about 10 KB, in one transaction).
#include <benchmark/benchmark.h>

#include <filesystem>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>

#include "engine/Http.h"
#include "server/Accounts.h"
#include "server/EmbeddedBackend.h"
#include "server/HttpFront.h"
#include "server/Server.h"
#include "services/MainThread.h"
#include "services/backend/HttpBackendService.h"

namespace {

using nlohmann::json;

server::ServerOptions Options(std::filesystem::path database = ":memory:") {
    server::ServerOptions options;
    options.database = std::move(database);
    options.dataRoot = HALBERD_DATA_DIR;
    return options;
}

// Pumps the game's side (main-thread queue and HTTP answers) until the reply is in.
services::BackendReply RoundTrip(services::BackendService& backend, const std::string& endpoint, const json& request,
                                 const std::string& ticket) {
    std::optional<services::BackendReply> reply;
    backend.Call(endpoint, request, ticket, [&](services::BackendReply r) { reply = std::move(r); });
    while (!reply) {
        services::MainThread::Pump();
        engine::Http::DeliverFinished();
        if (!reply) std::this_thread::yield();
    }
    return *reply;
}

std::string SignIn(services::BackendService& backend) {
    auto reply = RoundTrip(backend, "/Client/LoginWithCustomID", {{"CustomId", "bench"}, {"CreateAccount", true}}, "");
    return reply.data.value("SessionTicket", "");
}

const json kCheckDeveloper{{"FunctionName", "checkDeveloper"}, {"GeneratePlayStreamEvent", true}};

// The server's own share of a round trip: the call on the calling thread, no transport.
void CloudFunctionServerOnly(benchmark::State& state) {
    server::Server world(Options());
    auto signIn = world.Handle("/Client/LoginWithCustomID", {{"CustomId", "bench"}, {"CreateAccount", true}}, "");
    const std::string ticket = signIn.data.value("SessionTicket", "");
    for (auto _ : state) {
        auto reply = world.Handle("/Client/ExecuteCloudScript", kCheckDeveloper, ticket);
        if (!reply.ok) state.SkipWithError("the call failed");
    }
}
BENCHMARK(CloudFunctionServerOnly)->Unit(benchmark::kMicrosecond);

void CloudFunctionEmbedded(benchmark::State& state) {
    server::EmbeddedBackend backend(Options());
    const std::string ticket = SignIn(backend);
    for (auto _ : state) {
        auto reply = RoundTrip(backend, "/Client/ExecuteCloudScript", kCheckDeveloper, ticket);
        if (!reply.ok) state.SkipWithError("the call failed");
    }
}
BENCHMARK(CloudFunctionEmbedded)->Unit(benchmark::kMicrosecond);

void CloudFunctionHttp(benchmark::State& state) {
    server::Server world(Options());
    server::HttpFront front(world);
    const int port = front.Bind(0);
    std::thread serving([&] { front.Serve(); });
    services::HttpBackendService backend("http://127.0.0.1:" + std::to_string(port));
    const std::string ticket = SignIn(backend);
    for (auto _ : state) {
        auto reply = RoundTrip(backend, "/Client/ExecuteCloudScript", kCheckDeveloper, ticket);
        if (!reply.ok) state.SkipWithError("the call failed");
    }
    front.Stop();
    serving.join();
}
BENCHMARK(CloudFunctionHttp)->Unit(benchmark::kMicrosecond);

// 1,000 sequential writes of sync-sized records to a database file, each its own transaction.
void ThousandSyncSizedWrites(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("halberd-bench-server-" + std::to_string(getpid()) + ".db");
    {
        server::Server world(Options(file));
        world.Handle("/Client/LoginWithCustomID", {{"CustomId", "bench"}, {"CreateAccount", true}}, "");
        const std::string user = world.WithStore([](server::Store& store) {
            auto st = store.Prepare("SELECT player_id FROM players LIMIT 1");
            st.Step();
            return st.Text(0);
        });
        const std::string record(10 * 1024, 'x');
        std::int64_t n = 0;
        for (auto _ : state) {
            world.WithStore([&](server::Store& store) {
                for (int i = 0; i < 1000; ++i) {
                    server::Transaction write(store);
                    server::SetReadOnlyValue(store, user, "user_data", record, ++n);
                    server::SetReadOnlyValue(store, user, "inventory_data", record, n);
                    write.Commit();
                }
            });
        }
        // the time of one iteration in ms is the time of one write in us
        state.counters["writes_per_s"] = benchmark::Counter(1000, benchmark::Counter::kIsIterationInvariantRate);
    }
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}
BENCHMARK(ThousandSyncSizedWrites)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
