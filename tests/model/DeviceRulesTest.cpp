/*
 * Checks the rules for rerolling wing stats, upgrading the wing body and rerolling costume buffs,
 * together with the values and totals derived from them. Each fixture builds on RecordsWorld,
 * seeds the shared random generator, and fills the balance tables and the player's stock. The rule
 * objects then work on that shared state, so tests compare the returned result with what was
 * charged or changed. A wing stat reroll writes to the owned wing itself, while body upgrades and
 * costume rerolls take the payment but leave the new level or buff for the caller to apply.
 * Frequency tests count thousands of draws against a tolerance.
 */
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "engine/Random.h"
#include "game/model/Internal_Costume.h"
#include "game/model/Internal_Wing.h"
#include "game/shell/InGameUtil.h"
#include "model/RecordsWorld.h"

namespace game {
namespace {

// The weight stays text because the draw reads it from SummonPower. Both owned bonuses share one
// range, while the equipment bonuses are 1, 2 and 3, so a returned value shows which stat was
// read.
WingInfoModel Rank(const char* letter, const char* weight, int32_t min = 100, int32_t max = 130) {
    WingInfoModel row;
    row.Rank = letter;
    row.SummonPower = weight;
    row.OwnedStatBonus1Min = row.OwnedStatBonus2Min = min;
    row.OwnedStatBonus1Max = row.OwnedStatBonus2Max = max;
    row.EquipmentStatBonus1 = 1;
    row.EquipmentStatBonus2 = 2;
    row.EquipmentStatBonus3 = 3;
    return row;
}

// Gives each wing test one owned wing, 1000 gems and known prices. Tests that need other amounts
// overwrite them before calling the rules.
class WingRulesTest : public testsupport::RecordsWorld {
protected:
    WingRulesTest() {
        // A fixed seed makes the frequency tests repeatable; tests that compare draws seed again
        // themselves.
        engine::Random::InitState(7);
        // The weights add up to 1000, so each one reads as a share in thousandths: 700, 250 and 50
        // mean 70%, 25% and 5%.
        for (auto row : {Rank("E", "700"), Rank("D", "250"), Rank("C", "50")}) AddRow(balance->WingInfoList, row);
        wing = std::make_shared<WingInstanceModel>("wing_01", nullptr);
        // The list and the fixture hold the same object, so changes a rule makes to the owned wing
        // can be read through the member.
        backend->purchasedWingList.push_back(wing);
        inventory().Gem(1000);
        // Indexed by the number of locked stats: no lock costs 50, one costs 100, two cost 200.
        setting().WingResetStatPriceList = {50, 100, 200, 400, 800};
        setting().WingUpgradePrice = 400;
        setting().WingMaxLevel = 100;
    }

