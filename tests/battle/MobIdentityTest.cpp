/*
 * Checks how a monster takes damage, dies, comes back and picks a spawn point. Hit builds the
 * damage record and Counting supplies a kill callback that adds to kills; tests pass these to the
 * damage calls, then advance the clock so that booked follow-up ticks can land. The callback runs
 * inside the damage call and may revive the monster there, so the state left after the call
 * returns matters as much as the kill count.
 */
#include <gtest/gtest.h>

#include <set>

#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/SceneObject.h"
#include "game/battle/HeroIdentity.h"
#include "engine/Random.h"
#include "game/battle/MobAnimation.h"
#include "game/battle/MobIdentity.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::Vector3;

class MobIdentityTest : public testsupport::ActorWorld {
protected:
    // A nonzero extra fills damageToGive_2 and sets isExSkillUse, which books damage over time:
    // with skill index 1, an extra of 1000 is paid out as ten ticks of 100.
    static DamageInfo Hit(long long damage, long long extra = 0, int skillIdx = -1) {
        DamageInfo info;
        info.damageToGive = BigInteger(damage);
        info.damageToGive_2 = BigInteger(extra);
        info.iSkillIdx = skillIdx;
        info.isExSkillUse = extra != 0;
        return info;
    }
    BaseIdentity::KillCallback Counting() {
        return [this](BaseIdentity*) { ++kills; };
    }
    int kills = 0;
};

TEST_F(MobIdentityTest, DoubleAttackTakesItsWholeDamage) {
    MobIdentity& mob = Mob({0, 0, 3}, 5000);
    // The odd amount exposes a split that loses a point: two halves of 500 would leave 4000, not
    // 5000 - 1001 = 3999.
    DamageInfo hit = Hit(1001);
    hit.isDoubleAttack = true;
    mob.AttackByDemage(hit, &mob, Counting());
    EXPECT_EQ(mob.HP, SoftNumber(3999.0));
}

TEST_F(MobIdentityTest, FollowUpsOnlyWhileTheMonsterLivesAndStopAtItsDeath) {
    MobIdentity& killed = Mob({0, 0, 3}, 100);
    killed.AttackByDemage(Hit(100, 5000, 1), &killed, Counting());
    EXPECT_EQ(kills, 1);
    EXPECT_EQ(killed.followUpCount(), 0u) << "no damage over time on a dead monster";

    MobIdentity& mob = Mob({0, 0, 4}, 10000);
    mob.AttackByDemage(Hit(10, 1000, 1), &mob, Counting()); // ten ticks of 100
    // Two ticks fall within 1.1 seconds, so 10 + 2 × 100 is gone and 9790 is left.
    Advance(1.1);
    EXPECT_EQ(mob.HP, SoftNumber(10000.0 - 10 - 200));
    mob.AttackByDemage(Hit(20000), &mob, Counting());
    EXPECT_EQ(kills, 2);
    const SoftNumber dead = mob.HP;
    Advance(5);
    EXPECT_EQ(mob.HP, dead) << "the ticks stop with the death";
    EXPECT_EQ(kills, 2) << "the kill is reported once";
    EXPECT_FALSE(mob.navMeshAgent && mob.navMeshAgent->enabled());
}

TEST_F(MobIdentityTest, AMonsterRespawnedByItsKillKeepsItsChaseAndNoFollowUps) {
    // A boss kill re-runs the stage set-up inside the callback, which brings this monster back at once.
    MobIdentity& mob = Mob({0, 0, 3}, 100);
    // ResetBoss runs while the damage call is still on the stack, so whatever that call does after
    // the callback must not switch off the agent or book the hit's extra damage on the revived
    // monster.
    auto respawn = [&mob, this](BaseIdentity*) {
        ++kills;
        mob.ResetBoss();
    };
    mob.AttackByDemage(Hit(100, 5000, 1), &mob, respawn);
    EXPECT_EQ(kills, 1);
    ASSERT_TRUE(mob.navMeshAgent);
    EXPECT_TRUE(mob.navMeshAgent->enabled()) << "the respawned monster chases";
    EXPECT_EQ(mob.followUpCount(), 0u) << "the killing hit's damage over time stays with the dead monster";
    mob.MercenarySkillByDemage(Hit(1000000), &mob, 1, true, respawn);
    EXPECT_EQ(kills, 2);
    EXPECT_TRUE(mob.navMeshAgent->enabled());
}

