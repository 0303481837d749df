/*
 * Checks how monsters are set up for the purgatory and rune dungeon modes. The fixture links a
 * monster to its animation, registers bare model templates and adds floor rows to the balance
 * table. Tests then call a reset with a delay, advance the clock past it and read back hit points,
 * bounty, scale, model and visibility. Rows, templates and the mode's numbers are put in place
 * before the reset is called.
 */
#include <gtest/gtest.h>

#include "engine/NavAgent.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

class MobSideModesTest : public testsupport::ActorWorld {
protected:
    MobIdentity& AnimatedMob(Vector3 at) {
        MobIdentity& mob = Mob(at);
        auto& animation = mob.gameObject().AddComponent<MobAnimation>();
        animation.mobIdentity = mob;
        mob.mobAnimation = animation;
        return mob;
    }
    static void Model(const std::string& path) {
        // The path is captured by value because the factory outlives this call. It also becomes
        // the object's name, so a test can tell from name() which model was loaded.
        engine::Resources::RegisterTemplate(path, [path]() -> SceneObject& { return SceneObject::Create(path); });
    }
    // Ids count up from the table's size, so the first row of an empty table is purgatory_1. Scale
    // is a percent written as text: "250.0" gives the monster a scale of 2.5.
    void Floor(const std::string& bossId, const std::string& scale) {
        PurgatoryStageInfoModel row;
        row.Id = "purgatory_" + std::to_string(balance->PurgatoryStageInfo.size() + 1);
        row.BossId = bossId;
        row.Scale = scale;
        AddRow(balance->PurgatoryStageInfo, row);
    }
};

// The kind is matched without regard to case, but the id keeps its own spelling in the path, as
// CLASS_02 does. An unknown kind such as Boss, or an empty id, falls back to Pet_03.
TEST(PurgatoryModelPath, ByTheKindBeforeTheFirstUnderscore) {
    struct Case {
        const char* bossId;
        const char* path;
    };
    for (const Case c : {Case{"Class_07", "Heroes/Visuals/Class_07"}, Case{"Mob_05_red", "Mobs/Visuals/Mob_05_red"},
                         Case{"Pet_02", "Pets/Visuals/Pet_02"}, Case{"Boss_01", "Pets/Visuals/Pet_03"},
                         Case{"mob_boss_01", "Mobs/Visuals/mob_boss_01"}, Case{"CLASS_02", "Heroes/Visuals/CLASS_02"},
                         Case{"", "Pets/Visuals/Pet_03"}})
        EXPECT_EQ(MobIdentity::PurgatoryModelPath(c.bossId), c.path) << c.bossId;
}

TEST_F(MobSideModesTest, PurgatoryMonsterTakesItsFloorAndWaitsHidden) {
    auto& numbers = SceneObject::Create("Purgatory numbers").AddComponent<NumberPurgatoryController>();
    numbers.FinalPurgatoryBossHP = 123456;
    Floor("Mob_01", "100");
    Floor("Mob_02", "250.0"); // a decimal text reads as the number it writes
    Model("Mobs/Visuals/Mob_01");
    Model("Mobs/Visuals/Mob_02");
    // One cleared floor selects the second row, Mob_02 at 250 percent. If the zero set after the
    // reset were read instead, the result would be Mob_01 at scale 1.
    backend->PurgatoryUserInfo.clearedFloor = 1;
    MobIdentity& mob = AnimatedMob({0, 0, 3});
    mob.Bounty = 7;
    mob.ResetPurgatory(0.5f);
    backend->PurgatoryUserInfo.clearedFloor = 0; // read before the wait
    Advance(0.6);
    EXPECT_FALSE(mob.IsDying);
    EXPECT_EQ(mob.HP, SoftNumber(123456.0));
    EXPECT_EQ(mob.Bounty, BigInteger(0));
    EXPECT_EQ(mob.transform().localScale(), (Vector3{2.5f, 2.5f, 2.5f}));
    ASSERT_TRUE(mob.GetMobAnimation()->visual);
    EXPECT_EQ(mob.GetMobAnimation()->visual->name(), "Mobs/Visuals/Mob_02");
    EXPECT_FALSE(mob.gameObject().activeSelf());
}

TEST_F(MobSideModesTest, PurgatoryFloorPastTheTableTakesTheLastFloor) {
    Floor("Mob_01", "100");
    Floor("Mob_02", "200");
    Model("Mobs/Visuals/Mob_02");
    // With two rows, 2 cleared asks for a third floor and 50 for one far beyond, and both take the
    // last row at scale 2. The negative count takes the first row at scale 1.
    for (int floor : {2, 50, -3}) {
        backend->PurgatoryUserInfo.clearedFloor = floor;
        MobIdentity& mob = AnimatedMob({0, 0, 3});
        mob.ResetPurgatory(0);
        Advance(0.1);
        EXPECT_FALSE(mob.gameObject().activeSelf()) << floor;
        const float expected = floor < 0 ? 1.0f : 2.0f;
        EXPECT_FLOAT_EQ(mob.transform().localScale().x, expected) << floor;
    }
    balance->PurgatoryStageInfo.rows().clear();
    MobIdentity& lone = AnimatedMob({0, 0, 3});
    lone.ResetPurgatory(0);
    Advance(0.1);
    EXPECT_TRUE(lone.gameObject().activeSelf()) << "no floors: logged, left as it is";
}

TEST_F(MobSideModesTest, PurgatoryTargetFallsBackToTheScenesHero) {
    MobIdentity& mob = AnimatedMob({0, 0, 3});
    mob.heroIdentity = {};
    mob.FindPurgatoryTarget(nullptr);
    EXPECT_EQ(mob.heroIdentity.get(), hero);
}

TEST_F(MobSideModesTest, RuneMonsterRevivesAtADungeonSpawnPoint) {
    auto& dungeon = SceneObject::Create("Dungeon").AddComponent<IngameRuneDungeonController>();
    auto& numbers = SceneObject::Create("Dungeon numbers").AddComponent<NumberRuneDungeonController>();
    numbers.RuneMobHP = 777;
    numbers.RefreshRune();
    Model("Mobs/Visuals/RuneMob_01");
    auto& point = SceneObject::Create("Spawn");
    point.transform().SetPosition({8, 0, 8});
    // A single spawn point leaves no choice, so the exact position can be checked at the end.
    dungeon.spawnPositionList.emplace_back(&point);
    MobIdentity& mob = AnimatedMob({0, 0, 3});
    dungeon.mobIdentityList.emplace_back(&mob);
    mob.transform().SetLocalScale({2, 2, 2});
    mob.IsDying = true;
    mob.gameObject().GetComponent<engine::NavAgent>()->speed = 0; // no chase: it stays on its point
    mob.ResetNormalRuneDungeon(1);
    // 0.9 is short of the delay of 1 and 0.9 + 0.3 = 1.2 is past it, which pins the revival
    // between the two checks.
    Advance(0.9);
    EXPECT_TRUE(mob.IsDying) << "not before its delay";
    Advance(0.3);
    EXPECT_FALSE(mob.IsDying);
    EXPECT_EQ(mob.HP, SoftNumber(777.0));
    EXPECT_EQ(mob.Bounty, BigInteger(1));
    EXPECT_EQ(mob.transform().localScale(), Vector3::one());
    EXPECT_EQ(mob.GetMobAnimation()->visual->name(), "Mobs/Visuals/RuneMob_01");
    Advance(0.1);
    EXPECT_EQ(mob.transform().position(), (Vector3{8, 0, 8}));
}

} // namespace
