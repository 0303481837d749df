// The main screen of the main scene for a late-game player (best stage 600, gold of 10^120, every skill
// learnt, a hired mercenary): one full Refresh, and one frame of the stage battle on auto with the screen's
// per-frame gauges, each as a share of a 60-frames-per-second frame. The aims: under 0.5 % of a frame for
// the refresh, under 2 % for the battle frame.
#include <benchmark/benchmark.h>

#include <memory>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/ui/main/UIViewMain.h"
#include "services/MainThread.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "paths/BuildPaths.h"

namespace {

constexpr double kFrame = 1.0 / 60;

struct MainScene {
    std::unique_ptr<engine::Engine> world;
    game::UIViewMain* view = nullptr;
};

MainScene LateGameScene(benchmark::State& state) {
    engine::Resources::SetRoot(buildpaths::DataDir());
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(7);
    MainScene scene{std::make_unique<engine::Engine>()};
    scene.world->AddBeforeUpdate(services::MainThread::Pump);
    testsupport::UseTestServer(); // the main scene signs in before the hunt starts
    game::RegisterScenes();
    game::HuntOnAuto();
    engine::SceneManager::LoadScene(game::MainSceneName());
    scene.world->RunFor(2, kFrame);
    scene.view = game::UIViewMain::Instance();
    game::UserModel* user = game::ServerNetworkManager::LiveUser();
    game::InventoryModel* inventory = game::ServerNetworkManager::LiveInventory();
    if (!scene.view || !user || !inventory || !game::SummariseBattle().running) {
        state.SkipWithError("the main scene did not start");
        return scene;
    }
    user->StageProgress = 600;
    user->SelectedStage = 600;
    for (auto& skill : user->SkillInfo)
        if (skill) skill->Level = 300;
    inventory->Gold = game::BigInteger::Pow(10, 120);
    inventory->Heart = game::BigInteger::Pow(10, 40);
    game::ServerNetworkManager::Instance()->rankingPosition = 123;
    scene.view->SetHeartAmountInfoActive(true);
    scene.view->SetFeatherAmountInfoActive(true);
    scene.view->Refresh();
    return scene;
}

void Finish(benchmark::State& state, MainScene& scene) {
    state.counters["frame_share"] =
        benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    scene.world.reset();
    engine::Prefs::Close();
}

void MainScreenRefresh(benchmark::State& state) {
    MainScene scene = LateGameScene(state);
    if (!scene.view) {
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) scene.view->Refresh();
    Finish(state, scene);
}
BENCHMARK(MainScreenRefresh)->Iterations(20000)->Unit(benchmark::kMicrosecond);

void StageBattleFrameWithMainScreen(benchmark::State& state) {
    MainScene scene = LateGameScene(state);
    if (!scene.view) {
        for (auto _ : state) {
        }
        return;
    }
    for (auto _ : state) scene.world->Step(kFrame);
    Finish(state, scene);
}
// 3600 frames: sixty seconds of game time, with a full refresh after every kill.
BENCHMARK(StageBattleFrameWithMainScreen)->Iterations(3600)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
