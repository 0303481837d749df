/*
 * Runs the hero in the modes beside the main stage: arena, raid, guild raid, purgatory and rune
 * dungeon. A test creates the controller of the mode and its stat engine as scene objects, then
 * resets the hero with the flag of that mode. The raid modes also need their controller handed to
 * the hero. After an attack and enough Advance time, the outcome is read from the controller as
 * damage or score, and from InterSceneManager as the number of uses.
 */
#include <gtest/gtest.h>

#include <memory>

#include "engine/SceneObject.h"
#include "game/battle/HeroAnimation.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberArenaHeroController.h"
#include "game/battle/NumberArenaOtherController.h"
#include "game/battle/NumberPurgatoryController.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/modes/IngameArenaController.h"
#include "game/modes/IngameGuildRaidController.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/modes/IngameRaidController.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "game/shell/InterSceneManager.h"
#include "ActorWorld.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::Vector3;

/// A stat engine of a side mode whose basic attack deals exactly `damage`.
template <class T> T& Engine(const std::string& name, long long damage) {
    // The hero is never handed this component; the tests create it in the scene before they reset
    // the hero. The multiplier of 100 percent keeps a basic hit at exactly `damage`.
    T& numbers = SceneObject::Create(name).AddComponent<T>();
    numbers.FinalBaseAttackDamage = BigInteger(damage);
    numbers.BaseAttackMultiplierByBasicAttack = 100;
    return numbers;
}

class HeroSideModesTest : public testsupport::ActorWorld {
protected:
    // The shared set-up sits in the constructor, so the fixtures below can override SetUp without
    // losing it.
    HeroSideModesTest() {
        scenes = &SceneObject::Create("Managers").AddComponent<InterSceneManager>();
        hero->skillCooldownList = {10, 10, 10};
    }

    /// A hero of another player, with records of its own.
    HeroIdentity& OtherHero(const std::string& name, Vector3 at) {
        auto& other = SceneObject::Create(name, actors).AddComponent<HeroIdentity>();
        other.transform().SetPosition(at);
        // Fresh records keep the other hero from sharing the player's skills and bonuses.
        other.BindRecords(std::make_shared<UserModel>(), std::make_shared<InventoryModel>());
        return other;
    }

    /// Learns skill n with power 1 (and its enchant at power 1).
    void LearnSkill(int n) {
        // Growing to three slots keeps skills learned earlier and leaves the others as null
        // pointers. LearnSkill(2) fills index 1 alone.
        user().SkillInfo.resize(3);
        user().EnchantSkillInfo.resize(3);
        const std::string number = "0" + std::to_string(n);
        SkillInfoModel row;
        row.Id = "skill_" + number;
        row.EffectPower = "1";
        AddRow(balance->SkillInfoList, row);
        EnchantSkillInfoModel enchant;
        enchant.Id = "enchant_skill_" + number;
        enchant.EffectPowerValue = 1;
        AddRow(balance->EnchantSkillInfoList, enchant);
        auto skill = std::make_shared<SkillModel>();
        skill->Id = row.Id;
        skill->Level = 1;
        user().SkillInfo[static_cast<size_t>(n - 1)] = skill;
        auto enchanted = std::make_shared<EnchantSkillModel>();
        enchanted->Id = enchant.Id;
        enchanted->Level = 1;
        user().EnchantSkillInfo[static_cast<size_t>(n - 1)] = enchanted;
    }

    void ResetHeroFor(bool arena, bool raid, bool guildRaid, bool purgatory = false) {
        // The first argument marks the player's own hero. The flags after -1 are arena, raid,
        // guild raid, rune dungeon and purgatory, in that order; the rune dungeon stays off here.
        hero->Reset(true, false, "", "", "", "", "", "", -1, arena, raid, guildRaid, false, purgatory);
    }

    InterSceneManager* scenes = nullptr;
};

// --- arena and tower

