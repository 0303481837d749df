#include <gtest/gtest.h>

#include <limits>

#include <string>
#include <vector>

#include "RecordsWorld.h"
#include "engine/SceneObject.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/BasicAttackUpgradeInfoModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/UpgradeModel.h"
#include "game/model/UpgradeValues.h"
#include "support/TestWorld.h"
#include "support/TitleData.h"

namespace game {
namespace {

// Ten level rows (attack 10 .. 100, chances 0.01 .. 0.10), a growth row of x1.5 and +0.1 per level with
// the price ladder starting at tier 2, and a ladder of five tiers 100, 800, 1500, 2200, 2900 (steps of
// 700, so each of the seven levels of a tier adds exactly 100).
class UpgradeModelTest : public testsupport::RecordsWorld {
protected:
    void SetUp() override {
        for (int level = 1; level <= 10; ++level) {
            auto row = std::make_shared<UpgradeInfoModel>();
            row->Level = std::to_string(level);
            row->Attack = row->CriticalAttack = row->SuperAttack = row->ExceedAttack =
                std::to_string(10 * level);
            row->CriticalChance = row->SuperChance = "0.0" + std::to_string(level);
            if (level == 10) row->CriticalChance = row->SuperChance = "0.10";
            balance->UpgradeInfoList.Add(row);
        }
        auto first = std::make_shared<AdditionalUpgradeInfoModel>();
        first->AttackMultiplier = "9"; // row 0 is never read
        first->AttackPriceStartTier = "4";
        auto growth = std::make_shared<AdditionalUpgradeInfoModel>();
        growth->AttackMultiplier = growth->SuperAttackMultiplier = "1.5";
        growth->AttackPriceStartTier = growth->CriticalChancePriceStartTier = "2";
        growth->CriticalChanceAdd = growth->SuperChanceAdd = "0.1";
        balance->AdditionalUpgradeInfoList.Add(first);
        balance->AdditionalUpgradeInfoList.Add(growth);
        for (int tier = 1; tier <= 5; ++tier) {
            auto row = std::make_shared<GoldInfoModel>();
            row->Tier = std::to_string(tier);
            row->Value = std::to_string(100 + 700 * (tier - 1));
            balance->RequiredGoldInfoList.Add(row);
        }
        growth->BasicAttackPriceStartTier = growth->UltimateBasicAttackPriceStartTier = "1";
        BasicAttackUpgradeValueInfoModel normal;
        normal.Type = BasicAttackType::BASIC_ATTACK_NORMAL;
        normal.Multiple = 1.5;
        normal.Base = 5;
        AddRow(balance->BasicAttackUpgradeValueInfo, normal);
    }

    // A discount relic at a level whose value is effect x level.
    void OwnDiscountRelic(const std::string& effect, int32_t level) {
        RelicInfoModel row;
        row.Id = "legendary_relic_01";
        row.DefaultEffect = "0";
        row.EffectPower = effect;
        row.MaxLevel = "-1";
        AddRow(balance->LegendaryRelicInfoList, row);
        auto relic = Own<LegendaryRelicModel>(inventory().LegendaryRelicList, "legendary_relic_01", level);
        relic->LegendaryRelicType = LegendaryRelicType::UPGRADE_DISCOUNT;
    }

