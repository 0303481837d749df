// The shared server while one client works against it, over loopback only: 8 players sync again and
// again (each its own player, on a kept connection, to a database file) first alone, then beside one
// client that sends 1 MiB "netErrorLog" reports one after another, then beside 32 connections that sign
// in with a wrong password at once (Argon2id at its real cost, the failed-sign-in limits off so that
// only the bound on hashes at a time holds them). Prints each phase's syncs a second, p50 and p99, the
// p99 against twice the unloaded one, the hostile requests answered and refused, and the process's peak
// memory. Every phase ends by itself after a fixed time or a fixed number of requests.
#include <benchmark/benchmark.h>

#include <sys/resource.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/HttpFront.h"
#include "server/Server.h"
#include "server/RawHttp.h"
#include "support/TempDir.h"
#include "paths/BuildPaths.h"
#include "bench/LoopbackWorld.h"
#include "bench/SignInAndSync.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using servertest::RawConnection;

constexpr int kSyncers = 8;
constexpr int kPasswordClients = 32;
constexpr auto kPhase = std::chrono::seconds(4);
constexpr int kMaxRequestsPerClient = 20000;

// One request on a kept connection; its status (0 when no answer came) and body.
std::pair<int, json> Call(RawConnection& c, const std::string& path, const std::string& body, const std::string& headers = {}) {
    if (!c.Send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(body.size()) +
                "\r\n" + headers + "\r\n" + body))
        return {0, nullptr};
    const std::string answer = c.ReadAnswer();
    return {servertest::StatusOf(answer), json::parse(servertest::BodyOf(answer), nullptr, false)};
}

// Argon2id at its real cost; the wrong passwords are held by the bound on hashes at a time alone
struct World : benchsupport::LoopbackWorld {
    World()
        : LoopbackWorld([](server::ServerOptions& options) {
              options.failedSignInsPerAccount = 0;
              options.failedSignInsPerAddress = 0;
          }) {}
};

// A report of about 1 MiB, the most a request may carry, full of what redaction masks: quoted
// secrets and ticket-shaped runs.
std::string LargeReport() {
    const std::string piece = "\"SessionTicket\":\"" + std::string(64, 'a') + "\", seen " + std::string(40, 'f') + "; ";
    json call{{"FunctionName", "netErrorLog"},
              {"FunctionParameter", {{"error", 1074}, {"reasonOfError", "ServiceUnavailable"}, {"errLog", ""}}}};
    // the whole body, its quotes escaped, within the 1 MiB a request may carry
    const size_t room = 1024 * 1024 - call.dump().size() - 64;
    const size_t pieces = room / json(piece).dump().size();
    std::string log;
    for (size_t i = 0; i < pieces; ++i) log += piece;
    call["FunctionParameter"]["errLog"] = log;
    return call.dump();
}

struct Phase {
    std::vector<double> syncMs;
    double perSecond = 0;
    int failed = 0;
    int hostileAnswered = 0;
    int hostileRefused = 0; // 429: refused for the load, to be asked again
};

// The syncers' loop for one phase, beside whatever `hostile` does on threads of its own until told to stop.
Phase Run(int port, const std::vector<std::string>& tickets, std::vector<std::int64_t>& nextSync, int hostileThreads,
          const std::function<void(RawConnection&, std::atomic<int>&, std::atomic<int>&)>& hostile) {
    Phase phase;
    std::atomic<bool> stop{false};
    std::atomic<int> answered{0}, refused{0};
    std::vector<std::thread> attackers;
    for (int t = 0; t < hostileThreads; ++t)
        attackers.emplace_back([&] {
            RawConnection c(port);
            for (int n = 0; !stop && n < kMaxRequestsPerClient; ++n) hostile(c, answered, refused);
        });
    // the hostile load is under way before the syncs are timed
    if (hostileThreads > 0) std::this_thread::sleep_for(std::chrono::milliseconds(500));
    std::vector<std::vector<double>> times(tickets.size());
    std::atomic<int> failed{0};
    std::vector<std::thread> syncers;
    const auto start = Clock::now();
    for (size_t i = 0; i < tickets.size(); ++i)
        syncers.emplace_back([&, i] {
            RawConnection c(port);
            const std::string auth = "X-Authorization: " + tickets[i] + "\r\n";
            for (int n = 0; Clock::now() - start < kPhase && n < kMaxRequestsPerClient; ++n) {
                const std::string body = benchsupport::NthSyncCall(nextSync[i]++).dump();
                const auto sent = Clock::now();
                const auto [status, reply] = Call(c, "/Client/ExecuteCloudScript", body, auth);
                times[i].push_back(std::chrono::duration<double, std::milli>(Clock::now() - sent).count());
                if (status != 200 || !reply.is_object() || !reply.contains("data") || reply["data"].contains("Error")) ++failed;
            }
        });
    for (auto& t : syncers) t.join();
    const double seconds = std::chrono::duration<double>(Clock::now() - start).count();
    stop = true;
    for (auto& t : attackers) t.join();
    for (auto& t : times) phase.syncMs.insert(phase.syncMs.end(), t.begin(), t.end());
    phase.perSecond = static_cast<double>(phase.syncMs.size()) / seconds;
    phase.failed = failed;
    phase.hostileAnswered = answered;
    phase.hostileRefused = refused;
    return phase;
}

