// Loading the whole sample title data into the balance tables, against only parsing the same documents
// with the JSON library: the table building should cost less than the parse.
#include <benchmark/benchmark.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

#include "game/model/BalanceInfoManager.h"
#include "game/backend/TitleFolder.h"
#include "paths/BuildPaths.h"

namespace {

const game::TitleDocuments& Documents() {
    static const game::TitleDocuments documents =
        game::TitleFolder::Read(std::filesystem::path(buildpaths::DataDir()) / "title");
    return documents;
}

// The documents the tables read, parsed and dropped.
void ParseOnly(benchmark::State& state) {
    std::vector<const std::string*> read;
    for (const auto& binding : game::BalanceInfoManager::Bindings()) {
        auto it = Documents().find(binding.document);
        if (it != Documents().end() && std::find(read.begin(), read.end(), &it->second) == read.end())
            read.push_back(&it->second);
    }
    for (auto _ : state)
        for (const std::string* text : read) benchmark::DoNotOptimize(game::Json::parse(*text));
}
BENCHMARK(ParseOnly)->Unit(benchmark::kMicrosecond);

void LoadTitleData(benchmark::State& state) {
    game::BalanceInfoManager balance;
    game::SettingModel setting;
    setting.IsStageMulti = state.range(0) != 0;
    balance.Setting = &setting;
    for (auto _ : state) {
        auto status = balance.LoadTitleData(Documents());
        if (!status) state.SkipWithError(status.error.c_str());
        benchmark::DoNotOptimize(balance.StageInfoList.size());
    }
}
BENCHMARK(LoadTitleData)->Arg(0)->Arg(1)->ArgName("stageMulti")->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