    std::shared_ptr<WingInstanceModel> wing;
};

TEST_F(WingRulesTest, TheRankDrawGivesEachRankItsWeightTestingTheLastRowFirst) {
    std::map<std::string, int> seen;
    Internal_Wing rules;
    // Of 20000 draws about 1000 should be C, 5000 D and 14000 E. The tolerances are several
    // standard deviations wide, so an ordinary seed passes.
    for (int i = 0; i < 20000; ++i) ++seen[rules.GetResetEquipmentStat(balance->WingInfoList)];
    EXPECT_NEAR(seen["C"] / 20000.0, 0.05, 0.01);
    EXPECT_NEAR(seen["D"] / 20000.0, 0.25, 0.02);
    EXPECT_NEAR(seen["E"] / 20000.0, 0.70, 0.02);

    // Weights short of 1000: the remainder falls to "E" with sub-rank 0.
    BalanceTable<WingInfoModel> partial;
    // With a weight of 0 the only row can't be drawn, so every call must take the fallback,
    // although "E" isn't in this table at all.
    partial.Add(std::make_shared<WingInfoModel>(Rank("S", "0")));
    for (int i = 0; i < 50; ++i) {
        IResetOwnedStat owned = rules.GetResetOwnedStat(partial);
        EXPECT_EQ(owned.rank, "E");
        EXPECT_EQ(owned.subRank, "0");
    }
}

TEST_F(WingRulesTest, ExtremeWeightsNeitherOverflowTheDrawNorDrawANegativeRow) {
    BalanceTable<WingInfoModel> rows;
    // These are the ends of the signed 64-bit range. Adding the two largest weights would
    // overflow, so the total has to be limited. C is tested first and its weight covers the whole
    // draw, which leaves nothing for B.
    for (auto row : {Rank("A", "-9223372036854775808"), Rank("B", "9223372036854775807"),
                     Rank("C", "9223372036854775807")})
        rows.Add(std::make_shared<WingInfoModel>(row));
    Internal_Wing rules;
    for (int i = 0; i < 200; ++i) EXPECT_EQ(rules.GetResetEquipmentStat(rows), "C") << "the last row is tested first";

    // Negative weights must count as no chance and must not reduce the total. The 1000 of A is
    // then the whole range, even though B and C are tested before it.
    BalanceTable<WingInfoModel> negative;
    for (auto row : {Rank("A", "1000"), Rank("B", "-9223372036854775808"), Rank("C", "-9223372036854775808")})
        negative.Add(std::make_shared<WingInfoModel>(row));
    for (int i = 0; i < 200; ++i) EXPECT_EQ(rules.GetResetEquipmentStat(negative), "A");
}

TEST_F(WingRulesTest, ARerollChargesByTheLockCountAndKeepsLockedStats) {
    // Rank C with sub-rank 3 is a state a fresh draw would seldom repeat, so finding it unchanged
    // points to the lock.
    wing->WingOwnedStatBonusInfo.Stat1Rank = "C";
    wing->WingOwnedStatBonusInfo.Stat1SubRank = 3;
    ResetWingStatArgs args;
    args.targetWingId = "wing_01";
    args.isLockOwnedStat1 = true;
    args.isLockEquipmentStat3 = true;
    // No row in the balance list has rank X, so a reroll could never produce it; it survives only
    // if the lock is respected.
    wing->WingEquipmentStatBonusInfo.Stat3Rank = "X";

    IResetWingStat result = Internal_Wing().ResetWingStat(args);
    ASSERT_FALSE(result.error);
    // Two locks, one owned and one equipment, select entry 2 of the price list. The 200 gems leave
    // 800 of 1000, and the backend's tally of used gems rises by the same amount.
    EXPECT_EQ(result.requiredGem, 200);
    EXPECT_EQ(inventory().Gem(), 800);
    EXPECT_EQ(backend->UsedGem(), 200);
    EXPECT_EQ(wing->WingOwnedStatBonusInfo.Stat1Rank, "C");
    EXPECT_EQ(wing->WingOwnedStatBonusInfo.Stat1SubRank, 3);
    EXPECT_EQ(wing->WingEquipmentStatBonusInfo.Stat3Rank, "X");
    // The result must carry the stats as written to the wing, locked ones included, so a caller
    // can show it without reading the wing again.
    EXPECT_EQ(ToJson(result.WingOwnedStatBonusInfo), ToJson(wing->WingOwnedStatBonusInfo));
    EXPECT_EQ(ToJson(result.WingEquipmentStatBonusInfo), ToJson(wing->WingEquipmentStatBonusInfo));

    // Now all five stats are locked. The price reported is the last entry, 800, which is exactly
    // the balance left by the first reroll, and the wing must come out identical.
    args.isLockOwnedStat2 = args.isLockEquipmentStat1 = args.isLockEquipmentStat2 = true;
    const std::string before = ToJson(*wing);
    result = Internal_Wing().ResetWingStat(args);
    EXPECT_EQ(result.requiredGem, 800);
    EXPECT_EQ(ToJson(*wing), before);
}

TEST_F(WingRulesTest, ARerollShortOfGemsChangesNothing) {
    // One gem less than the 50 that a reroll without locks costs.
    inventory().Gem(49);
    const std::string before = ToJson(*wing);
    engine::Random::InitState(3);
    ResetWingStatArgs args;
    args.targetWingId = "wing_01";
    IResetWingStat result = Internal_Wing().ResetWingStat(args);
    EXPECT_TRUE(result.error);
    // A refused reroll reports a price of 0, not the price that couldn't be paid.
    EXPECT_EQ(result.requiredGem, 0);
    EXPECT_EQ(inventory().Gem(), 49);
    EXPECT_EQ(ToJson(*wing), before);
}

TEST_F(WingRulesTest, ARerollFailsForAWingNotOwnedOrAPriceListTooShort) {
    ResetWingStatArgs args;
    // The three failures are separate: no wing id set, an id that isn't in the owned list, and an
    // owned wing whose lock count has no price.
    EXPECT_TRUE(Internal_Wing().ResetWingStat(args).error);
    args.targetWingId = "wing_99";
    EXPECT_TRUE(Internal_Wing().ResetWingStat(args).error);
    args.targetWingId = "wing_01";
    args.isLockOwnedStat1 = true; // one lock prices from entry 1
    setting().WingResetStatPriceList = {50};
    EXPECT_TRUE(Internal_Wing().ResetWingStat(args).error);
    // Checked once at the end, so it covers all three failures: none of them may take gems.
    EXPECT_EQ(inventory().Gem(), 1000);
}

TEST_F(WingRulesTest, TheSameSeedGivesTheSameReroll) {
    ResetWingStatArgs args;
    args.targetWingId = "wing_01";
    engine::Random::InitState(42);
    const std::string first = ToJson(Internal_Wing().ResetWingStat(args));
    engine::Random::InitState(42);
    // The second reroll starts from a wing already changed by the first and with 50 gems less.
    // Equal results therefore mean that, without locks, the outcome depends on the seed and not on
    // the earlier stats.
    EXPECT_EQ(ToJson(Internal_Wing().ResetWingStat(args)), first);
}

TEST_F(WingRulesTest, BodyUpgradeChargesNormalFeathersFirstThenHotTimeOnes) {
    // The loop writes through this pointer, so the container must exist first.
    inventory().HotTimeItemContainer = std::make_unique<HotTimeItemContainer>();
    struct Case {
        int32_t feather, hotTime, wantFeather, wantHotTime;
    };
    // The price is 400. With 300 and 200, all 300 normal feathers go and 100 hot-time ones cover
    // the rest; with 500 and 200 the normal ones suffice; with 0 and 400 the hot-time stock pays
    // everything.
    for (const Case c : {Case{300, 200, 0, 100}, Case{500, 200, 100, 200}, Case{0, 400, 0, 0}}) {
        inventory().Feather = c.feather;
        inventory().HotTimeItemContainer->HotTimeFeather = c.hotTime;
        IUpgradeWingBody result = Internal_Wing().UpgradeWingBody();
        // Losing the upgrade roll isn't an error. The error flag only tells whether the attempt
        // could be made, and a lost attempt costs the same 400.
        ASSERT_FALSE(result.error);
        EXPECT_EQ(result.requiredFeather, 400);
        EXPECT_EQ(inventory().Feather, c.wantFeather);
        EXPECT_EQ(inventory().HotTimeItemContainer->HotTimeFeather, c.wantHotTime);
    }
}

TEST_F(WingRulesTest, BodyUpgradeFailuresChangeNothing) {
    // One feather short of the price of 400.
    inventory().Feather = 399;
    IUpgradeWingBody result = Internal_Wing().UpgradeWingBody();
    EXPECT_TRUE(result.error);
    EXPECT_EQ(inventory().Feather, 399);

    inventory().Feather = 1000;
    // Equal to the WingMaxLevel set by the fixture, so the upgrade is refused although there are
    // feathers enough, and the result still reports the current level.
    backend->wingBodyInfo->Level = 100;
    result = Internal_Wing().UpgradeWingBody();
    EXPECT_TRUE(result.error);
    EXPECT_EQ(result.previousLevel, 100);
    EXPECT_EQ(inventory().Feather, 1000);

    // The level goes back below the maximum so that only the price can cause the next failure. A
    // price of 0 is treated as an error, not as a free upgrade.
    backend->wingBodyInfo->Level = 1;
    setting().WingUpgradePrice = 0;
    EXPECT_TRUE(Internal_Wing().UpgradeWingBody().error);
    // A missing wing body must give an error as well; the price is valid again, so it can't be the
    // reason.
    backend->wingBodyInfo = nullptr;
    setting().WingUpgradePrice = 400;
    EXPECT_TRUE(Internal_Wing().UpgradeWingBody().error);
    EXPECT_EQ(inventory().Feather, 1000);
}

TEST_F(WingRulesTest, BodyUpgradeSucceedsWithTheLevelsChance) {
    // Exactly enough for the 4000 attempts of one case, since every attempt is charged, won or
    // lost.
    inventory().Feather = 400 * 4000;
    struct Case {
        int32_t level;
        double chance;
    };
    for (const Case c : {Case{30, 0.70}, Case{85, 0.20}}) {
        int wins = 0;
        for (int i = 0; i < 4000; ++i) {
            // Set again on each pass so that all attempts of a case are rolled at the same level.
            backend->wingBodyInfo->Level = c.level;
            IUpgradeWingBody result = Internal_Wing().UpgradeWingBody();
            ASSERT_FALSE(result.error);
            EXPECT_EQ(result.updatedLevel, result.isUpgradeSuccess ? c.level + 1 : c.level);
            EXPECT_EQ(backend->wingBodyInfo->Level, c.level); // the caller applies the result
            wins += result.isUpgradeSuccess;
        }
        // The two divisions give the share of 4000 attempts. At level 30 about 2800 wins are
        // expected, and 0.03 allows 120 either way.
        EXPECT_NEAR(wins / 2000.0 / 2, c.chance, 0.03) << c.level;
        // The case has used up all the feathers, so the next one needs a full stock again.
        inventory().Feather = 400 * 4000;
    }
}

TEST_F(WingRulesTest, WingValuesAndTheEquippedWing) {
    WingInfoModel row = Rank("E", "0", 100, 130);
    // Each sub-rank adds a third of the range: (130 - 100) / 3 = 10. Sub-rank 2 gives 120, and 5
    // counts as 3 and gives 130.
    for (int s : {0, 1, 2, 3, 5}) EXPECT_EQ(row.GetOwnedStatBonus1Value(s), 100 + 10 * std::min(s, 3));
    // A range narrower than 3 has no step in whole numbers: (12 - 10) / 3 = 0, so even sub-rank 3
    // stays at the minimum of 10.
    row.OwnedStatBonus2Max = 12;
    row.OwnedStatBonus2Min = 10;
    for (int s : {0, 3}) EXPECT_EQ(row.GetOwnedStatBonus2Value(s), 10);

    // The index counts from 0 and the id from 1 with at least two digits, so index 9 gives
    // "wing_10" and -1 gives "wing_00". The flag changes only the prefix.
    EXPECT_EQ(WingInstanceModel::EquippedWingId(-1, false), "wing_00");
    EXPECT_EQ(WingInstanceModel::EquippedWingId(0, false), "wing_01");
    EXPECT_EQ(WingInstanceModel::EquippedWingId(9, false), "wing_10");
    EXPECT_EQ(WingInstanceModel::EquippedWingId(10, true), "wingQA_11");
    // Set before the instances are built, because they are compared with the equipped index: 0
    // matches "wing_01" only.
    inventory().WingIndex = 0;
    EXPECT_TRUE(WingInstanceModel("wing_01", nullptr).IsEquipment);
    EXPECT_FALSE(WingInstanceModel("wing_02", nullptr).IsEquipment);

    std::map<std::string, std::string> custom{
        {"OwnedStatInfo", R"({"Stat1Rank":"D","Stat1SubRank":2,"Stat2Rank":"C","Stat2SubRank":1})"},
        {"EquipmentStatInfo", "not json"}};
    // The two entries are parsed independently, so damaged equipment text doesn't cost the wing
    // its owned stats.
    WingInstanceModel parsed("wing_03", &custom);
    EXPECT_EQ(parsed.OwnedStatBonus1Rank(), "D");
    // Rank D finds its row in the fixture's balance list, and sub-rank 2 gives 100 + 2 * 10.
    EXPECT_EQ(parsed.OwnedStatBonus1Value(), 120);
    EXPECT_EQ(parsed.EquipmentStatBonus2Rank(), "E"); // the damaged entry keeps the defaults
    EXPECT_EQ(parsed.EquipmentStatBonus2Value(), 2);
    // A rank without a row is worth 0 instead of failing.
    parsed.WingEquipmentStatBonusInfo.Stat1Rank = "Z";
    EXPECT_EQ(parsed.EquipmentStatBonus1Value(), 0);

    WingBodyInstanceModel body(true, 5);
    // Lowered so that both ways of setting a level meet the limit: an update to 9 and a stored
    // "42" each end at 5.
    setting().WingMaxLevel = 5;
    EXPECT_EQ(body.OwnedStatBonusValue(), 6);
    EXPECT_EQ(body.EquipmentStatBonusValue(), 5);
    body.UpdateWingBodyLevel(9);
    EXPECT_EQ(body.Level, 5);
    std::map<std::string, std::string> level{{"Level", "42"}};
    EXPECT_EQ(WingBodyInstanceModel(true, &level).Level, 5);
}

// --- costumes ------------------------------------------------------------------------------------

class CostumeRulesTest : public testsupport::RecordsWorld {
protected:
    // Builds one body costume with its table row, two buff kinds for the body and one for the
    // weapon, so a kind drawn from the wrong part would show up. The row must be in the table
    // before Own looks it up.
    CostumeRulesTest() {
        engine::Random::InitState(11);
        auto& data = balance->CostumeData;
        data._setting = {CostumeSettingData{}};
        // The third value is the chance, here 50, 30 and 20. All ratings span the full 0 to 10000,
        // so the rating drawn doesn't narrow the value.
        data.BuffRating = {{{}, 1, 50, 0, 10000}, {{}, 2, 30, 0, 10000}, {{}, 3, 20, 0, 10000}};
        data.BuffList = {{{}, 1, COSTUME_BUFF::ATTACK, 1.0f, 2.0f},
                         {{}, 2, COSTUME_BUFF::MOVE, 1.0f, 2.0f},
                         {{}, 3, COSTUME_BUFF::SKILL_1, 1.0f, 2.0f}};
        CostumePartBuffTypeGroup group;
        group._body_BuffTypes = {COSTUME_BUFF::ATTACK, COSTUME_BUFF::MOVE};
        group._weapon_BuffTypes = {COSTUME_BUFF::SKILL_1};
        data.BuffTypes = {group};
        row = std::make_shared<CostumeData>();
        row->ItemId = "costume_Body_01";
        // This names the body's group of kinds, not a single buff; the draw picks ATTACK or MOVE
        // from it.
        row->AddBuffType = COSTUME_BUFF::Body_BuffTypes;
        row->AddBuffCostType = GameItemType::LATENT_ABILITY_STONE;
        row->addBuffCostValue = 5;
        data.CostumeBody.Add(row);
        costume = Own("costume_Body_01", COSTUME_BUFF::NONE);
        inventory().HotTimeItemContainer = std::make_unique<HotTimeItemContainer>();
    }