TEST_F(HeroSideModesTest, ArenaTalliesEachSideAndNeitherHeroLosesHitPoints) {
    auto& arena = SceneObject::Create("Arena").AddComponent<IngameArenaController>();
    Engine<NumberArenaHeroController>("Hero numbers", 100);
    Engine<NumberArenaOtherController>("Opponent numbers", 70);
    HeroIdentity& opponent = OtherHero("Opponent", {0, 0, 2});
    ResetHeroFor(true, false, false);
    opponent.Reset(false, false, "", "", "", "", "", "", -1, true);
    // The opponent stands at z = 2 and has to look back towards the origin, because a strike needs
    // its target in front.
    opponent.transform().SetRotation(engine::Quaternion::LookRotation({0, 0, -1}));
    hero->SetTargetIdentity(&opponent);
    opponent.SetTargetIdentity(hero);
    // Equal hit points on both sides, checked again at the end: arena damage goes to the tallies
    // and is not taken from the heroes.
    hero->HP = opponent.HP = SoftNumber(500.0);

    for (int i = 0; i < 3; ++i) {
        hero->AttackHero(0);
        // The opponent sits out the last round, so the tallies must differ: 3 × 100 against 2 ×
        // 70.
        if (i < 2) opponent.AttackHero(0);
        Advance(0.7);
    }
    EXPECT_EQ(arena.HeroDamage, BigInteger(300));
    EXPECT_EQ(arena.EnemyDamage, BigInteger(140));
    EXPECT_EQ(hero->HP, SoftNumber(500.0));
    EXPECT_EQ(opponent.HP, SoftNumber(500.0));
}

TEST_F(HeroSideModesTest, ArenaStrikeOutOfReachOrBehindMisses) {
    auto& arena = SceneObject::Create("Arena").AddComponent<IngameArenaController>();
    Engine<NumberArenaHeroController>("Hero numbers", 100);
    ResetHeroFor(true, false, false);
    HeroIdentity& opponent = OtherHero("Opponent", {0, 0, 6.5f}); // basic reach 6
    hero->SetTargetIdentity(&opponent);
    hero->AttackHero(0);
    Advance(0.7);
    // The swing ran its full time, but at 6.5 units the target was beyond the reach of 6, so
    // nothing is booked.
    EXPECT_EQ(arena.HeroDamage, BigInteger(0));
    opponent.transform().SetPosition({0, 0, 5});
    hero->AttackHero(0);
    Advance(0.7);
    EXPECT_EQ(arena.HeroDamage, BigInteger(100));
}

TEST_F(HeroSideModesTest, AnOpponentHeroBindsTheStoredOpponentRecords) {
    scenes->OpponentUserData = std::make_shared<UserModel>();
    scenes->OpponentInventoryData = std::make_shared<InventoryModel>();
    HeroIdentity& opponent = OtherHero("Opponent", {0, 0, 2});
    // OtherHero bound empty records before this; a reset as another player's hero in the arena
    // must replace them with the stored ones.
    opponent.Reset(false, false, "", "", "", "", "", "", -1, true);
    // Comparing addresses proves that the stored record itself is bound and not a copy.
    EXPECT_EQ(opponent.BoundUser(), scenes->OpponentUserData.get());
    EXPECT_EQ(opponent.BoundInventory(), scenes->OpponentInventoryData.get());
    ResetHeroFor(true, false, false);
    EXPECT_EQ(hero->BoundUser(), backend->user.get()) << "the own hero keeps the live records";
}

// --- raid and guild raid

class RaidTest : public HeroSideModesTest {
protected:
    void SetUp() override {
        raid = &SceneObject::Create("Raid").AddComponent<IngameRaidController>();
        // Attacks are refused while this is false, so it is set before any test body runs.
        raid->isPlaying = true;
        Engine<NumberRaidController>("Raid numbers", 100);
        ResetHeroFor(false, true, false);
        hero->SettingBaseRaidController(raid);
    }
    IngameRaidController* raid = nullptr;
};

