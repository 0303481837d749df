// The shared server under load, over loopback only: 1,000 connected games each holding a chat long
// poll, while sign-in + sync runs from 1, 8 and 128 clients at once and one more client asks the server
// time. Reports the sign-in + sync pairs per second at 1 and 8 clients, their p99 at 128, and the
// server-time p99 under the 128. Every phase runs for a fixed time and ends by itself.
#include <benchmark/benchmark.h>

#include <poll.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <filesystem>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/RecordJson.h"
#include "game/model/ServerUserModel.h"
#include "server/HttpFront.h"
#include "server/Server.h"
#include "server/RawHttp.h"
#include "support/TempDir.h"
#include "paths/BuildPaths.h"
#include "bench/SignInAndSync.h"

namespace {

using nlohmann::json;
using Clock = std::chrono::steady_clock;
using servertest::RawConnection;

constexpr int kHeldGames = 1000;
constexpr auto kPhase = std::chrono::seconds(4);
// each loop also ends after this many requests, whatever the time
constexpr int kMaxPairsPerClient = 20000;
constexpr int kMaxTimeRequests = 200000;

// One request on a kept connection; the answer's JSON (null when none came).
json Call(RawConnection& c, const std::string& path, const json& body, const std::string& headers = {}) {
    const std::string text = body.dump();
    if (!c.Send("POST " + path + " HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: " + std::to_string(text.size()) +
                "\r\n" + headers + "\r\n" + text))
        return nullptr;
    return json::parse(servertest::BodyOf(c.ReadAnswer()), nullptr, false);
}

std::string Ticket(const json& answer) {
    return answer.is_object() && answer.contains("data") ? answer["data"].value("SessionTicket", "") : "";
}

// One sign-in + sync of the client's own player; false when either failed.
bool SignInAndSync(RawConnection& c, const std::string& customId) {
    const std::string ticket = Ticket(Call(c, "/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}));
    if (ticket.empty()) return false;
    const json synced = Call(c, "/Client/ExecuteCloudScript", benchsupport::FirstSyncCall(), "X-Authorization: " + ticket + "\r\n");
    return synced.is_object() && synced.value("code", 0) == 200;
}

struct World {
    testsupport::TempDir dir;
    std::unique_ptr<server::Server> server;
    std::unique_ptr<server::HttpFront> front;
    std::thread serving;
    int port = -1;

    World() {
        server::ServerOptions options;
        options.database = dir / "world.db";
        options.dataRoot = buildpaths::DataDir();
        options.cheapPasswordHashing = true;
        options.accountsPerAddressHour = 0; // every game of the load comes from one address
        server = std::make_unique<server::Server>(options);
        server::FrontLimits limits;
        limits.connectionsPerAddress = 4096;
        front = std::make_unique<server::HttpFront>(*server, server::ChatLimits{}, limits);
        port = front->Bind(0);
        serving = std::thread([this] { front->Serve(); });
    }
    ~World() {
        front->Stop();
        serving.join();
    }
};

// The games holding their chat: each signed in, with a chat connection and a long poll always open.
class HeldGames {
public:
    HeldGames(int port, int count) {
        std::vector<std::string> connections(static_cast<size_t>(count));
        std::vector<std::thread> openers;
        std::atomic<int> next{0};
        for (int t = 0; t < 16; ++t)
            openers.emplace_back([&] {
                RawConnection c(port);
                for (int i; (i = next++) < count;) {
                    const json signedIn =
                        Call(c, "/Client/LoginWithCustomID", {{"CustomId", "held-" + std::to_string(i)}, {"CreateAccount", true}});
                    const std::string ticket = Ticket(signedIn);
                    const json token = Call(c, "/Client/GetChatAuthToken", {{"ChatApplicationId", "chat"}},
                                            "X-Authorization: " + ticket + "\r\n");
                    const std::string secret = token.is_object() ? token["data"].value("AuthToken", "") : "";
                    const std::string player = signedIn.is_object() ? signedIn["data"].value("PlayerId", "") : "";
                    const json opened =
                        Call(c, "/Chat/Open", {{"applicationId", "chat"}, {"parameters", {{"username", player}, {"token", secret}}}});
                    connections[static_cast<size_t>(i)] = opened.is_object() ? opened.value("connection", "") : "";
                }
            });
        for (auto& t : openers) t.join();
        for (const auto& id : connections) {
            if (id.empty()) continue;
            auto held = std::make_unique<Held>(port, id);
            if (held->socket.connected() && held->Ask()) games_.push_back(std::move(held));
        }
        keeper_ = std::thread([this] { Keep(); });
    }
    ~HeldGames() {
        stop_ = true;
        keeper_.join();
    }
    size_t count() const { return games_.size(); }

private:
    struct Held {
        Held(int port, std::string c) : socket(port), connection(std::move(c)) {}
        bool Ask() {
            return socket.Send("POST /Chat/Poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\nX-Chat-Connection: " +
                               connection + "\r\n\r\n{}");
        }
        RawConnection socket;
        std::string connection;
    };
    // a poll answered (its 15 s passed) is asked again at once
    void Keep() {
        while (!stop_) {
            std::vector<pollfd> fds;
            for (auto& g : games_) fds.push_back({g->socket.fd(), POLLIN, 0});
            if (poll(fds.data(), fds.size(), 200) <= 0) continue;
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) {
                    games_[i]->socket.ReadAnswer(1000);
                    games_[i]->Ask();
                }
        }
    }
    std::vector<std::unique_ptr<Held>> games_;
    std::atomic<bool> stop_{false};
    std::thread keeper_;
};

// Sign-in + sync from `clients` clients for one phase: pairs per second and each pair's time.
struct Phase {
    double perSecond = 0;
    std::vector<double> pairMs;
    std::vector<double> getTimeMs;
    int failed = 0;
};

Phase Run(int port, int clients, bool askTime) {
    Phase out;
    std::mutex mutex;
    std::atomic<bool> stop{false};
    std::atomic<int> pairs{0};
    std::vector<std::thread> threads;
    for (int t = 0; t < clients; ++t)
        threads.emplace_back([&, t] {
            auto c = std::make_unique<RawConnection>(port);
            std::vector<double> mine;
            int failed = 0;
            while (!stop && static_cast<int>(mine.size()) + failed < kMaxPairsPerClient) {
                const auto started = Clock::now();
                if (!SignInAndSync(*c, "load-" + std::to_string(t))) {
                    ++failed;
                    c = std::make_unique<RawConnection>(port);
                    continue;
                }
                mine.push_back(std::chrono::duration<double, std::milli>(Clock::now() - started).count());
                ++pairs;
            }
            std::lock_guard lock(mutex);
            out.pairMs.insert(out.pairMs.end(), mine.begin(), mine.end());
            out.failed += failed;
        });
    std::thread timer;
    if (askTime)
        timer = std::thread([&] {
            RawConnection c(port);
            for (int asked = 0; !stop && asked < kMaxTimeRequests; ++asked) {
                const auto started = Clock::now();
                const json time = Call(c, "/Client/GetTime", json::object());
                const double ms = std::chrono::duration<double, std::milli>(Clock::now() - started).count();
                std::lock_guard lock(mutex);
                if (time.is_object() && time.value("code", 0) == 200) out.getTimeMs.push_back(ms);
                else ++out.failed;
            }
        });
    // the first second warms up: counted from after it
    std::this_thread::sleep_for(std::chrono::seconds(1));
    const int before = pairs;
    const auto measured = Clock::now();
    std::this_thread::sleep_for(kPhase);
    out.perSecond = (pairs - before) / std::chrono::duration<double>(Clock::now() - measured).count();
    stop = true;
    for (auto& t : threads) t.join();
    if (timer.joinable()) timer.join();
    return out;
}

void ServiceUnderLoad(benchmark::State& state) {
    for (auto _ : state) {
        World world;
        if (world.port <= 0) return state.SkipWithError("the server did not start");
        HeldGames held(world.port, kHeldGames);
        const Phase one = Run(world.port, 1, false);
        const Phase eight = Run(world.port, 8, false);
        const Phase many = Run(world.port, 128, true);
        state.counters["held_chat_polls"] = static_cast<double>(held.count());
        state.counters["pairs_per_s_1"] = one.perSecond;
        state.counters["pairs_per_s_8"] = eight.perSecond;
        state.counters["speedup_8"] = one.perSecond > 0 ? eight.perSecond / one.perSecond : 0;
        state.counters["pairs_per_s_128"] = many.perSecond;
        state.counters["pair_p99_ms_128"] = benchsupport::Percentile(many.pairMs, 0.99);
        state.counters["gettime_p99_ms_128"] = benchsupport::Percentile(many.getTimeMs, 0.99);
        state.counters["failed"] = one.failed + eight.failed + many.failed;
        state.counters["cores"] = std::thread::hardware_concurrency();
    }
}
BENCHMARK(ServiceUnderLoad)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
