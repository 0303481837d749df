/*
 * Runs timed boss challenges on a started battle and checks how one begins, is timed and ends.
 * StartBossMode turns the nearest living monster into the boss once the cooldown is full. From
 * then on bossPassed counts toward the duration, but it waits for an attack already under way. A
 * challenge ends by timeout, after which the same monster is normal again and the cooldown
 * restarts, or by OnMonsterKill, which moves on to the next stage. The tests set the stage's
 * timers directly, then step frames to let them run.
 */
#include <gtest/gtest.h>

#include "modes/StageWorld.h"

namespace {

using namespace game;

class BossChallengeTest : public testsupport::StageWorld {
protected:
    void SetUp() override {
        UseTexts({{"message_hunt_boss_failed", "Time is up"}});
        StartBattle();
        numbers->FinalBossHP = BigInteger::Pow(10, 60); // no attack of these tests kills the boss
    }
    // Frames until the hero's attack under way ends (at most ten seconds).
    void UntilAttackEnds() {
        // The loop is bounded so that an attack which never ends fails the test instead of hanging
        // it. A failed ASSERT here leaves only this helper, not the test that called it.
        for (int i = 0; i < 600 && hero->IsAttacking(); ++i) Frame();
        ASSERT_FALSE(hero->IsAttacking());
    }
};

TEST_F(BossChallengeTest, TheButtonDoesNothingDuringAChallengeOrBeforeTheCooldownIsFull) {
    stage->bossCooldownPassed = 29.9f;
    stage->StartBossMode();
    EXPECT_FALSE(stage->IsShowingBoss);
    EXPECT_EQ(stage->BossIdentity(), nullptr);

    stage->bossCooldownPassed = 30;
    stage->StartBossMode();
    ASSERT_TRUE(stage->IsShowingBoss);
    EXPECT_TRUE(ui->NeedUIForBoss);
    MobIdentity* boss = stage->BossIdentity();
    EXPECT_EQ(boss, mobs[0]) << "the nearest living monster";
    EXPECT_TRUE(boss->IsBoss());

    // One second of running time makes bossPassed differ from 0, so a restarted timer would show
    // in the comparison below.
    Advance(1);
    const float passed = stage->bossPassed;
    stage->bossCooldownPassed = 30;
    mobs[1]->transform().SetPosition({1, 0, 0}); // nearer now
    stage->StartBossMode();
    EXPECT_EQ(stage->BossIdentity(), boss) << "the running challenge keeps its boss";
    EXPECT_FLOAT_EQ(stage->bossPassed, passed) << "and its timer";
    EXPECT_FALSE(mobs[1]->IsBoss());
}

TEST_F(BossChallengeTest, ADeadMonsterIsNeverChosen) {
    mobs[0]->HP = SoftNumber(0.0);
    // The cooldown is not set here because the battle start already leaves it full.
    stage->StartBossMode();
    EXPECT_EQ(stage->BossIdentity(), mobs[1]);
}

TEST_F(BossChallengeTest, AChallengeStartedMidAttackHoldsItsTimerUntilTheAttackEnds) {
    hero->AttackMob(0);
    ASSERT_TRUE(hero->IsAttacking());
    stage->StartBossMode();
    Advance(0.1);
    EXPECT_FLOAT_EQ(stage->bossPassed, 0);
    UntilAttackEnds();
    Advance(0.5);
    EXPECT_NEAR(stage->bossPassed, 0.5f, 0.02f);
}

TEST_F(BossChallengeTest, TimeRunningOutDuringASkillAttackEndsTheChallengeAfterIt) {
    // 0.2 seconds is shorter than the skill, so the 0.4 seconds below pass the limit while the
    // attack still runs and bossPassed stops at the duration.
    stage->bossDuration = 0.2f;
    stage->StartBossMode();
    MobIdentity* boss = stage->BossIdentity();
    hero->AttackMob(1);
    ASSERT_TRUE(hero->IsInSkillAttack());
    Advance(0.4);
    EXPECT_TRUE(stage->IsShowingBoss) << "the skill may still finish the boss";
    EXPECT_FLOAT_EQ(stage->bossPassed, stage->BossDuration());
    UntilAttackEnds();
    Frame();
    EXPECT_FALSE(stage->IsShowingBoss);
    EXPECT_FALSE(ui->NeedUIForBoss);
    EXPECT_FALSE(boss->IsBoss()) << "back as a normal monster";
    EXPECT_EQ(ToastText(), "Time is up");
    EXPECT_LT(stage->bossCooldownPassed, 0.1f) << "the cooldown starts again from 0";
}

TEST_F(BossChallengeTest, AKilledBossRespawnsWithTheNextStageAndIsNotThrownBack) {
    stage->StartBossMode();
    MobIdentity* boss = stage->BossIdentity();
    const engine::Vector3 at = boss->transform().position();
    // The kill is reported by hand, since attacks cannot wear down the fixture's hit points.
    stage->OnMonsterKill(boss, 0);
    EXPECT_EQ(stage->currentStageIndex, 2);
    EXPECT_FALSE(boss->IsDying) << "the stage start respawned it at once";
    EXPECT_FALSE(boss->IsBoss());
    Advance(1);
    EXPECT_EQ(boss->transform().position(), at);
    EXPECT_FALSE(boss->IsDying);
}

TEST_F(BossChallengeTest, TheCooldownFillsOutsideAChallenge) {
    stage->bossCooldownPassed = 0;
    Advance(29.5);
    EXPECT_NEAR(stage->bossCooldownPassed, 29.5f, 0.05f);
    // 29.5 + 1 would be 30.5, so equality with bossCooldown shows that the count stops at its
    // maximum.
    Advance(1);
    EXPECT_FLOAT_EQ(stage->bossCooldownPassed, stage->bossCooldown);
}

} // namespace
