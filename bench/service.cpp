// The shared server under load, over loopback only: 1,000 connected games each holding a chat socket
// (or, in the mixed case, half of them a long poll instead), while sign-in + sync runs from 1, 8 and 128
// clients at once and one more client asks the server time. Reports the sign-in + sync pairs per second
// and their p50 and p99 at 1, 8 and 128 clients, the process's time on a core per pair, the server-time
// p99 under the 128, the failures, the held sockets the server closed, and the cores. Every phase runs
// for a fixed time (or a fixed number of requests) and ends by itself; the sockets' opening waits 30 s
// at most.
#include <benchmark/benchmark.h>

#include <poll.h>
#include <sys/resource.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

// Boost 1.74's coroutine support uses std::exchange without including it
#include <utility>

#include <boost/asio.hpp>
#include <boost/beast/core.hpp>
#include <boost/beast/websocket.hpp>
#include <nlohmann/json.hpp>

#include "game/model/RecordJson.h"
#include "game/model/ServerUserModel.h"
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
namespace asio = boost::asio;
namespace beast = boost::beast;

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
bool SignInAndSync(RawConnection& c, const std::string& customId, const json& sync) {
    const std::string ticket = Ticket(Call(c, "/Client/LoginWithCustomID", {{"CustomId", customId}, {"CreateAccount", true}}));
    if (ticket.empty()) return false;
    const json synced = Call(c, "/Client/ExecuteCloudScript", sync, "X-Authorization: " + ticket + "\r\n");
    return synced.is_object() && synced.value("code", 0) == 200;
}

// the sign-ins of the load are no password work
struct World : benchsupport::LoopbackWorld {
    World() : LoopbackWorld([](server::ServerOptions& options) { options.cheapPasswordHashing = true; }) {}
};

// A held game's chat credentials: its player and the chat token the server issued to it.
struct ChatKey {
    std::string player, token;
};

// Signs in `count` games ("held-0" ...) and gets each its chat token.
std::vector<ChatKey> SignInHeldGames(int port, int count) {
    std::vector<ChatKey> keys(static_cast<size_t>(count));
    std::vector<std::thread> openers;
    std::atomic<int> next{0};
    for (int t = 0; t < 16; ++t)
        openers.emplace_back([&] {
            RawConnection c(port);
            for (int i; (i = next++) < count;) {
                const json signedIn =
                    Call(c, "/Client/LoginWithCustomID", {{"CustomId", "held-" + std::to_string(i)}, {"CreateAccount", true}});
                const json token = Call(c, "/Client/GetChatAuthToken", {{"ChatApplicationId", "chat"}},
                                        "X-Authorization: " + Ticket(signedIn) + "\r\n");
                keys[static_cast<size_t>(i)] = {signedIn.is_object() ? signedIn["data"].value("PlayerId", "") : "",
                                                token.is_object() ? token["data"].value("AuthToken", "") : ""};
            }
        });
    for (auto& t : openers) t.join();
    return keys;
}

json ChatCredentials(const ChatKey& key) {
    return {{"applicationId", "chat"}, {"parameters", {{"username", key.player}, {"token", key.token}}}};
}

// The games holding their chat, as the game does: a WebSocket each ("/Chat/Socket", opened, its events
// read as they come and its pings answered on one thread), or, for the rest, a chat connection with a
// long poll always open, asked again as soon as it is answered.
class HeldGames {
public:
    HeldGames(int port, int count, int polling) {
        const std::vector<ChatKey> keys = SignInHeldGames(port, count);
        const int socketCount = count - polling;
        // the sockets open on the keeper's thread
        auto work = asio::make_work_guard(io_);
        socketKeeper_ = std::thread([this] { io_.run(); });
        for (int i = 0; i < socketCount; ++i) {
            auto held = std::make_unique<Held>(io_);
            beast::error_code ec;
            held->ws.next_layer().connect({asio::ip::make_address("127.0.0.1"), static_cast<unsigned short>(port)}, ec);
            if (ec) continue;
            Open(*held, keys[static_cast<size_t>(i)]);
            sockets_.push_back(std::move(held));
        }
        std::atomic<int> next{socketCount};
        std::mutex mutex;
        std::vector<std::thread> openers;
        for (int t = 0; t < 16; ++t)
            openers.emplace_back([&] {
                RawConnection c(port);
                for (int i; (i = next++) < count;) {
                    const json opened = Call(c, "/Chat/Open", ChatCredentials(keys[static_cast<size_t>(i)]));
                    const std::string id = opened.is_object() ? opened.value("connection", "") : "";
                    if (id.empty()) continue;
                    auto held = std::make_unique<Polling>(port, id);
                    std::lock_guard lock(mutex);
                    if (held->socket.connected() && held->Ask()) polls_.push_back(std::move(held));
                }
            });
        for (auto& t : openers) t.join();
        // every socket connected or ended, or 30 s
        const auto end = Clock::now() + std::chrono::seconds(30);
        while (connected_ + ended_ < static_cast<int>(sockets_.size()) && Clock::now() < end)
            std::this_thread::sleep_for(std::chrono::milliseconds(20));
        work.reset();
        pollKeeper_ = std::thread([this] { KeepPolling(); });
    }
    ~HeldGames() {
        stop_ = true;
        io_.stop();
        socketKeeper_.join();
        pollKeeper_.join();
    }
    /// The sockets the server answered "connected" on, and the long polls held.
    int sockets() const { return connected_; }
    size_t polls() const { return polls_.size(); }
    /// The sockets connected that the server has closed since.
    int socketsClosed() const { return closed_; }

private:
    using Socket = beast::websocket::stream<asio::ip::tcp::socket>;
    struct Held {
        explicit Held(asio::io_context& io) : ws(io) {}
        Socket ws;
        beast::flat_buffer in;
        std::string open;
        bool connected = false;
    };
    struct Polling {
        Polling(int port, std::string c) : socket(port), connection(std::move(c)) {}
        bool Ask() {
            return socket.Send("POST /Chat/Poll HTTP/1.1\r\nHost: 127.0.0.1\r\nContent-Length: 2\r\nX-Chat-Connection: " +
                               connection + "\r\n\r\n{}");
        }
        RawConnection socket;
        std::string connection;
    };

