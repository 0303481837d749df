// The rune dungeon's release rule and counts over a floor.
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::SceneObject;

class RuneDungeonRunTest : public testsupport::ActorWorld {
protected:
    RuneDungeonRunTest() : floor(SceneObject::Create("RuneDungeon").AddComponent<IngameRuneDungeonController>()) {
        floor.SetPlaying(true);
    }
    IngameRuneDungeonController& floor;
};

TEST_F(RuneDungeonRunTest, ReleasesStopInTheLastSecondsWhileTheHeroAttacksAndAtTheCaps) {
    EXPECT_TRUE(floor.MayRelease(false));
    EXPECT_FALSE(floor.MayRelease(true));
    floor.PassedTime = 27.0f; // the last 3 s of 30
    EXPECT_FALSE(floor.MayRelease(false));
    floor.PassedTime = 26.9f;
    EXPECT_TRUE(floor.MayRelease(false));
    EXPECT_EQ(floor.LeftTime(), 3);

    // At most 10 alive at once; a draw of one already out wastes the frame.
    for (int32_t i = 0; i < 10; ++i) EXPECT_TRUE(floor.Release(i));
    EXPECT_FALSE(floor.MayRelease(false));
    EXPECT_FALSE(floor.Release(4));
    EXPECT_EQ(floor.spawnedRuneDungeonMobCount, 10);
    // A dead monster's actor may come out again; only the released total of 25 ends the releases.
    floor.CountDeath(4);
    EXPECT_TRUE(floor.MayRelease(false));
    EXPECT_TRUE(floor.Release(4));
    for (int32_t i = 0; i < 14; ++i) {
        floor.CountDeath(i % 10);
        ASSERT_TRUE(floor.Release(i % 10));
    }
    EXPECT_EQ(floor.spawnedRuneDungeonMobCount, 25);
    EXPECT_FALSE(floor.MayRelease(false));
    EXPECT_FALSE(floor.IsClearFloor());
    for (int32_t i = 0; i < 10; ++i) floor.CountDeath(i);
    EXPECT_TRUE(floor.IsClearFloor());
    EXPECT_TRUE(floor.spawnedRuneDungeonMobList.empty());
}

} // namespace
