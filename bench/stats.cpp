// One full refresh of the stage stat engine for a late-game player on the sample title data. A refresh
// runs on growth actions, buff changes and stage loads, inside a frame: it should stay well under 1 % of
// a 60 fps frame. frame_share is the part of a 1/60 s frame one refresh takes (10m = 0.01 = 1 %).
#include <benchmark/benchmark.h>

#include <chrono>

#include "LateGameStage.h"
#include "engine/Engine.h"

namespace {

void RefreshLateGamePlayer(benchmark::State& state) {
    engine::Engine world;
    benchsupport::LateGameStage late;
    if (const std::string error = late.Build(); !error.empty()) {
        state.SkipWithError(error.c_str());
        return;
    }
    game::NumberMainController& stage = *late.stage;

    std::chrono::duration<double> spent{0};
    for (auto _ : state) {
        const auto start = std::chrono::steady_clock::now();
        stage.Refresh();
        spent += std::chrono::steady_clock::now() - start;
        benchmark::DoNotOptimize(stage.DPS);
    }
    state.counters["frame_share"] =
        benchmark::Counter(spent.count() * 60.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(RefreshLateGamePlayer)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