    // The upgrade, then the opening, then its events read as they come (the pings answered meanwhile).
    void Open(Held& held, const ChatKey& key) {
        json open = ChatCredentials(key);
        open["op"] = "open";
        held.open = open.dump();
        held.ws.async_handshake("127.0.0.1", "/Chat/Socket", [this, &held](beast::error_code ec) {
            if (ec) return End(held);
            held.ws.text(true);
            held.ws.async_write(asio::buffer(held.open), [this, &held](beast::error_code written, size_t) {
                if (written) return End(held);
                ReadOn(held);
            });
        });
    }
    void ReadOn(Held& held) {
        held.ws.async_read(held.in, [this, &held](beast::error_code ec, size_t) {
            if (ec) return End(held);
            if (!held.connected && beast::buffers_to_string(held.in.data()).find("\"connected\"") != std::string::npos) {
                held.connected = true;
                ++connected_;
            }
            held.in.consume(held.in.size());
            ReadOn(held);
        });
    }
    void End(Held& held) {
        if (stop_) return;
        ++(held.connected ? closed_ : ended_);
    }
    // a poll answered (its 15 s passed) is asked again at once
    void KeepPolling() {
        while (!stop_) {
            std::vector<pollfd> fds;
            for (auto& g : polls_) fds.push_back({g->socket.fd(), POLLIN, 0});
            if (fds.empty()) {
                std::this_thread::sleep_for(std::chrono::milliseconds(200));
                continue;
            }
            if (poll(fds.data(), fds.size(), 200) <= 0) continue;
            for (size_t i = 0; i < fds.size(); ++i)
                if (fds[i].revents & POLLIN) {
                    polls_[i]->socket.ReadAnswer(1000);
                    polls_[i]->Ask();
                }
        }
    }
    asio::io_context io_;
    std::vector<std::unique_ptr<Held>> sockets_;
    std::vector<std::unique_ptr<Polling>> polls_;
    std::atomic<int> connected_{0}, ended_{0}, closed_{0};
    std::atomic<bool> stop_{false};
    std::thread socketKeeper_, pollKeeper_;
};

// Sign-in + sync from `clients` clients for one phase: pairs per second and each pair's time.
struct Phase {
    double perSecond = 0;
    double cpuMsPerPair = 0; // the process's time on a core (server and clients) over the pairs
    std::vector<double> pairMs;
    std::vector<double> getTimeMs;
    int failed = 0;
};