    static BasicAttackUpgradeInfoModel Tier(BasicAttackType type, int32_t level) {
        BasicAttackUpgradeInfoModel tier;
        tier.Type = type;
        tier.Level(level);
        return tier;
    }
};

struct LevelCase {
    int32_t level;
    const char* value;
};

TEST_F(UpgradeModelTest, BaseAttackReadsTheRowsThenGrowsInTwoQuantisedHalves) {
    const std::vector<LevelCase> cases = {
        {1, "10"},   {2, "20"}, {10, "100"}, {11, "150"}, // l = 1, h = 0: x * 1.5
        {12, "225"},                                      // l = 2, h = 1: x * 1.5 * 1.5
        {13, "337"}, // l = 3, h = 1: 100 * 2.25 = 225, then * 1.5 = 337.5 truncated
    };
    for (const auto& c : cases) {
        UpgradeModel upgrade;
        upgrade.BaseAttackLevel = c.level;
        EXPECT_EQ(upgrade.BaseAttack().ToString(), c.value) << c.level;
        upgrade.BaseAttackLevel = c.level - 1;
        EXPECT_EQ(upgrade.NextBaseAttack().ToString(), c.value) << c.level;
    }
}

TEST_F(UpgradeModelTest, FloorsBelowLevelTwo) {
    UpgradeModel upgrade; // every level 1
    EXPECT_EQ(upgrade.SuperAttackPercent(), BigInteger(100));
    EXPECT_EQ(upgrade.ExceedAttackPercent(), BigInteger(500));
    EXPECT_EQ(upgrade.UnlimitedAttackPercent(), BigInteger(500));
    EXPECT_EQ(upgrade.CriticalAttackPercent(), BigInteger(10)); // no floor: row 0
    EXPECT_FLOAT_EQ(upgrade.SuperChance(), 0.0f);
    EXPECT_FLOAT_EQ(upgrade.CriticalChance(), 0.01f);
    EXPECT_EQ(upgrade.NextSuperAttackPercent(), BigInteger(20));
    upgrade.SuperAttackLevel = 11;
    EXPECT_EQ(upgrade.SuperAttackPercent(), BigInteger(150));
}

TEST_F(UpgradeModelTest, ChancesGrowLinearlyAndStopAtOne) {
    const std::vector<std::pair<int32_t, float>> cases = {
        {1, 0.01f}, {10, 0.10f}, {11, 0.2f}, {19, 1.0f}, {500, 1.0f}};
    for (const auto& [level, chance] : cases) {
        UpgradeModel upgrade;
        upgrade.CriticalChanceLevel = level;
        EXPECT_FLOAT_EQ(upgrade.CriticalChance(), chance) << level;
        EXPECT_LE(upgrade.NextCriticalChance(), 1.0f);
    }
    EXPECT_FLOAT_EQ(UpgradeModel::GetSuperChanceAdded(0.5f, 12), 0.7f);
}

TEST_F(UpgradeModelTest, PricesClimbSevenLevelsPerTierAndEndWithTheLadder) {
    const std::vector<LevelCase> cases = {
        {1, "1600"},              // tier 2 at its start: twice its lower value 800
        {2, "1700"},              // each level of the tier adds a seventh of the step to the next tier
        {7, "2200"},              // the last level of tier 2
        {8, "3000"},              // tier 3 starts: 2 x 1500
        {15, "4400"},             // tier 4, the last that has a row above it
        {21, "5000"}, {22, "-1"}, // tier 5 is the last row: no price beyond it
        {1000, "-1"},
    };
    for (const auto& c : cases) {
        UpgradeModel upgrade;
        upgrade.BaseAttackLevel = c.level;
        EXPECT_EQ(upgrade.BaseAttackLevelupPrice().ToString(), c.value) << c.level;
        upgrade.CriticalChanceLevel = c.level;
        EXPECT_EQ(upgrade.CriticalChanceLevelupPrice().ToString(), c.value) << c.level;
    }
    EXPECT_EQ(UpgradeModel::Lerp(BigInteger(100), BigInteger(800), 7), BigInteger(800));
    EXPECT_EQ(UpgradeModel::Lerp(BigInteger(100), BigInteger(800), 3), BigInteger(400));
}

TEST_F(UpgradeModelTest, StartTiersOutsideTheLadderHaveNoPrice) {
    for (int32_t start : {0, -3, 5, 6})
        EXPECT_EQ(UpgradeModel::GetGoldTableReferencedValue(start, 1), BigInteger(-1)) << start;
    EXPECT_EQ(UpgradeModel::GetGoldTableReferencedValue(1, 1), BigInteger(200));
}

TEST_F(UpgradeModelTest, ShortTablesClampInsteadOfReadingPastTheirEnd) {
    balance->UpgradeInfoList.rows().resize(3); // levels 1 to 3 only
    balance->AdditionalUpgradeInfoList.rows().resize(1);
    UpgradeModel upgrade;
    upgrade.BaseAttackLevel = 5;
    EXPECT_EQ(upgrade.BaseAttack(), BigInteger(30)); // the last row
    upgrade.BaseAttackLevel = 11;
    EXPECT_EQ(upgrade.BaseAttack(), BigInteger(270));            // last row x the remaining growth row's 9
    EXPECT_EQ(upgrade.BaseAttackLevelupPrice(), BigInteger(-1)); // its start tier 4, level 11: tier 5

    balance->UpgradeInfoList = {};
    balance->AdditionalUpgradeInfoList = {};
    EXPECT_EQ(upgrade.BaseAttack(), BigInteger(0));
    EXPECT_FLOAT_EQ(upgrade.CriticalChance(), 0.0f);
    EXPECT_EQ(upgrade.BaseAttackLevelupPrice(), BigInteger(-1));
}

TEST_F(UpgradeModelTest, TextsThatAreNoNumbersGiveZeroValuesAndNoPrice) {
    balance->UpgradeInfoList.At(0)->Attack = "lots";
    balance->AdditionalUpgradeInfoList.At(1)->AttackPriceStartTier = "two";
    UpgradeModel upgrade;
    EXPECT_EQ(upgrade.BaseAttack(), BigInteger(0));
    EXPECT_EQ(upgrade.BaseAttackLevelupPrice(), BigInteger(-1));
}

TEST_F(UpgradeModelTest, ADiscountRelicLowersPricesButNeverBelowOnePercent) {
    const std::vector<std::pair<const char*, const char*>> cases = {
        {"-10", "1280"}, // level 2: -20 %, 1600 x 80 / 100
        {"-50", "16"},   // -100 %: the factor stops at 1
        {"-90", "16"},
        {"0", "1600"},
    };
    for (const auto& [effect, price] : cases) {
        inventory().LegendaryRelicList.clear();
        balance->LegendaryRelicInfoList = {};
        OwnDiscountRelic(effect, 2);
        UpgradeModel upgrade;
        EXPECT_EQ(upgrade.BaseAttackLevelupPrice().ToString(), price) << effect;
    }
}

TEST_F(UpgradeModelTest, BasicAttackPowerRoundsHalvesToEven) {
    const std::vector<std::pair<int32_t, int64_t>> cases = {
        {1, 5},  {2, 7}, // 5 + round(1.5) = 5 + 2
        {3, 8},          // 5 + 3
        {4, 9},          // 5 + round(4.5) = 5 + 4
        {6, 13},         // 5 + round(7.5) = 5 + 8
    };
    for (const auto& [level, power] : cases) {
        EXPECT_EQ(Tier(BasicAttackType::BASIC_ATTACK_NORMAL, level).GetBasicAttackPower(), BigInteger(power))
            << level;
        // A stored level of 0 reads as 1: the level before level 1 is no tier of its own.
        if (level > 1) {
            EXPECT_EQ(Tier(BasicAttackType::BASIC_ATTACK_NORMAL, level - 1).GetNextBasicAttackPower(),
                      BigInteger(power))
                << level;
        }
    }
    // A tier without its value row has no power to compute.
    EXPECT_EQ(Tier(BasicAttackType::BASIC_ATTACK_HYPER, 3).GetBasicAttackPower(), BigInteger(0));
}

// Each attack stat valued by its figures read once gives what the stat's own function gives from the
// tables, at the table's levels, past them where the growth multiplies, and where no growth is given;
// in 64 bits wherever that fits.
TEST_F(UpgradeModelTest, AnAttackStatByItsFiguresIsTheStatByTheTables) {
    const UpgradeTables tables{&balance->UpgradeInfoList, &balance->AdditionalUpgradeInfoList};
    struct Stat {
        UpgradeAttackStat stat;
        int32_t UpgradeModel::*level;
        BigInteger (*value)(const UpgradeModel&, const UpgradeTables&);
    };
    const Stat stats[] = {
        {UpgradeAttackStat::Base, &UpgradeModel::BaseAttackLevel, upgrade::BaseAttack},
        {UpgradeAttackStat::Critical, &UpgradeModel::CriticalAttackLevel, upgrade::CriticalAttackPercent},
        {UpgradeAttackStat::Super, &UpgradeModel::SuperAttackLevel, upgrade::SuperAttackPercent},
        {UpgradeAttackStat::Ultimate, &UpgradeModel::UltimateAttackLevel, upgrade::UltimateAttackPercent},
        {UpgradeAttackStat::Hyper, &UpgradeModel::HyperAttackLevel, upgrade::HyperAttackPercent},
        {UpgradeAttackStat::Exceed, &UpgradeModel::ExceedAttackLevel, upgrade::ExceedAttackPercent},
        {UpgradeAttackStat::Unlimited, &UpgradeModel::UnlimitedAttackLevel, upgrade::UnlimitedAttackPercent},
    };
    for (const Stat& stat : stats) {
        const AttackStatFigures figures = upgrade::ReadAttackStatFigures(tables, stat.stat);
        for (const int32_t level : {0, 1, 2, 7, 10, 11, 12, 31, 150, 1000}) {
            UpgradeModel model;
            model.*stat.level = level;
            const BigInteger expected = stat.value(model, tables);
            EXPECT_EQ(upgrade::AttackStatValue(figures, level), expected) << static_cast<int>(stat.stat) << " at " << level;
            const auto small = upgrade::SmallAttackStatValue(figures, level);
            // x1.5 a level from level 10's 100 stays in 64 bits for a while
            if (level <= 31) {
                EXPECT_TRUE(small.has_value()) << static_cast<int>(stat.stat) << " at " << level;
            }
            if (small) {
                EXPECT_EQ(BigInteger(*small), expected) << static_cast<int>(stat.stat) << " at " << level;
            }
        }
    }
    // the base attack grows past 64 bits: 100 x 1.5^990
    EXPECT_FALSE(upgrade::SmallAttackStatValue(upgrade::ReadAttackStatFigures(tables, UpgradeAttackStat::Base), 1000));
}

// Each chance stat by its figures read once gives what its own function gives from the tables: at the
// table's levels, past them where the growth adds up to the whole chance, and where no growth is given.
TEST_F(UpgradeModelTest, AChanceStatByItsFiguresIsTheStatByTheTables) {
    const UpgradeTables tables{&balance->UpgradeInfoList, &balance->AdditionalUpgradeInfoList};
    struct Stat {
        UpgradeChanceStat stat;
        int32_t UpgradeModel::*level;
        float (*value)(const UpgradeModel&, const UpgradeTables&);
    };
    const Stat stats[] = {
        {UpgradeChanceStat::Critical, &UpgradeModel::CriticalChanceLevel, upgrade::CriticalChance},
        {UpgradeChanceStat::Super, &UpgradeModel::SuperChanceLevel, upgrade::SuperChance},
        {UpgradeChanceStat::Ultimate, &UpgradeModel::UltimateChanceLevel, upgrade::UltimateChance},
        {UpgradeChanceStat::Hyper, &UpgradeModel::HyperChanceLevel, upgrade::HyperChance},
        {UpgradeChanceStat::Exceed, &UpgradeModel::ExceedChanceLevel, upgrade::ExceedChance},
        {UpgradeChanceStat::Unlimited, &UpgradeModel::UnlimitedChanceLevel, upgrade::UnlimitedChance},
    };
    for (const Stat& stat : stats) {
        const ChanceStatFigures figures = upgrade::ReadChanceStatFigures(tables, stat.stat);
        for (const int32_t level : {0, 1, 2, 7, 10, 11, 13, 19, 20, 500}) {
            UpgradeModel model;
            model.*stat.level = level;
            EXPECT_EQ(upgrade::ChanceStatValue(figures, level), stat.value(model, tables))
                << static_cast<int>(stat.stat) << " at " << level;
        }
    }
}

// The 64-bit power is the big one wherever it fits 64 bits, and none where it does not.
TEST(BasicAttackPower, The64BitPowerIsTheBigOneWhereItFits) {
    const double inf = std::numeric_limits<double>::infinity();
    struct Case {
        double multiple;
        int32_t base;
        int32_t steps;
        bool fits;
    };
    const Case cases[] = {
        {1.5, 5, 3, true},                // 5 + round(4.5) = 5 + 4
        {-2.5, 7, 1, true},               // 7 + round(-2.5) = 7 - 2
        {1e18, 2'000'000'000, 9, true},   // 9e18 + 2e9, just under 2^63
        {1e18, 2'000'000'000, 10, false}, // 1e19 leaves 64 bits
        {9.223372036e18, std::numeric_limits<int32_t>::max(), 1, false}, // the sum passes 2^63
        {-9.2e18, std::numeric_limits<int32_t>::min(), 1, true},
        {inf, 1, 1, false},
        {std::numeric_limits<double>::quiet_NaN(), 3, 1, false},
    };
    for (const Case& c : cases) {
        game::BasicAttackUpgradeValueInfoModel row;
        row.Multiple = c.multiple;
        row.Base = c.base;
        const auto small = game::upgrade::SmallBasicAttackPower(row, c.steps);
        ASSERT_EQ(small.has_value(), c.fits) << c.multiple << " x " << c.steps;
        if (!small) continue;
        EXPECT_EQ(BigInteger(*small), game::upgrade::BasicAttackPower(row, c.steps)) << c.multiple << " x " << c.steps;
    }
}

TEST_F(UpgradeModelTest, ABasicAttackTierReadAtLevelZeroReportsAndKeepsOne) {
    auto tier = Tier(BasicAttackType::BASIC_ATTACK_NORMAL, 0);
    EXPECT_EQ(tier.GetBasicAttackPower(), BigInteger(5));
    EXPECT_EQ(tier.Level(), 1);
}

TEST_F(UpgradeModelTest, BasicAttackPricesClimbFortyTwoLevelsPerTier) {
    const std::vector<LevelCase> cases = {
        {1, "200"},   // tier 1 at its start: 2 x 100
        {42, "883"},  // 100 + (100 + 700 x 41 / 42)
        {43, "1600"}, // one tier up, t = 0
        {168, "5083"}, {169, "-1"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Tier(BasicAttackType::BASIC_ATTACK_NORMAL, c.level).GetUpgradePrice().ToString(), c.value)
            << c.level;
        // A type without a start column starts the ladder at tier 1.
        EXPECT_EQ(Tier(BasicAttackType::NONE, c.level).GetUpgradePrice().ToString(), c.value) << c.level;
    }
    EXPECT_EQ(BasicAttackUpgradeInfoModel::BaseAttackGoldLerp(BigInteger(100), BigInteger(800), 21),
              BigInteger(450));
    // A start column that is missing from the row is no number: no price.
    EXPECT_EQ(Tier(BasicAttackType::BASIC_ATTACK_HYPER, 1).GetUpgradePrice(), BigInteger(-1));
}

TEST_F(UpgradeModelTest, HigherBasicAttackTiersWaitForTheChanceBeforeThem) {
    const auto ultimate = Tier(BasicAttackType::BASIC_ATTACK_ULTIMATE, 1);
    EXPECT_TRUE(ultimate.CheckLock());
    user().Upgrade.SuperChanceLevel = 20; // 10 x 0.1 + 0.10, capped at 1
    EXPECT_FALSE(ultimate.CheckLock());
    EXPECT_TRUE(Tier(BasicAttackType::BASIC_ATTACK_HYPER, 1).CheckLock());
    EXPECT_FALSE(Tier(BasicAttackType::BASIC_ATTACK_NORMAL, 1).CheckLock());
    EXPECT_FALSE(Tier(BasicAttackType::BASIC_ATTACK_SUPER, 1).CheckLock());
}

TEST_F(UpgradeModelTest, BasicAttackMaxLevelComesFromTheSettings) {
    setting().MaxBasicAttackStatLevel = 5;
    EXPECT_FALSE(Tier(BasicAttackType::BASIC_ATTACK_NORMAL, 4).IsMaxLevel());
    EXPECT_TRUE(Tier(BasicAttackType::BASIC_ATTACK_NORMAL, 5).IsMaxLevel());
}

TEST(UpgradeMultiplied, HugeGrowthIsCappedAndStaysFinite) {
    // 10^400 overflows a double: each half is limited to the largest finite double before truncation.
    const BigInteger v = UpgradeModel::GetMutlipliedValue(BigInteger(1), 10.0, 10 + 800);
    EXPECT_GT(v.ToString().size(), 300u);
    EXPECT_EQ(UpgradeModel::GetMutlipliedValue(BigInteger(7), 1.0, 11), BigInteger(7));
}

TEST_F(UpgradeModelTest, LevelsAtTheThirtyTwoBitLimitsStayInRange) {
    constexpr int32_t kMin = std::numeric_limits<int32_t>::min();
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    UpgradeModel upgrade;
    upgrade.BaseAttackLevel = kMax;
    upgrade.CriticalChanceLevel = kMax;
    EXPECT_EQ(upgrade.NextBaseAttack(), upgrade.BaseAttack()) << "the next level of the top level is itself";
    EXPECT_EQ(upgrade.NextCriticalChance(), upgrade.CriticalChance());
    EXPECT_EQ(UpgradeModel::GetMutlipliedValue(BigInteger(7), 1.5, kMin), BigInteger(0));
    EXPECT_EQ(UpgradeModel::GetCriticalChanceAdded(0.5f, kMin), UpgradeModel::GetCriticalChanceAdded(0.5f, kMin + 1));
}

class UpgradeSampleTest : public testsupport::TestWorld {};

TEST_F(UpgradeSampleTest, TheSampleLadderRisesLevelByLevelUntilItEnds) {
    auto& balance = engine::SceneObject::Create("Balance").AddComponent<BalanceInfoManager>();
    ASSERT_TRUE(balance.LoadTitleData(testsupport::SampleTitleData()));
    UpgradeModel upgrade;
    BigInteger lastPrice(0), lastAttack(0);
    bool ended = false;
    for (int32_t level = 1; level <= 800; ++level) {
        upgrade.BaseAttackLevel = level;
        const BigInteger price = upgrade.BaseAttackLevelupPrice();
        if (price == BigInteger(-1)) {
            ended = true;
        } else {
            ASSERT_FALSE(ended) << "a price after the end of the ladder at level " << level;
            EXPECT_GE(price, lastPrice) << level;
            lastPrice = price;
        }
        const BigInteger attack = upgrade.BaseAttack();
        EXPECT_GT(attack, lastAttack) << level;
        lastAttack = attack;
    }
    EXPECT_TRUE(ended);
    upgrade.CriticalChanceLevel = 10;
    EXPECT_GT(upgrade.NextCriticalChance(), upgrade.CriticalChance());
}

} // namespace
} // namespace game
