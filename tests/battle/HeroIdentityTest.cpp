/*
 * Drives the hero through the main stage: cooldowns, skill choice, target search, timed attacks
 * and the choice of a spawn position. Attacks only start when called and land later, so the tests
 * move the clock with Advance before they read monster hit points or the stage tally. The spawn
 * tests work through a JSON record in Prefs and through the stage's hold mode, map index and spawn
 * points.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/Prefs.h"
#include "engine/Random.h"
#include "game/battle/HeroIdentity.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::Vector3;

class HeroIdentityTest : public testsupport::ActorWorld {
protected:
    void SetUp() override {
        numbers->FinalBaseAttackDamage = 100;
        numbers->BaseAttackMultiplierByBasicAttack = 100;
        hero->skillCooldownList = {10, 10, 10};
        ResetHero();
    }
    // Places a point around the origin, with 0 degrees on +z and 90 on +x. At(180, 3) is therefore
    // about {0, 0, -3}, straight behind a hero that faces +z.
    static Vector3 At(float degreesOffFacing, float distance) {
        const float r = degreesOffFacing * 3.14159265f / 180;
        return {std::sin(r) * distance, 0, std::cos(r) * distance};
    }
    void Learn(int skills) {
        user().SkillInfo.clear();
        for (int i = 1; i <= 3; ++i) {
            auto skill = std::make_shared<SkillModel>();
            skill->Id = "skill_0" + std::to_string(i);
            // All three records exist in any case; level 0 is what marks a skill as not learned.
            skill->Level = i <= skills ? 1 : 0;
            user().SkillInfo.push_back(skill);
        }
    }
};

TEST_F(HeroIdentityTest, CooldownsShortenOnlyInTheStage) {
    user().AccessoryCoolTimeDownBonus = 0.2f;
    ResetHero();
    // 10 × (1 − 0.2) = 8 seconds.
    EXPECT_FLOAT_EQ(hero->FinalSkillCooldown(0), 8);
    EXPECT_TRUE(hero->ResetSkillCoolTimeWhenSkillUse(1)) << "a reset charges every skill";
    // The first call spent the charge and no time has passed since, so the second is refused.
    EXPECT_FALSE(hero->ResetSkillCoolTimeWhenSkillUse(1));
    Advance(4);
    // This reading is a fraction of the full cooldown: 4 of 8 seconds is 0.5. The next one is in
    // seconds.
    EXPECT_NEAR(hero->skill1Cooldown(), 0.5f, 0.01f);
    EXPECT_NEAR(hero->skill1CurrentCoolTime(), 4, 0.02f);
    Advance(4.1);
    EXPECT_TRUE(hero->ResetSkillCoolTimeWhenSkillUse(1));
    hero->Reset(true, false, "", "", "", "", "", "", -1, /*isForArena=*/true);
    // With the arena flag the accessory bonus is left out, and the full 10 seconds return.
    EXPECT_FLOAT_EQ(hero->FinalSkillCooldown(0), 10);
}

TEST_F(HeroIdentityTest, SkillChoiceNeedsLearningButTheFakeChoiceDoesNot) {
    Learn(2); // skills 1 and 2 learned, 3 not
    int chosen = -1;
    hero->UseSkillActive([&](int s) { chosen = s; });
    // The highest learned skill is offered first. The callback merely notes the number, so skill 2
    // keeps its charge and can still be picked by the fake choice below.
    EXPECT_EQ(chosen, 2);
    EXPECT_EQ(hero->UseFakeSkilActive(), 3);
    EXPECT_EQ(hero->UseFakeSkilActive(), 2) << "skill 3 was spent";
}

