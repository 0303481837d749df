/*
 * Plays arena fights in simulated time and checks which hits reach the controller's TotalDamage.
 * The fixture sets up a running controller, fixed damage numbers and a hero; the tests then place
 * targets through Michael or Soldier, which also enter them in MobList. Damage arrives by two
 * paths: the hero's attack calls, whose hits land after time is advanced, and direct
 * AttackByDemage calls with a prepared DamageInfo. Both paths obey the shared _isPlaying flag,
 * which the tests clear to mark the end of the play time.
 */
#include <gtest/gtest.h>

#include "engine/Animator.h"
#include "engine/NavAgent.h"
#include "engine/SceneObject.h"
#include "game/battle/FallenAngelAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MichaelIdentity.h"
#include "game/battle/NumberArenaOfFallenAngelController.h"
#include "game/battle/RaidBossAnimation.h"
#include "game/battle/SoldierOfUrielIdentity.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

class FallenAngelBossTest : public testsupport::ActorWorld {
protected:
    FallenAngelBossTest() {
        arena = &SceneObject::Create("Arena").AddComponent<IngameArenaOfFallenAngelController>();
        arena->_isPlaying = true;
        auto& numbers = SceneObject::Create("Numbers").AddComponent<NumberArenaOfFallenAngelController>();
        // The multiplier works as a percentage: base damage 100 at 100 gives 100 per basic attack,
        // the unit in which the hero tests count hits.
        numbers.FinalBaseAttackDamage = 100;
        numbers.BaseAttackMultiplierByBasicAttack = 100;
        hero->Reset(true, false, "", "", "", "", "", "", -1, false, false, false, false, false, true);
    }

    MichaelIdentity& Michael(Vector3 at) {
        auto& object = SceneObject::Create("Michael", actors);
        object.transform().SetPosition(at);
        auto& michael = object.AddComponent<MichaelIdentity>();
        michael._heroIdentity = hero;
        michael.Setting();
        arena->MobList.emplace_back(&michael);
        return michael;
    }

    // The position is set before Setting and Respawn run, so the place given here is the one a
    // felled soldier returns to.
    SoldierOfUrielIdentity& Soldier(Vector3 at) {
        auto& object = SceneObject::Create("Soldier", actors);
        object.transform().SetPosition(at);
        object.AddComponent<engine::NavAgent>().speed = 0; // stays where the test puts it
        auto& soldier = object.AddComponent<SoldierOfUrielIdentity>();
        soldier._animator = &object.AddComponent<engine::Animator>();
        soldier._heroIdentity = hero;
        soldier.Setting();
        arena->MobList.emplace_back(&soldier);
        return soldier;
    }

    /// A skill-3 hit in its extra form: the main damage now, the extra 0.3 s later.
    static DamageInfo ExtraSkill3Hit() {
        // The skill index counts from zero, so 2 means skill 3. With the extra flag set, a target
        // that takes both parts adds 1000 + 500 = 1500.
        DamageInfo hit;
        hit.damageToGive = 1000;
        hit.damageToGive_2 = 500;
        hit.iSkillIdx = 2;
        hit.isExSkillUse = true;
        return hit;
    }

    IngameArenaOfFallenAngelController* arena = nullptr;
};

TEST_F(FallenAngelBossTest, HeroHitsMichaelIntoTheArenaTotal) {
    Michael({0, 0, 3});
    hero->ArenaOfFallenAngelAttack();
    // Long enough for the swing to land its hit and finish, which is why IsAttacking is already
    // false.
    Advance(0.7);
    EXPECT_EQ(arena->TotalDamage, BigInteger(100));
    EXPECT_FALSE(hero->IsAttacking());
}

// The extra part is due 0.3 s after the hit. If the time is up after 1.0 s it has landed, giving
// 1500; if after 0.1 s it is still pending and must be dropped, leaving 1000.
TEST_F(FallenAngelBossTest, MichaelsScoreStopsAtTheEndOfThePlayTime) {
    struct Case {
        float endAfter; // seconds after the hit at which the time is up
        long long total;
    };
    for (const Case c : {Case{1.0f, 1500}, Case{0.1f, 1000}}) {
        // The previous case leaves the controller stopped and its total filled, so both are put
        // back before the next hit.
        arena->_isPlaying = true;
        arena->TotalDamage = 0;
        MichaelIdentity& michael = Michael({0, 0, 3});
        michael.AttackByDemage(ExtraSkill3Hit(), &michael, nullptr);
        EXPECT_EQ(arena->TotalDamage, BigInteger(1000));
        Advance(c.endAfter);
        arena->_isPlaying = false;
        // In the 0.1 s case this runs past the 0.3 s mark, so a pending extra that ignored the
        // flag would show up in the total.
        Advance(1);
        EXPECT_EQ(arena->TotalDamage, BigInteger(c.total)) << c.endAfter;
        michael.AttackByDemage(ExtraSkill3Hit(), &michael, nullptr);
        EXPECT_EQ(arena->TotalDamage, BigInteger(c.total)) << "no hit counts once the time is up";
    }
}

