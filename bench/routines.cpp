// The routine scheduler with many routines waiting at once: one frame over 10,000 of them.
#include <benchmark/benchmark.h>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/SceneObject.h"

namespace {

struct Waiter : engine::Behaviour {
    int woken = 0;
    engine::Routine WaitLong() {
        co_await engine::WaitForSeconds(1e9f);
        ++woken;
    }
    engine::Routine WaitFrames() {
        for (;;) {
            co_await engine::NextFrame();
            ++woken;
        }
    }
};

// Starts n routines on one behaviour, then times one frame over all of them.
template <class Start> void FrameOver(benchmark::State& state, Start start) {
    engine::Engine world;
    auto& waiter = engine::SceneObject::Create("waiters").AddComponent<Waiter>();
    for (int i = 0; i < state.range(0); ++i) waiter.StartCoroutine(start(waiter));
    world.Step(1.0 / 60);
    for (auto _ : state) world.Step(1.0 / 60);
    benchmark::DoNotOptimize(waiter.woken);
    state.SetItemsProcessed(state.iterations() * state.range(0));
}

// Every routine is checked each frame but none is due: the cost of waiting.
void TimedWaits(benchmark::State& state) {
    FrameOver(state, [](Waiter& w) { return w.WaitLong(); });
}
BENCHMARK(TimedWaits)->Arg(10000);

// Every routine resumes each frame: the cost of resuming.
void NextFrameResumes(benchmark::State& state) {
    FrameOver(state, [](Waiter& w) { return w.WaitFrames(); });
}
BENCHMARK(NextFrameResumes)->Arg(10000);

} // namespace

BENCHMARK_MAIN();