TEST_F(HeroIdentityTest, TargetsAheadComeFirstAndHoldModeTakesOnlyTheFirst) {
    // The key is the distance, plus 3 for a monster that is not ahead: 2 + 3 = 5 here, against 4.5
    // for the one in front.
    MobIdentity& aside = Mob(At(70, 2));      // key 5
    MobIdentity& ahead = Mob(At(0, 4.5f));    // key 4.5
    hero->FindTarget();
    EXPECT_EQ(hero->TargetIdentity(), &ahead);
    ahead.HP = SoftNumber(0);
    hero->FindTarget();
    EXPECT_EQ(hero->TargetIdentity(), &aside) << "dead monsters are skipped";

    stage->SetHoldMode(true);
    ahead.HP = ahead.MaxHP;
    ahead.transform().SetPosition(At(0, 5.5f)); // first by key, out of reach
    aside.transform().SetPosition(At(180, 3));  // key 6, in reach
    // Hold mode looks only at the first monster by key (5.5 against 3 + 3 = 6). As that one is out
    // of reach, the hero gets no target instead of falling back to the second.
    hero->FindTarget();
    EXPECT_EQ(hero->TargetIdentity(), nullptr);
}

TEST_F(HeroIdentityTest, BasicAttackHitsOnItsTimingAndReportsTheKillOnce) {
    MobIdentity& mob = Mob(At(0, 2), 250);
    hero->AttackMob(0);
    EXPECT_TRUE(hero->IsAttacking());
    Advance(0.1); // attack speed 1 × the base speed factor 2: the hit lands after 0.15 s
    EXPECT_EQ(mob.HP, SoftNumber(250.0));
    Advance(0.1);
    EXPECT_EQ(mob.HP, SoftNumber(150.0));
    EXPECT_TRUE(hero->IsAttacking());
    Advance(0.45); // 0.9 / 2 after the hit
    EXPECT_FALSE(hero->IsAttacking());
    // Two more hits take 150 to 50 and then below zero; the last two rounds meet a dead monster
    // and must not add a kill.
    for (int i = 0; i < 4; ++i) {
        hero->AttackMob(0);
        Advance(0.7);
    }
    EXPECT_LE(mob.HP, SoftNumber(0));
    EXPECT_EQ(stage->tally.kills, 1) << "a dead monster is not struck again";
}

TEST_F(HeroIdentityTest, ForwardSkillsReachBehindOnlyWithinAQuarter) {
    Learn(3);
    SkillInfoModel row;
    row.Id = "skill_01";
    row.EffectPower = "1";
    AddRow(balance->SkillInfoList, row);
    EnchantSkillInfoModel enchant;
    enchant.Id = "enchant_skill_01";
    enchant.EffectPowerValue = 1;
    AddRow(balance->EnchantSkillInfoList, enchant);
    auto enchanted = std::make_shared<EnchantSkillModel>();
    enchanted->Id = "enchant_skill_01";
    enchanted->Level = 1;
    user().EnchantSkillInfo = {enchanted};
    Mob(At(0, 2)); // the target the hero turns to
    // The squared distances 20 and 30 lie on either side of the limit for monsters behind the
    // hero.
    MobIdentity& near = Mob({0, 0, -std::sqrt(20.0f)});
    MobIdentity& far = Mob({0, 0, -std::sqrt(30.0f)});
    hero->AttackMob(1);
    Advance(2);
    EXPECT_LT(near.HP, near.MaxHP);
    EXPECT_EQ(far.HP, far.MaxHP);
}

TEST_F(HeroIdentityTest, WithoutABonusNoBasicAttackDoubles) {
    user().AccessoryDoubleAttackBonus = 0;
    // Enough hit points to outlive every swing, since a dead monster would stop adding to the
    // tally.
    MobIdentity& mob = Mob(At(0, 2), 1000000000);
    for (int i = 0; i < 150; ++i) {
        hero->AttackMob(0);
        // A swing takes 0.15 s to the hit and 0.45 s after it, so the next one can start after 0.6
        // s.
        Advance(0.6);
    }
    EXPECT_EQ(stage->tally.damage, BigInteger(150 * 100));
    EXPECT_LT(mob.HP, mob.MaxHP);
    user().AccessoryDoubleAttackBonus = 1;
    hero->AttackMob(0);
    Advance(0.6);
    // The doubled swing adds 200 to the 15000 from before.
    EXPECT_EQ(stage->tally.damage, BigInteger(150 * 100 + 200)) << "a full bonus always doubles";
}

