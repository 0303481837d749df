/*
 * Checks the stage's berserk mode from two sides. The first group sets isBerserk or starts the
 * fade routine by hand, so that gold, fade and hit effects can each be looked at without a running
 * battle. The timing group starts the battle and lets the gauge in BerserkPoint switch the mode on
 * and off. Gold from hits goes both to the inventory and to a tally of the current berserk, while
 * the fade writes its progress into the intensity of one volume that the fixture shares with the
 * stage.
 */
#include <gtest/gtest.h>

#include "engine/PostEffectVolume.h"
#include "engine/Resources.h"
#include "game/battle/EffectController.h"
#include "game/shell/PoolsManager.h"
#include "modes/StageWorld.h"

namespace {

using namespace game;

class BerserkTest : public testsupport::StageWorld {
protected:
    void SetUp() override {
        numbers->FinalBerserkGoldIncome = BigInteger(7);
        auto& object = engine::SceneObject::Create("Post Effects");
        volume = &object.AddComponent<engine::PostEffectVolume>();
        volume->profile.chromaticAberration = engine::ChromaticAberration{};
        stage->postEffectVolume = *volume;
    }
    // Reads through the optional aberration, so it may only be called while the profile has one.
    float Intensity() const { return volume->profile.chromaticAberration->intensity; }
    engine::PostEffectVolume* volume = nullptr;
};

TEST_F(BerserkTest, HitsPayOnlyDuringBerserkAndADoubleAttackPaysTwice) {
    stage->OnMonsterHit(false);
    EXPECT_EQ(inventory().Gold, BigInteger(0));
    EXPECT_FALSE(stage->needToRefreshByBerserk);

    stage->isBerserk = true;
    stage->OnMonsterHit(false);
    stage->OnMonsterHit(true);
    // One single hit pays 7 and the double attack 14, which makes 21; the hit before berserk added
    // nothing.
    EXPECT_EQ(inventory().Gold, BigInteger(21));
    EXPECT_EQ(stage->GoldByThisBerserk(), BigInteger(21));
    EXPECT_TRUE(stage->needToRefreshByBerserk);
}

TEST_F(BerserkTest, AKillDuringBerserkPaysTenHitsOutsideTheBerserkTally) {
    stage->isBerserk = true;
    MobIdentity& mob = Living(0, 1000);
    stage->OnMonsterKill(&mob, 0);
    // Ten hits of 7 make 70. The mob's own 1000 is not paid on top.
    EXPECT_EQ(inventory().Gold, BigInteger(70));
    EXPECT_EQ(stage->GoldByThisBerserk(), BigInteger(0));
    EXPECT_FLOAT_EQ(scene->BerserkPoint, 0) << "kills during berserk charge nothing";
}

TEST_F(BerserkTest, TheChromaticFadeRunsToItsEndOverItsDuration) {
    stage->StartCoroutine(stage->BerserkPostProcess(true, 0.25f));
    Advance(0.125);
    // At 60 frames a second one frame moves a 0.25 s fade by about 0.067, so the tolerance allows
    // the value to be one frame off the middle.
    EXPECT_NEAR(Intensity(), 0.5f, 0.07f);
    Advance(0.2);
    EXPECT_FLOAT_EQ(Intensity(), 1);
}

TEST_F(BerserkTest, AFadeOutThatReplacesAFadeInStartsWhereItStood) {
    auto fadeIn = stage->StartCoroutine(stage->BerserkPostProcess(true, 1));
    Advance(0.5);
    const float reached = Intensity();
    ASSERT_GT(reached, 0.4f);
    ASSERT_LT(reached, 0.6f);
    stage->StopCoroutine(fadeIn);
    stage->StartCoroutine(stage->BerserkPostProcess(false, 1));
    // No time has passed since the start, so the fade-out must already write its first step while
    // it is being started.
    EXPECT_LT(Intensity(), reached) << "no jump back to full";
    EXPECT_GT(Intensity(), reached - 0.05f);
    Advance(0.5);
    // The fade-out spreads the value it found over its whole duration: from 0.5 it stands near
    // 0.25 after half a second. Falling at the full rate of 1 per second, it would already be at
    // 0.
    EXPECT_NEAR(Intensity(), reached / 2, 0.05f);
    Advance(0.6);
    EXPECT_FLOAT_EQ(Intensity(), 0);
}

TEST_F(BerserkTest, AVolumeWithoutChromaticAberrationIsLeftAlone) {
    volume->profile.chromaticAberration.reset();
    auto fade = stage->StartCoroutine(stage->BerserkPostProcess(true, 0.25f));
    // Without an aberration to write to, the routine ends inside its own start and never waits for
    // a frame; the same holds below for a stage with no volume.
    EXPECT_FALSE(fade.running());
    stage->postEffectVolume = nullptr;
    EXPECT_FALSE(stage->StartCoroutine(stage->BerserkPostProcess(true, 0.25f)).running());
}

TEST_F(BerserkTest, HeroHitsShowAGoldBurstOnlyDuringBerserk) {
    const engine::TemplateRef gold{"Effects/Test Gold"};
    engine::Resources::RegisterTemplate(gold.path, []() -> engine::SceneObject& {
        return engine::SceneObject::Create("Test Gold");
    });
    auto& pools = engine::SceneObject::Create("Pools").AddComponent<PoolsManager>();
    auto pool = std::make_shared<Pool>();
    pool->template_ = gold;
    pool->size = 4;
    pools.pools.push_back(pool);
    auto& effects = engine::SceneObject::Create("Effects").AddComponent<EffectController>();
    effects.goldEffects = {gold};
    Frame(); // the pools fill
    const engine::SceneObject& target = mobs[0]->gameObject();

    effects.ShowHitEffect(target, true);
    EXPECT_EQ(pool->spawnedCount(), 0u);
    stage->isBerserk = true;
    effects.ShowHitEffect(target, false); // not the hero's side
    EXPECT_EQ(pool->spawnedCount(), 0u);
    effects.ShowHitEffect(target, true);
    EXPECT_EQ(pool->spawnedCount(), 1u);
}

// Through the running battle routine: the berserk start and timing.
class BerserkTimingTest : public BerserkTest {
protected:
    void SetUp() override {
        StartBattle();
        BerserkTest::SetUp();
        // A full gauge of 1000 that drains in 10 s loses 100 points a second, which the tests
        // below count on.
        numbers->FinalBerserkTargetPoint = 1000;
        numbers->FinalBerserkChargeSpeed = 100;
        numbers->FinalBerserkTime = 10;
    }
};

TEST_F(BerserkTimingTest, AKillThatFillsTheGaugeIsPaidNormallyAndBerserkStartsAtTheNextCheck) {
    scene->BerserkPoint = 900;
    stage->OnMonsterKill(&Living(0, 50), 0);
    EXPECT_FLOAT_EQ(scene->BerserkPoint, 1000);
    EXPECT_FALSE(stage->IsBerserk());
    // The kill brings the gauge from 900 to 1000 but is still paid its own 50, not the 70 of a
    // berserk kill. The mode changes only in the battle routine's check a frame later, so the new
    // tally starts at 0.
    EXPECT_EQ(inventory().Gold, BigInteger(50));
    Frame();
    EXPECT_TRUE(stage->IsBerserk());
    EXPECT_EQ(stage->GoldByThisBerserk(), BigInteger(0));
}

TEST_F(BerserkTimingTest, TheGaugeDrainsOverTheBerserkTimeAndTheFadeFollows) {
    scene->BerserkPoint = 1000;
    Advance(2.5);
    EXPECT_TRUE(stage->IsBerserk());
    EXPECT_NEAR(scene->BerserkPoint, 750, 0.5f) << "75 % after 2.5 s of 10";
    EXPECT_FLOAT_EQ(Intensity(), 1);
    // Together with the 2.5 s before, this makes the full 10 s, at which the gauge is empty and
    // the mode ends. The fade-out only begins then and gets another 0.6 s to reach 0.
    Advance(7.5);
    EXPECT_FALSE(stage->IsBerserk());
    EXPECT_FLOAT_EQ(scene->BerserkPoint, 0);
    Advance(0.6);
    EXPECT_FLOAT_EQ(Intensity(), 0);
    Advance(1);
    EXPECT_FALSE(stage->IsBerserk()) << "charging again from 0";
}

} // namespace