TEST_F(MobIdentityTest, DamageOverTimeBookedOnItselfShowsTheEffectOnAMonsterOnly) {
    MobIdentity& mob = Mob({0, 0, 3}, 100000);
    auto& effect = engine::SceneObject::Create("dot").AddComponent<engine::ParticleSystem>();
    mob.Skill2DotEffect = effect;
    mob.AttackByDemage(Hit(10, 1000, 1), &mob, Counting());
    Advance(1.1);
    EXPECT_EQ(effect.playCount(), 2) << "one restart per tick";

    // A hero of the raids books on itself and shows none.
    auto& heroEffect = engine::SceneObject::Create("hero dot").AddComponent<engine::ParticleSystem>();
    auto& hero = engine::SceneObject::Create("hero").AddComponent<HeroIdentity>();
    hero.Skill2DotEffect = heroEffect;
    hero.AttackByDemage(Hit(10, 1000, 1), &hero, {});
    Advance(1.1);
    EXPECT_EQ(heroEffect.playCount(), 0);
}

TEST_F(MobIdentityTest, SpawnPointsFromTheLeastCrowdedQuarter) {
    auto spawnAt = [this](Vector3 p) {
        auto& spawn = engine::SceneObject::Create("spawn");
        spawn.transform().SetPosition(p);
        stage->spawnPositionList.push_back(spawn);
    };
    MobIdentity& mob = Mob({100, 0, 100});
    hero->transform().SetPosition({-100, 0, -100});
    for (int i = 0; i < 3; ++i) spawnAt({static_cast<float>(i) * 10, 0, 0});
    Mob({1, 0, 0});
    Mob({11, 0, 0});
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        engine::Random::InitState(seed);
        // A quarter of three points is less than one, yet one candidate remains: 0 and 10 have a
        // monster one unit away, so 20 wins whatever the seed.
        EXPECT_EQ(mob.GetSpawnPosition(), (Vector3{20, 0, 0}));
    }
    // Eight points make the quarter two. Monsters at 1, 11, 21, 31, 41 and 51 crowd the first six
    // points, which leaves 60 and 70, and the forty seeds must turn up both.
    for (int i = 3; i < 8; ++i) spawnAt({static_cast<float>(i) * 10, 0, 0});
    for (int i = 2; i < 6; ++i) Mob({static_cast<float>(i) * 10 + 1, 0, 0});
    std::set<float> chosen;
    for (uint32_t seed = 1; seed <= 40; ++seed) {
        engine::Random::InitState(seed);
        chosen.insert(mob.GetSpawnPosition().x);
    }
    EXPECT_EQ(chosen, (std::set<float>{60, 70})) << "eight points: one of the two least crowded";
}

TEST_F(MobIdentityTest, RatioOfHitPointsLeft) {
    MobIdentity& mob = Mob({0, 0, 3}, 200);
    EXPECT_TRUE(mob.IsFullHP());
    EXPECT_FLOAT_EQ(mob.LeftHPRatio(), 1);
    mob.PrcDemage(Hit(50), &mob, {});
    EXPECT_FLOAT_EQ(mob.LeftHPRatio(), 0.75f);
    // 150 - 500 would be -350, but the ratio stops at zero.
    mob.PrcDemage(Hit(500), &mob, {});
    EXPECT_EQ(mob.LeftHPRatio(), 0) << "no negative bar";
}

} // namespace