    // Puts a costume in the owned body list with the given added buff. It accepts ids that have no
    // table row, which the failure tests rely on.
    std::shared_ptr<CostumeInstanceModel> Own(const char* id, COSTUME_BUFF addBuff) {
        services::ItemInstance instance;
        instance.ItemId = id;
        instance.ItemInstanceId = std::string("inst_") + id;
        auto owned = std::make_shared<CostumeInstanceModel>(balance->GetCostumeData(COSTUMETYPE::Body, id), instance);
        owned->AddBuff.AddBuffType = addBuff;
        backend->ownedCostumeBodyList.push_back(owned);
        return owned;
    }

    // Shared with the balance table, so a test that edits it changes what the rules read.
    std::shared_ptr<CostumeData> row;
    std::shared_ptr<CostumeInstanceModel> costume;
};

TEST_F(CostumeRulesTest, ARerollDrawsFromThePartsKindsAndPaysNormalStonesFirst) {
    struct Case {
        int32_t stones, hotTime, wantStones, wantHotTime;
    };
    // The cost is 5. Stocks of 3 and 2 are both emptied, 9 and 2 use only normal stones and leave
    // 4, and 0 and 6 take all five from the hot-time stock.
    for (const Case c : {Case{3, 2, 0, 0}, Case{9, 2, 4, 2}, Case{0, 6, 0, 1}}) {
        inventory().LatentAbilityStone = c.stones;
        inventory().HotTimeItemContainer->HotTimeLatentAbilityStone = c.hotTime;
        auto result = Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_01");
        ASSERT_EQ(result.error, NetWorkErrorCode::NONE_ERROR);
        EXPECT_EQ(result.retSpendType, "LA");
        EXPECT_EQ(result.retSpendValue, 5);
        EXPECT_EQ(result.itemInstanceId, "inst_costume_Body_01");
        EXPECT_TRUE(result.retAddBuff.AddBuffType == COSTUME_BUFF::ATTACK ||
                    result.retAddBuff.AddBuffType == COSTUME_BUFF::MOVE);
        // Values are stored times 10000, so the buff range of 1.0 to 2.0 becomes 10000 to 20000.
        EXPECT_GE(result.retAddBuff.AddBuffValue, 10000);
        EXPECT_LE(result.retAddBuff.AddBuffValue, 20000);
        EXPECT_EQ(inventory().LatentAbilityStone, c.wantStones);
        EXPECT_EQ(inventory().HotTimeItemContainer->HotTimeLatentAbilityStone, c.wantHotTime);
        EXPECT_EQ(costume->AddBuff.AddBuffType, COSTUME_BUFF::NONE); // the caller applies it
    }
}

TEST_F(CostumeRulesTest, NotEnoughCurrencyIsRefusedWithoutADraw) {
    // Both stocks together hold 4, one short of the cost.
    inventory().LatentAbilityStone = 2;
    inventory().HotTimeItemContainer->HotTimeLatentAbilityStone = 2;
    engine::Random::InitState(5);
    // Records the first value this seed gives, then seeds again. If the refused reroll drew
    // anything, the value read afterwards would differ.
    const float next = engine::Random::value();
    engine::Random::InitState(5);
    auto result = Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_01");
    EXPECT_EQ(result.error, NetWorkErrorCode::NOT_ENOUGH_COST);
    EXPECT_EQ(static_cast<int32_t>(result.error), -10011);
    EXPECT_EQ(inventory().LatentAbilityStone, 2);
    EXPECT_EQ(engine::Random::value(), next);

    row->AddBuffCostType = GameItemType::GEM;
    inventory().Gem(4);
    EXPECT_EQ(Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_01").error,
              NetWorkErrorCode::NOT_ENOUGH_COST);
    // The exact price is enough: 4 gems are refused, 5 are accepted and leave 0.
    inventory().Gem(5);
    auto paid = Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_01");
    EXPECT_EQ(paid.error, NetWorkErrorCode::NONE_ERROR);
    EXPECT_EQ(paid.retSpendType, "GE");
    EXPECT_EQ(inventory().Gem(), 0);
}

TEST_F(CostumeRulesTest, KindsAtTheirCapAreNotDrawnAndNoKindLeftFailsWithoutSpending) {
    // The cap counts kinds across owned costumes. Two others with ATTACK fill it, which leaves
    // MOVE as the only kind to draw.
    balance->CostumeData._setting[0].LimitedMaxCount_AddBuff = 2;
    Own("costume_Body_02", COSTUME_BUFF::ATTACK);
    Own("costume_Body_03", COSTUME_BUFF::ATTACK);
    inventory().LatentAbilityStone = 1000;
    // The drawn MOVE is never applied to the costume, so its count doesn't rise and the loop can't
    // reach the cap. It spends 500 of the 1000 stones.
    for (int i = 0; i < 100; ++i) {
        auto result = Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_01");
        ASSERT_EQ(result.error, NetWorkErrorCode::NONE_ERROR);
        EXPECT_EQ(result.retAddBuff.AddBuffType, COSTUME_BUFF::MOVE);
    }
    // Two costumes with MOVE fill the last open kind, so the reroll must fail before it takes any
    // payment.
    Own("costume_Body_04", COSTUME_BUFF::MOVE);
    Own("costume_Body_05", COSTUME_BUFF::MOVE);
    const int32_t stones = inventory().LatentAbilityStone;
    auto result = Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_01");
    EXPECT_EQ(result.error, NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    EXPECT_EQ(inventory().LatentAbilityStone, stones);
    EXPECT_EQ(Internal_Costume().SelectInBuffGroup({}, {}), nullptr);
}

TEST_F(CostumeRulesTest, ACostumeNotOwnedOrWithoutARowFails) {
    inventory().LatentAbilityStone = 100;
    EXPECT_EQ(Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_77").error,
              NetWorkErrorCode::NOT_FIND_ITEM);
    // Owned but without a table row, which gives a different error from a costume that isn't
    // owned. Asking for a body id as a weapon counts as not owned.
    Own("costume_Body_88", COSTUME_BUFF::NONE);
    EXPECT_EQ(Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Body, "costume_Body_88").error,
              NetWorkErrorCode::NOT_FIND_TABLE_DATA);
    EXPECT_EQ(Internal_Costume().RefreshCostumeAddBuff(COSTUMETYPE::Weapon, "costume_Body_01").error,
              NetWorkErrorCode::NOT_FIND_ITEM);
    EXPECT_EQ(inventory().LatentAbilityStone, 100);
}

TEST_F(CostumeRulesTest, TheRatingDrawFollowsTheProbabilities) {
    std::map<int32_t, int> seen;
    // The draw covers 0 to 100 inclusive. Rating 1 takes 51 of the 101 values, rating 2 the next
    // 30 and rating 3 the last 20, hence 0.51 and not 0.50.
    for (int i = 0; i < 20000; ++i) ++seen[Internal_Costume::SelectRating(balance->CostumeData.BuffRating)->id];
    EXPECT_NEAR(seen[1] / 20000.0, 0.51, 0.02); // a = 0 to 50 of 101 values
    EXPECT_NEAR(seen[2] / 20000.0, 0.30, 0.02);
    EXPECT_NEAR(seen[3] / 20000.0, 0.20, 0.02);
    EXPECT_EQ(Internal_Costume::SelectRating({}), nullptr);
}

TEST_F(CostumeRulesTest, CustomDataAndTotals) {
    // All stored fields are text. The value is a fraction that becomes 0.125 * 10000 = 1250.
    std::map<std::string, std::string> custom{{"AddBuffType", "SKILL_1"}, {"AddBuffRating", "3"}, {"AddBuffValue", "0.125"}};
    costume->SetAddBuffData(custom);
    EXPECT_EQ(costume->AddBuff.AddBuffType, COSTUME_BUFF::SKILL_1);
    EXPECT_EQ(costume->AddBuff.AddBuffValueRating, 3);
    EXPECT_EQ(costume->AddBuff.AddBuffValue, 1250);
    // An unknown kind name falls back to ATTACK, not NONE. The totals at the end of the test
    // depend on this ATTACK buff of 1250.
    custom["AddBuffType"] = "NOPE";
    costume->SetAddBuffData(custom);
    EXPECT_EQ(costume->AddBuff.AddBuffType, COSTUME_BUFF::ATTACK);
    EXPECT_EQ(CostumeInstanceModel::TypeOfId("costume_weapon_01"), COSTUMETYPE::Weapon);
    EXPECT_EQ(costume->CostumeType(), COSTUMETYPE::Body);

    // High enough that the cap doesn't affect the first totals.
    CostumeDataModel::MAX_VALUE = 10;
    std::vector<std::shared_ptr<CostumeInstanceModel>> list;
    for (float v : {0.1f, 0.2f}) {
        auto data = std::make_shared<CostumeData>();
        data->BsBuffType = COSTUME_BUFF::ATTACK;
        data->BSBuffValue = v;
        list.push_back(std::make_shared<CostumeInstanceModel>(data, services::ItemInstance{}));
    }
    // Kind 1 multiplies the costumes' factors: 1.1 * 1.2 = 1.32. Kind 5, checked next, adds the
    // bonuses: 1 + 0.1 + 0.2 = 1.3.
    EXPECT_FLOAT_EQ(InGameUtil::GetOwnedCostumesBuffTotalValue(&list, 1), 1.32f);
    for (auto& c : list) std::const_pointer_cast<CostumeData>(c->BaseData)->BsBuffType = COSTUME_BUFF::MOVE;
    EXPECT_FLOAT_EQ(InGameUtil::GetOwnedCostumesBuffTotalValue(&list, 5), 1.3f);
    // No list gives the neutral factor 1, not 0, so multiplying by the total changes nothing.
    EXPECT_EQ(InGameUtil::GetOwnedCostumesBuffTotalValue(nullptr, 5), 1.0f);
    CostumeDataModel::MAX_VALUE = 1.1f;
    EXPECT_FLOAT_EQ(InGameUtil::GetOwnedCostumesBuffTotalValue(&list, 5), 1.21f); // capped by MAX_VALUE²

    // The live totals of the profile, entry 0 untouched.
    CostumeDataModel::MAX_VALUE = 10;
    // A value other than the neutral 1, so that a rebuild overwriting this entry would be noticed.
    // ATTACK then becomes 1 + 0.125, and kinds without a buff become 1.
    user().CostumeBodyBuff[0] = 0;
    backend->GetInventory_Costume();
    EXPECT_EQ(user().CostumeBodyBuff[0], 0.0f);
    EXPECT_FLOAT_EQ(user().CostumeBodyBuff[static_cast<size_t>(COSTUME_BUFF::ATTACK)], 1.125f);
    EXPECT_EQ(user().CostumeBodyBuff[static_cast<size_t>(COSTUME_BUFF::SKILL_1)], 1.0f);
    EXPECT_EQ(user().CostumeWeaponBuff[1], 1.0f);
}

TEST_F(CostumeRulesTest, TheStoredValueKeepsThreeDecimalsCutTowardZero) {
    // Minimum and maximum are equal, so chance plays no part. On paper 0.043 * 10000 is 430, but
    // the stored result is 429; rounding to nearest instead of cutting would change it.
    CostumeBuffData buff{{}, 1, COSTUME_BUFF::ATTACK, 0.043f, 0.043f};
    CostumeBuffRatingData rating{{}, 1, 1, 0, 0};
    EXPECT_EQ(Internal_Costume::RollValue(buff, rating), 429);
    CostumeBuffData wide{{}, 1, COSTUME_BUFF::ATTACK, 1.0f, 2.0f};
    // A rating fixed at 10000 selects the top of the buff's range, 2.0, stored as 20000.
    CostumeBuffRatingData full{{}, 1, 1, 10000, 10000};
    EXPECT_EQ(Internal_Costume::RollValue(wide, full), 20000);
}

} // namespace
} // namespace game
