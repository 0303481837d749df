// The synced user record of a player some months in, printed straight to text and read straight back
// as the sync does: bonuses that are fractions (a rune's 1.15, an accessory's 0.35), levels and counts
// that are not round, forty skills, two hundred achievements and title rows. The text changes between
// runs as a playing game's does: the record's time and its kill count move on.
#include <benchmark/benchmark.h>

#include <cstdint>
#include <string>

#include "game/model/RecordText.h"
#include "game/model/RecordTextRead.h"
#include "game/model/ServerUserModel.h"

namespace {

using namespace game;

ServerUserModel PlayedRecord() {
    ServerUserModel user;
    user.TimeStamp = 1'798'416'000;
    user.SyncVersion = 417;
    user.BaseAttackLevel = 1234;
    user.CriticalAttackLevel = 987;
    user.CriticalChanceLevel = 250;
    user.SuperAttackLevel = 611;
    user.StageProgress = 4321;
    user.SelectedStage = 4320;
    user.KillCountForBestStage = 17;
    user.AutoEnableFreeBuffPassed = 12.5f;
    user.AttackFreeBuffPassed = 301.25f;
    user.TotalWingAttackBonus = 123456789;
    for (int i = 0; i < 40; ++i)
        user.SkillInfo.push_back({{}, "skill_" + std::to_string(i), 500 + i, 12, 3, 1, 2});
    for (int i = 0; i < 200; ++i)
        user.AchievementInfo.push_back({{}, "achievement_" + std::to_string(i), 1000 + 37 * i, 5000, 12, i % 7 == 0});
    for (int i = 0; i < 60; ++i) user.TitleNamingProgress.push_back({});
    user.RuneGoldBonus = 1.15f;
    user.RuneAttackBonous = 2.35f;
    user.RuneCriticalAttackBonus = 1.75f;
    user.AuraAttackBonous = 1.4f;
    user.FinalAuraAttackBonous = 0.35f;
    for (int i = 0; i < 17; ++i) {
        user.CostumeBodyBuff[i] = 0.05f * static_cast<float>(i);
        user.CostumeWeaponBuff[i] = 1.0f + 0.1f * static_cast<float>(i);
    }
    user.OrbAttackBonus = 1.35;
    user.EchoAttackBonus = 2.125;
    user.EnchantScrollAttackBonus = 0.15;
    user.AccessoryAttackBonus = 0.35;
    user.AccessoryGoldBonus = 1.2;
    user.AccessoryMonsterSpeedBonus = 0.1f;
    user.TorchAttackBonus = 0.45;
    user.KnightRoadAttackBonus = 0.3;
    user.GuideMissionMainType = "Stage";
    return user;
}

void PrintPlayedUserRecord(benchmark::State& state) {
    ServerUserModel user = PlayedRecord();
    size_t bytes = 0;
    for (auto _ : state) {
        user.TimeStamp += 3;
        user.KillCountForBestStage = (user.KillCountForBestStage + 1) % 40;
        const std::string text = ToJsonText(user);
        bytes = text.size();
        benchmark::DoNotOptimize(text.data());
    }
    state.counters["bytes"] = static_cast<double>(bytes);
}
BENCHMARK(PrintPlayedUserRecord)->Iterations(2000)->Unit(benchmark::kMicrosecond);

void ReadPlayedUserRecord(benchmark::State& state) {
    ServerUserModel user = PlayedRecord();
    std::vector<std::string> texts;
    for (int i = 0; i < 64; ++i) {
        user.TimeStamp += 3;
        user.KillCountForBestStage = i % 40;
        texts.push_back(ToJsonText(user));
    }
    size_t n = 0;
    for (auto _ : state) {
        ServerUserModel read;
        if (!FromJsonText(read, texts[n++ % texts.size()])) state.SkipWithError("the record did not read");
        benchmark::DoNotOptimize(read.TimeStamp);
    }
}
BENCHMARK(ReadPlayedUserRecord)->Iterations(2000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