TEST_F(RaidTest, EveryHitAddsToTheRaidDamageAndCountsAsAUse) {
    for (int i = 0; i < 4; ++i) {
        // No monster is created for the boss; the damage goes straight to the raid controller.
        hero->AttackRaidBoss(0);
        Advance(0.7);
    }
    EXPECT_EQ(raid->HeroDamage, BigInteger(400));
    EXPECT_EQ(scenes->RaidSkillUseCount, 4);
}

TEST_F(RaidTest, ASkillStillCoolingDownDoesNotRun) {
    LearnSkill(1);
    hero->AttackRaidBoss(1);
    EXPECT_TRUE(hero->IsAttacking());
    Advance(2.5);
    // An assertion that stops the test: if the first skill were still running, the checks on the
    // second attempt would prove nothing.
    ASSERT_FALSE(hero->IsAttacking());
    // The total is kept instead of a fixed figure, since the test only asks that the refused
    // attempt adds nothing to it.
    const BigInteger afterSkill = raid->HeroDamage;
    EXPECT_GT(afterSkill, BigInteger(0));
    EXPECT_EQ(scenes->RaidSkillUseCount, 1);

    hero->AttackRaidBoss(1); // 2.5 of 10 seconds charged
    EXPECT_FALSE(hero->IsAttacking());
    Advance(2.5);
    EXPECT_EQ(raid->HeroDamage, afterSkill);
    EXPECT_EQ(scenes->RaidSkillUseCount, 1);
}

TEST_F(RaidTest, NothingRunsWhenTheRaidIsNotPlaying) {
    raid->isPlaying = false;
    hero->AttackRaidBoss(0);
    // Checked before time moves on: the attack does not even start.
    EXPECT_FALSE(hero->IsAttacking());
    Advance(1);
    EXPECT_EQ(raid->HeroDamage, BigInteger(0));
    EXPECT_EQ(scenes->RaidSkillUseCount, 0);
}

TEST_F(RaidTest, AutoAttackTurnsToTheBossAtTheOrigin) {
    hero->transform().SetPosition({0, 0, -4});
    // The hero looks along +x while the origin lies along +z, so only a real turn can satisfy the
    // next check.
    hero->transform().SetRotation(engine::Quaternion::LookRotation({1, 0, 0}));
    hero->AttackRaidBossAfterMoveToRaidBoss();
    // No time has passed yet, so the turn happens within the call. From 4 units the boss is
    // already within the basic reach.
    EXPECT_NEAR(hero->transform().forward().z, 1, 1e-4);
    Advance(0.7);
    EXPECT_EQ(raid->HeroDamage, BigInteger(100));
}

TEST_F(RaidTest, AnAllysFakeAttackBooksNothing) {
    HeroIdentity& ally = OtherHero("Ally", {3, 0, 3});
    // False as first argument makes this another player's hero, and the last flag puts it in the
    // raid.
    ally.Reset(false, false, "", "", "", "", "", "", -1, false, true);
    ally.SettingBaseRaidController(raid);
    ally.FakeAttack();
    EXPECT_TRUE(ally.IsAttacking());
    // Long enough for the fake attack to play out, during which neither damage nor a use may be
    // counted.
    Advance(3);
    EXPECT_FALSE(ally.IsAttacking());
    EXPECT_EQ(raid->HeroDamage, BigInteger(0));
    EXPECT_EQ(scenes->RaidSkillUseCount, 0);

    raid->isPlaying = false;
    ally.FakeAttack();
    Advance(1.1);
    EXPECT_FALSE(ally.IsAttacking()) << "a fake attack after the run ends at once";
}

