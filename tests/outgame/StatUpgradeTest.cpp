// The upgrade screen's raises on the device: the gold-bought stats with their tier gates, the
// basic-attack tiers, the skills, extra skills, enchant skills and mercenary skills.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "game/outgame/OutgameController.h"
#include "game/outgame/RecordLookup.h"
#include "outgame/GrowthWorld.h"

namespace {

using namespace game;

// Runs OutgameController's upgrade calls on a prepared player and reads back what they changed. A
// test sets the stock and the level, makes one call, and then looks at three things: whether the
// success callback ran, what is left of the stock, and where the level stands. A refusal shows as
// a callback that did not run. The checks follow the call directly, without running a frame, so
// they hold only while the controller finishes a raise before it returns. Many cases use the exact
// boundary, one unit short and then enough, to pin the comparison as well as the payment.
class StatUpgradeTest : public testsupport::GrowthWorld {
protected:
    // A raise can be counted only against a record the player has, so the five records stand ready
    // here, with a count of 0 until a raise adds to one.
    StatUpgradeTest() {
        for (const char* id : {"achievement_03", "achievement_04", "achievement_05", "achievement_06", "achievement_07"})
            user().AchievementInfo.push_back(AchievementModel{{}, id, 0, 10, 0, false});
    }

    // A missing record reads -1, so it cannot pass for a record that was never counted, which
    // reads 0.
    int32_t AchievementCount(const std::string& id) {
        auto* a = lookup::FindById(user().AchievementInfo, id);
        return a ? a->Count : -1;
    }

    /// The lowest level at which the chance reads full; the test fails when the table never gets there.
    int32_t FullLevel(int32_t UpgradeModel::*level, float (UpgradeModel::*chance)() const) {
        // The search writes its levels into a model of its own, so the player's levels stay as the
        // test set them.
        UpgradeModel probe;
        for (int32_t l = 1; l < 100000; ++l) {
            probe.*level = l;
            if ((probe.*chance)() >= 1) return l;
        }
        // ADD_FAILURE marks the test failed without leaving the function, because the fatal ASSERT
        // macros cannot be used where a value is returned.
        ADD_FAILURE() << "the chance never reaches 1";
        return 1;
    }