TEST_F(HeroIdentityTest, SavedHoldPositionOfAnotherMapIsDropped) {
    stage->SetHoldMode(true);
    const std::string key = "p1_StagePosition";
    engine::Prefs::SetString(key, R"({"currentStage":3,"x":4,"y":0,"z":5})");
    stage->currentStageIndex = 41; // world 2: map number 3
    EXPECT_EQ(hero->GetSpawnPositionForMain(), (Vector3{4, 0, 5}));
    // Map 2 does not match map number 3, so the record is ignored and its key deleted.
    engine::Prefs::SetString(key, R"({"currentStage":2,"x":4,"y":0,"z":5})");
    hero->transform().SetPosition({1, 0, 1});
    EXPECT_EQ(hero->GetSpawnPositionForMain(), (Vector3{1, 0, 1})) << "no spawn points: the hero stays";
    EXPECT_FALSE(engine::Prefs::HasKey(key));
    engine::Prefs::SetString(key, "not json");
    EXPECT_EQ(hero->GetSpawnPositionForMain(), (Vector3{1, 0, 1}));
}

TEST_F(HeroIdentityTest, SavedHoldPositionOfTheWrongKindIsDeletedAndTheStartCarriesOn) {
    stage->SetHoldMode(true);
    stage->currentStageIndex = 41; // map number 3
    const std::string key = "p1_StagePosition";
    hero->transform().SetPosition({1, 0, 1});
    // Each record breaks one thing: a wrong type, a null, a fraction as map number, a value beyond
    // the range of float, or an array in place of the object. None may be used in part.
    const char* records[] = {
        R"({"currentStage":"3","x":4,"y":0,"z":5})",
        R"({"currentStage":null,"x":4,"y":0,"z":5})",
        R"({"currentStage":3,"x":null,"y":0,"z":5})", // what a NaN is written as
        R"({"currentStage":3,"x":4,"y":"0","z":5})",
        R"({"currentStage":3.5,"x":4,"y":0,"z":5})",
        R"({"currentStage":3,"x":4,"y":0,"z":1e300})",
        R"([3,4,0,5])",
    };
    for (const char* record : records) {
        engine::Prefs::SetString(key, record);
        Vector3 spawn;
        // The assignment sits inside the macro so that the same call is checked for exceptions and
        // for its result.
        EXPECT_NO_THROW(spawn = hero->GetSpawnPositionForMain()) << record;
        EXPECT_EQ(spawn, (Vector3{1, 0, 1})) << record;
        EXPECT_FALSE(engine::Prefs::HasKey(key)) << record;
    }
    engine::Prefs::SetString(key, R"({"currentStage":3,"x":4.5,"z":-2})");
    EXPECT_EQ(hero->GetSpawnPositionForMain(), (Vector3{4.5f, 0, -2})) << "a missing axis reads as 0";
}

TEST_F(HeroIdentityTest, FewSpawnPointsGiveTheLeastCrowded) {
    const Vector3 points[] = {{10, 0, 0}, {-10, 0, 0}, {0, 0, 10}, {0, 0, -10}, {20, 0, 20}};
    for (const Vector3& p : points) {
        auto& spawn = engine::SceneObject::Create("spawn");
        spawn.transform().SetPosition(p);
        stage->spawnPositionList.push_back(spawn);
    }
    // The first four points each get a monster one unit away, while the fifth has none within 20.
    for (int i = 0; i < 4; ++i) Mob(points[i] + Vector3{1, 0, 0});
    // Ten seeds show that the choice among so few points does not depend on the random draws.
    for (uint32_t seed = 1; seed <= 10; ++seed) {
        engine::Random::InitState(seed);
        EXPECT_EQ(hero->GetSpawnPositionForMain(), points[4]);
    }
}

} // namespace