TEST_F(RaidTest, SpawnPointFarthestFromTheAllies) {
    EXPECT_EQ(hero->GetSpawnPositionForRaid(), hero->transform().position()) << "no spawn points: stays";
    for (Vector3 at : {Vector3{0, 0, 1}, Vector3{10, 0, 0}, Vector3{-10, 0, 0}, Vector3{10, 0, 0.5f}}) {
        auto& point = SceneObject::Create("Spawn");
        point.transform().SetPosition(at);
        raid->spawnPositionList.emplace_back(&point);
    }
    HeroIdentity& ally = OtherHero("Ally", {9, 0, 0});
    raid->allyHeroList.emplace_back(&ally);
    // The ally at x = 9 is 19 units from {-10, 0, 0}, about 9.1 from {0, 0, 1} and little more
    // than 1 from the other two.
    EXPECT_EQ(hero->GetSpawnPositionForRaid(), (Vector3{-10, 0, 0}));
    raid->allyHeroList.clear();
    // On a tie the first point in the list is kept.
    EXPECT_EQ(hero->GetSpawnPositionForRaid(), (Vector3{0, 0, 1})) << "without allies every score ties";
}

TEST_F(RaidTest, TheOwnHeroIsPlacedAtARaidSpawnPointOnReset) {
    for (Vector3 at : {Vector3{4, 0, 0}, Vector3{-4, 0, 0}}) {
        auto& point = SceneObject::Create("Spawn");
        point.transform().SetPosition(at);
        raid->spawnPositionList.emplace_back(&point);
    }
    // The ally is 1 unit from the first spawn point and 9 from the second, so the second must win.
    raid->allyHeroList.emplace_back(&OtherHero("Ally", {5, 0, 0}));
    hero->heroAnimation = &hero->gameObject().AddComponent<HeroAnimation>();
    // The second argument is the reset flag that moves the hero to a spawn point; the call further
    // down leaves it off.
    hero->Reset(true, true, "", "", "", "", "", "", -1, false, true);
    EXPECT_EQ(hero->transform().position(), (Vector3{-4, 0, 0}));
    hero->transform().SetPosition({1, 0, 1});
    hero->Reset(true, false, "", "", "", "", "", "", -1, false, true);
    EXPECT_EQ(hero->transform().position(), (Vector3{1, 0, 1})) << "without the reset flag the hero stays";
}

