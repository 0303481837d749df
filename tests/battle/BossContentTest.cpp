/*
 * Checks the boss models and the raid boss's animation component. The figures are instantiated by
 * path and their controllers searched for the four triggers. The raid boss is then built by its
 * set-up function and driven through attack, death and idle, with the animator state and the
 * sounds read after each step.
 */
#include <gtest/gtest.h>

#include "battle/ContentWorld.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/battle/BattleContent.h"
#include "game/battle/RaidBossAnimation.h"

namespace {

using namespace game;
using engine::SceneObject;

class BossContentTest : public testsupport::ContentWorld {};

TEST_F(BossContentTest, EveryBossFigureAnimatesItsFourStates) {
    for (const char* path : {"Bosses/Michael", "Bosses/Uriel", "Bosses/SoldierOfUriel", "Bosses/RaidBoss"}) {
        SCOPED_TRACE(path);
        SceneObject* model = engine::Resources::Instantiate(path);
        ASSERT_NE(model, nullptr);
        auto* animator = model->GetComponent<engine::Animator>();
        ASSERT_NE(animator, nullptr);
        for (const char* trigger : {"Idle", "Run", "Attack", "Die"}) {
            bool found = false;
            for (const auto& state : animator->controller()->states()) found |= state.trigger == trigger;
            EXPECT_TRUE(found) << trigger;
        }
    }
}

TEST_F(BossContentTest, RaidBossPlaysItsStatesWithTheirSounds) {
    auto& object = SceneObject::Create("Raid boss");
    auto& boss = object.AddComponent<RaidBossAnimation>();
    // This call supplies the boss's animator and audio sources, so it has to come before the first
    // Play call.
    SetUpRaidBossVisuals(object, boss);
    ASSERT_TRUE(boss.animator);
    boss.PlayAttackAnimation();
    // The trigger is given a frame to take effect before the state is read.
    Frame();
    EXPECT_EQ(boss.animator->currentState(), "Attack");
    EXPECT_TRUE(boss.attackAudioSource->isPlaying());
    boss.PlayDieAnimation();
    Frame();
    EXPECT_EQ(boss.animator->currentState(), "Die");
    EXPECT_TRUE(boss.dieAudioSource->isPlaying());
    // Death is not a final state: idle can be played straight after it.
    boss.PlayIdleAnimation();
    Frame();
    EXPECT_EQ(boss.animator->currentState(), "Idle");
}

} // namespace