void OtherPlayersUnderHostileLoad(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        std::vector<std::string> tickets;
        {
            RawConnection c(world.port);
            for (int i = 0; i < kSyncers; ++i) {
                const auto [status, reply] = Call(c, "/Client/LoginWithCustomID",
                                                  json{{"CustomId", "player-" + std::to_string(i)}, {"CreateAccount", true}}.dump());
                tickets.push_back(reply.is_object() ? reply["data"].value("SessionTicket", "") : "");
            }
            Call(c, "/Client/RegisterWithEmail", json{{"Email", "victim@example.com"}, {"Password", "the-right-one"}}.dump());
        }
        std::string reporterTicket;
        {
            RawConnection c(world.port);
            const auto [status, reply] =
                Call(c, "/Client/LoginWithCustomID", json{{"CustomId", "reporter"}, {"CreateAccount", true}}.dump());
            reporterTicket = reply.is_object() ? reply["data"].value("SessionTicket", "") : "";
        }

        std::vector<std::int64_t> nextSync(tickets.size(), 1); // each player's syncs move on through the phases
        const Phase alone = Run(world.port, tickets, nextSync, 0, nullptr);
        const std::string report = LargeReport();
        const Phase reports = Run(world.port, tickets, nextSync, 1, [&](RawConnection& c, std::atomic<int>& answered, std::atomic<int>&) {
            if (Call(c, "/Client/ExecuteCloudScript", report, "X-Authorization: " + reporterTicket + "\r\n").first == 200)
                ++answered;
        });
        const std::string wrong = json{{"Email", "victim@example.com"}, {"Password", "a-wrong-one"}}.dump();
        const Phase passwords =
            Run(world.port, tickets, nextSync, kPasswordClients, [&](RawConnection& c, std::atomic<int>& answered, std::atomic<int>& refused) {
                const int status = Call(c, "/Client/LoginWithEmailAddress", wrong).first;
                if (status == 429) {
                    ++refused;
                    // as a client told to retry after a second does, if it listens
                    std::this_thread::sleep_for(std::chrono::milliseconds(50));
                } else if (status != 0) {
                    ++answered;
                }
            });

        using benchsupport::Percentile;
        const double base = Percentile(alone.syncMs, 0.99);
        auto line = [&](const char* name, const Phase& p) {
            const double p99 = Percentile(p.syncMs, 0.99);
            std::printf("%-28s %7.0f syncs/s  p50 %6.2f ms  p99 %7.2f ms  (%.2f x alone; aim 2: %s)  failed %d  hostile "
                        "answered %d, refused %d\n",
                        name, p.perSecond, Percentile(p.syncMs, 0.5), p99, base > 0 ? p99 / base : 0,
                        base > 0 && p99 <= 2 * base ? "met" : "MISSED", p.failed, p.hostileAnswered, p.hostileRefused);
        };
        line("8 players alone", alone);
        line("beside 1 MiB reports", reports);
        line("beside 32 wrong passwords", passwords);
        rusage usage{};
        getrusage(RUSAGE_SELF, &usage);
        std::printf("peak memory of the process %.0f MiB, %u cores, password places %u\n",
                    static_cast<double>(usage.ru_maxrss) / 1024.0, std::thread::hardware_concurrency(),
                    server::PasswordGate().slots());
        state.counters["sync_p99_ms_alone"] = base;
        state.counters["sync_p99_ms_reports"] = Percentile(reports.syncMs, 0.99);
        state.counters["sync_p99_ms_passwords"] = Percentile(passwords.syncMs, 0.99);
        state.counters["syncs_per_s_alone"] = alone.perSecond;
        state.counters["syncs_per_s_reports"] = reports.perSecond;
        state.counters["syncs_per_s_passwords"] = passwords.perSecond;
        state.counters["reports_answered"] = reports.hostileAnswered;
        state.counters["passwords_answered"] = passwords.hostileAnswered;
        state.counters["passwords_refused"] = passwords.hostileRefused;
        state.counters["peak_rss_mib"] = static_cast<double>(usage.ru_maxrss) / 1024.0;
    }
}
BENCHMARK(OtherPlayersUnderHostileLoad)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
