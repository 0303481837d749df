// Hand-out and give-back through the pools: a spawn and a despawn of ready copies, with the manager's
// linear lookup over a number of pools.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/Engine.h"
#include "engine/Log.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/shell/PoolsManager.h"

namespace {

// range(0) pools of 8 copies each; each iteration takes a copy from the last pool by name and gives it back.
void SpawnAndDespawnByName(benchmark::State& state) {
    engine::Log::SetEcho(false);
    engine::Engine world;
    auto& manager = engine::SceneObject::Create("Pools").AddComponent<game::PoolsManager>();
    for (int i = 0; i < state.range(0); ++i) {
        const std::string path = "Bench/Effect" + std::to_string(i);
        engine::Resources::RegisterTemplate(
            path, []() -> engine::SceneObject& { return engine::SceneObject::Create("e"); });
        auto pool = std::make_shared<game::Pool>(engine::TemplateRef{path});
        pool->size = 8;
        manager.pools.push_back(pool);
    }
    world.Step(1.0 / 60);
    const std::string name = "Effect" + std::to_string(state.range(0) - 1);
    for (auto _ : state) {
        engine::SceneObject* copy =
            game::PoolsManager::Spawn(name, engine::Vector3{1, 0, 1}, engine::Quaternion::identity());
        game::PoolsManager::Despawn(*copy);
    }
    state.SetItemsProcessed(state.iterations());
    engine::Resources::ClearTemplates();
    engine::Log::SetEcho(true);
}
BENCHMARK(SpawnAndDespawnByName)->Arg(1)->Arg(32);

} // namespace

BENCHMARK_MAIN();