    // The flag is a local captured by reference, so the result tells what UpgradeStat did before
    // it returned.
    bool Stat(UpgradeType type) {
        bool called = false;
        controller->UpgradeStat(type, [&] { called = true; });
        return called;
    }
};

TEST_F(StatUpgradeTest, AStatRisesForItsPriceAndCountsItsAchievement) {
    // Pointers to members let one loop read the level and the price of five different stats.
    struct Case {
        UpgradeType type;
        int32_t UpgradeModel::*level;
        BigInteger (UpgradeModel::*price)() const;
        const char* achievement;
    } cases[] = {
        {UpgradeType::ATTACK_POWER, &UpgradeModel::BaseAttackLevel, &UpgradeModel::BaseAttackLevelupPrice, "achievement_03"},
        {UpgradeType::CRITICAL_POWER, &UpgradeModel::CriticalAttackLevel, &UpgradeModel::CriticalAttackLevelupPrice,
         "achievement_04"},
        {UpgradeType::CRITICAL_ATTACK_CHANCE, &UpgradeModel::CriticalChanceLevel,
         &UpgradeModel::CriticalChanceLevelupPrice, "achievement_05"},
        {UpgradeType::SUPER_POWER, &UpgradeModel::SuperAttackLevel, &UpgradeModel::SuperAttackLevelupPrice, "achievement_06"},
        {UpgradeType::SUPER_ATTACK_CHANCE, &UpgradeModel::SuperChanceLevel, &UpgradeModel::SuperChanceLevelupPrice,
         "achievement_07"},
    };
    for (const auto& k : cases) {
        SCOPED_TRACE(EnumName(k.type));
        // The price depends on the current level, so it is read before the raise and kept for the
        // checks after it.
        const BigInteger price = (user().Upgrade.*k.price)();
        // With a price of 0 the stock of price - 1 would be negative and the refusal below would
        // prove nothing about being one short.
        ASSERT_GT(price, 0);
        inventory().Gold = price - 1;
        EXPECT_FALSE(Stat(k.type)) << "one gold short";
        EXPECT_EQ(user().Upgrade.*k.level, 1);
        EXPECT_EQ(inventory().Gold, price - 1);

        // The surplus of 7 shows that exactly the price is taken: price + 7 goes in and 7 must
        // remain.
        inventory().Gold = price + 7;
        // Brings the damage up to date before it is remembered. No refresh follows the raise, so
        // the higher value must come from the raise itself.
        numbers->Refresh();
        const BigInteger damageBefore = numbers->FinalBaseAttackDamage;
        EXPECT_TRUE(Stat(k.type));
        if (k.type == UpgradeType::ATTACK_POWER) {
            EXPECT_GT(numbers->FinalBaseAttackDamage, damageBefore) << "the stage numbers follow at once";
        }
        EXPECT_EQ(user().Upgrade.*k.level, 2);
        EXPECT_EQ(inventory().Gold, 7);
        // The refused attempt came first, so a count of 1 also shows that a refusal is not
        // counted.
        EXPECT_EQ(AchievementCount(k.achievement), 1);
    }
}

TEST_F(StatUpgradeTest, PowerLevelsStopAtTheCapAndAMissingPriceNeverPays) {
    // The amount does not fit a 64-bit literal and is parsed from text. The copy in rich later
    // shows that no refusal touched the gold.
    inventory().Gold = BigInteger::Parse("1000000000000000000000000000000").value();
    const BigInteger rich = inventory().Gold;
    // The level stands exactly on the cap, which must already refuse; one level under it would
    // still be open.
    user().Upgrade.BaseAttackLevel = setting().MaxStatLevel;
    EXPECT_FALSE(Stat(UpgradeType::ATTACK_POWER));
    EXPECT_EQ(user().Upgrade.BaseAttackLevel, setting().MaxStatLevel);

    // Past the end of the price ladder the price reads -1: no level is sold for it.
    setting().MaxStatLevel = 1000000;
    // The cap was just lifted to 1000000, so level 900000 lies under it and the price of -1 is
    // what has to stop the raise. A plain comparison of gold against -1 would pass, and paying it
    // would add one gold.
    user().Upgrade.BaseAttackLevel = 900000;
    ASSERT_EQ(user().Upgrade.BaseAttackLevelupPrice(), -1);
    EXPECT_FALSE(Stat(UpgradeType::ATTACK_POWER));
    EXPECT_EQ(inventory().Gold, rich);
    // Covers both refusals above, at the cap and past the ladder.
    EXPECT_EQ(AchievementCount("achievement_03"), 0);

    // Skills, weapons and classes are not raised here.
    EXPECT_FALSE(Stat(UpgradeType::SKILL_01));
    EXPECT_FALSE(Stat(UpgradeType::WEAPON));
}

TEST_F(StatUpgradeTest, EachHigherTierOpensWhenTheChanceBelowIsFull) {
    inventory().Gold = BigInteger::Parse("1000000000000000000000000000000").value();
    // A reference to the player's own model, so the levels written below are the ones the
    // controller reads.
    UpgradeModel& u = user().Upgrade;
    // The levels are searched for instead of written as numbers, so the test follows the balance
    // data when its chances change.
    const int32_t superFull = FullLevel(&UpgradeModel::SuperChanceLevel, &UpgradeModel::SuperChance);
    const int32_t ultimateFull = FullLevel(&UpgradeModel::UltimateChanceLevel, &UpgradeModel::UltimateChance);
    const int32_t hyperFull = FullLevel(&UpgradeModel::HyperChanceLevel, &UpgradeModel::HyperChance);

    // FullLevel returns the lowest full level, so one level less is the closest the chance gets
    // without being full.
    u.SuperChanceLevel = superFull - 1;
    EXPECT_FALSE(Stat(UpgradeType::ULTIMATE_POWER)) << "super chance just below full";
    EXPECT_FALSE(Stat(UpgradeType::ULTIMATE_ATTACK_CHANCE));
    u.SuperChanceLevel = superFull;
    EXPECT_FALSE(Stat(UpgradeType::SUPER_ATTACK_CHANCE)) << "a full chance rises no further";
    EXPECT_TRUE(Stat(UpgradeType::ULTIMATE_POWER));
    EXPECT_TRUE(Stat(UpgradeType::ULTIMATE_ATTACK_CHANCE));

    // The ultimate chance has just risen by one level, which is not enough: hyper needs it full.
    EXPECT_FALSE(Stat(UpgradeType::HYPER_POWER));
    u.UltimateChanceLevel = ultimateFull;
    EXPECT_TRUE(Stat(UpgradeType::HYPER_POWER));
    EXPECT_TRUE(Stat(UpgradeType::HYPER_ATTACK_CHANCE));

    // Exceed and unlimited both open on the hyper chance, whatever the exceed chance is.
    for (UpgradeType t : {UpgradeType::EXCEED_POWER, UpgradeType::EXCEED_ATTACK_CHANCE, UpgradeType::UNLIMITED_POWER,
                          UpgradeType::UNLIMITED_ATTACK_CHANCE})
        EXPECT_FALSE(Stat(t)) << EnumName(t);
    u.HyperChanceLevel = hyperFull;
    for (UpgradeType t : {UpgradeType::EXCEED_POWER, UpgradeType::EXCEED_ATTACK_CHANCE, UpgradeType::UNLIMITED_POWER,
                          UpgradeType::UNLIMITED_ATTACK_CHANCE})
        EXPECT_TRUE(Stat(t)) << EnumName(t);
    // One successful raise each leads to level 2. The exceed chance was still far from being set
    // to full when the unlimited stats rose.
    EXPECT_EQ(u.ExceedChanceLevel, 2);
    EXPECT_EQ(u.UnlimitedAttackLevel, 2);
}

TEST_F(StatUpgradeTest, BasicAttackTiers) {
    auto* tier = lookup::FindByType(user().BasicAttackUpgrade, BasicAttackType::BASIC_ATTACK_CRITICAL);
    ASSERT_NE(tier, nullptr);
    const int32_t level = tier->Level();
    const BigInteger price = tier->GetUpgradePrice();
    ASSERT_GT(price, 0);
    bool called = false;
    // The flag is cleared before each call; otherwise a success from an earlier raise would hide a
    // later refusal.
    auto raise = [&](BasicAttackType t) {
        called = false;
        controller->BasicAttackUpgradeStat(t, [&] { called = true; });
    };

    inventory().Gold = price - 1;
    raise(BasicAttackType::BASIC_ATTACK_CRITICAL);
    EXPECT_FALSE(called);
    EXPECT_EQ(tier->Level(), level);

    // Gold equal to the price is enough, and paying it leaves 0.
    inventory().Gold = price;
    raise(BasicAttackType::BASIC_ATTACK_CRITICAL);
    EXPECT_TRUE(called);
    EXPECT_EQ(tier->Level(), level + 1);
    EXPECT_EQ(inventory().Gold, 0);

    inventory().Gold = price * 1000;
    // The cap is moved down to the level the tier has now, which saves raising the tier to the
    // real cap.
    setting().MaxBasicAttackStatLevel = tier->Level();
    raise(BasicAttackType::BASIC_ATTACK_CRITICAL);
    EXPECT_FALSE(called) << "at the cap";
    raise(BasicAttackType::NONE);
    EXPECT_FALSE(called) << "no such tier";
    // Neither the raise at the cap nor the one for a type without a tier may take gold.
    EXPECT_EQ(inventory().Gold, price * 1000);
}

TEST_F(StatUpgradeTest, SkillsRiseForGoldUntilTheirCapAndAreFoundByExactId) {
    // The record is shared with the player's list, so later checks through it see what the
    // controller changed.
    auto skill = lookup::FindById(user().SkillInfo, "skill_02");
    ASSERT_TRUE(skill);
    const BigInteger cost = skill->GoldLevelupCost();
    ASSERT_GT(cost, 0);
    int calls = 0;
    // The index counts from zero: 1 stands for skill_02.
    auto raise = [&] { controller->UpgradeSkill(1, [&] { ++calls; }); };

    inventory().Gold = cost - 1;
    raise();
    EXPECT_EQ(calls, 0);
    inventory().Gold = cost;
    raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(skill->Level, 2);
    EXPECT_EQ(skill->GoldLevelUpCount, 1);
    EXPECT_EQ(inventory().Gold, 0);

    inventory().Gold = skill->GoldLevelupCost() * 100;
    skill->Level = setting().MaxSkillLevel;
    raise();
    EXPECT_EQ(calls, 1) << "at the cap";

    // An id in another letter case is another record: the lookup finds nothing.
    skill->Level = 2;
    // The level is under the cap again, so the changed id is what stops the raise. The record is
    // still in the list, but skill_02 no longer matches it.
    skill->Id = "Skill_02";
    raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(skill->Level, 2);
}

TEST_F(StatUpgradeTest, ExtraSkillsPayGoldOrEnhanceStonesAndKeepThePaymentOnAFailedRoll) {
    auto normal = lookup::FindById(user().SkillInfo, "skill_01");
    auto extra = lookup::FindById(user().SkillExInfo, "skillex_01");
    ASSERT_TRUE(normal && extra);
    bool called = false, rose = false;
    // Two flags keep two outcomes apart: no callback means refused before paying, a callback with
    // false means paid and failed. Only called is reset, so rose has a meaning only when called is
    // true.
    auto raise = [&] {
        called = false;
        controller->UpgradeSkillEx(0, [&](bool r) {
            called = true;
            rose = r;
        });
    };

    normal->Level = 1;
    inventory().EnhanceStone = 1000;
    raise();
    EXPECT_FALSE(called) << "the normal skill is below the step's condition level";

    const SkillExCostModel* step = extra->CostModel();
    ASSERT_NE(step, nullptr);
    // Reaching the condition level exactly is enough.
    normal->Level = step->ConditionLevel;
    const BigInteger gold = extra->GoldLevelupCost();
    const ItemData item = extra->ItemLevelUp();
    ASSERT_EQ(item.ItemType, GameItemType::ENHANCE_STONE);
    ASSERT_GT(item.Count, 0);

    // Not enough gold for the gold price: the stones pay; too few stones, nothing is spent.
    inventory().Gold = gold > 0 ? gold - 1 : BigInteger(0);
    // One stone short while the gold does not pay either, so neither way of paying is open.
    inventory().EnhanceStone = item.Count - 1;
    raise();
    EXPECT_FALSE(called);
    EXPECT_EQ(inventory().EnhanceStone, item.Count - 1);
    EXPECT_EQ(extra->Level, 0);

    inventory().EnhanceStone = item.Count + 3;
    raise();
    EXPECT_TRUE(called);
    EXPECT_TRUE(rose) << "the sample's first step always succeeds";
    EXPECT_EQ(inventory().EnhanceStone, 3);
    EXPECT_EQ(extra->Level, 1);
    // The count rises although stones paid for this level, so it does not tell how the level was
    // bought.
    EXPECT_EQ(extra->GoldLevelUpCount, 1);

    // A step whose rate is 0 always fails, and what was paid stays paid.
    auto next = balance->SkillExCostList.FindFirst([](const SkillExCostModel& r) { return r.Level == 2; });
    ASSERT_TRUE(next);
    // The found row is the one in the balance list, so this changes the rate the controller rolls
    // with.
    next->EnchantPer = 0;
    normal->Level = next->ConditionLevel;
    inventory().Gold = 0;
    inventory().EnhanceStone = 1000;
    // The price is read before the roll. If it were 20 stones, 980 of the 1000 would have to
    // remain although the level stays at 1.
    const ItemData second = extra->ItemLevelUp();
    raise();
    EXPECT_TRUE(called);
    EXPECT_FALSE(rose);
    EXPECT_EQ(extra->Level, 1);
    EXPECT_EQ(inventory().EnhanceStone, 1000 - second.Count);
}

TEST_F(StatUpgradeTest, EnchantSkillsRiseForGoldWhileTheirSkillIsLearned) {
    auto enchant = lookup::FindById(user().EnchantSkillInfo, "enchant_skill_01");
    ASSERT_TRUE(enchant);
    const BigInteger cost = enchant->GoldLevelupCost();
    ASSERT_GT(cost, 0);
    int calls = 0;
    auto raise = [&] { controller->UpgradeEnchantSkill(0, [&] { ++calls; }); };

    inventory().Gold = cost - 1;
    raise();
    EXPECT_EQ(calls, 0);
    inventory().Gold = cost;
    raise();
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(enchant->Level, 2);
    EXPECT_EQ(inventory().Gold, 0);

    inventory().Gold = enchant->GoldLevelupCost() * 10;
    // Level 0 means unlearned. The write goes to the player's own skill record, and the gold is
    // left ample so that it is not the reason for the refusal.
    lookup::FindById(user().SkillInfo, "skill_01")->Level = 0;
    raise();
    EXPECT_EQ(calls, 1) << "locked while its skill is unlearned";
    controller->UpgradeEnchantSkill(7, [&] { ++calls; });
    EXPECT_EQ(calls, 1) << "no such enchant skill";
}

TEST_F(StatUpgradeTest, MercenarySkillsPayHeartsPerRollAndGemsAtExpansionLevels) {
    auto skill = lookup::FindById(user().MercenarySkillInfo, "mercenary_skill_01");
    ASSERT_TRUE(skill);
    const auto* config = MercenarySkillModel::ConfigModel();
    // The expansion level must lie above 1, or level 1 below would not be a heart level.
    ASSERT_TRUE(config && config->levelExpansion > 1);
    bool called = false, success = false;
    auto raise = [&] {
        called = false;
        controller->UpgradeMercenarySkill(0, [&](bool s) {
            called = true;
            success = s;
        });
    };

    // Heart levels: the hearts go whatever the roll; the level follows the roll.
    skill->Level(1);
    const BigInteger hearts = skill->HeartLevelUpCost();
    inventory().Heart = hearts - 1;
    raise();
    EXPECT_FALSE(called);
    inventory().Heart = hearts;
    raise();
    ASSERT_TRUE(called);
    EXPECT_EQ(inventory().Heart, 0);
    // The roll is not seeded here, so both outcomes are accepted: level 2 after a success, level 1
    // after a failure, with the hearts at 0 either way.
    EXPECT_EQ(skill->Level(), success ? 2 : 1);

    // An expansion level rises for gems whatever the roll, and the gems go through the sync's ledger.
    skill->Level(config->levelExpansion);
    const int32_t gems = skill->GemLevelUpCost();
    ASSERT_GT(gems, 0);
    client->inventory->Gem(gems - 1);
    raise();
    EXPECT_FALSE(called);
    client->inventory->Gem(gems + 5);
    const int32_t changes = user().UnsyncedGemChangeCount;
    raise();
    ASSERT_TRUE(called);
    EXPECT_EQ(skill->Level(), config->levelExpansion + 1);
    // The total is the confirmed gems plus the unsynced change. With a cost of 100, 105 confirmed
    // and -100 unsynced make 5; the confirmed figure itself waits for the sync.
    EXPECT_EQ(client->TotalGem(), 5);
    EXPECT_EQ(client->UnsyncedGem, -gems);
    EXPECT_EQ(user().UnsyncedGemChangeCount, changes + 1);

    // Below the open stage nothing rises.
    user().StageProgress = setting().MercenaryOpenStageProgress - 1;
    inventory().Heart = BigInteger(1000000);
    skill->Level(2);
    raise();
    EXPECT_FALSE(called);
}

} // namespace
