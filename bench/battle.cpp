// The stage battle of the main scene with the hero, the mercenary and 30 (or 120) monsters hunting on
// auto: the cost of one frame of game time, and that cost as a share of a 60-frames-per-second frame.
// The aims: under 0.15 % of a frame with 30 monsters, under 0.5 % with 120.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The measured frame on its own, so that an instruction count can be taken of it alone:
// valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' build/bench/bench/bench_battle
[[gnu::noinline]] void MeasuredFrame(engine::Engine& world) { world.Step(kFrame); }

void StageBattleFrame(benchmark::State& state) {
    engine::Resources::SetRoot(HALBERD_DATA_DIR);
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(7);
    services::ServiceRegistry::ResetToLocal();
    auto world = std::make_unique<engine::Engine>();
    world->AddBeforeUpdate(services::MainThread::Pump);
    testsupport::UseTestServer(); // the main scene signs in before the hunt starts
    game::RegisterScenes();
    game::SetStageMonsterCount(static_cast<int>(state.range(0)));
    game::HuntOnAuto();
    engine::SceneManager::LoadScene(game::MainSceneName());
    world->RunFor(2, kFrame); // the stage loads and the hunt starts
    if (!game::SummariseBattle().running) state.SkipWithError("the stage battle did not start");
    for (auto _ : state) MeasuredFrame(*world);
    const game::BattleSummary battle = game::SummariseBattle();
    state.counters["kills"] = static_cast<double>(battle.kills);
    // Seconds per frame over the 1/60 s a frame may take.
    state.counters["frame_share"] =
        benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.reset();
    services::ServiceRegistry::ResetToLocal();
    engine::Prefs::Close();
}
// 3600 frames: sixty seconds of game time. Arg: monsters on the stage.
BENCHMARK(StageBattleFrame)->Arg(30)->Arg(120)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
