/*
 * Exercises the life of a buff: starting it, counting it down frame by frame, ending it, and
 * turning tiers into multipliers. One BuffManager component sits in the test scene, and the tiers
 * it reads and writes live in the user profile of the fixture's backend. The tests set a tier or
 * call StartTemporrayBuff, move game time with Frame or Advance, then read back the tier, the
 * passed seconds and the time left. Durations depend on the global ProjectType, so it has to be
 * set before time is moved.
 */
#include <gtest/gtest.h>

#include "RecordsWorld.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BuffManager.h"
#include "game/shell/ApplicationEx.h"

using namespace game;

namespace {

class BuffManagerTest : public testsupport::RecordsWorld {
protected:
    BuffManagerTest() {
        auto& object = engine::SceneObject::Create("Buffs");
        buffs = &object.AddComponent<BuffManager>();
        // Tests below rely on 900 s durations, for instance when they set 899.5 passed seconds.
        // The setting is global, so a test that changes it is undone here for the next one.
        ApplicationEx::EditorControllerData().ProjectType = ProjectType::LiveServer_Live; // full durations
    }
    // Borrowed: the scene object holds the component, and the constructor fills this before a test
    // body runs.
    BuffManager* buffs = nullptr;
};

TEST_F(BuffManagerTest, TierMultipliersWithAndWithoutTheNewbieBundle) {
    // Tiers -1 and 7 lie just outside the range 0 to 6 and fall back to the neutral multiplier 1,
    // the same as tier 0.
    struct Case {
        int32_t tier;
        int32_t value;
    } cases[] = {{-1, 1}, {0, 1}, {1, 10}, {2, 10}, {3, 25}, {4, 75}, {5, 250}, {6, 1000}, {7, 1}};
    for (const auto& c : cases) {
        EXPECT_EQ(BuffManager::GetAttackBuffValue(c.tier, false), c.value) << c.tier;
        EXPECT_EQ(BuffManager::GetGoldBuffValue(c.tier, true), c.value) << c.tier;
        EXPECT_EQ(BuffManager::GetTotalAttackBuffValue(c.tier, false), c.value) << c.tier;
    }
    // The newbie bundle stands second, so a lookup that looked at the first entry alone would
    // fail.
    backend->purchasedLimitedPackageList = {"bundle_package_other", "bundle_package_newbie"};
    EXPECT_EQ(BuffManager::GetAttackPackageValue(), 10);
    // The bundle's 10 is added to the tier's value, not multiplied: 1 + 10 = 11 at tier 0, and 25
    // + 10 = 35 for gold at tier 3.
    EXPECT_EQ(BuffManager::GetTotalAttackBuffValue(0, false), 11);
    EXPECT_EQ(BuffManager::GetTotalGoldBuffValue(3, false), 35);
    EXPECT_FLOAT_EQ(BuffManager::GetSpeedBuffValue(0, false), 2.0f);
    EXPECT_FLOAT_EQ(BuffManager::GetSpeedBuffValue(4, false), 4.0f);
    // The bundle is still owned here, yet auto stays off at tier 0.
    EXPECT_FALSE(BuffManager::GetAutoEnabled(0, false));
    EXPECT_TRUE(BuffManager::GetAutoEnabled(2, false));
}

TEST_F(BuffManagerTest, TemporaryBuffRunsOutOnTheFrameThatReachesItsDuration) {
    EXPECT_EQ(BuffManager::Instance(), buffs);
    buffs->StartTemporrayBuff(BuffType::ATK);
    EXPECT_EQ(user().AttackBuffTier, 1);
    buffs->AttackBuffPassed = 899.5f;
    EXPECT_EQ(buffs->AttackBuffTimeLeftSecond(), 0); // 0.5 s truncates
    // 899.5 + 0.25 = 899.75 is still short of 900; the next quarter second lands on exactly 900
    // and ends the buff. These fractions are exact in binary, so no rounding blurs the boundary.
    Frame(0.25);
    EXPECT_EQ(user().AttackBuffTier, 1);
    Frame(0.25);
    EXPECT_EQ(user().AttackBuffTier, 0);
    EXPECT_EQ(buffs->AttackBuffPassed, 0.0f);
    buffs->StartTemporrayBuff(BuffType::ATK); // again from 0, because expiry reset it
    Advance(300);
    // 900 - 300 = 600. The tolerance covers a passed time slightly above 300, which truncation
    // would turn into 599.
    EXPECT_NEAR(buffs->AttackBuffTimeLeftSecond(), 600, 1);
}

TEST_F(BuffManagerTest, StartingAgainOrOverAPermanentTierChangesNothing) {
    user().AttackBuffTier = 4;
    // A start takes effect only from tier 0; otherwise the tier 1 of a temporary buff would
    // overwrite the better permanent tier 4.
    buffs->StartTemporrayBuff(BuffType::ATK);
    EXPECT_EQ(user().AttackBuffTier, 4);
    Advance(2);
    EXPECT_EQ(buffs->AttackBuffPassed, 0.0f); // permanent tiers do not count down
    EXPECT_EQ(buffs->AttackBuffTimeLeftSecond(), 0);

    buffs->StartTemporrayBuff(BuffType::GOLD);
    buffs->GoldBuffPassed = 300;
    // The second start leaves the 300 passed seconds alone. Had it restarted the countdown, 900
    // would be left instead of 600.
    buffs->StartTemporrayBuff(BuffType::GOLD);
    EXPECT_EQ(buffs->GoldBuffTimeLeftSecond(), 600);
    buffs->StartTemporrayBuff(BuffType::NONE);
    EXPECT_EQ(user().SpeedBuffTier, 0);
}

TEST_F(BuffManagerTest, OnlyAttackSpeedAndGoldCountDown) {
    user().AutoEnabledTier = 1;
    user().SpeedBuffTier = 1;
    Advance(10);
    // The auto buff keeps its full 900 s even at tier 1, while speed, set to the same tier, counts
    // the 10 s.
    EXPECT_EQ(buffs->AutoEnablePassed, 0.0f);
    EXPECT_NEAR(buffs->SpeedBuffPassed, 10.0f, 1e-3);
    EXPECT_EQ(buffs->AutoEnableTimeLeftSecond(), 900);
}

TEST_F(BuffManagerTest, DevelopmentEnvironmentsShortenEveryDuration) {
    struct Case {
        ProjectType type;
        float duration;
    } cases[] = {{ProjectType::DevServer_Dev, 270},
                 {ProjectType::DevServer_QA, 270},
                 {ProjectType::LiveServer_Qa, 900},
                 {ProjectType::LiveServer_Live, 900}};
    for (const auto& c : cases) {
        // The manager already exists when the type changes, so durations must be worked out at
        // each call rather than stored at construction.
        ApplicationEx::EditorControllerData().ProjectType = c.type;
        EXPECT_FLOAT_EQ(buffs->attackBuffDuration(), c.duration) << EnumName(c.type);
        EXPECT_FLOAT_EQ(buffs->AutoEnableDuration(), c.duration);
    }
    // The loop leaves the live type behind, under which 271 s would not end the buff; at 270 s it
    // does.
    ApplicationEx::EditorControllerData().ProjectType = ProjectType::DevServer_QA;
    user().SpeedBuffTier = 1;
    Advance(271);
    EXPECT_EQ(user().SpeedBuffTier, 0);
}

TEST_F(BuffManagerTest, StartAndEndOfABuffRecomputeTheStageNumbers) {
    auto& numbers = engine::SceneObject::Create("Numbers").AddComponent<NumberMainController>();
    // The controller needs its user and inventory before Refresh can give the baseline of 1. After
    // that the test never calls Refresh itself, so later changes come from the manager.
    numbers.Setting(backend->user, backend->inventory);
    numbers.Refresh();
    EXPECT_EQ(numbers.BaseAttackMultiplierByBuff, 1);
    buffs->StartTemporrayBuff(BuffType::ATK);
    EXPECT_EQ(numbers.BaseAttackMultiplierByBuff, 10);
    buffs->StartTemporrayBuff(BuffType::GOLD);
    EXPECT_EQ(numbers.GoldIncomeMultiplierByBuff, 10);
    // 899.9 + 0.25 passes 900 for attack, while gold has run for only that one frame and must keep
    // its 10.
    buffs->AttackBuffPassed = 899.9f;
    Frame(0.25); // the attack buff runs out
    EXPECT_EQ(numbers.BaseAttackMultiplierByBuff, 1);
    EXPECT_EQ(numbers.GoldIncomeMultiplierByBuff, 10);
}

TEST_F(BuffManagerTest, WithoutAProfileNothingRuns) {
    // With the profile gone there is no tier to read or write, so starting and ticking must both
    // return quietly.
    backend->user.reset();
    buffs->StartTemporrayBuff(BuffType::ATK);
    Advance(1);
    EXPECT_EQ(buffs->AttackBuffTimeLeftSecond(), 0);
}

} // namespace