TEST(GuildRaidScore, LogarithmOfTheDamageTimesTheRate) {
    struct Case {
        BigInteger damage;
        float rate;
        int32_t points;
    };
    // The rate is applied before the fraction is dropped: 12.699 × 3 = 38.097 gives 38, where
    // dropping it first would give 36. The result is cut and not rounded, as 6.301 × 3 = 18.9
    // gives 18. Zero and negative damage score 0.
    const Case cases[] = {
        {BigInteger::Parse("5000000000000").value(), 1, 12}, // log10 12.699
        {BigInteger::Parse("5000000000000").value(), 3, 38},
        {BigInteger(2000000), 3, 18},
        {BigInteger(1), 3, 0},
        {BigInteger(0), 3, 0}, // no logarithm of zero
        {BigInteger(-5), 1, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(HeroIdentity::GuildRaidScoreOf(c.damage, c.rate), c.points) << c.damage.ToString();
}

class GuildRaidTest : public HeroSideModesTest {
protected:
    void SetUp() override {
        guildRaid = &SceneObject::Create("Guild raid").AddComponent<IngameGuildRaidController>();
        guildRaid->isPlaying = true;
        // This member hides the inherited `numbers`, so in this fixture the name means the raid
        // engine.
        numbers = &Engine<NumberRaidController>("Raid numbers", 0);
        // A basic hit of 5e12 at rate 1 is worth 12 points.
        numbers->FinalBaseAttackDamage = BigInteger::Parse("5000000000000").value();
        ResetHeroFor(false, false, true);
        hero->SettingBaseRaidController(guildRaid);
    }
    IngameGuildRaidController* guildRaid = nullptr;
    NumberRaidController* numbers = nullptr;
};

TEST_F(GuildRaidTest, BasicHitsScoreByTheLogarithm) {
    hero->AttackRaidBoss(0);
    Advance(0.7);
    hero->AttackRaidBoss(0);
    Advance(0.7);
    // Each hit is scored by itself, 12 + 12. The logarithm of the summed damage, 1e13, would give
    // only 13.
    EXPECT_EQ(guildRaid->HeroScore, 24);
    EXPECT_EQ(scenes->RaidSkillUseCount, 2);
}

TEST_F(GuildRaidTest, ARelicMultipliesTheHitBeforeTheScoreIsTaken) {
    GuildRelicInfoModel row;
    row.Id = "guild_relic_01";
    // 5e12 × 3 = 1.5e13, just enough to lift the score from 12 to 13.
    row.DefaultEffect = "3";
    row.EffectPower = "0";
    AddRow(balance->GuildRelicInfoList, row);
    GuildRelicModel relic;
    relic.Id = row.Id;
    relic.RelicType = 0;
    // The relic is added after the hero was reset in SetUp, so its effect has to be looked up at
    // the time of the hit.
    backend->GuildRelicData.GuildRelicList.push_back(relic);
    hero->AttackRaidBoss(0);
    Advance(0.7);
    EXPECT_EQ(guildRaid->HeroScore, 13) << "1.5e13 has the logarithm 13.176";
}

TEST_F(GuildRaidTest, ARelicWithoutItsBalanceRowLeavesTheHitAsItIs) {
    GuildRelicModel relic;
    // No balance row has this Id, so the lookup finds no effect; the hit must then keep its full
    // 5e12.
    relic.Id = "guild_relic_unknown";
    relic.RelicType = 0;
    backend->GuildRelicData.GuildRelicList.push_back(relic);
    hero->AttackRaidBoss(0);
    Advance(0.7);
    EXPECT_EQ(guildRaid->HeroScore, 12) << "not wiped by a multiplier of 0";
}

TEST_F(GuildRaidTest, HitsWithoutDamageScoreNothing) {
    // Zero has no logarithm, so this covers the whole path from attack to score for a hit that
    // deals nothing.
    numbers->FinalBaseAttackDamage = 0;
    for (int i = 0; i < 3; ++i) {
        hero->AttackRaidBoss(0);
        Advance(0.7);
    }
    EXPECT_EQ(guildRaid->HeroScore, 0);
}

TEST_F(GuildRaidTest, DamageOverTimeTicksScoreOnTheHero) {
    DamageInfo hit; // skill 2 in its extra form: no main damage, ten ticks of 2e6
    hit.iSkillIdx = 1;
    hit.isExSkillUse = true;
    hit.damageToGive_2 = BigInteger(20000000);
    hit.guildRaiddamageRate = 3;
    // The hit is built by hand and passed in directly, which skips the attack's own timing and
    // random draws.
    hero->AttackByDemage(hit, hero, nullptr);
    // The main damage is zero and no tick has come due, so nothing is scored yet.
    EXPECT_EQ(guildRaid->HeroScore, 0);
    Advance(5.1);
    // Each tick is scored by itself: the logarithm of 2e6 is 6.301, times 3 is 18.9, cut to 18,
    // and ten ticks make 180. Scoring the 2e7 as one hit would give 21.
    EXPECT_EQ(guildRaid->HeroScore, 180);
}

// --- purgatory

class PurgatoryTest : public HeroSideModesTest {
protected:
    void SetUp() override {
        purgatory = &SceneObject::Create("Purgatory").AddComponent<IngamePurgatoryController>();
        // Set before the attacks, like isPlaying in the raid fixtures.
        purgatory->_isPlay = true;
        Engine<NumberPurgatoryController>("Purgatory numbers", 100);
        ResetHeroFor(false, false, false, true);
    }
    MobIdentity& PurgatoryMob(Vector3 at) {
        MobIdentity& mob = Mob(at);
        // Relies on Mob having just appended this monster at the end of the stage's list.
        // Purgatory searches its own list, filled next.
        stage->mobIdentityList.pop_back(); // not the stage's
        purgatory->_mobIdentities.emplace_back(&mob);
        return mob;
    }
    IngamePurgatoryController* purgatory = nullptr;
};

TEST_F(PurgatoryTest, EveryStrikeReachesFiveUnitsWhateverTheSkill) {
    LearnSkill(2); // reach 20
    MobIdentity& near = PurgatoryMob({0, 0, 4.9f});
    MobIdentity& far = PurgatoryMob({0, 0, 5.5f}); // within a basic attack's 6
    // Skill 2 would reach 20 units elsewhere, yet in purgatory the monster at 5.5 must stay
    // unhurt.
    hero->AttackPurgatoryBoss(2);
    Advance(2);
    EXPECT_LT(near.HP, near.MaxHP);
    EXPECT_EQ(far.HP, far.MaxHP);
    // The basic attack is cut to 5 units as well, although it normally reaches 6.
    hero->AttackPurgatoryBoss(0);
    Advance(1);
    EXPECT_EQ(far.HP, far.MaxHP);
}

TEST_F(PurgatoryTest, TheTargetIsTheNearestLivingShownMonster) {
    MobIdentity& hidden = PurgatoryMob({0, 0, 1});
    hidden.gameObject().SetActive(false);
    MobIdentity& dying = PurgatoryMob({0, 0, 1.5f});
    dying.IsDying = true;
    // The hidden, the dying and the dead monster are all nearer than 3 units, so each would win if
    // its state were ignored.
    MobIdentity& first = PurgatoryMob({3, 0, 0});
    PurgatoryMob({-3, 0, 0}); // as near: the first stays
    PurgatoryMob({0, 0, 2}).HP = SoftNumber(0);
    hero->FindPurgatroyTarget();
    EXPECT_EQ(hero->TargetIdentity(), &first);
    // Passing a monster skips the search and its filters, so even a dying one is accepted.
    hero->FindPurgatroyTarget(&dying);
    EXPECT_EQ(hero->TargetIdentity(), &dying) << "a given monster is taken as it is";
}

TEST_F(PurgatoryTest, TheApproachWaitsForATargetThenAttacks) {
    MobIdentity& mob = PurgatoryMob({0, 0, 2});
    // Called while there is no target yet: the approach keeps running and picks up the one that is
    // found later.
    hero->AttackPurgatoryBossAfterMoveToPurgatoryBoss();
    Advance(0.5);
    EXPECT_EQ(mob.HP, mob.MaxHP);
    hero->FindPurgatroyTarget();
    // Half a second covers both noticing the target and the 0.15 s until the hit lands.
    Advance(0.5);
    EXPECT_EQ(mob.HP, SoftNumber(900.0));
}

// --- rune dungeon

TEST_F(HeroSideModesTest, RuneDungeonCountsEveryHitAlsoTheKillingOne) {
    auto& dungeon = SceneObject::Create("Dungeon").AddComponent<IngameRuneDungeonController>();
    dungeon.SetPlaying(true);
    Engine<NumberRuneDungeonController>("Dungeon numbers", 100);
    hero->Reset(true, false, "", "", "", "", "", "", -1, false, false, false, true);
    // 150 hit points against hits of 100: the second blow kills with 50 to spare.
    MobIdentity& mob = Mob({0, 0, 2}, 150);
    // Takes the monster out of the stage's list, so that it belongs to the dungeon alone.
    stage->mobIdentityList.pop_back();
    dungeon.mobIdentityList.emplace_back(&mob);
    hero->AttackMob(0);
    Advance(0.7);
    hero->AttackMob(0);
    Advance(0.7);
    EXPECT_LE(mob.HP, SoftNumber(0));
    // The killing hit counts in full, 2 × 100, and is not cut to the 50 hit points that were left.
    EXPECT_EQ(dungeon.HeroDamage, BigInteger(200));
}

} // namespace
