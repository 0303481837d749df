// One full refresh of the stage stat engine for a late-game player on the sample title data. A refresh
// runs on growth actions, buff changes and stage loads, inside a frame: it should stay well under 1 % of
// a 60 fps frame. frame_share is the part of a 1/60 s frame one refresh takes (10m = 0.01 = 1 %).
#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>

#include "battle/LateGamePlayer.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"
#include "game/battle/NumberMainController.h"
#include "game/backend/TitleFolder.h"

namespace {

void RefreshLateGamePlayer(benchmark::State& state) {
    engine::Engine world;
    auto& object = engine::SceneObject::Create("Backend");
    auto& backend = object.AddComponent<game::ServerNetworkManager>();
    auto& balance = object.AddComponent<game::BalanceInfoManager>();
    backend.setting = std::make_shared<game::SettingModel>();
    const auto documents = game::TitleFolder::Read(std::filesystem::path(HALBERD_DATA_DIR) / "title");
    if (auto status = balance.LoadTitleData(documents); !status) {
        state.SkipWithError(status.error.c_str());
        return;
    }
    testsupport::LateGamePlayer::Build(backend, balance);
    auto& stage = engine::SceneObject::Create("Numbers").AddComponent<game::NumberMainController>();
    stage.Setting(backend.user, backend.inventory);
    testsupport::LateGamePlayer::StageInputs(stage, balance);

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
