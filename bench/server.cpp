// The backend server's hot paths: the embedded transport's own round trip (GetTime, the server's least
// work, from the game's side), one cloud-function round trip from the game's side (embedded: worker
// thread and main-thread queue; HTTP: engine::Http to an in-process server on loopback), and the
// database write a player-data sync makes (the player's records, about 10 KB, in one transaction), and
// one whole player-data sync of a late-game player through the embedded backend; and a sign-in + sync
// pair through each transport on one core, with its requests per second and its p50 and p99.
#include <benchmark/benchmark.h>

#include <sched.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <unistd.h>
#include <utility>
#include <vector>

#include "engine/Http.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/model/SettingModel.h"
#include "server/Accounts.h"
#include "server/EmbeddedBackend.h"
#include "server/HttpFront.h"
#include "server/Server.h"
#include "services/MainThread.h"
#include "services/backend/HttpBackendService.h"
#include "paths/BuildPaths.h"
#include "bench/SignInAndSync.h"

namespace {

using nlohmann::json;

server::ServerOptions Options(std::filesystem::path database = ":memory:") {
    server::ServerOptions options;
    options.database = std::move(database);
    options.dataRoot = buildpaths::DataDir();
    return options;
}

// Pumps the game's side (main-thread queue and HTTP answers) until the reply is in. The embedded
// transport's reply comes through the main-thread queue: the game's thread sleeps until it is posted
// (a yield would hand the core to whatever else runs there, for as long as the scheduler likes). The
// HTTP answers come through the HTTP client's own list, polled between yields.
services::BackendReply RoundTrip(services::BackendService& backend, const std::string& endpoint, json request,
                                 const std::string& ticket) {
    const bool embedded = dynamic_cast<server::EmbeddedBackend*>(&backend) != nullptr;
    std::optional<services::BackendReply> reply;
    backend.Call(endpoint, std::move(request), ticket, [&](services::BackendReply r) { reply = std::move(r); });
    while (!reply) {
        services::MainThread::Pump();
        engine::Http::DeliverFinished();
        if (reply) break;
        if (embedded) services::MainThread::WaitForPost(std::chrono::milliseconds(100));
        else std::this_thread::yield();
    }
    return std::move(*reply);
}

std::string SignIn(services::BackendService& backend) {
    auto reply = RoundTrip(backend, "/Client/LoginWithCustomID", {{"CustomId", "bench"}, {"CreateAccount", true}}, "");
    return reply.data.value("SessionTicket", "");
}

const json kCheckDeveloper{{"FunctionName", "checkDeveloper"}, {"GeneratePlayStreamEvent", true}};

using Clock = std::chrono::steady_clock;
double Micros(Clock::duration d) { return std::chrono::duration<double, std::micro>(d).count(); }

// The transport's own round trip: GetTime (no session, no write) through the embedded backend from the
// game's side, the call to the reply's callback; p50 and p99 in microseconds. The server's share of it is
// GetTimeServerOnly.
void GetTimeEmbedded(benchmark::State& state) {
    server::EmbeddedBackend backend(Options());
    const json request = json::object();
    std::vector<double> trips;
    trips.reserve(state.max_iterations);
    for (auto _ : state) {
        const auto start = Clock::now();
        auto reply = RoundTrip(backend, "/Client/GetTime", request, "");
        trips.push_back(Micros(Clock::now() - start));
        if (!reply.ok) state.SkipWithError("the call failed");
    }
    state.counters["trip_p50_us"] = benchsupport::Percentile(trips, 0.5);
    state.counters["trip_p99_us"] = benchsupport::Percentile(trips, 0.99);
}
BENCHMARK(GetTimeEmbedded)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void GetTimeServerOnly(benchmark::State& state) {
    server::Server world(Options());
    const json request = json::object();
    for (auto _ : state) {
        auto reply = world.Handle("/Client/GetTime", request, "");
        if (!reply.ok) state.SkipWithError("the call failed");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(GetTimeServerOnly)->Unit(benchmark::kMicrosecond);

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

// Keeps the calling thread, and every thread started while it lives, on one core (the first this process
// may use); the threads' former cores come back after.
class OneCore {
public:
    OneCore() {
        sched_getaffinity(0, sizeof(before_), &before_);
        int core = 0;
        while (core < CPU_SETSIZE && !CPU_ISSET(core, &before_)) ++core;
        cpu_set_t one;
        CPU_ZERO(&one);
        CPU_SET(core, &one);
        pinned_ = sched_setaffinity(0, sizeof(one), &one) == 0;
    }
    ~OneCore() { sched_setaffinity(0, sizeof(before_), &before_); }
    OneCore(const OneCore&) = delete;
    OneCore& operator=(const OneCore&) = delete;
    bool pinned() const { return pinned_; }

private:
    cpu_set_t before_{};
    bool pinned_ = false;
};

// A clock that stands still until moved on, as the pair benchmarks move it a few seconds a pair: a
// playing game signs in and syncs seconds apart, never twice within one second.
struct SteppedClock {
    std::shared_ptr<std::atomic<std::int64_t>> second = std::make_shared<std::atomic<std::int64_t>>(1'798'416'000);
    void MoveOn(std::int64_t seconds) { second->fetch_add(seconds); }
    server::ServerOptions Options(std::filesystem::path database = ":memory:") const {
        server::ServerOptions options = ::Options(std::move(database));
        options.clock = [second = second] {
            return std::chrono::system_clock::time_point(std::chrono::seconds(second->load()));
        };
        return options;
    }
};

// Sign-in + one sync, round trip by round trip, as a game makes them at start: each iteration signs the
// same player in again and syncs. Counters: pairs and requests per second of wall time, and the p50 and
// p99 of one pair and of one round trip, and the p50 of the sign-in and of the sync apart, in
// microseconds. The game's thread and the server's share the one core; other programs on that core add
// their waits to the figures.
template <class Trip> void SignInAndSync(benchmark::State& state, bool pinned, SteppedClock& clock, Trip roundTrip) {
    if (!pinned) state.SkipWithError("could not keep the threads on one core");
    const json login{{"CustomId", "bench"}, {"CreateAccount", true}};
    std::vector<double> pairs, trips, signIns, syncs;
    pairs.reserve(state.max_iterations);
    trips.reserve(2 * state.max_iterations);
    signIns.reserve(state.max_iterations);
    syncs.reserve(state.max_iterations);
    auto micros = Micros;
    std::int64_t sent = 0;
    for (auto _ : state) {
        clock.MoveOn(3);
        // made before the clock starts and handed over, as the game makes and moves its requests
        json signIn = login;
        json sync = benchsupport::NthSyncCall(sent++);
        const auto start = Clock::now();
        auto signedIn = roundTrip("/Client/LoginWithCustomID", std::move(signIn), "");
        const auto between = Clock::now();
        auto synced = roundTrip("/Client/ExecuteCloudScript", std::move(sync), signedIn.data.value("SessionTicket", ""));
        const auto end = Clock::now();
        if (!signedIn.ok || !synced.ok || synced.data["FunctionResult"].value("error", true))
            state.SkipWithError("the sign-in or the sync failed");
        pairs.push_back(micros(end - start));
        trips.push_back(micros(between - start));
        trips.push_back(micros(end - between));
        signIns.push_back(trips[trips.size() - 2]);
        syncs.push_back(trips.back());
    }
    double seconds = 0;
    for (double pair : pairs) seconds += pair / 1e6;
    const double n = static_cast<double>(pairs.size());
    state.counters["pairs_per_s"] = seconds > 0 ? n / seconds : 0;
    state.counters["requests_per_s"] = seconds > 0 ? 2 * n / seconds : 0;
    state.counters["pair_p50_us"] = benchsupport::Percentile(pairs, 0.5);
    state.counters["pair_p99_us"] = benchsupport::Percentile(pairs, 0.99);
    state.counters["trip_p50_us"] = benchsupport::Percentile(trips, 0.5);
    state.counters["trip_p99_us"] = benchsupport::Percentile(trips, 0.99);
    state.counters["signin_p50_us"] = benchsupport::Percentile(signIns, 0.5);
    state.counters["sync_p50_us"] = benchsupport::Percentile(syncs, 0.5);
}

// The server's share of a sign-in and of a sync, each in a function of its own, so that callgrind can
// count each alone (--toggle-collect='*MeasuredSignIn*', '*MeasuredSync*').
[[gnu::noinline]] services::BackendReply MeasuredSignIn(server::Server& world, const json& request) {
    return world.Handle("/Client/LoginWithCustomID", request, "");
}
[[gnu::noinline]] services::BackendReply MeasuredSync(server::Server& world, const json& request, const std::string& ticket) {
    return world.Handle("/Client/ExecuteCloudScript", request, ticket);
}

// The server's own share of the pair: the same calls on the calling thread, no transport.
void SignInAndSyncServerOnly(benchmark::State& state) {
    OneCore core;
    SteppedClock clock;
    server::Server world(clock.Options());
    // the sign-in is the call without a ticket
    SignInAndSync(state, core.pinned(), clock, [&](const std::string&, json request, const std::string& ticket) {
        return ticket.empty() ? MeasuredSignIn(world, request) : MeasuredSync(world, request, ticket);
    });
}
BENCHMARK(SignInAndSyncServerOnly)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The sign-in as the game sends it at each start: with the combined player data it asks for (account,
// read-only records, balances, inventory, title data, profile). The same player signs in again, 2,000
// times, three seconds apart, each followed by that player's next sync as in the pair, on the calling
// thread; the sign-ins alone are counted (--toggle-collect='*MeasuredSignIn*').
void GameSignInServerOnly(benchmark::State& state) {
    SteppedClock clock;
    server::Server world(clock.Options());
    const json login{{"CustomId", "bench"},
                     {"CreateAccount", true},
                     {"InfoRequestParameters",
                      {{"GetUserAccountInfo", true}, {"GetUserReadOnlyData", true}, {"GetUserVirtualCurrency", true},
                       {"GetUserData", true}, {"GetUserInventory", true}, {"GetTitleData", true},
                       {"GetPlayerProfile", true}, {"ProfileConstraints", {{"ShowTags", true}}}}}};
    std::vector<double> signIns;
    signIns.reserve(state.max_iterations);
    std::int64_t sent = 0;
    for (auto _ : state) {
        clock.MoveOn(3);
        const auto start = Clock::now();
        auto signedIn = MeasuredSignIn(world, login);
        signIns.push_back(Micros(Clock::now() - start));
        auto synced = world.Handle("/Client/ExecuteCloudScript", benchsupport::NthSyncCall(sent++),
                                   signedIn.data.value("SessionTicket", ""));
        if (!signedIn.ok || !synced.ok || synced.data["FunctionResult"].value("error", true))
            state.SkipWithError("the sign-in or the sync failed");
    }
    state.counters["signin_p50_us"] = benchsupport::Percentile(signIns, 0.5);
    state.counters["signin_p99_us"] = benchsupport::Percentile(signIns, 0.99);
}
BENCHMARK(GameSignInServerOnly)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void SignInAndSyncEmbedded(benchmark::State& state) {
    OneCore core;
    SteppedClock clock;
    server::EmbeddedBackend backend(clock.Options());
    SignInAndSync(state, core.pinned(), clock, [&](const std::string& endpoint, json request, const std::string& ticket) {
        return RoundTrip(backend, endpoint, std::move(request), ticket);
    });
}
BENCHMARK(SignInAndSyncEmbedded)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// The same pair on a database file, as the game keeps its world: each commit goes to the write-ahead
// log through the file system (no flush to the disk at a commit, only at a checkpoint).
void SignInAndSyncEmbeddedFile(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("halberd-bench-pair-" + std::to_string(getpid()) + ".db");
    {
        OneCore core;
        SteppedClock clock;
        server::EmbeddedBackend backend(clock.Options(file));
        SignInAndSync(state, core.pinned(), clock, [&](const std::string& endpoint, json request, const std::string& ticket) {
            return RoundTrip(backend, endpoint, std::move(request), ticket);
        });
    }
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}
BENCHMARK(SignInAndSyncEmbeddedFile)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void SignInAndSyncHttp(benchmark::State& state) {
    OneCore core;
    SteppedClock clock;
    server::Server world(clock.Options());
    server::HttpFront front(world);
    const int port = front.Bind(0);
    std::thread serving([&] { front.Serve(); });
    {
        services::HttpBackendService backend("http://127.0.0.1:" + std::to_string(port));
        SignInAndSync(state, core.pinned(), clock, [&](const std::string& endpoint, json request, const std::string& ticket) {
            return RoundTrip(backend, endpoint, std::move(request), ticket);
        });
    }
    front.Stop();
    serving.join();
}
BENCHMARK(SignInAndSyncHttp)->Iterations(2000)->Unit(benchmark::kMicrosecond);

// What the pair would cost were nothing left but its floor. A bare hand-off between two threads on one
// core and back (a mutex and two condition variables), as the embedded transport makes two of a round
// trip; the argument is the memory in KiB the worker walks at each hand-off (a line each 64 bytes), as
// the server's work leaves the caches cold to the switches that follow it: the trip's p50 less the
// walk's own p50 (on one thread, caches warm) is what the hand-off costs then. And the bare statements
// of a sign-in and a sync on SQLite (find the sign-in, note it, add the session, trim the account's;
// find the session, read the record, write 6 KB of it; each request in its own transaction), prepared
// once, on an in-memory database. p50 in microseconds.
void ThreadHandOffOneCore(benchmark::State& state) {
    OneCore core;
    if (!core.pinned()) state.SkipWithError("could not keep the threads on one core");
    std::vector<unsigned char> memory(static_cast<size_t>(state.range(0)) * 1024);
    const auto walk = [&memory] {
        for (size_t at = 0; at < memory.size(); at += 64) ++memory[at];
        benchmark::DoNotOptimize(memory.data());
    };
    std::mutex mutex;
    std::condition_variable toWorker, toCaller;
    bool asked = false, stop = false;
    std::thread worker([&] {
        std::unique_lock lock(mutex);
        while (true) {
            toWorker.wait(lock, [&] { return asked || stop; });
            if (stop) return;
            walk();
            asked = false;
            toCaller.notify_one();
        }
    });
    std::vector<double> trips;
    trips.reserve(state.max_iterations);
    for (auto _ : state) {
        const auto start = Clock::now();
        {
            std::lock_guard lock(mutex);
            asked = true;
        }
        toWorker.notify_one();
        std::unique_lock lock(mutex);
        toCaller.wait(lock, [&] { return !asked; });
        trips.push_back(Micros(Clock::now() - start));
    }
    {
        std::lock_guard lock(mutex);
        stop = true;
    }
    toWorker.notify_one();
    worker.join();
    std::vector<double> walks;
    walks.reserve(2000);
    for (int i = 0; i < 2000; ++i) {
        const auto start = Clock::now();
        walk();
        walks.push_back(Micros(Clock::now() - start));
    }
    state.counters["trip_p50_us"] = benchsupport::Percentile(trips, 0.5);
    state.counters["walk_p50_us"] = benchsupport::Percentile(walks, 0.5);
}
BENCHMARK(ThreadHandOffOneCore)->Arg(0)->Arg(256)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void BareSqlitePair(benchmark::State& state) {
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(":memory:", &db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        state.SkipWithError("no database");
        return;
    }
    const char* schema =
        "CREATE TABLE logins (kind TEXT, key TEXT, player TEXT, last INTEGER, PRIMARY KEY (kind, key));"
        "CREATE TABLE sessions (hash TEXT PRIMARY KEY, player TEXT, expires INTEGER);"
        "CREATE TABLE records (player TEXT, key TEXT, value TEXT, PRIMARY KEY (player, key));"
        "INSERT INTO logins VALUES ('custom', 'bench', 'P1', 0);"
        "INSERT INTO records VALUES ('P1', 'user_data', '');";
    sqlite3_exec(db, schema, nullptr, nullptr, nullptr);
    std::vector<sqlite3_stmt*> kept;
    auto prepare = [&](const char* sql) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
        kept.push_back(st);
        return st;
    };
    auto run = [](sqlite3_stmt* st) {
        while (sqlite3_step(st) == SQLITE_ROW) {
        }
        sqlite3_reset(st);
        sqlite3_clear_bindings(st);
    };
    sqlite3_stmt* begin = prepare("BEGIN IMMEDIATE");
    sqlite3_stmt* commit = prepare("COMMIT");
    sqlite3_stmt* findLogin = prepare("SELECT player FROM logins WHERE kind = ?1 AND key = ?2");
    sqlite3_stmt* touch = prepare("UPDATE logins SET last = ?1 WHERE kind = ?2 AND key = ?3");
    sqlite3_stmt* addSession = prepare("INSERT INTO sessions VALUES (?1, ?2, ?3)");
    sqlite3_stmt* trim = prepare("DELETE FROM sessions WHERE player = ?1 AND hash <> ?2");
    sqlite3_stmt* findSession = prepare("SELECT player FROM sessions WHERE hash = ?1 AND expires > ?2");
    sqlite3_stmt* readRecord = prepare("SELECT value FROM records WHERE player = ?1 AND key = ?2");
    sqlite3_stmt* writeRecord = prepare("UPDATE records SET value = ?1 WHERE player = ?2 AND key = ?3");
    std::string record(6000, 'a');
    std::vector<double> pairs;
    pairs.reserve(state.max_iterations);
    std::int64_t n = 0;
    for (auto _ : state) {
        const std::string hash = std::to_string(1'000'000'000'000 + n);
        record[static_cast<size_t>(n) % record.size()] ^= 1;
        const auto start = Clock::now();
        run(begin);
        sqlite3_bind_text(findLogin, 1, "custom", -1, SQLITE_STATIC);
        sqlite3_bind_text(findLogin, 2, "bench", -1, SQLITE_STATIC);
        run(findLogin);
        sqlite3_bind_int64(touch, 1, n);
        sqlite3_bind_text(touch, 2, "custom", -1, SQLITE_STATIC);
        sqlite3_bind_text(touch, 3, "bench", -1, SQLITE_STATIC);
        run(touch);
        sqlite3_bind_text(addSession, 1, hash.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_text(addSession, 2, "P1", -1, SQLITE_STATIC);
        sqlite3_bind_int64(addSession, 3, n + 86'400);
        run(addSession);
        sqlite3_bind_text(trim, 1, "P1", -1, SQLITE_STATIC);
        sqlite3_bind_text(trim, 2, hash.c_str(), -1, SQLITE_TRANSIENT);
        run(trim);
        run(commit);
        run(begin);
        sqlite3_bind_text(findSession, 1, hash.c_str(), -1, SQLITE_TRANSIENT);
        sqlite3_bind_int64(findSession, 2, n);
        run(findSession);
        sqlite3_bind_text(readRecord, 1, "P1", -1, SQLITE_STATIC);
        sqlite3_bind_text(readRecord, 2, "user_data", -1, SQLITE_STATIC);
        run(readRecord);
        sqlite3_bind_text(writeRecord, 1, record.data(), static_cast<int>(record.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(writeRecord, 2, "P1", -1, SQLITE_STATIC);
        sqlite3_bind_text(writeRecord, 3, "user_data", -1, SQLITE_STATIC);
        run(writeRecord);
        run(commit);
        pairs.push_back(Micros(Clock::now() - start));
        ++n;
    }
    for (sqlite3_stmt* st : kept) sqlite3_finalize(st);
    sqlite3_close(db);
    state.counters["pair_p50_us"] = benchsupport::Percentile(pairs, 0.5);
}
BENCHMARK(BareSqlitePair)->Iterations(2000)->Unit(benchmark::kMicrosecond);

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

// A late-game player's records as a sync sends them: every skill and achievement row, full gear lists.
std::pair<std::string, game::ServerInventoryModel> LateRecords(std::int64_t syncVersion) {
    game::ServerUserModel user;
    user.SyncVersion = syncVersion;
    user.StageProgress = 4000;
    for (int i = 0; i < 40; ++i) {
        game::ServerSkillModel skill;
        skill.Id = "skill_" + std::to_string(i);
        skill.Level = 90;
        user.SkillInfo.push_back(skill);
    }
    for (int i = 0; i < 200; ++i) {
        game::ServerAchievementModel achievement;
        achievement.Id = "achievement_" + std::to_string(i);
        achievement.Level = 12;
        achievement.Count = 123456;
        user.AchievementInfo.push_back(achievement);
    }
    game::ServerInventoryModel inventory;
    inventory.SyncVersion = syncVersion;
    for (auto* list : {&inventory.OwnedClassList, &inventory.OwnedWeaponList, &inventory.OwnedMercenaryList,
                       &inventory.OwnedRelicList, &inventory.OwnedEchoList}) {
        for (int i = 0; i < 60; ++i) {
            game::CountAndLevel row;
            row.id = "item_" + std::to_string(i);
            row.level = 100;
            row.count = 2;
            list->push_back(row);
        }
    }
    return {game::ToJson(user), std::move(inventory)};
}

// One whole player-data sync through the embedded backend, as the game makes it: "syncPlayerDataV2"
// with the user record, then "syncPlayerInventoryData" with the inventory record and a gem change, each
// a round trip over the worker thread and the main-thread queue, the database a file. The server holds
// the late-game inventory already, as after the player's earlier syncs: the synced lists add no copies
// (copies a sync adds over the kept record are summons the gems spent must pay for).
void SyncRoundTripEmbedded(benchmark::State& state) {
    const auto file = std::filesystem::temp_directory_path() / ("halberd-bench-sync-" + std::to_string(getpid()) + ".db");
    {
        SteppedClock clock;
        server::EmbeddedBackend backend(clock.Options(file));
        const json login{{"CustomId", "bench"}, {"CreateAccount", true}};
        const auto signIn = RoundTrip(backend, "/Client/LoginWithCustomID", login, "");
        std::string ticket = signIn.data.value("SessionTicket", "");
        const std::string player = signIn.data.value("PlayerId", "");
        backend.server().WithStore([&](server::Store& store) {
            server::SetReadOnlyValue(store, player, "inventory_data", game::ToJson(LateRecords(0).second), clock.second->load());
            return 0;
        });
        std::int64_t version = 0;
        for (auto _ : state) {
            state.PauseTiming();
            clock.MoveOn(1); // a second apart
            // a long run outlives the session's day: the game would sign in again
            if (version > 0 && version % 80000 == 0)
                ticket = RoundTrip(backend, "/Client/LoginWithCustomID", login, "").data.value("SessionTicket", "");
            auto [user, inventory] = LateRecords(version);
            const std::string inventoryText = game::ToJson(inventory);
            state.ResumeTiming();
            const json first{{"FunctionName", "syncPlayerDataV2"},
                             {"FunctionParameter",
                              {{"localCacheLost", false}, {"userData", user}, {"progressValue", 0},
                               {"stageProgress", 4000}, {"dps", 1234567}, {"killedMobsForCurrentStage", 3},
                               {"syncOrigin", "bench"}, {"userEnchantScrollData", "{}"}}}};
            auto a = RoundTrip(backend, "/Client/ExecuteCloudScript", first, ticket);
            const json second{{"FunctionName", "syncPlayerInventoryData"},
                              {"FunctionParameter",
                               {{"gemsChange", -1}, {"unsyncedGemChangeVersion", version}, {"inventoryData", inventoryText}}}};
            auto b = RoundTrip(backend, "/Client/ExecuteCloudScript", second, ticket);
            if (!a.ok || !b.ok || b.data["FunctionResult"].value("error", true)) state.SkipWithError("the sync failed");
            ++version;
        }
        state.counters["record_bytes"] = static_cast<double>(LateRecords(0).first.size() +
                                                             game::ToJson(LateRecords(0).second).size());
    }
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}
// the syncs run on the server's thread: the run's length is counted in wall time
BENCHMARK(SyncRoundTripEmbedded)->UseRealTime()->Unit(benchmark::kMillisecond);

// The server's check of a 100-entry journal of wing-body upgrades (each attempt chained from the one
// before, from the stored level, priced from the settings, paid from the balance), applied and
// committed. The body's level and the feathers are put back between runs, outside the timing.
void JournalCheck100(benchmark::State& state) {
    server::Server world(Options());
    auto signIn = world.Handle("/Client/LoginWithCustomID", {{"CustomId", "bench"}, {"CreateAccount", true}}, "");
    const std::string ticket = signIn.data.value("SessionTicket", "");
    const std::string player = signIn.data.value("PlayerId", "");
    const game::SettingModel defaults;
    const int price = defaults.WingUpgradePrice;
    auto fill = [&] {
        world.WithStore([&](server::Store& store) {
            server::SetCurrencyAmount(store, player, "FE", 100 * price);
            store.Prepare("INSERT INTO items (instance_id, player_id, item_id, item_class, purchased_at, custom_data) "
                          "VALUES ('bench-body', ?, 'wing_body', 'WingBody', 0, '{\"Level\":\"0\"}') "
                          "ON CONFLICT(instance_id) DO UPDATE SET custom_data = excluded.custom_data")
                .Bind(1, player)
                .Run();
            return 0;
        });
    };
    json history = json::array();
    int level = 0;
    for (int i = 0; i < 100; ++i) {
        const bool success = i % 10 == 9;
        history.push_back({{"error", false}, {"previousLevel", level}, {"updatedLevel", success ? level + 1 : level},
                           {"isUpgradeSuccess", success}, {"requiredFeather", price}});
        if (success) ++level;
    }
    const json call{{"FunctionName", "upgradeWingBody_Simplify"},
                    {"FunctionParameter", {{"QA", false}, {"history", history}, {"hotTimeFeather", 0},
                                           {"HotTimeItemLimitContainerList", json::array()}}},
                    {"GeneratePlayStreamEvent", true}};
    for (auto _ : state) {
        state.PauseTiming();
        fill();
        state.ResumeTiming();
        auto reply = world.Handle("/Client/ExecuteCloudScript", call, ticket);
        if (!reply.ok || reply.data["FunctionResult"].value("error", true)) state.SkipWithError("the journal was refused");
        benchmark::DoNotOptimize(reply);
    }
}
BENCHMARK(JournalCheck100)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
