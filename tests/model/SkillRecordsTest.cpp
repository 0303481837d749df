/*
 * Checks prices, effects, locks and success chances of the normal, extra, enchant and mercenary
 * skills. The fixture's helpers add a balance row and, where needed, the matching owned record,
 * and the models then find their rows and linked skills by Id. Normal and extra skills depend on
 * each other: the extra skill's next cost step sets the level at which the normal one must wait,
 * and a step paid in gold takes its price from the normal skill. Settings, balance, user and
 * inventory are shared by the models under test, so a change to one of them shows in the next
 * call.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordsWorld.h"
#include "engine/Random.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/MercenarySkillModel.h"
#include "game/model/SkillExModel.h"
#include "game/model/SkillModel.h"

using namespace game;

namespace {

class SkillRecordsTest : public testsupport::RecordsWorld {
protected:
    // Small round caps and an opening stage that the tests below rely on, for example level 100 as
    // the normal skill's cap and stage 10 for mercenary skills.
    SkillRecordsTest() {
        setting().MaxSkillLevel = 100;
        setting().MaxEnchantSkillLevel = 50;
        setting().MaxMercenarySkillLevel = 30;
        setting().MercenaryOpenStageProgress = 10;
    }

    // Adds the balance row and the owned skill together. The returned pointer is the same object
    // the user holds, so a test that changes Level through it also changes what linked skills see.
    std::shared_ptr<SkillModel> Skill(const std::string& id, const std::string& power, int64_t cost,
                                      int32_t level) {
        SkillInfoModel row;
        row.Id = id;
        row.EffectPower = power;
        row.GoldLevelupCostValue = cost;
        AddRow(balance->SkillInfoList, row);
        auto skill = std::make_shared<SkillModel>();
        skill->Id = id;
        skill->Level = level;
        user().SkillInfo.push_back(skill);
        return skill;
    }
    // The link runs from the extra skill's row to the normal skill's Id, and both models use it to
    // find each other.
    std::shared_ptr<SkillExModel> Extra(const std::string& id, const std::string& link, float power) {
        SkillExInfoModel row;
        row.Id = id;
        row.EffectPowerValue = power;
        row.LinkSkill = link;
        AddRow(balance->SkillExInfoList, row);
        auto ex = std::make_shared<SkillExModel>();
        ex->Id = id;
        user().SkillExInfo.push_back(ex);
        return ex;
    }
    // One row of the extra skill's cost table: the step it pays for, the normal skill level it
    // requires, and either gold or an item as payment. The rate is in hundredths of a percent, so
    // 5000 is 50 %. Without an item the row carries Id -1.
    void CostStep(int32_t step, int32_t conditionLevel, bool gold, GameItemType item, int32_t count,
                  int32_t enchantPer = 5000) {
        SkillExCostModel row;
        row.Level = step;
        row.ConditionLevel = conditionLevel;
        row.EnchantPer = enchantPer;
        row.GoldNeed = gold;
        row.Costitem = ItemData{item, item == GameItemType::None ? -1 : 6, count};
        AddRow(balance->SkillExCostList, row);
    }
    // The relic's effect is d plus e times its level: "0" and "-10" at level 2 give -20 percent.
    // The type is set on the owned relic by hand, since the row here does not carry it.
    void DiscountRelic(const std::string& d, const std::string& e, int32_t level) {
        RelicInfoModel row;
        row.Id = "legendary_relic_01";
        row.DefaultEffect = d;
        row.EffectPower = e;
        row.MaxLevel = "-1";
        AddRow(balance->LegendaryRelicInfoList, row);
        auto relic = Own<LegendaryRelicModel>(inventory().LegendaryRelicList, "legendary_relic_01", level);
        relic->LegendaryRelicType = LegendaryRelicType::UPGRADE_DISCOUNT;
    }
    void MercenaryConfig(int32_t minPercent, int32_t maxPercent) {
        MercenarySkillConfigInfoModel config;
        config.minPercent = minPercent;
        config.maxPercent = maxPercent;
        AddRow(balance->MercenarySkillInfo.Config, config);
    }
    // Start values and multipliers are fixed except for hearts, so effects run 7, 10, 13 and gem
    // prices 10, 20, 40 as the level rises from 1.
    void MercenaryRow(const std::string& id, float heartMultiplier, int64_t startHeart) {
        MercenarySkillInfoModel row;
        row.Id = id;
        row.startEffectPower = 7;
        row.effectPowerMultipler = 3;
        row.startHeartCost = startHeart;
        row.heartCostMultipler = heartMultiplier;
        row.startGemCost = 10;
        row.gemCostMultipler = 2;
        AddRow(balance->MercenarySkillInfo.MercenarySkill, row);
    }
};

// Price is the base plus the base times 1.75^count cut to a whole number. For count 3, 1.75^3 =
// 5.36 becomes 5, giving 1000 + 5000 = 6000. Counts 0 and 1 both cut to 1 and cost the same; at -5
// the power cuts to 0 and only the base is left.
TEST_F(SkillRecordsTest, NormalSkillCostDoublesFromTruncatedPowers) {
    auto skill = Skill("skill_01", "10", 1000, 1);
    struct Case {
        int32_t count;
        int64_t cost;
    } cases[] = {{0, 2000}, {1, 2000}, {2, 4000}, {3, 6000}, {4, 10000}, {-5, 1000}};
    for (const auto& k : cases)
        EXPECT_EQ(skill->GetLevelupCost(k.count), k.cost) << k.count;
}

// 1.75^1250 is about 10^304, just inside the range of a double, so larger powers are multiplied
// together from pieces as big integers. 2502 splits into 1250 + 1250 + 2, and the last piece is
// 1.75^2 = 3.06 cut to 3. Cutting each piece separately is part of the expected result.
TEST_F(SkillRecordsTest, CostPowerIsSplitAtTwelveHundredFifty) {
    auto skill = Skill("skill_01", "10", 1, 1);
    const BigInteger whole = BigInteger::FromDouble(std::pow(1.75, 1250.0));
    EXPECT_EQ(skill->GetLevelupCost(1250), BigInteger(1) + whole);
    EXPECT_EQ(skill->GetLevelupCost(2502), BigInteger(1) + whole * whole * BigInteger(3));
    // Far beyond anything a player reaches: no price rather than exhausted memory.
    EXPECT_EQ(skill->GetLevelupCost(std::numeric_limits<int32_t>::max()), -1);
}

// The price is read before the relic exists, then after it is added, levelled up and the count is
// raised. Each change must reach the next read, so a cached price may not outlive any of these
// inputs.
TEST_F(SkillRecordsTest, DiscountRelicLowersThePriceAndRefreshesTheCache) {
    auto skill = Skill("skill_01", "10", 1000, 1);
    EXPECT_EQ(skill->GoldLevelupCost(), 2000);
    DiscountRelic("0", "-10", 2); // -20 %
    EXPECT_EQ(skill->GoldLevelupCost(), 1600);
    inventory().LegendaryRelicList.front()->Level = 50; // -500 %: the factor never falls below 1
    EXPECT_EQ(skill->GoldLevelupCost(), 20);
    // Count 2 raises the undiscounted price to 4000, and the lowest factor of 1 percent leaves 40,
    // as it left 20 of 2000.
    skill->GoldLevelUpCount = 2;
    EXPECT_EQ(skill->GoldLevelupCost(), 40);
}

// Each level adds 2 to the base of 200 here. The three bonus sources are summed, 1 + 2 + 3 = 6
// levels, which gives 200 + 12 = 212.
TEST_F(SkillRecordsTest, EffectCountsEveryBonusLevel) {
    auto skill = Skill("skill_01", "200", 1, 1);
    EXPECT_FLOAT_EQ(skill->EffectPower(), 200.0f);
    EXPECT_FLOAT_EQ(skill->NextEffectPower(), 202.0f);
    skill->BonusLevel = 1;
    skill->BonusLevelByRune = 2;
    skill->BonusLevelByOrb = 3;
    EXPECT_FLOAT_EQ(skill->EffectPower(), 212.0f);
}

// The two skills take turns. With a next step that requires level 5, the normal skill may rise at
// level 4 while the extra one is blocked; at level 5 the roles swap until the extra skill has
// taken its step.
TEST_F(SkillRecordsTest, NormalSkillLevelsOnlyBelowTheExtraSkillsNextCondition) {
    auto skill = Skill("skill_01", "10", 1000, 4);
    auto ex = Extra("skillex_02", "skill_01", 20);
    CostStep(1, 5, true, GameItemType::None, 0);
    inventory().Gold = 17000;
    EXPECT_EQ(skill->ExInfoModel(), ex);
    EXPECT_EQ(ex->NarmalSkillInfoModel(), skill);
    EXPECT_TRUE(skill->IsLevelUp());
    EXPECT_TRUE(skill->CanLevelUp());
    EXPECT_FALSE(ex->IsLevelUpActivated());
    EXPECT_FALSE(ex->CanLevelUp());

    skill->Level = 5; // reached the condition: now the extra skill moves, the normal one waits
    EXPECT_FALSE(skill->IsLevelUp());
    EXPECT_TRUE(ex->IsLevelUpActivated());
    EXPECT_EQ(ex->GoldLevelupCost(), 17000); // the normal skill's price at the condition level: 1.75^5 -> 16
    EXPECT_TRUE(ex->CanLevelUp());
    // One gold short of the 17000 needed: the price must be covered in full, and having exactly
    // that amount is enough.
    inventory().Gold = 16999;
    EXPECT_FALSE(ex->CanLevelUp());
}

TEST_F(SkillRecordsTest, CapsAndMissingPricesStopALevelUp) {
    auto skill = Skill("skill_01", "10", 1000, 100);
    inventory().Gold = 1000000;
    EXPECT_FALSE(skill->IsLevelUp()); // at the cap
    skill->Level = 3;
    EXPECT_TRUE(skill->CanLevelUp());

    SkillModel orphan; // no row: price -1, never affordable
    orphan.Id = "skill_99";
    orphan.Level = 1;
    EXPECT_EQ(orphan.GoldLevelupCost(), -1);
    // Gold is plentiful here, so a bare comparison with -1 would pass; the missing price has to be
    // refused on its own.
    EXPECT_FALSE(orphan.CanLevelUp());
}

// The Id picks a start value, 50 for skillex_02 and skillex_03 and 10 otherwise, even for unknown
// Ids. Steps after the first add a growing share of the power: 300 at level 3 adds 300 × (1 + 2) /
// 100 = 9 for 19, and 100 at level 5 adds 100 × (1 + 2 + 3 + 4) / 100 = 10 for 60.
TEST_F(SkillRecordsTest, ExtraSkillEffectByStep) {
    struct Case {
        const char* id;
        float power;
        int32_t level;
        float effect;
    } cases[] = {
        {"skillex_01", 300, 1, 10}, {"skillex_02", 300, 1, 50}, {"skillex_03", 300, 1, 50},
        {"skillex_01", 300, 3, 19}, {"skillex_02", 100, 5, 60}, {"unknown_id", 300, 1, 10},
        {"MaxCnt", 300, 1, 10},
    };
    for (const auto& k : cases) {
        // skillex_02 appears with two different powers, so the old rows must go or a lookup by Id
        // could find the earlier one.
        balance->SkillExInfoList = {};
        auto ex = Extra(k.id, "skill_01", k.power);
        EXPECT_NEAR(ex->getEffectPow(k.level), k.effect, 1e-4) << k.id << " " << k.level;
    }
}

TEST_F(SkillRecordsTest, ExtraSkillPaidWithEnhanceStones) {
    auto skill = Skill("skill_01", "10", 1000, 7);
    auto ex = Extra("skillex_01", "skill_01", 20);
    CostStep(1, 7, false, GameItemType::ENHANCE_STONE, 30);
    // A step paid with an item has no gold price, and -1 says so; the stones alone then decide
    // whether it is affordable.
    EXPECT_EQ(ex->GoldLevelupCost(), -1);
    EXPECT_EQ(ex->ItemLevelUp().Count, 30);
    inventory().EnhanceStone = 29;
    EXPECT_FALSE(ex->CanLevelUp());
    inventory().EnhanceStone = 30;
    EXPECT_TRUE(ex->CanLevelUp());
    // Past the last row the item is None with Id -1, the rate is 0 and the roll fails, so a
    // finished table cannot be upgraded further.
    ex->GoldLevelUpCount = 1; // no row for step 2
    EXPECT_EQ(ex->ItemLevelUp().Id, -1);
    EXPECT_EQ(ex->ItemLevelUp().ItemType, GameItemType::None);
    EXPECT_FALSE(ex->CanLevelUp());
    EXPECT_EQ(ex->EnchantPer(), 0);
    EXPECT_FALSE(ex->isUpgradeSuccess());
}

TEST_F(SkillRecordsTest, ExtraSkillRollAgainstItsRate) {
    Skill("skill_01", "10", 1000, 7);
    auto ex = Extra("skillex_01", "skill_01", 20);
    CostStep(1, 7, true, GameItemType::None, 0, 10000); // 100 %
    for (int i = 0; i < 50; ++i)
        EXPECT_TRUE(ex->isUpgradeSuccess());
    balance->SkillExCostList = {};
    CostStep(1, 7, true, GameItemType::None, 0, 1); // 0.01 %
    int successes = 0;
    for (int i = 0; i < 1000; ++i)
        successes += ex->isUpgradeSuccess() ? 1 : 0;
    // At 1 in 10000 about 0.1 successes are expected in 1000 rolls, so the limit of 10 leaves
    // ample room for chance while still catching a rate read in the wrong unit.
    EXPECT_LT(successes, 10);
}

// The lock follows the linked normal skill's level, not the enchant skill's own, which is already
// 3 while it is locked. The effect counts levels from 1: 5 + 1.5 × 2 = 8 at level 3 and 9.5 at the
// next.
TEST_F(SkillRecordsTest, EnchantSkillIsLockedUntilItsSkillHasALevel) {
    auto skill = Skill("skill_01", "10", 1000, 0);
    EnchantSkillInfoModel row;
    row.Id = "enchant_skill_01";
    row.EffectPowerValue = 5;
    row.EffectPowerMultiplerValue = 1.5f;
    row.LinkSkill = "skill_01";
    row.StartGoldValue = 100;
    row.GoldMultipleValue = 2;
    AddRow(balance->EnchantSkillInfoList, row);
    EnchantSkillModel enchant;
    enchant.Id = "enchant_skill_01";
    enchant.Level = 3;
    inventory().Gold = 1000000;
    EXPECT_TRUE(enchant.IsLock());
    EXPECT_FALSE(enchant.CanLevelUp());
    skill->Level = 1;
    EXPECT_FALSE(enchant.IsLock());
    EXPECT_TRUE(enchant.CanLevelUp());
    EXPECT_FLOAT_EQ(enchant.EffectPower(), 8.0f);
    EXPECT_FLOAT_EQ(enchant.NextEffectPower(), 9.5f);
    // Priced at the level: 100 + 100 × 2^3.
    EXPECT_EQ(enchant.GoldLevelupCost(), 900);
    enchant.Level = 50;
    EXPECT_FALSE(enchant.CanLevelUp()); // at the cap
}

// Zero reads as 1, so a record whose level was never stored behaves like a first-level skill.
TEST_F(SkillRecordsTest, MercenarySkillLevelReadsOneWhenNeverSet) {
    MercenarySkillModel skill;
    EXPECT_EQ(skill.Level(), 1);
    skill.Level(0);
    EXPECT_EQ(skill.Level(), 1);
    skill.Level(12);
    EXPECT_EQ(skill.Level(), 12);
}

// The maximum M is limited to 100, and the chance is M + 1 minus the remainder of level by M, but
// not less than the minimum. Level 50 with M = 100 gives 101 - 50 = 51; level 95 would give 6 and
// is raised to 10; level 100 leaves remainder 0 and gives 101. A maximum of 250 counts as 100, so
// level 3 gives 98.
TEST_F(SkillRecordsTest, MercenarySkillSuccessChanceFallsWithTheLevel) {
    struct Case {
        int32_t minPercent, maxPercent, level, percent;
    } cases[] = {
        {10, 100, 1, 100}, {10, 100, 50, 51}, {10, 100, 95, 10}, {10, 100, 100, 101}, {10, 100, 101, 100},
        {-5, 40, 39, 2},   {0, 250, 3, 98},   {10, 0, 1, 0}, // no maximum: no remainder by zero, every roll
                                                             // fails
    };
    for (const auto& k : cases) {
        // Emptied first so that the case's own configuration is the one in the list.
        balance->MercenarySkillInfo.Config = {};
        MercenaryConfig(k.minPercent, k.maxPercent);
        MercenarySkillModel skill;
        skill.Level(k.level);
        EXPECT_EQ(skill.GetLevelUpPercent(), k.percent) << k.maxPercent << " " << k.level;
    }
    // The last case's zero maximum is still in place, so these rolls run against a chance of 0.
    MercenarySkillModel skill;
    for (int i = 0; i < 100; ++i)
        EXPECT_FALSE(skill.IsUpgradeSuccess());
}

TEST_F(SkillRecordsTest, MercenarySkillWithoutConfigurationNeverSucceeds) {
    MercenarySkillModel skill;
    EXPECT_EQ(skill.GetLevelUpPercent(), 0);
    EXPECT_FALSE(skill.IsUpgradeSuccess());
    // Added after the same skill has already answered 0, which shows that the missing
    // configuration is not remembered.
    MercenaryConfig(10, 100);
    EXPECT_EQ(skill.GetLevelUpPercent(), 100);
    EXPECT_TRUE(skill.IsUpgradeSuccess());
}

// Powers use level - 1. Hearts cut the power to a whole number but use at least 1: 1.5^1 becomes
// 1, so level 2 still costs 1000, and 1.5^2 = 2.25 makes level 3 cost 2000. Gems have no such
// minimum, so level -3 gives 10 × 2^-4 = 0.625, cut to 0. The effect is linear, 7 + 3 × (level -
// 1), and goes negative at -3.
TEST_F(SkillRecordsTest, MercenarySkillPrices) {
    MercenaryRow("mercenary_skill_01", 1.5f, 1000);
    MercenarySkillModel skill;
    skill.Id = "mercenary_skill_01";
    struct Case {
        int32_t level;
        int64_t hearts;
        int32_t gems;
        int64_t effect;
    } cases[] = {
        {1, 1000, 10, 7}, {2, 1000, 20, 10}, {3, 2000, 40, 13}, {4, 3000, 80, 16}, {-3, 1000, 0, -5}};
    for (const auto& k : cases) {
        skill.Level(k.level);
        EXPECT_EQ(skill.HeartLevelUpCost(), k.hearts) << k.level;
        EXPECT_EQ(skill.GemLevelUpCost(), k.gems) << k.level;
        EXPECT_EQ(skill.GetEffectPower(), k.effect) << k.level;
    }
    skill.Level(1);
    EXPECT_EQ(skill.GetNextEffectPower(), 10);
}

TEST_F(SkillRecordsTest, MercenarySkillNeedsAMercenaryTheStageAndTheCurrency) {
    MercenaryConfig(10, 100);
    MercenaryRow("mercenary_skill_02", 2, 500);
    MercenarySkillModel skill;
    skill.Id = "mercenary_skill_02";
    // Exactly the first level's prices, 500 hearts and 10 gems, so both ways of paying just
    // succeed once the other conditions hold.
    inventory().Heart = 500;
    inventory().Gem(10);
    user().StageProgress = 10;
    EXPECT_TRUE(skill.IsLock());
    EXPECT_FALSE(skill.CanLevelUp(false));
    auto mercenary = std::make_shared<MercenaryModel>();
    inventory().SelectedMercenary(mercenary);
    EXPECT_TRUE(skill.CanLevelUp(false));
    EXPECT_TRUE(skill.CanLevelUp(true));
    // One gem short refuses payment in gems. The stage check that follows pays in hearts, so it
    // does not depend on this shortage.
    inventory().Gem(9);
    EXPECT_FALSE(skill.CanLevelUp(true));
    user().StageProgress = 9;
    EXPECT_FALSE(skill.CanLevelUp(false));
    user().StageProgress = 10;
    skill.Level(30);
    EXPECT_FALSE(skill.CanLevelUp(false));
}

// Three Ids have their own multiplier; other Ids, including an empty one, get 1, which leaves a
// multiplied damage value unchanged.
TEST_F(SkillRecordsTest, AdditionalDamageByMercenarySkillId) {
    struct Case {
        const char* id;
        int32_t multiplier;
    } cases[] = {{"mercenary_skill_01", 70}, {"mercenary_skill_02", 80},
                 {"mercenary_skill_03", 90}, {"NONE", 1},
                 {"mercenary_skill_04", 1},  {"", 1}};
    for (const auto& k : cases) {
        MercenarySkillModel skill;
        skill.Id = k.id;
        EXPECT_EQ(skill.GetAdditionalDamageMultiplier(), k.multiplier) << k.id;
    }
}

} // namespace
