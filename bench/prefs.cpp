// Saving the preference store after 100 keys changed: one transaction on the SQLite file.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <unistd.h>

#include "engine/Prefs.h"

namespace {

void SaveHundredChangedKeys(benchmark::State& state) {
    // The process id in the name keeps two runs at the same time off one file.
    const auto file = std::filesystem::temp_directory_path() / ("halberd-bench-prefs-" + std::to_string(getpid()) + ".db");
    engine::Prefs::OpenFile(file);
    int generation = 0;
    for (auto _ : state) {
        state.PauseTiming();
        // Every key gets a value it did not hold before, 1 in the first round and 2 in the second,
        // so no save finds its keys unchanged.
        ++generation;
        for (int k = 0; k < 100; ++k) engine::Prefs::SetInt("key" + std::to_string(k), generation);
        state.ResumeTiming();
        engine::Prefs::Save();
    }
    engine::Prefs::Close();
    // SQLite's write-ahead side files may be absent; remove then returns false without throwing.
    for (const char* side : {"", "-wal", "-shm"}) std::filesystem::remove(file.string() + side);
}
BENCHMARK(SaveHundredChangedKeys)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
