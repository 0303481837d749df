// One drawn frame of the main scene's stage battle in the game's 1280 x 720 window, with all 80 floating
// damage numbers showing: the window's paint of the world and the canvases plus Present, and that cost
// as a share of a 60-frames-per-second frame. The battle runs between drawn frames, untimed. Needs a
// display (xvfb-run gives one).
#include <benchmark/benchmark.h>

#include <memory>
#include <string>

#include "engine/Engine.h"
#include "engine/Prefs.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/render/WorldPainter.h"
#include "game/GameScenes.h"
#include "game/battle/MobIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "services/MainThread.h"
#include "paths/BuildPaths.h"

namespace {

constexpr double kFrame = 1.0 / 60;

// Shows numbers over the living monsters until every pooled damage item is in use.
int FillDamageNumbers(game::UIViewFloatingHUD& hud, const game::IngameMainController& stage, int& serial) {
    int visible = 0;
    for (const auto& item : hud.listOfDamage)
        if (item && item->IsVisible()) ++visible;
    const auto& mobs = stage.MobIdentityList();
    for (size_t tries = 0; visible < game::UIViewFloatingHUD::kDamagePoolSize && tries < 4 * mobs.size() + 80;
         ++tries) {
        game::MobIdentity* mob = mobs[static_cast<size_t>(serial) % mobs.size()].get();
        ++serial;
        if (!mob || !mob->gameObject().activeInHierarchy()) continue;
        // a changing number, every fifth one critical (a label line over the number)
        const std::string damage = std::to_string(1000 + (serial * 7919) % 900000) + "." + std::to_string(serial % 10) + "K";
        hud.AddDamage(damage, serial % 5 == 0, false, false, false, false, false, 0, &mob->gameObject());
        ++visible;
    }
    return visible;
}

void StageBattleDrawnFrame(benchmark::State& state) {
    engine::Resources::SetRoot(buildpaths::DataDir());
    auto window = engine::render::Window::Open(1280, 720);
    if (!window) {
        state.SkipWithError("no display to draw on (run under xvfb-run)");
        for (auto _ : state) {
        }
        return;
    }
    window->AddPainter([](engine::render::Painter& p) { engine::render::WorldPainter::Paint(p); });
    window->AddPainter([](engine::render::Painter& p) { engine::render::UiPainter::PaintCanvases(p); });
    engine::Prefs::OpenInMemory();
    engine::Random::InitState(7);
    auto world = std::make_unique<engine::Engine>();
    world->AddBeforeUpdate(services::MainThread::Pump);
    game::RegisterScenes();
    game::HuntOnAuto();
    engine::SceneManager::LoadScene(game::MainSceneName());
    world->RunFor(3, kFrame); // the stage loads and the hunt starts
    auto* stage = game::IngameMainController::Instance();
    game::UIViewFloatingHUD* hud = stage ? stage->uiViewFloatingHUD.get() : nullptr;
    if (!stage || !hud || !stage->IsBattleRunning()) {
        state.SkipWithError("the stage battle did not start");
        for (auto _ : state) {
        }
        return;
    }
    int serial = 0;
    int shown = 0;
    for (auto _ : state) {
        state.PauseTiming();
        world->Step(kFrame);
        shown = FillDamageNumbers(*hud, *stage, serial);
        state.ResumeTiming();
        window->Present();
    }
    state.counters["damage_numbers"] = shown;
    // Seconds per frame over the 1/60 s a frame may take.
    state.counters["frame_share"] =
        benchmark::Counter(kFrame, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
    world.reset();
    window.reset();
    engine::Prefs::Close();
}
// 600 frames: ten seconds of battle. Wall time: the rasteriser and the display work beside this thread.
BENCHMARK(StageBattleDrawnFrame)->Iterations(600)->UseRealTime()->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