TEST_F(FallenAngelBossTest, ASoldierTakesTheExtraAtOnceFallsAndRisesAtItsStart) {
    SoldierOfUrielIdentity& soldier = Soldier({0, 0, 3});
    soldier.Respawn();
    // Moved off its start so that the later position check can tell a real return from a soldier
    // that never moved.
    soldier.transform().SetPosition({1, 0, 2}); // walked a little
    soldier.AttackByDemage(ExtraSkill3Hit(), &soldier, nullptr);
    EXPECT_EQ(arena->TotalDamage, BigInteger(1500));
    EXPECT_TRUE(soldier.IsDying);
    EXPECT_TRUE(soldier._animator->IsTriggerSet("Die"));
    // The two steps bracket the time on the ground: still down at 1.4 s, up again by 1.6 s.
    Advance(1.4);
    EXPECT_TRUE(soldier.IsDying);
    Advance(0.2);
    EXPECT_FALSE(soldier.IsDying);
    EXPECT_EQ(soldier.transform().position(), (Vector3{0, 0, 3}));
    EXPECT_EQ(soldier.followUpCount(), 0u) << "soldiers take no follow-ups";
    Advance(1);
    EXPECT_EQ(arena->TotalDamage, BigInteger(1500));
}

TEST_F(FallenAngelBossTest, SoldiersHitsAfterTheTimeIsUpDoNotScore) {
    SoldierOfUrielIdentity& soldier = Soldier({0, 0, 3});
    soldier.Respawn();
    arena->_isPlaying = false;
    soldier.EndBattle();
    // The soldier is standing and could be hit, yet with the flag cleared the hit neither scores
    // nor fells it.
    soldier.AttackByDemage(ExtraSkill3Hit(), &soldier, nullptr);
    EXPECT_EQ(arena->TotalDamage, BigInteger(0));
    EXPECT_FALSE(soldier.IsDying);
}

TEST_F(FallenAngelBossTest, TheHeroSkipsAFelledSoldier) {
    SoldierOfUrielIdentity& soldier = Soldier({0, 0, 3});
    soldier.Respawn();
    hero->AttackArenaOfFallenAngelBoss(0);
    Advance(0.7);
    EXPECT_EQ(arena->TotalDamage, BigInteger(100));
    ASSERT_TRUE(soldier.IsDying);
    // The soldier fell some time within the first 0.7 s and stays down for at least 1.4 s, so it
    // is still on the ground when this second swing ends at 1.4 s.
    hero->AttackArenaOfFallenAngelBoss(0);
    Advance(0.7);
    EXPECT_EQ(arena->TotalDamage, BigInteger(100));
    hero->FindTarget();
    EXPECT_EQ(hero->TargetIdentity(), nullptr) << "every soldier is down";
}

// The pose depends on distance: at 5 the soldier attacks, at 20 it runs, and at 37.5 it starts
// neither. Its agent has speed zero, so the distance changes by the test's own moves.
TEST_F(FallenAngelBossTest, ASoldierSwingsWhenCloseAndKeepsItsPoseFarAway) {
    SoldierOfUrielIdentity& soldier = Soldier({0, 0, 5});
    soldier.Respawn();
    Frame();
    EXPECT_TRUE(soldier._animator->IsTriggerSet("Attack"));
    // A trigger stays set until something consumes or clears it, so the old Attack has to go
    // before its absence can mean anything.
    soldier._animator->ResetAllTriggers();
    soldier.transform().SetPosition({0, 0, 37.5f});
    Frame();
    Frame();
    EXPECT_FALSE(soldier._animator->IsTriggerSet("Run"));
    EXPECT_FALSE(soldier._animator->IsTriggerSet("Attack"));
    soldier.transform().SetPosition({0, 0, 20});
    Frame();
    Frame();
    EXPECT_TRUE(soldier._animator->IsTriggerSet("Run"));
}

TEST_F(FallenAngelBossTest, NoAttackBeforeOrAfterThePlayTime) {
    Michael({0, 0, 3});
    arena->_isPlaying = false;
    hero->ArenaOfFallenAngelAttack();
    hero->AttackArenaOfFallenAngelBoss(0);
    EXPECT_FALSE(hero->IsAttacking());
    // Longer than the 0.7 s in which a started attack would have scored, so a delayed hit would be
    // seen.
    Advance(1);
    EXPECT_EQ(arena->TotalDamage, BigInteger(0));
}

TEST_F(FallenAngelBossTest, BossAnimatorsSetTheirTriggers) {
    auto& object = SceneObject::Create("Raid boss");
    auto& boss = object.AddComponent<RaidBossAnimation>();
    boss.animator = &object.AddComponent<engine::Animator>();
    // Leaves an Attack trigger pending, which the idle call then has to clear.
    boss.PlayAttackAnimation();
    boss.PlayIdleAnimation();
    EXPECT_TRUE(boss.animator->IsTriggerSet("Idle"));
    EXPECT_FALSE(boss.animator->IsTriggerSet("Attack")) << "idle clears a pending attack";
    boss.PlayDieAnimation();
    EXPECT_TRUE(boss.animator->IsTriggerSet("Die"));

    auto& michaelObject = SceneObject::Create("Michael model");
    auto& animation = michaelObject.AddComponent<FallenAngelAnimation>();
    animation.animator = &michaelObject.AddComponent<engine::Animator>();
    MichaelIdentity& michael = Michael({0, 0, 3});
    // StartBattle and EndBattle reach the animator through this link, so it is set before either
    // is called.
    michael._animation = &animation;
    michael.StartBattle();
    EXPECT_TRUE(animation.animator->IsTriggerSet("Attack"));
    michael.EndBattle();
    EXPECT_TRUE(animation.animator->IsTriggerSet("Idle"));
    EXPECT_FALSE(animation.animator->IsTriggerSet("Attack"));
}

} // namespace
