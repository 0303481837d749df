// The echo screen's merge-all over a large collection: 1,000 owned echo records, the 99 numbered kinds
// the walk visits (10 to 19 copies each, so most merge and pass copies on) and 901 further records that
// every lookup of the walk passes over. The merge-all runs on a tap, inside a frame: the aim is well
// under 1 ms. Each iteration starts from the same counts, restored outside the measured time; the
// batch log it sends is part of what is measured. "ms" is the merge-all alone.
#include <benchmark/benchmark.h>

#include <chrono>
#include <memory>
#include <string>
#include <vector>

#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "services/MainThread.h"

namespace {

void MergeAllOverThousandEchoes(benchmark::State& state) {
    engine::Engine world;
    auto& managers = engine::SceneObject::Create("Managers");
    auto& backend = managers.AddComponent<game::ServerNetworkManager>();
    backend.setting = std::make_shared<game::SettingModel>();
    backend.setting->TotalEchoCount = 99;
    backend.user = std::make_shared<game::UserModel>();
    backend.inventory = std::make_shared<game::InventoryModel>();
    auto& controller = engine::SceneObject::Create("Outgame").AddComponent<game::OutgameController>();
    // Signed in, so that the batch log leaves as a request (to the stand-in that answers nothing).
    game::BackendClient::SignedInPlayer()->PlayerId = "BENCH";
    game::BackendClient::SignedInPlayer()->SessionTicket = "ticket";
    world.Step(1.0 / 60);

    std::vector<int32_t> counts;
    for (int i = 0; i < 1000; ++i) {
        auto echo = std::make_shared<game::EchoModel>();
        echo->Id = i < 99 ? game::Format("Echo_{0:D2}", i + 1) : "Echo_x" + std::to_string(i);
        echo->Level = 1;
        echo->Count = 10 + i % 10;
        counts.push_back(echo->Count);
        backend.inventory->EchoList.push_back(std::move(echo));
    }
    auto& list = backend.inventory->EchoList;

    std::chrono::duration<double> spent{0};
    int done = 0;
    for (auto _ : state) {
        services::MainThread::Pump(); // the answers of earlier batch logs
        list.resize(counts.size());   // drop the records a merge made
        for (size_t i = 0; i < counts.size(); ++i) list[i]->Count = counts[i];
        const auto start = std::chrono::steady_clock::now();
        controller.MergeAllEcho([&] { ++done; });
        spent += std::chrono::steady_clock::now() - start;
    }
    benchmark::DoNotOptimize(done);
    game::BackendClient::ForgetAllCredentials();
    state.counters["ms"] = benchmark::Counter(spent.count() * 1000.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(MergeAllOverThousandEchoes)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
