/*
 * Checks how a mercenary fights beside the hero: skill rotation and cooldown, the choice between
 * casting and shooting, damage and gold, projectiles, auras, and following the hero's target. The
 * fixture builds balance rows, user records, managers and one mercenary, in that order, and each
 * test changes what it needs before stepping the frame clock. An attack takes two calls: the
 * animation call picks a cast or a shot and stores the skill's points, and the damage call
 * launches the hit, which lands frames later. The current skill and its cooldown are static state
 * shared by successive mercenaries, so the fixture resets them before building one.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "battle/ActorWorld.h"
#include "engine/Animator.h"
#include "engine/Audio.h"
#include "engine/NavAgent.h"
#include "engine/ParticleSystem.h"
#include "engine/Random.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MercenaryAnimation.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/SkillModel.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/OptionManager.h"
#include "game/shell/PoolsManager.h"
#include "game/shell/UIManager.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

constexpr double kFrame = 1.0 / 60;
// Large enough that a monster survives whole tests, so the damage of many hits adds up instead of
// stopping at zero hit points.
constexpr long long kPlentyHP = 1000000000000;

// A stand-in for where a skill is aimed: any actor will do.
struct Marker : BaseIdentity {};

// A small mercenary model: an animator whose triggers stay set, so a test can read them.
SceneObject& BuildModel() {
    auto& model = SceneObject::Create("Model");
    auto& animator = model.AddComponent<engine::Animator>();
    animator.SetController(std::make_shared<engine::AnimatorController>(
        "Idle", std::vector<engine::AnimatorState>{engine::AnimatorState::Clip("Idle", 1).Looping()}));
    return model;
}

// The stage world of the mercenary: its records and skill rows, the stage controller and one mercenary
// (skill cooldowns 10, 20 and 30 s; skill effect powers 5, 6 and 7).
class MercenaryTest : public testsupport::ActorWorld {
protected:
    // The order matters. The static skill state is cleared first, so that no rotation is left over
    // from an earlier test, and the skill rows exist before MakeMercenary runs, because Init takes
    // the first skill from them and ends with NONE when they are absent.
    MercenaryTest() {
        MercenaryIdentity::ResetShared();
        auto& managers = SceneObject::Create("Managers");
        ui = &managers.AddComponent<UIManager>();
        options = &managers.AddComponent<OptionManager>();
        // Skill 01 starts out ready, so with auto skill on the first attack would be a cast. Tests
        // that want that turn it on themselves.
        options->SetIsAutoSkillOn(false);

        const std::string names[3] = {"mercenary_skill_01", "mercenary_skill_02", "mercenary_skill_03"};
        for (int k = 0; k < 3; ++k) {
            MercenarySkillInfoModel row;
            row.Id = names[k];
            row.startEffectPower = 5 + k;
            row.cooldown = 10 * (k + 1);
            AddRow(balance->MercenarySkillInfo.MercenarySkill, row);
            auto record = std::make_shared<MercenarySkillModel>();
            record->Id = names[k];
            user().MercenarySkillInfo.push_back(record);
            // the hero's skill k: power 100 at level 1, enchant power 2
            SkillInfoModel skillRow;
            skillRow.Id = "skill_0" + std::to_string(k + 1);
            skillRow.EffectPower = "100";
            AddRow(balance->SkillInfoList, skillRow);
            auto skill = std::make_shared<SkillModel>();
            skill->Id = skillRow.Id;
            skill->Level = 1;
            user().SkillInfo.push_back(skill);
            EnchantSkillInfoModel enchantRow;
            enchantRow.Id = "enchant_skill_0" + std::to_string(k + 1);
            enchantRow.EffectPowerValue = 2;
            AddRow(balance->EnchantSkillInfoList, enchantRow);
            auto enchant = std::make_shared<EnchantSkillModel>();
            enchant->Id = enchantRow.Id;
            enchant->Level = 1;
            user().EnchantSkillInfo.push_back(enchant);
        }
        MercenaryInfoModel mercenaryRow;
        mercenaryRow.Id = "mercenary_01";
        // The fraction shows that the multiplier is truncated: 250.7 counts as 250 percent, so a
        // plain hit on base 1000 deals 2500 and not 2507.
        mercenaryRow.MercenaryAttackPower = "250.7";
        AddRow(balance->MercenaryInfoList, mercenaryRow);
        inventory().SelectedMercenary(Own<MercenaryModel>(inventory().MercenaryList, "mercenary_01"));

        // base 1000; skill rates 1.5 and extra rates 0.5: 10000 before the skill powers
        numbers->FinalBaseAttackDamage = 1000;
        numbers->FinalCriticalAttackDamage = 3000;
        // Chosen so that the product is not whole: 999999 x 2.5 = 2499997.5, which makes the
        // truncation of the result visible.
        numbers->FinalSuperAttackDamage = 999999;
        numbers->FinalGoldIncome = 1000;
        numbers->FinalSkill1DemageRate = numbers->FinalSkill2DemageRate = numbers->FinalSkill3DemageRate = 1.5;
        numbers->FinalSkillEx1DemageRate = numbers->FinalSkillEx2DemageRate = numbers->FinalSkillEx3DemageRate = 0.5;

        // Registered before MakeMercenary, which asks for the visual of "mercenary_01" while it
        // builds.
        engine::Resources::RegisterTemplate("Mercenaries/Visuals/Mercenary_01", BuildModel);
        mercenary = MakeMercenary();
    }

    // Plain pointers into the scene, which owns the objects. They dangle once the object is
    // destroyed, so a test that destroys the mercenary goes on with a newly made one.
    struct Mercenary {
        SceneObject* object;
        MercenaryIdentity* identity;
        MercenaryAnimation* animation;
    };
    // Wires the parts in dependency order: the visuals first, then the link from identity to
    // animation, then Init, and the model last. Init keeps a rotation that is already under way,
    // so calling this twice in a test imitates a second battle. The position matters to the
    // distance tests: the mercenary starts 10 units behind the origin.
    Mercenary MakeMercenary() {
        auto& object = SceneObject::Create("Mercenary");
        object.transform().SetPosition({0, 0, -10});
        auto& identity = object.AddComponent<MercenaryIdentity>();
        auto& animation = object.AddComponent<MercenaryAnimation>();
        SetUpMercenaryVisuals(object, animation);
        identity._mercenaryAnimation = animation;
        identity.Init();
        animation.RefreshVisual("mercenary_01");
        return {&object, &identity, &animation};
    }

    MobIdentity& Mob(Vector3 at, long long hp = kPlentyHP) { return ActorWorld::Mob(at, hp); }
    // Gives a skill a place to aim at without adding a monster there, so damage and gold come only
    // from the monsters a test puts down.
    Marker& Aim(Vector3 at) {
        auto& marker = SceneObject::Create("Aim").AddComponent<Marker>();
        marker.transform().SetPosition(at);
        return marker;
    }
    /// Hit points taken; hit points are kept to 15 digits, so the nearest whole number.
    static long long Lost(const MobIdentity& mob) { return std::llround((mob.MaxHP - mob.HP).ToDouble()); }
    double Gold() { return inventory().Gold.ToDouble(); }
    // A missing pool counts as zero, so a test can ask before any shot has been fired. The name is
    // built with a fixed leading zero, so only one-digit numbers match a pool.
    size_t ProjectilesOut(int number = 1) {
        Pool* pool = (*PoolsManager::Instance())["Projectile_0" + std::to_string(number)];
        return pool ? pool->spawnedCount() : 0;
    }
    bool AttackTriggered() const { return mercenary.animation->animator->IsTriggerSet("Attack"); }
    /// The hero's attack as the stage drives it: the animation call, then the damage call.
    void HeroAttack(BaseIdentity* aim, MobIdentity* target) {
        mercenary.identity->PlayMercenaryAttackAnimation(aim, 1);
        mercenary.identity->MercenaryAttack(target, 1);
    }
    /// The stage hero, followed by the mercenary.
    HeroIdentity& Hero(Vector3 at) {
        hero->transform().SetPosition(at);
        ResetHero();
        mercenary.animation->targetHero = hero;
        return *hero;
    }
    bool Running() const { return mercenary.animation->navMeshAgent->hasPath(); }
    /// Skill 01 has been cast: skill 02 waits its full 20 s.
    void SpendSkill() { mercenary.identity->UseSKillAfter(); }

    UIManager* ui = nullptr;
    OptionManager* options = nullptr;
    Mercenary mercenary{};
};

// --- cooldown and rotation

TEST_F(MercenaryTest, FirstStartOfTheRunMakesSkillOneReadyAndTheRotationSurvivesANewMercenary) {
    // A zero cooldown time reads as a full gauge of 1, so the first skill can be cast at once.
    EXPECT_EQ(MercenaryIdentity::_currentSkill, MercenarySkill::mercenary_skill_01);
    EXPECT_EQ(mercenary.identity->SkillCooldownTime(), 0);
    EXPECT_EQ(mercenary.identity->SkillCooldown(), 1);
    EXPECT_TRUE(mercenary.identity->IsChangeSkill);

    SpendSkill();
    EXPECT_EQ(mercenary.identity->CurrentSkill(), MercenarySkill::mercenary_skill_02);
    EXPECT_EQ(mercenary.identity->SkillCooldownTime(), 20);
    Advance(5);
    // 5 s of 20 s is 0.25. The tolerance is two frames, expressed as a share of the 20 s.
    EXPECT_NEAR(mercenary.identity->SkillCooldown(), 0.25, 2 * kFrame / 20);

    // a new battle builds a new mercenary; the skill and its progress carry over
    engine::Destroy(*mercenary.object);
    Frame();
    Mercenary next = MakeMercenary();
    EXPECT_EQ(next.identity->CurrentSkill(), MercenarySkill::mercenary_skill_02);
    // 20 s less the 5 s already waited leaves 15. Had Init restarted the cooldown, this would read
    // 20 again.
    EXPECT_NEAR(next.identity->SkillCooldownTime(), 15, 2 * kFrame);
    // Longer than the 15 s that remain, so the gauge would pass 1 if it were not capped.
    Advance(20);
    EXPECT_EQ(next.identity->SkillCooldown(), 1) << "the fill stops at the full cooldown";

    // Each step takes the cooldown of the skill it moves to, 30 s for skill 03, and after the
    // third skill the rotation wraps to skill 01 with its 10 s.
    next.identity->UseSKillAfter();
    EXPECT_EQ(next.identity->CurrentSkill(), MercenarySkill::mercenary_skill_03);
    EXPECT_EQ(next.identity->SkillCooldownTime(), 30);
    next.identity->UseSKillAfter();
    EXPECT_EQ(next.identity->CurrentSkill(), MercenarySkill::mercenary_skill_01);
    EXPECT_EQ(next.identity->SkillCooldownTime(), 10);
}

TEST_F(MercenaryTest, WithoutItsFirstSkillRowTheMercenaryCastsNothingButStillShoots) {
    // The constructor has already chosen skill 01, and Init would keep it. Clearing the shared
    // state makes Init look for the first skill again, this time in an empty table.
    MercenaryIdentity::ResetShared();
    balance->MercenarySkillInfo.MercenarySkill.rows().clear();
    // With auto skill on, the missing skill is the only thing that can hold back a cast.
    options->SetIsAutoSkillOn(true);
    mercenary.identity->Init();
    EXPECT_EQ(mercenary.identity->CurrentSkill(), MercenarySkill::NONE);
    EXPECT_EQ(mercenary.identity->SkillCooldown(), 0);

    MobIdentity& mob = Mob({0, 0, 0});
    HeroAttack(&mob, &mob);
    EXPECT_FALSE(mercenary.identity->_isUsingSKill);
    EXPECT_TRUE(AttackTriggered());
    Advance(2);
    EXPECT_EQ(Lost(mob), 2500);
}

// --- cast or attack

TEST_F(MercenaryTest, TouchWhileTheSkillIsNotReadyStartsNeitherACastNorAnAttack) {
    SpendSkill();
    options->SetIsAutoSkillOn(true);
    // The touch asks for a skill that still has 20 s to wait. It is not replaced by a normal shot,
    // and the rotation stays where it is.
    ui->IsTouchedForMercenarySkillRecently = true;
    MobIdentity& mob = Mob({0, 0, 0});
    HeroAttack(&mob, &mob);
    // The damage call must also do nothing when there is no monster to hit.
    mercenary.identity->MercenaryAttack(nullptr, 1);
    // A shot covers the 10 units to the monster in about a second, so 3 s would reveal a late hit.
    Advance(3);
    EXPECT_FALSE(AttackTriggered());
    EXPECT_EQ(ProjectilesOut(), 0u);
    EXPECT_TRUE(mercenary.identity->_currentSkillPosion.empty());
    EXPECT_EQ(Lost(mob), 0);
    EXPECT_EQ(mercenary.identity->CurrentSkill(), MercenarySkill::mercenary_skill_02);
}

TEST_F(MercenaryTest, WithAutoSkillOffAndNoTouchOnlyNormalAttacksHitWhileTheCooldownFills) {
    SpendSkill();
    MobIdentity& mob = Mob({0, 0, 0});
    // 25 attacks one second apart outlast the 20 s cooldown, so the last few are made with skill
    // 02 ready. They must still be normal attacks.
    for (int attack = 0; attack < 25; ++attack) {
        HeroAttack(&mob, &mob);
        EXPECT_FALSE(mercenary.identity->_isUsingSKill);
        Advance(1);
    }
    // Lets the last shot land before the hits are counted.
    Advance(2);
    EXPECT_EQ(mercenary.identity->SkillCooldown(), 1) << "the skill waits, ready";
    EXPECT_EQ(mercenary.identity->CurrentSkill(), MercenarySkill::mercenary_skill_02);
    EXPECT_EQ(Lost(mob), 25 * 2500);
    EXPECT_EQ(Gold(), 0) << "no skill gold";

    // the button casts it
    ui->IsTouchedForMercenarySkillRecently = true;
    mercenary.identity->PlayMercenaryAttackAnimation(&mob, 1);
    mercenary.identity->MercenaryAttack(nullptr, 1);
    ui->IsTouchedForMercenarySkillRecently = false;
    // The rotation moves on at the moment of the cast, not when the effect has finished.
    EXPECT_EQ(mercenary.identity->CurrentSkill(), MercenarySkill::mercenary_skill_03);
}

// --- damage

TEST_F(MercenaryTest, NormalHitScalesTheTierValueByTheTruncatedMercenaryMultiplierWithFiveDraws) {
    // The same seed is used twice. The first pass records the sixth value; after the damage call
    // the next value must be that one, which proves that exactly five were consumed. The position
    // in the random stream therefore does not depend on which tiers succeed.
    engine::Random::InitState(7);
    for (int i = 0; i < 5; ++i) engine::Random::value();
    const float sixth = engine::Random::value();

    // no tier: 1000 x 250 / 100 x 100 / 100
    engine::Random::InitState(7);
    DamageInfo plain = mercenary.identity->CalculateMecenaryDamageMain(nullptr);
    EXPECT_EQ(engine::Random::value(), sixth) << "five draws even when the first tier fails";
    EXPECT_EQ(plain.damageToGive, 2500);
    // The second amount is the tier's value before the mercenary multiplier. Skills use it for
    // their additional part.
    EXPECT_EQ(plain.damageToGive_2, 1000);
    EXPECT_FALSE(plain.isCritical);
    EXPECT_EQ(plain.maxCriticalType, 0);
    EXPECT_EQ(plain.iSkillIdx, 0);

    // critical and super certain, ultimate impossible: 999999 x 250 / 100 = 2499997 (truncated)
    numbers->FinalCriticalChance = 1;
    numbers->FinalSuperChance = 1;
    engine::Random::InitState(7);
    DamageInfo super = mercenary.identity->CalculateMecenaryDamageMain(nullptr);
    EXPECT_EQ(engine::Random::value(), sixth);
    EXPECT_EQ(super.damageToGive, 2499997);
    EXPECT_EQ(super.damageToGive_2, 999999);
    EXPECT_TRUE(super.isCritical && super.isSuper);
    EXPECT_FALSE(super.isUltimate || super.isHyper || super.isExceed || super.isUnlimited);
    EXPECT_EQ(super.maxCriticalType, 2);
}

// Instant needs both a monster at full hit points and a hit at least as large as them. With a hit
// of 2500, 2500 hit points qualify and 2501 do not. The wounded one would fall to the same hit,
// but it had already lost hit points.
TEST_F(MercenaryTest, AHitThatTakesAFullMonsterAtOnceIsInstant) {
    MobIdentity& exact = Mob({0, 0, 0}, 2500);
    MobIdentity& tougher = Mob({0, 0, 0}, 2501);
    MobIdentity& wounded = Mob({0, 0, 0}, 2000);
    wounded.HP = SoftNumber(100);
    EXPECT_TRUE(mercenary.identity->CalculateMecenaryDamageMain(&exact).isInstant);
    EXPECT_FALSE(mercenary.identity->CalculateMecenaryDamageMain(&tougher).isInstant);
    EXPECT_FALSE(mercenary.identity->CalculateMecenaryDamageMain(&wounded).isInstant);
}

TEST_F(MercenaryTest, WithoutASelectedMercenaryAHitDealsNothingButKeepsItsMaximumTier) {
    inventory().SelectedMercenary(nullptr);
    // At an even chance an unseeded draw could go either way, so the tier flags must be left unset
    // here whatever is drawn. The maximum tier comes from the chances alone and is still filled
    // in.
    numbers->FinalCriticalChance = 0.5f;
    DamageInfo info = mercenary.identity->CalculateMecenaryDamageMain(nullptr);
    EXPECT_EQ(info.damageToGive, 0);
    EXPECT_EQ(info.damageToGive_2, 0);
    EXPECT_FALSE(info.isCritical);
    EXPECT_EQ(info.maxCriticalType, 1);
}

TEST(MercenaryMaxTier, FromTheHighestTierThatCanHappen) {
    struct Case {
        float critical, super, ultimate, hyper, exceed;
        int expected;
    };
    // Super counts only when critical is certain: with a super chance of 0.1 the result is 2 at
    // critical 1, but 1 at critical 0.99 and 0 at critical 0. Ultimate, hyper and exceed count as
    // soon as their own chance is above zero, and the highest of them wins.
    const Case cases[] = {
        {0, 0, 0, 0, 0, 0},     {0.5f, 0, 0, 0, 0, 1},  {1, 0.1f, 0, 0, 0, 2},   {0.99f, 0.1f, 0, 0, 0, 1},
        {0, 0.1f, 0, 0, 0, 0},  {0, 0, 0.2f, 0, 0, 3},  {0, 0, 0, 0.01f, 0, 4}, {0, 0, 0, 0, 0.001f, 5},
        {1, 1, 1, 1, 0.5f, 5},
    };
    for (const Case& c : cases)
        EXPECT_EQ(MercenaryIdentity::GetMaxCiricalType(c.critical, c.super, c.ultimate, c.hyper, c.exceed), c.expected)
            << c.critical << " " << c.super << " " << c.ultimate << " " << c.hyper << " " << c.exceed;
}

TEST_F(MercenaryTest, SkillTwoRelicRaisesOnlySkillTwo) {
    // (1.5 + 0.5) x 10000 / 2 x (100 x 2) / 10000
    for (auto skill : {MercenarySkill::mercenary_skill_01, MercenarySkill::mercenary_skill_02,
                       MercenarySkill::mercenary_skill_03})
        EXPECT_DOUBLE_EQ(mercenary.identity->AdditionalSkillDamage(skill), 200);

    RelicInfoModel row;
    row.Id = "legendary_relic_05";
    row.DefaultEffect = "1.5";
    // With no growth per level the relic is a plain factor of 1.5, which takes skill 02 from 200
    // to 300.
    row.EffectPower = "0";
    row.MaxLevel = "-1";
    AddRow(balance->LegendaryRelicInfoList, row);
    Own<LegendaryRelicModel>(inventory().LegendaryRelicList, row.Id)->LegendaryRelicType =
        LegendaryRelicType::SKILL2_ATTACK;

    EXPECT_DOUBLE_EQ(mercenary.identity->AdditionalSkillDamage(MercenarySkill::mercenary_skill_01), 200);
    EXPECT_DOUBLE_EQ(mercenary.identity->AdditionalSkillDamage(MercenarySkill::mercenary_skill_02), 300);
    EXPECT_DOUBLE_EQ(mercenary.identity->AdditionalSkillDamage(MercenarySkill::mercenary_skill_03), 200);
}

TEST_F(MercenaryTest, GuildPercentComesFromTheFirstMercenaryRelic) {
    GuildRelicInfoModel row;
    row.Id = "guild_relic_02";
    row.DefaultEffect = "1.2";
    row.EffectPower = "0.0125";
    AddRow(balance->GuildRelicInfoList, row);
    std::vector<GuildRelicModel> relics(3);
    relics[0].Id = "guild_relic_02"; // a raid relic of the same row gives nothing here
    relics[0].RelicType = 0;
    relics[1].Id = "guild_relic_02";
    relics[1].RelicType = 1;
    relics[1].Level = 3;
    relics[2].Id = "guild_relic_02";
    relics[2].RelicType = 1;
    // (1.2 + 0.0125 x 3) x 100 = 123.75. The third relic is also of the mercenary type but is
    // ignored, because the search stops at the first match.
    EXPECT_FLOAT_EQ(MercenaryIdentity::GuildMercenaryAttackPercent(relics), (1.2f + 0.0125f * 3) * 100);
    std::vector<GuildRelicModel> none;
    // 100 is the neutral value: the hit is multiplied by the percentage and divided by 100.
    EXPECT_EQ(MercenaryIdentity::GuildMercenaryAttackPercent(none), 100);
}

TEST_F(MercenaryTest, TheGuildsMercenaryRelicScalesTheHit) {
    GuildRelicInfoModel row;
    row.Id = "guild_relic_02";
    row.DefaultEffect = "1.5";
    row.EffectPower = "0";
    AddRow(balance->GuildRelicInfoList, row);
    GuildRelicModel relic;
    relic.Id = row.Id;
    relic.RelicType = 1;
    backend->GuildRelicData.GuildRelicList.push_back(relic);
    // 1000 x 250 / 100 x 150 / 100
    EXPECT_EQ(mercenary.identity->CalculateMecenaryDamageMain(nullptr).damageToGive, 3750);

    GuildRelicModel unknown;
    unknown.Id = "guild_relic_unknown";
    unknown.RelicType = 1;
    backend->GuildRelicData.GuildRelicList = {unknown};
    EXPECT_EQ(mercenary.identity->CalculateMecenaryDamageMain(nullptr).damageToGive, 2500)
        << "a relic without its balance row does not wipe the hit";
}

// --- skills

TEST_F(MercenaryTest, RingSkillHitsEveryMonsterNearAnyPointOnceAndPaysItsGoldOnce) {
    options->SetIsAutoSkillOn(true);
    Marker& aim = Aim({0, 0, 0});
    mercenary.identity->PlayMercenaryAttackAnimation(&aim, 1);
    // A copy, because the mercenary empties its own list once the skill has been carried out, and
    // the points are still needed to place the monsters.
    const std::vector<Vector3> points = mercenary.identity->_currentSkillPosion;
    ASSERT_EQ(points.size(), 3u);
    for (const Vector3& p : points) EXPECT_NEAR((p - Vector3{0, 0, 0}).magnitude(), 3, 1e-4);

    // between two points (within 2.6 of both), on one point, and out of reach of all
    MobIdentity& between01 = Mob((points[0] + points[1]) * 0.5f);
    MobIdentity& between12 = Mob((points[1] + points[2]) * 0.5f);
    MobIdentity& onPoint = Mob(points[2]);
    // The points lie 3 units from the origin, so this monster is at least 5 units from each of
    // them.
    MobIdentity& far = Mob({0, 0, 8});
    MobIdentity& dead = Mob(points[0]);
    dead.HP = SoftNumber(0);
    mercenary.identity->MercenaryAttack(nullptr, 1);
    EXPECT_EQ(mercenary.identity->CurrentSkill(), MercenarySkill::mercenary_skill_02);
    Advance(3);

    // D1 x E + D2 x trunc(A x 100) x M x 100 / 1000000 = 2500 x 5 + 1000 x 20000 x 70 x 100 / 1000000
    for (MobIdentity* hit : {&between01, &between12, &onPoint}) EXPECT_EQ(Lost(*hit), 152500);
    EXPECT_EQ(Lost(far), 0);
    EXPECT_EQ(dead.HP, SoftNumber(0));
    // Base gold 1000 times effect power 5, for each of the three monsters hit. The two that stand
    // between points are near two of them and still pay once; the dead one pays nothing.
    EXPECT_EQ(Gold(), 3 * 1000 * 5);
    EXPECT_TRUE(mercenary.identity->_currentSkillPosion.empty());
}

TEST_F(MercenaryTest, PlacedSkillTicksASixteenthEveryThirdOfASecondWhileItsEffectPlays) {
    MercenaryIdentity::_currentSkill = MercenarySkill::mercenary_skill_02;
    // Passed time equal to the total means ready, so skill 02 can be cast without casting skill 01
    // first.
    MercenaryIdentity::_currentSkillTotalCooldown = MercenaryIdentity::_skillCooldownPass = 20;
    options->SetIsAutoSkillOn(true);
    Marker& aim = Aim({0, 0, 0});
    MobIdentity& near = Mob({3, 0, 0});
    // This monster and the next bracket the reach of the skill: 7.9 units from the aim is hit, 8.1
    // is not.
    MobIdentity& edge = Mob({0, 0, 7.9f});
    MobIdentity& far = Mob({0, 0, 8.1f});
    HeroAttack(&aim, nullptr);
    const double start = engine::Time::time();

    std::vector<double> ticks;
    long long seen = 0;
    // Stepping frame by frame gives each tick its own time, and 7 s runs past the end of the five
    // second effect, so a tick that came too late would be caught.
    while (engine::Time::time() - start < 7) {
        Frame();
        if (Lost(near) != seen) {
            // 175000 / 16 = 10937.5, and the half is dropped on each tick.
            EXPECT_EQ(Lost(near) - seen, 10937) << "(2500 x 6 + 160000) / 16";
            seen = Lost(near);
            ticks.push_back(engine::Time::time() - start);
        }
    }
    // the effect plays five seconds, from the frame after the cast
    ASSERT_GE(ticks.size(), 15u);
    EXPECT_NEAR(ticks.front(), 0.1, 2 * kFrame);
    for (size_t i = 1; i < ticks.size(); ++i) EXPECT_NEAR(ticks[i] - ticks[i - 1], 0.3, 2 * kFrame);
    EXPECT_LT(ticks.back(), 5 + 2 * kFrame);
    EXPECT_GT(ticks.back() + 0.3, 5);
    EXPECT_EQ(Lost(edge), Lost(near));
    EXPECT_EQ(Lost(far), 0);
    EXPECT_EQ(Gold(), 2 * 1000 * 6) << "gold once per monster";
    EXPECT_TRUE(mercenary.identity->_currentSkillPosion.empty());
}

// --- animation and projectile

TEST_F(MercenaryTest, ProjectileFliesLevelAndSlowerThanTenWhenAimedHigherAndReturnsOnArrival) {
    SceneObject& target = SceneObject::Create("Target");
    target.transform().SetPosition({10, 5, -10});
    // the mercenary stands at (0, 0, -10) facing +z: the shot starts at (0, 1, -9)
    mercenary.animation->PlayDefaultAttackAnimation(&target, 1);
    EXPECT_TRUE(AttackTriggered());
    // The trigger is set at once but the projectile appears a little later, so the pool is read
    // only after this wait.
    Advance(0.2);
    Pool* pool = (*PoolsManager::Instance())["Projectile_01"];
    ASSERT_TRUE(pool && pool->spawnedCount() == 1);
    // The pointer stays usable after the arrival, since the pool deactivates the projectile and
    // keeps it.
    SceneObject* shot = pool->spawned.front().get();
    const Vector3 from = shot->transform().position();
    EXPECT_NEAR(from.y, 1, 1e-5);
    const float distance = (Vector3{10, 6, -10} - Vector3{0, 1, -9}).magnitude(); // sqrt(126)
    const double spawnedAt = engine::Time::time();

    Advance(0.5);
    const Vector3 mid = shot->transform().position();
    EXPECT_NEAR(mid.y, 1, 1e-5) << "level flight";
    const float ground = std::hypot(mid.x - from.x, mid.z - from.z);
    const float speed = ground / static_cast<float>(engine::Time::time() - spawnedAt);
    // The flight time comes from the slanted distance, but only the ground part is travelled: 10 x
    // sqrt(101) / sqrt(126) is about 8.95 units per second.
    EXPECT_NEAR(speed, 10 * std::sqrt(101.0f) / distance, 0.05f);
    EXPECT_LT(speed, 10);

    while (shot->activeSelf() && engine::Time::time() - spawnedAt < 3) Frame();
    // sqrt(126) / 10 is about 1.12 s, the time a straight flight at speed 10 would take.
    EXPECT_NEAR(engine::Time::time() - spawnedAt, distance / 10, 2 * kFrame);
    EXPECT_EQ(pool->spawnedCount(), 0u);
    Pool* hits = (*PoolsManager::Instance())["ProjectileHit_01"];
    ASSERT_TRUE(hits);
    EXPECT_EQ(hits->spawnedCount(), 1u) << "the hit shows on arrival";
}

TEST_F(MercenaryTest, MercenaryNumberPicksItsProjectileAndNumbersBeyondTheListTakeTheLast) {
    // The index is the number less one, held between 0 and 4. The two extreme ids guard the
    // arithmetic: taking one from -2147483648 would overflow an int, so the limits have to apply
    // before that can happen.
    const std::pair<std::string, int> cases[] = {{"mercenary_01", 0}, {"mercenary_03", 2}, {"mercenary_05", 4},
                                                 {"mercenary_09", 4}, {"mercenary_12", 4},
                                                 {"mercenary_-2147483648", 0}, {"mercenary_2147483647", 4}};
    for (const auto& [id, index] : cases) {
        mercenary.animation->RefreshVisual(id);
        EXPECT_EQ(mercenary.animation->defaultAttackEffectIndex, index) << id;
    }
    SceneObject& target = SceneObject::Create("Target");
    // The loop ended on the largest number, so the last projectile of the list is expected.
    mercenary.animation->PlayDefaultAttackAnimation(&target, 1);
    Advance(0.2);
    EXPECT_EQ(ProjectilesOut(5), 1u);
}

TEST_F(MercenaryTest, SkillEffectEndIsKnownOnceAndForgotten) {
    MercenaryAnimation& animation = *mercenary.animation;
    EXPECT_TRUE(animation.IsCurrentSkillEffectEnd()) << "no effect";
    animation.PlaySkillAttackAnimation({{0, 0, 0}}, 1, MercenarySkill::mercenary_skill_02);
    // The effect does not appear within the call itself, so two frames pass before it is looked
    // at.
    Frame();
    Frame();
    ASSERT_TRUE(animation.currentSkillEffect);
    EXPECT_EQ(animation.currentSkillEffect->gameObject().name(), "Mercenaries_Skill_02");
    EXPECT_FALSE(animation.IsCurrentSkillEffectEnd());
    Advance(5.1);
    EXPECT_TRUE(animation.IsCurrentSkillEffectEnd());
    // Once the end has been reported the effect is no longer held, so the question can be asked
    // again and gives the answer for no effect.
    EXPECT_FALSE(animation.currentSkillEffect);
    // the placed skill's sound loops 5.5 s, then the source lets go of it
    ASSERT_TRUE(animation.audioSourceAttack->clip);
    EXPECT_EQ(animation.audioSourceAttack->clip->name(), "Sound/Mercenary/mercenary_skill_02");
    // Brings the total to about 5.6 s, just past the end of the 5.5 s loop.
    Advance(0.5);
    EXPECT_FALSE(animation.audioSourceAttack->clip);
}

TEST_F(MercenaryTest, AResetDuringThePlacedSkillsSoundEndsItsLoop) {
    MercenaryAnimation& animation = *mercenary.animation;
    animation.PlayMercenarySkillSound(MercenarySkill::mercenary_skill_02);
    // Well inside the 5.5 s loop, so only the reset can be what ends the sound.
    Advance(1);
    ASSERT_TRUE(animation.audioSourceAttack->loop);
    animation.Reset(false);
    EXPECT_FALSE(animation.audioSourceAttack->loop);
    EXPECT_FALSE(animation.audioSourceAttack->clip);
}

TEST_F(MercenaryTest, AuraSitsOnTheModelScaledDownAndAMissingOneLeavesNone) {
    engine::Resources::RegisterTemplate("Auras/Model/aura_01",
                                        []() -> SceneObject& { return SceneObject::Create("Aura"); });
    MercenaryAnimation& animation = *mercenary.animation;
    animation.RefreshVisualAura("aura_01");
    ASSERT_TRUE(animation.auraVisual);
    SceneObject* first = animation.auraVisual.get();
    // The raw pointer cannot tell whether its object still exists. The Ref turns false when the
    // object is destroyed, which is what the later check relies on.
    const engine::Ref<SceneObject> firstRef(first);
    EXPECT_EQ(first->parent(), mercenary.object);
    EXPECT_EQ(first->transform().localScale(), (Vector3{0.8f, 0.8f, 0.8f}));
    EXPECT_NE(first->GetComponent<AuraVisual>(), nullptr);

    animation.RefreshVisualAura("aura_missing");
    EXPECT_FALSE(animation.auraVisual);
    EXPECT_FALSE(firstRef) << "the old aura goes";

    // no model, no aura
    auto& bare = SceneObject::Create("Bare").AddComponent<MercenaryAnimation>();
    // RefreshVisual was never called on this one, so there is nothing to carry the aura even
    // though its template is registered.
    bare.RefreshVisualAura("aura_01");
    EXPECT_FALSE(bare.auraVisual);
}

// --- following the hero's target

TEST_F(MercenaryTest, WithoutAHeroTargetTheMercenaryStaysAndLooksAgainEveryTenthOfASecond) {
    HeroIdentity& hero = Hero({4, 0, 6});
    // True moves the mercenary to the hero, one unit back along z: from (4, 0, 6) to (4, 0, 5).
    // False leaves it where it stands.
    mercenary.animation->Reset(true);
    EXPECT_EQ(mercenary.object->transform().position(), (Vector3{4, 0, 5})) << "beside the hero";
    Advance(1);
    EXPECT_EQ(mercenary.object->transform().position(), (Vector3{4, 0, 5}));
    EXPECT_FALSE(Running());

    MobIdentity& mob = Mob({4, 0, 40});
    hero.FindTarget();
    ASSERT_EQ(hero.TargetIdentity(), &mob);
    // One search interval plus a frame, so that the next look falls inside the wait. The monster
    // is 35 units away, beyond the 15 at which the mercenary stops, so it starts to run.
    Advance(0.1 + kFrame);
    EXPECT_TRUE(Running());
    EXPECT_EQ(mercenary.animation->navMeshAgent->destination(), (Vector3{4, 0, 40}));
    EXPECT_TRUE(mercenary.animation->animator->IsTriggerSet("Run"));
}

TEST_F(MercenaryTest, WithinFifteenUnitsTheMercenaryIdlesAndLooksAgainOnlyEveryTwoSeconds) {
    HeroIdentity& hero = Hero({0, 0, -12});
    MobIdentity& mob = Mob({0, 0, 4}); // 14 units from the mercenary
    hero.FindTarget();
    // The mercenary has to stay at z = -10 here, because the 14 units to the monster are measured
    // from there.
    mercenary.animation->Reset(false);
    EXPECT_TRUE(mercenary.animation->animator->IsTriggerSet("Idle"));
    Frame();
    // The monster is now 50 units away, but the mercenary notices only at its next look. The frame
    // and the 1.8 s stay under the 2 s interval, and the further 0.3 s goes past it.
    mob.transform().SetPosition({0, 0, 40});
    Advance(1.8);
    EXPECT_FALSE(Running()) << "it does not look again before 2 s";
    Advance(0.3);
    EXPECT_TRUE(Running());
    EXPECT_EQ(mercenary.animation->navMeshAgent->destination(), (Vector3{0, 0, 40}));
}

} // namespace
