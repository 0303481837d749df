// A batch of eleven weapon summons for a late-game player on the sample title data, with the stat refresh
// that follows a growth action. The aim: under 1 ms for the batch and its refresh. frame_share is the
// part of a 1/60 s frame one batch takes.
#include <benchmark/benchmark.h>

#include <chrono>

#include "LateGameStage.h"
#include "engine/Engine.h"
#include "game/live/SummonController.h"
#include "game/shell/InterSceneManager.h"

namespace {

void ElevenWeaponSummonsWithTheRefresh(benchmark::State& state) {
    engine::Engine world;
    benchsupport::LateGameStage late;
    if (const std::string error = late.Build(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::ServerNetworkManager& backend = *late.backend;
    game::NumberMainController& stage = *late.stage;
    auto& live = engine::SceneObject::Create("Summons");
    live.AddComponent<game::InterSceneManager>();
    auto& summons = live.AddComponent<game::SummonController>();
    world.Step(1.0 / 60);
    summons.Seed(11);
    backend.inventory->Gem(0);

    std::chrono::duration<double> spent{0};
    for (auto _ : state) {
        backend.UnsyncedGem += 100; // the price of the batch
        const auto start = std::chrono::steady_clock::now();
        const game::SummonResult result = summons.SummonWeapons(11);
        stage.Refresh();
        spent += std::chrono::steady_clock::now() - start;
        if (!result.success) {
            state.SkipWithError("the summon was refused");
            break;
        }
        benchmark::DoNotOptimize(stage.DPS);
    }
    state.counters["frame_share"] = benchmark::Counter(spent.count() * 60.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(ElevenWeaponSummonsWithTheRefresh)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
