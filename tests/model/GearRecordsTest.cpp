/*
 * Checks the prices, bonuses and level-up chances that gear records work out from balance rows. A
 * test adds rows to the tables of the shared balance object, gives a record an Id and a level or
 * level-up counts, and compares what its getters return. The record finds its row by Id at lookup
 * time, so the tables have to be filled before the getters that need them are read. Row columns
 * hold text, which is why unreadable numbers are tried beside extreme ones. The expected numbers
 * are worked out by hand from small base values, so a changed formula shows up as a wrong literal.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "RecordsWorld.h"
#include "game/model/ClassModel.h"
#include "game/model/EchoModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/PetModel.h"
#include "game/model/RelicModel.h"
#include "game/model/TrophyModel.h"
#include "game/model/WeaponModel.h"

using namespace game;

namespace {

class GearRecordsTest : public testsupport::RecordsWorld {
protected:
    // Rank, berserk power and attack speed are fixed here because the cases vary only gold power
    // and cost; the class growth test asserts these fixed values, so change both together.
    void ClassRow(const std::string& id, const std::string& goldPower, const std::string& cost) {
        ClassInfoModel row;
        row.Id = id;
        row.Rank = "S";
        row.GoldPower = goldPower;
        row.BerserkPower = "1.5";
        row.AttackSpeedPower = "0.25";
        row.LevelupCost = cost;
        AddRow(balance->ClassInfoList, row);
    }
    // Takes the table as a parameter because normal and legendary relics share the same row type.
    // The value at level L is DefaultEffect + EffectPower * L, so 5 and 3 give 8 at level 1.
    void RelicRow(BalanceTable<RelicInfoModel>& table, const std::string& id, const std::string& d,
                  const std::string& e, const std::string& max) {
        RelicInfoModel row;
        row.Id = id;
        row.DefaultEffect = d;
        row.EffectPower = e;
        row.MaxLevel = max;
        AddRow(table, row);
    }
};

TEST_F(GearRecordsTest, ClassGrowsOnePercentOfItsFirstLevelPerLevel) {
    ClassRow("class_01", "2", "50");
    ClassModel c;
    c.Id = "class_01";
    struct Case {
        int32_t level;
        double gold;
        int64_t cost;
        int32_t chance;
    } cases[] = {
        {1, 2.0, 50, 100}, {11, 2.2, 550, 90}, {100, 3.98, 5000, 1}, {101, 4.0, 100, 0}, {150, 4.98, 100, 0}};
    for (const auto& k : cases) {
        c.Level = k.level;
        EXPECT_NEAR(c.GoldIncomeMultiplier(), k.gold, 1e-12) << k.level;
        EXPECT_EQ(c.LevelupCost(), k.cost) << k.level;
        EXPECT_EQ(c.LevelUpChancePercent(), k.chance) << k.level;
    }
    EXPECT_EQ(c.ClassRank(), "S");
    EXPECT_FLOAT_EQ(c.BerserkChargeSpeedMultiplier(), 1.5f);
    EXPECT_FLOAT_EQ(c.AttackSpeedMultiplier(), 0.25f);
}

TEST_F(GearRecordsTest, WeaponKeepsTheRowItFoundFirst) {
    WeaponInfoModel row;
    row.Id = "weapon_03";
    row.AttackPower = "10";
    row.LevelupCost = "1,000"; // permissive: group separators
    // AddRow stores its own copy of the row and returns a handle to it. That lets the local row be
    // altered and added again below without touching the first one.
    auto first = AddRow(balance->WeaponInfoList, row);
    row.AttackPower = "99";
    AddRow(balance->WeaponInfoList, row); // a second row of the same id is never used
    WeaponModel w;
    w.Id = "weapon_03";
    w.Level = 2;
    // Level 2 is one step above the first level: 10 * 1.01 = 10.1. Had the second row been picked,
    // the result would be 99.99.
    EXPECT_DOUBLE_EQ(w.BaseAttackMultiplier(), 10.1);
    EXPECT_EQ(w.LevelupCost(), 2000);
    first->AttackPower = "20"; // the record holds the row itself
    EXPECT_DOUBLE_EQ(w.BaseAttackMultiplier(), 20.2);
}

TEST_F(GearRecordsTest, MissingRowOrUnreadableTextGivesNoValueAndNoPrice) {
    // Neither column is a number. A value then reads as 0 while a price reads as -1, so a caller
    // can tell an unknown price from a free upgrade.
    ClassRow("class_02", "two", "x");
    ClassModel unreadable;
    unreadable.Id = "class_02";
    unreadable.Level = 5;
    EXPECT_EQ(unreadable.GoldIncomeMultiplier(), 0);
    EXPECT_EQ(unreadable.LevelupCost(), -1);

    WeaponModel missing;
    missing.Id = "weapon_77";
    missing.Level = 5;
    EXPECT_EQ(missing.InfoModel(), nullptr);
    EXPECT_EQ(missing.BaseAttackMultiplier(), 0);
    EXPECT_EQ(missing.LevelupCost(), -1);
    // Above level 100 the price is the flat 100 and no longer depends on the row's cost, so even a
    // record without a row has one.
    missing.Level = 101; // the gem price needs no row
    EXPECT_EQ(missing.LevelupCost(), 100);
}

TEST_F(GearRecordsTest, ExtremeLevelsNeitherOverflowNorCrash) {
    ClassRow("class_01", "2", "50");
    ClassModel c;
    c.Id = "class_01";
    // Level - 1 does not fit in int32_t here, so the growth step has to be computed in a wider
    // type to stay defined.
    c.Level = std::numeric_limits<int32_t>::min();
    EXPECT_TRUE(std::isfinite(c.GoldIncomeMultiplier()));
    MercenaryInfoModel row;
    row.Id = "mercenary_01";
    row.LevelupCost = "10";
    AddRow(balance->MercenaryInfoList, row);
    MercenaryModel m;
    m.Id = "mercenary_01";
    m.Level = std::numeric_limits<int32_t>::max(); // 1.5^L is capped at the largest double
    // The row's cost of 10 multiplies a factor already at the largest double. The product has to
    // be formed as a BigInteger, since in double it would become infinity.
    EXPECT_GT(m.LevelupCost(), BigInteger::FromDouble(std::numeric_limits<double>::max()));
}

TEST_F(GearRecordsTest, RelicValueCapAndChance) {
    RelicRow(balance->RelicInfoList, "relic_02", "5", "3", "-1");
    RelicRow(balance->RelicInfoList, "relic_05", "1", "2", "10");
    RelicModel attack;
    attack.Id = "relic_02";
    attack.RelicType = RelicType::BASE_ATTACK;
    struct Case {
        int32_t level;
        int32_t value;
        int32_t chance;
    } cases[] = {{0, 5, 101}, {1, 8, 100}, {80, 245, 21}, {81, 248, 20}, {500, 1505, 20}};
    for (const auto& k : cases) {
        attack.Level = k.level;
        EXPECT_EQ(attack.IntValueWithLevel(), k.value) << k.level;
        EXPECT_FLOAT_EQ(attack.FloatValueWithLevel(), static_cast<float>(k.value)) << k.level;
        EXPECT_EQ(attack.LevelUpChancePercent(), k.chance) << k.level;
        EXPECT_FALSE(attack.IsMaxLevel()) << "-1 is no maximum";
    }
    attack.Level = 1;
    // Only the bonus matching RelicType returns the value; the getters of other types return 0, so
    // a caller can add up bonuses without checking types first.
    EXPECT_EQ(attack.BaseAttackMultiplier(), 8);
    EXPECT_EQ(attack.GoldIncomeMultiplier(), 0);
    EXPECT_EQ(attack.BerserkPointReduce(), 0);

    RelicModel capped;
    capped.Id = "relic_05";
    capped.RelicType = RelicType::BERSERK_POINT;
    capped.Level = 9;
    EXPECT_FALSE(capped.IsMaxLevel());
    // 1 + 2 * 9 = 19. Level 9 is still below the maximum of 10, and reaching 10 exactly counts as
    // the maximum.
    EXPECT_EQ(capped.BerserkPointReduce(), 19);
    capped.Level = 10;
    EXPECT_TRUE(capped.IsMaxLevel());
}

TEST_F(GearRecordsTest, RelicWithoutReadableDataCountsAsAtItsCap) {
    RelicRow(balance->RelicInfoList, "relic_06", "1,5", "2", "ten");
    RelicModel broken;
    broken.Id = "relic_06";
    broken.Level = 3;
    // One unreadable column voids the whole value: the readable EffectPower of 2 would have given
    // 6 at level 3, yet the result is 0.
    EXPECT_EQ(broken.IntValueWithLevel(), 0); // integer columns take no group separators
    // An unreadable maximum counts as reached, which keeps a relic with damaged data from being
    // levelled further. The record without a row below behaves the same way.
    EXPECT_TRUE(broken.IsMaxLevel());
    RelicModel missing;
    missing.Id = "relic_99";
    EXPECT_TRUE(missing.IsMaxLevel());
}

TEST_F(GearRecordsTest, LegendaryRelicBonusesFollowItsType) {
    RelicRow(balance->LegendaryRelicInfoList, "legendary_relic_01", "-2", "-3", "20");
    LegendaryRelicModel discount;
    discount.Id = "legendary_relic_01";
    discount.Level = 4;
    discount.LegendaryRelicType = LegendaryRelicType::UPGRADE_DISCOUNT;
    // Both columns are negative and the sign is kept: -2 + -3 * 4 = -14. The discount getter
    // passes on that negative number.
    EXPECT_EQ(discount.IntValueWithLevel(), -14);
    EXPECT_FLOAT_EQ(discount.UpgradeCostReducePercent(), -14.0f);
    EXPECT_FLOAT_EQ(discount.UltimateAttackMultiplier(), 0.0f);
    EXPECT_EQ(discount.LevelUpChancePercent(), 100);
    // Changing the type on the same record moves the value to another getter at once, so the bonus
    // is chosen on each read and not fixed at the first one.
    discount.LegendaryRelicType = LegendaryRelicType::SKILL2_ATTACK;
    EXPECT_FLOAT_EQ(discount.SKill2AttackMultiplier(), -14.0f);
    EXPECT_FLOAT_EQ(discount.UpgradeCostReducePercent(), 0.0f);
}

TEST_F(GearRecordsTest, MercenaryHeartCostGrowsByTruncatedPowersOfOneAndAHalf) {
    MercenaryInfoModel row;
    row.Id = "mercenary_01";
    row.AttackPower = "4";
    row.MercenaryAttackPower = "0.5";
    row.LevelupCost = "10";
    AddRow(balance->MercenaryInfoList, row);
    MercenaryModel m;
    m.Id = "mercenary_01";
    // The power is cut to a whole number before it is multiplied by the row's cost. At level 2,
    // 2.25 becomes 2 and the price is 20; multiplying first would give 22.
    const int64_t costs[] = {10, 20, 30, 50}; // 1.5^1..4 truncate to 1, 2, 3, 5
    for (int level = 1; level <= 4; ++level) {
        m.Level = level;
        EXPECT_EQ(m.LevelupCost(), costs[level - 1]) << level;
    }
    m.Level = 1;
    EXPECT_DOUBLE_EQ(m.BaseAttackMultiplier(), 4);
    EXPECT_DOUBLE_EQ(m.MercenaryAttackMultiplier(), 0.5);
    EXPECT_EQ(m.LevelUpChancePercent(), 100);
}

TEST_F(GearRecordsTest, EchoCostComesFromTheRowOfItsRank) {
    EchoInfoModel row;
    row.Id = "echo_01";
    row.Rank = "A";
    row.AttackPower = "3";
    row.AllcriticalPower = "2";
    AddRow(balance->EchoInfoList, row);
    // The same local row is reused, so echo_02 keeps the powers of echo_01 and differs in Id and
    // Rank.
    row.Id = "echo_02";
    row.Rank = "B";
    AddRow(balance->EchoInfoList, row);
    EchoLevelUpCostBaseModel cost;
    cost.Rank = "A";
    cost.Value = "5050";
    AddRow(balance->EchoLevelUpCostBase, cost);
    cost.Rank = "B";
    cost.Value = "100";
    AddRow(balance->EchoLevelUpCostBase, cost);

    EchoModel a;
    a.Id = "echo_01";
    struct Case {
        int32_t level;
        int32_t cost;
    } cases[] = {{1, 2}, {99, 100}, {2, 3}};
    for (const auto& k : cases) {
        a.Level = k.level;
        EXPECT_EQ(a.LevelUpCost(), k.cost) << k.level;
    }
    a.Level = 1;
    EXPECT_DOUBLE_EQ(a.EchoAttackMultiplier(), 3);
    EXPECT_FLOAT_EQ(a.AllCriticalPower(), 2.0f);
    a.Level = 3;
    // Echo growth compounds, unlike the linear growth of classes and weapons: two steps above
    // level 1 multiply attack by 1.05 twice and critical power by 1.03 twice.
    EXPECT_DOUBLE_EQ(a.EchoAttackMultiplier(), 3 * 1.05 * 1.05);
    EXPECT_FLOAT_EQ(a.AllCriticalPower(), 2.0f * std::pow(1.03f, 2.0f));

    EchoModel b;
    b.Id = "echo_02";
    b.Level = 1;
    EXPECT_EQ(b.LevelUpCost(), 1); // 0.0396 rounds to 0, raised to 1

    EchoModel unknown;
    unknown.Id = "echo_09";
    // Without an echo row there is no rank to look up a cost by, so the price is -1 and not the
    // minimum of 1.
    EXPECT_EQ(unknown.LevelUpCost(), -1);
}

TEST_F(GearRecordsTest, PetPricesGrowWithTheirOwnCounts) {
    PetInfoModel row;
    row.Id = "pet_01";
    row.EffectPower = "5";
    row.GoldLevelupCost = "100";
    row.HeartLevelupCost = "40";
    AddRow(balance->PetInfoList, row);
    PetModel p;
    p.Id = "pet_01";
    p.Level = 3;
    // Effect power grows with Level, 5 * (1 + 0.01 * 2) = 5.1, while the prices below follow the
    // level-up counts.
    EXPECT_DOUBLE_EQ(p.EffectPower(), 5.1);
    struct Case {
        int32_t count;
        int64_t gold;
        int64_t heart;
        int32_t merge;
    } cases[] = {{0, 200, 40, 2}, {2, 400, 80, 6}, {3, 600, 120, 8}, {4, 1000, 200, 10}};
    for (const auto& k : cases) {
        p.GoldLevelUpCount = p.HeartLevelUpCount = p.PetLevelUpCount = k.count;
        EXPECT_EQ(p.GoldLevelupCost(), k.gold) << k.count;
        EXPECT_EQ(p.HeartLevelupCost(), k.heart) << k.count;
        EXPECT_EQ(p.PetLevelupCost(), k.merge) << k.count;
    }
    // The reward is the plain heart column. The counts are still 4 from the last case, where the
    // heart price is 200, so selling does not follow the grown price.
    EXPECT_EQ(p.PetSellReward(), 40);
}

TEST_F(GearRecordsTest, TrophyEffectsAndPrices) {
    TrophyInfoModel row;
    row.Id = "trophy_01";
    row.EffectPower = "2";
    row.HeartLevelupCost = "30";
    AddRow(balance->TrophyInfoList, row);
    row.Id = "trophy_02";
    row.HeartLevelupCost = "99999999999";
    AddRow(balance->TrophyInfoList, row);
    TrophyModel t;
    t.Id = "trophy_01";
    t.Level = 11;
    // Level 11 is ten steps above the first. The multiplying form doubles the 2 to 4, while the
    // additive form raises it by ten to 12.
    EXPECT_FLOAT_EQ(t.EffectPowerWithMultiply(), 4.0f);
    EXPECT_FLOAT_EQ(t.EffectPowerWithAddition(), 12.0f);
    t.HeartLevelUpCount = 2;
    // 1.5^2 = 2.25 is cut to 2, so the price is 30 * 2 = 60. The merge price follows its own
    // count: 2 * (3 + 1) = 8.
    EXPECT_EQ(t.HeartLevelupCost(), 60);
    t.TrophyLevelUpCount = 3;
    EXPECT_EQ(t.TrophyLevelupCost(), 8);
    EXPECT_EQ(t.TrophySellReward(), 30);
    TrophyModel big;
    big.Id = "trophy_02";
    // The column's 99999999999 does not fit the 32-bit reward, so it is held at the largest
    // int32_t instead of wrapping.
    EXPECT_EQ(big.TrophySellReward(), std::numeric_limits<int32_t>::max());
}

TEST_F(GearRecordsTest, RecordsBeforeTheTablesExistLookAgainLater) {
    engine::Destroy(balance);
    // A frame runs after the destroy request so that the old tables are gone before the record's
    // first lookup.
    Frame();
    PetModel p;
    p.Id = "pet_01";
    EXPECT_EQ(p.InfoModel(), nullptr);
    auto& object = engine::SceneObject::Create("Tables");
    auto& tables = object.AddComponent<BalanceInfoManager>();
    PetInfoModel row;
    row.Id = "pet_01";
    row.EffectPower = "5";
    AddRow(tables.PetInfoList, row);
    // A failed lookup is not remembered, so the same record finds the row once tables exist. A
    // successful one is kept, as the weapon test shows.
    EXPECT_NE(p.InfoModel(), nullptr);
}

} // namespace
