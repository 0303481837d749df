// The purgatory battle's timer and kill count, frame by frame, and the outcome it leaves for the main scene.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/shell/InterSceneManager.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::SceneObject;

// Pairs the battle with the object that receives its outcome. Both are references to components
// living on scene objects, so the fixture owns neither.
class PurgatoryRunTest : public testsupport::ActorWorld {
protected:
    PurgatoryRunTest()
        : battle(SceneObject::Create("Purgatory").AddComponent<IngamePurgatoryController>()),
          data(SceneObject::Create("InterScene").AddComponent<InterSceneManager>()) {
        // Total and remaining time start equal, which is why the gauge reads exactly 1 before the
        // first frame.
        battle._totalTime = battle._remainTime = 60;
        battle._targetKillCount = 3;
        battle._isPlay = true;
    }
    IngamePurgatoryController& battle;
    InterSceneManager& data;
};

TEST_F(PurgatoryRunTest, TheTimerGaugeAndTextFallToZeroAndATimeOutWithMonstersLeftIsALoss) {
    EXPECT_EQ(battle.TimerGauge(), 1.0f);
    EXPECT_EQ(battle.TimerText(), "60");
    // 60 - 15.5 leaves 44.5 s; the text drops the fraction and shows 44.
    battle.BattleFrame(15.5f, 1);
    EXPECT_FLOAT_EQ(battle.TimerGauge(), 44.5f / 60);
    EXPECT_EQ(battle.TimerText(), "44");
    // 44.5 - 50 would be negative, so gauge and text stop at zero. Two of three kills are in.
    battle.BattleFrame(50, 1);
    EXPECT_EQ(battle.TimerGauge(), 0.0f);
    EXPECT_EQ(battle.TimerText(), "0");
    EXPECT_FALSE(battle.IsPlay());
    battle.BattleFrame(1, 1); // the battle has stopped: nothing counts any more
    battle.RecordResult(data);
    EXPECT_FALSE(data.DidPurgatoryWin);
}

TEST_F(PurgatoryRunTest, TheLastKillInTheFrameTheTimeRunsOutStillWins) {
    battle.BattleFrame(30, 2);
    EXPECT_TRUE(battle.IsPlay());
    // The second 30 s uses up the time exactly as kill 2 + 1 reaches the target of 3.
    battle.BattleFrame(30, 1);
    EXPECT_FALSE(battle.IsPlay());
    battle.RecordResult(data);
    EXPECT_TRUE(data.DidPurgatoryWin);
}

} // namespace