// User and system time of the whole process so far.
double ProcessCpuMs() {
    rusage usage{};
    getrusage(RUSAGE_SELF, &usage);
    auto ms = [](const timeval& t) { return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_usec) / 1e3; };
    return ms(usage.ru_utime) + ms(usage.ru_stime);
}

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
            // the player's next syncs, made before the load so that the clients' own work stays small
            std::vector<json> syncs;
            for (std::int64_t n = 0; n < 8; ++n) syncs.push_back(benchsupport::NthSyncCall(n));
            size_t next = 0;
            while (!stop && static_cast<int>(mine.size()) + failed < kMaxPairsPerClient) {
                const json& sync = syncs[next++ % syncs.size()];
                const auto started = Clock::now();
                if (!SignInAndSync(*c, "load-" + std::to_string(t), sync)) {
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
    const double cpuBefore = ProcessCpuMs();
    std::this_thread::sleep_for(kPhase);
    const int done = pairs - before;
    out.perSecond = done / std::chrono::duration<double>(Clock::now() - measured).count();
    out.cpuMsPerPair = done > 0 ? (ProcessCpuMs() - cpuBefore) / done : 0;
    stop = true;
    for (auto& t : threads) t.join();
    if (timer.joinable()) timer.join();
    return out;
}

// The machine's load average over the last minute: wall times move with it.
std::string LoadAverage() {
    std::ifstream in("/proc/loadavg");
    std::string minute;
    in >> minute;
    return minute.empty() ? "unknown" : minute;
}

const char* Met(bool met) { return met ? "met" : "not met"; }

// The run's figures in words beside the counters, each against its aim.
void Explain(const std::string& name, const HeldGames& held, const Phase& one, const Phase& eight, const Phase& many,
             const std::string& loadBefore) {
    using benchsupport::Percentile;
    const double speedup = one.perSecond > 0 ? eight.perSecond / one.perSecond : 0;
    const double p99 = Percentile(many.pairMs, 0.99), timeP99 = Percentile(many.getTimeMs, 0.99);
    std::printf("%s: sign-in + sync pairs (LoginWithCustomID, then syncPlayerDataV2) on a file world, over loopback,\n"
                "  while %d games hold chat sockets and %zu long polls; %u cores, load average %s at the start, %s at the end\n"
                "  (wall times move with the load; the time on a core per pair, server and clients, less so)\n",
                name.c_str(), held.sockets(), held.polls(), std::thread::hardware_concurrency(), loadBefore.c_str(),
                LoadAverage().c_str());
    std::printf("  1 client:    %7.0f pairs/s, p50 %.2f ms, %.2f ms on a core per pair\n", one.perSecond,
                Percentile(one.pairMs, 0.5), one.cpuMsPerPair);
    std::printf("  8 clients:   %7.0f pairs/s, %.2f times 1 client (aim at least 4: %s), p50 %.2f ms, p99 %.2f ms, %.2f ms on a core per pair\n",
                eight.perSecond, speedup, Met(speedup >= 4), Percentile(eight.pairMs, 0.5),
                Percentile(eight.pairMs, 0.99), eight.cpuMsPerPair);
    std::printf("  128 clients: %7.0f pairs/s, p50 %.2f ms, p99 %.2f ms (aim under 50: %s), %.2f ms on a core per pair;\n"
                "               GetTime beside them p99 %.2f ms (aim under 20: %s)\n",
                many.perSecond, Percentile(many.pairMs, 0.5), p99, Met(p99 < 50), many.cpuMsPerPair, timeP99,
                Met(timeP99 < 20));
    std::printf("  failed requests %d, held sockets the server closed %d\n", one.failed + eight.failed + many.failed,
                held.socketsClosed());
}

// state.range(0) of the 1,000 held games long-poll, the rest hold a chat socket.
void ServiceUnderLoad(benchmark::State& state) {
    for (auto _ : state) {
        const std::string loadBefore = LoadAverage();
        World world;
        if (world.port <= 0) return state.SkipWithError("the server did not start");
        HeldGames held(world.port, kHeldGames, static_cast<int>(state.range(0)));
        const Phase one = Run(world.port, 1, false);
        const Phase eight = Run(world.port, 8, false);
        const Phase many = Run(world.port, 128, true);
        state.counters["held_chat_sockets"] = static_cast<double>(held.sockets());
        state.counters["held_chat_polls"] = static_cast<double>(held.polls());
        state.counters["sockets_closed_by_server"] = held.socketsClosed();
        state.counters["pairs_per_s_1"] = one.perSecond;
        state.counters["pair_p50_ms_1"] = benchsupport::Percentile(one.pairMs, 0.5);
        state.counters["pairs_per_s_8"] = eight.perSecond;
        state.counters["speedup_8"] = one.perSecond > 0 ? eight.perSecond / one.perSecond : 0;
        state.counters["pair_p50_ms_8"] = benchsupport::Percentile(eight.pairMs, 0.5);
        state.counters["pair_p99_ms_8"] = benchsupport::Percentile(eight.pairMs, 0.99);
        state.counters["cpu_ms_per_pair_1"] = one.cpuMsPerPair;
        state.counters["cpu_ms_per_pair_8"] = eight.cpuMsPerPair;
        state.counters["cpu_ms_per_pair_128"] = many.cpuMsPerPair;
        state.counters["pairs_per_s_128"] = many.perSecond;
        state.counters["pair_p50_ms_128"] = benchsupport::Percentile(many.pairMs, 0.5);
        state.counters["pair_p99_ms_128"] = benchsupport::Percentile(many.pairMs, 0.99);
        state.counters["gettime_p99_ms_128"] = benchsupport::Percentile(many.getTimeMs, 0.99);
        state.counters["failed"] = one.failed + eight.failed + many.failed;
        state.counters["cores"] = std::thread::hardware_concurrency();
        Explain("ServiceUnderLoad/polling:" + std::to_string(state.range(0)), held, one, eight, many, loadBefore);
    }
}
BENCHMARK(ServiceUnderLoad)->ArgName("polling")->Arg(0)->Arg(500)->Iterations(1)->Unit(benchmark::kSecond);

} // namespace

BENCHMARK_MAIN();
