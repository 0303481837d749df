// Stage and tier numbers come from balance rows, saves and remote settings: any 32-bit value finds a row
// or none, and never overflows the arithmetic that turns it into a row or a world.
#include <gtest/gtest.h>

#include <cstdint>
#include <limits>
#include <string>

#include "modes/StageWorld.h"

namespace {

using namespace game;

constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
constexpr int32_t kMax = std::numeric_limits<int32_t>::max();

class StageNumbersTest : public testsupport::StageWorld {
protected:
    // Returns the first stage row itself, not a copy, so a write to it changes the loaded balance
    // that the next InitBattle reads.
    StageInfoModel& Row() { return *balance->StageInfoList.At(0); }
};

TEST_F(StageNumbersTest, ARewardTierOutsideTheGoldTablePaysNoGold) {
    // The tier is text in the row, so these are numbers in string form. The lowest one cannot have
    // 1 taken from it in 32 bits, and 0 would give row -1.
    for (const char* tier : {"-2147483648", "0", "2147483647", "99999"}) {
        Row().RewardTier = tier;
        user().StageProgress = 1;
        // A value other than zero goes in first, so the 0 expected below must have been written by
        // the battle start.
        numbers->GoldIncomeByEnemy = BigInteger(123);
        stage->InitBattle(true);
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(numbers->GoldIncomeByEnemy, BigInteger(0)) << tier;
        EXPECT_EQ(numbers->GoldIncomeByBestEnemy, BigInteger(0)) << tier;
    }
    Row().RewardTier = "1";
    stage->InitBattle(true);
    for (int i = 0; i < 5; ++i) Frame();
    EXPECT_EQ(numbers->GoldIncomeByEnemy, balance->RewardGoldInfoList.At(0)->FinalValue()) << "tier 1 is row 0";
}

TEST_F(StageNumbersTest, AStoredStageOfAnyValueFindsNoRowAndNoWorldOverflow) {
    for (int32_t progress : {kMin, 0, kMax}) {
        user().StageProgress = progress;
        EXPECT_EQ(balance->StageInfoList.Nth(progress), nullptr) << progress;
        numbers->GoldIncomeByBestEnemy = BigInteger(123);
        stage->InitBattle(true);
        for (int i = 0; i < 5; ++i) Frame();
        EXPECT_EQ(numbers->GoldIncomeByBestEnemy, BigInteger(0)) << progress;
    }
    // Stages count from 1 with 20 to a world, so the world is (stage - 1) / 20: stage 1 gives 0
    // and stage 21 gives 1. For the lowest value the subtraction needs 64 bits; -2147483649 / 20
    // then truncates to -107374182, which fits an int again.
    EXPECT_EQ(IngameMainController::WorldOfStage(kMin), static_cast<int>((int64_t{kMin} - 1) / 20));
    EXPECT_EQ(IngameMainController::WorldOfStage(kMax), (kMax - 1) / 20);
    EXPECT_EQ(IngameMainController::WorldOfStage(1), 0);
    EXPECT_EQ(IngameMainController::WorldOfStage(21), 1);
}

TEST_F(StageNumbersTest, ABossKillOnTheHighestStageOfHugeWorldsStaysThere) {
    setting().MaxStageInWorld = 100000;
    setting().LastWorldIndex = 100000; // 10^10 stages: capped at the largest stage number
    user().StageProgress = user().SelectedStage = stage->currentStageIndex = kMax;
    MobIdentity& boss = Living(0, 5);
    stage->IsShowingBoss = true;
    stage->bossIdentity = boss;
    ui->NeedUIForBoss = true;
    // The kill would normally lead on to the next stage, but kMax + 1 does not exist in 32 bits,
    // so both stage numbers have to stay put.
    stage->OnMonsterKill(&boss, 0);
    EXPECT_EQ(stage->currentStageIndex, kMax);
    EXPECT_EQ(user().StageProgress, kMax);
}

} // namespace
