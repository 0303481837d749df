// The stage battle of the main scene with the hero, the mercenary and 30 (or 120) monsters hunting on
// auto: the cost of one frame of game time, and that cost as a share of a 60-frames-per-second frame.
// The aims: under 0.15 % of a frame with 30 monsters, under 0.5 % with 120. The second case first opens
// and closes every screen the main scene built, so that the frame is measured with all of them made
// and hidden (aims: at most 100,000 instructions a frame with 30 monsters, under 300,000 with 120).
// StageKillRate: the kills an hour of the stage's own spawn (its twelve monsters) on auto, for a new
// player and for a hero that fells every monster at its first hit: the most the stage lets a player
// make, which the server's bound on the hunt's tokens and on the kill mission must stay above.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberMainController.h"
#include "game/ui/popup/UIPopup.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "paths/BuildPaths.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// The measured frame on its own, so that an instruction count can be taken of it alone:
// valgrind --tool=callgrind --toggle-collect='*MeasuredFrame*' build/bench/bench/bench_battle
[[gnu::noinline]] void MeasuredFrame(engine::Engine& world) { world.Step(kFrame); }

// Every screen of the loaded scenes, shown or hidden: each opened, left to finish opening, closed and
// left to finish closing. Returns how many there were.
int OpenAndCloseEveryScreen(engine::Engine& world) {
    const std::vector<game::UIPopup*> screens = engine::FindObjectsOfType<game::UIPopup>(true);
    for (game::UIPopup* screen : screens) {
        engine::Ref<game::UIPopup> live(*screen);
        screen->Open();
        for (int i = 0; i < 60 && live && live->IsOpening(); ++i) world.Step(kFrame);
        if (live) live->Close();
        for (int i = 0; i < 60 && live && live->gameObject().activeSelf(); ++i) world.Step(kFrame);
    }
    return static_cast<int>(screens.size());
}

// The main scene signed in on the test server, its stage of `monsters` (0: the stage's own count) hunting
// on auto.
std::unique_ptr<engine::Engine> StartHunt(int monsters) {
    engine::Resources::SetRoot(buildpaths::DataDir());
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(7);
    services::ServiceRegistry::ResetToLocal();
    auto world = std::make_unique<engine::Engine>();
    world->AddBeforeUpdate(services::MainThread::Pump);
    testsupport::UseTestServer(); // the main scene signs in before the hunt starts
    game::RegisterScenes();
    game::SetStageMonsterCount(monsters);
    game::HuntOnAuto();
    engine::SceneManager::LoadScene(game::MainSceneName());
    world->RunFor(2, kFrame); // the stage loads and the hunt starts
    return world;
}

void StageBattleFrame(benchmark::State& state, bool everyScreen) {
    auto world = StartHunt(static_cast<int>(state.range(0)));
    if (everyScreen) {
        state.counters["screens"] = OpenAndCloseEveryScreen(*world);
        world->RunFor(1, kFrame);
    }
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
void StageBattleFrame(benchmark::State& state) { StageBattleFrame(state, false); }
void StageBattleFrameEveryScreenBuilt(benchmark::State& state) { StageBattleFrame(state, true); }

// Ten minutes of game time on the stage's own spawn; arg 1: every monster falls at its first hit.
void StageKillRate(benchmark::State& state) {
    const bool oneHit = state.range(0) != 0;
    auto world = StartHunt(0);
    if (!game::SummariseBattle().running) state.SkipWithError("the stage battle did not start");
    const int64_t before = game::SummariseBattle().kills;
    constexpr int kFrames = 600 * 60;
    for (auto _ : state) {
        for (int i = 0; i < kFrames; ++i) {
            if (oneHit) {
                if (auto* numbers = game::NumberMainController::Instance()) numbers->FinalMonsterHP = 1;
                for (game::MobIdentity* mob : engine::FindObjectsOfType<game::MobIdentity>())
                    if (!mob->IsDying && mob->HP > game::SoftNumber(1)) mob->HP = game::SoftNumber(1);
            }
            world->Step(kFrame);
        }
    }
    const double kills = static_cast<double>(game::SummariseBattle().kills - before);
    state.counters["kills_per_hour"] = kills / (600.0 * static_cast<double>(state.iterations())) * 3600;
    world.reset();
    services::ServiceRegistry::ResetToLocal();
    engine::Prefs::Close();
}

// 3600 frames: sixty seconds of game time. Arg: monsters on the stage.
BENCHMARK(StageBattleFrame)->Arg(30)->Arg(120)->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK(StageBattleFrameEveryScreenBuilt)->Arg(30)->Arg(120)->Iterations(3600)->Unit(benchmark::kMicrosecond);
BENCHMARK(StageKillRate)->Arg(0)->Arg(1)->Iterations(1)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
