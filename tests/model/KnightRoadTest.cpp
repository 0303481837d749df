/*
 * Checks the promotion table and the torches that draw their power from it, all from one JSON
 * document parsed afresh for each test. The table answers rank-up values by promotion, while a
 * torch combines its option, level and promotion with the matching stat row. Raw numbers are
 * hundredths: they are divided by 100 and rounded to two decimals, halves to even. The last tests
 * cover parse errors and the exact JSON of the server records.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/KnightRoadModel.h"
#include "game/model/KnightRoadServerModel.h"
#include "game/model/TorchInfoModel.h"

namespace game {
namespace {

// Three promotions (torch caps 10, 20, 30) and three stat rows; ATTACK sits in slot 1 of rows 1 and 2
// and in slot 4 of row 3, BASE_GOLD in the float slot 3.
constexpr const char* kDocument = R"({
  "KnightRoad": [
    {"id": 1, "nameTextID": "knight_1", "torchMaxLevel": 10, "emberCost": 100},
    {"id": 2, "nameTextID": "knight_2", "torchMaxLevel": 20, "emberCost": 200},
    {"id": 3, "nameTextID": "knight_3", "torchMaxLevel": 30, "emberCost": 300}
  ],
  "KnightRoadStat": [
    {"rankUpStat1": "ATTACK", "rankUpStat2": "ALL_CIRITICAL_ATTACK", "rankUpStat1Start": 250, "rankUpStat2Start": 12.5,
     "torchStat1": "ATTACK", "torchStat2": "CIRITICAL_ATTACK", "torchStat3": "BASE_GOLD", "torchStat4": "BOSS_DAMAGEUP",
     "torchStat5": "SKILL_DAMAGEUP", "torchStat1Start": 100, "torchStat2Start": 200, "torchStat3Start": 12.5,
     "torchStat4Start": 400, "torchStat5Start": 500, "torchStatAdd1": 1, "torchStatAdd2": 2, "torchStatAdd3": 0.5,
     "torchStatAdd4": 4, "torchStatAdd5": 5},
    {"rankUpStat1Start": 300, "rankUpStat2Start": 13.5, "torchStat1": "ATTACK", "torchStat1Start": 300,
     "torchStatAdd1": 3},
    {"rankUpStat1Start": 400, "rankUpStat2Start": 20, "torchStat1": "ATTACK", "torchStat4": "ATTACK",
     "torchStat1Start": 500, "torchStatAdd1": 10, "torchStat4Start": 9, "torchStatAdd4": 9}
  ]
})";

class KnightRoadTest : public ::testing::Test {
protected:
    void SetUp() override {
        // A fatal failure in SetUp keeps the test body from running, so no test works on a
        // half-read table.
        auto status = FromJson(table, kDocument);
        ASSERT_TRUE(status.ok()) << status.error;
    }
    KnightRoadModel table;
};

TEST_F(KnightRoadTest, TheDocumentFillsBothLists) {
    ASSERT_EQ(table.PromotionInfo.size(), 3u);
    ASSERT_EQ(table.ReinforceInfo.size(), 3u);
    EXPECT_EQ(table.PromotionInfo[1].NameTextID, "knight_2");
    EXPECT_EQ(table.PromotionInfo[2].EmberCost, 300);
    EXPECT_DOUBLE_EQ(table.ReinforceInfo[0].TorchStat3Start, 12.5);
    EXPECT_EQ(table.ReinforceInfo[0].TorchStat5, "SKILL_DAMAGEUP");
}

TEST_F(KnightRoadTest, RankUpStatsByPromotionClampedToTheTable) {
    // Promotion 3 reads the third row: 400 ÷ 100 = 4. Rows 2 and 3 name no rank-up stats, yet
    // their start values are still found, so a value does not depend on a name in its own row.
    // Promotion 0 or below and the option NONE give 1, which leaves a product unchanged.
    const struct {
        KnightRoadOption option;
        int32_t promotion;
        double value;
    } cases[] = {
        {KnightRoadOption::ATTACK, 1, 2.5},
        {KnightRoadOption::ALL_CIRITICAL_ATTACK, 1, 0.12}, // 0.125 rounds to even
        {KnightRoadOption::ALL_CIRITICAL_ATTACK, 2, 0.14}, // 0.135 rounds to even
        {KnightRoadOption::NONE, 1, 1},
        {KnightRoadOption::ATTACK, 3, 4},
        {KnightRoadOption::ATTACK, 9, 4}, // past the table: its last row
        {KnightRoadOption::ATTACK, 0, 1},
        {KnightRoadOption::ATTACK, -4, 1},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << EnumName(c.option) << " at " << c.promotion);
        EXPECT_DOUBLE_EQ(table.GetPowerValue(c.option, c.promotion), c.value);
    }
    // An empty table gives the same neutral 1, so the clamp to the last row must not run when
    // there is no row.
    const KnightRoadModel empty;
    EXPECT_DOUBLE_EQ(empty.GetPowerValue(KnightRoadOption::ATTACK, 1), 1);
    EXPECT_DOUBLE_EQ(empty.GetPowerValue(KnightRoadOption::ALL_CIRITICAL_ATTACK, 3), 1);
}

TEST_F(KnightRoadTest, TorchPowerClimbsFromWhereThePreviousPromotionLeftIt) {
    // A torch starts at the cap of the previous promotion: 0, 10, 20, and 30 once the promotion is
    // past the table. Power is the row's start value plus its step for each level beyond that
    // start. A level below it subtracts: level 25 at promotion 7 gives (500 + 10 × (24 − 29)) ÷
    // 100 = 4.5. Each row's own slot names count here, so SKILL_DAMAGEUP, named only in row 1,
    // gives 0 at promotion 3.
    const struct {
        const char* option;
        int32_t level, promotion, startLevel;
        double power;
    } cases[] = {
        {"ATTACK", 1, 1, 0, 1.0},                                         // P 1: the base value
        {"ATTACK", 11, 1, 0, 1.1},          {"BASE_GOLD", 1, 1, 0, 0.12}, // 12.5 ÷ 100 to even
        {"ATTACK", 10, 2, 10, 3.0},                                       // the start level of promotion 2
        {"ATTACK", 25, 3, 20, 5.5},                                       // (500 + 10 × (24 − 19)) ÷ 100
        {"ATTACK", 25, 7, 30, 4.5},                                      // past the table: last row, last cap
        {"ATTACK", 0, 1, 0, 1.0},           {"NOWHERE", 30, 3, 20, 0.0}, // in no slot
        {"SKILL_DAMAGEUP", 30, 3, 20, 0.0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(testing::Message() << c.option << " level " << c.level << " P " << c.promotion);
        TorchInfoModel torch(c.option, c.level, table, c.promotion);
        EXPECT_EQ(torch.StartLevel(), c.startLevel);
        EXPECT_DOUBLE_EQ(torch.GetPowerValue(), c.power);
    }
}

TEST_F(KnightRoadTest, TorchesFromAnOptionStartAtLevelOneAndReadOtherLevels) {
    TorchInfoModel torch(TorchOption::CIRITICAL_ATTACK, table, 1);
    EXPECT_EQ(torch.Level(), 1);
    EXPECT_EQ(torch.Option(), TorchOption::CIRITICAL_ATTACK);
    // Base and multiplier are the raw slot values; only the power is divided: (200 + 2 × 0) ÷ 100
    // = 2.0.
    EXPECT_DOUBLE_EQ(torch.BasePower(), 200);
    EXPECT_DOUBLE_EQ(torch.MultiplierPower(), 2);
    EXPECT_DOUBLE_EQ(torch.GetPowerValue(), 2.0);
    // Asking for another level uses the same row: (200 + 2 × 5) ÷ 100 = 2.1.
    EXPECT_DOUBLE_EQ(torch.GetPowerValue(6), 2.1);

    // The first matching slot wins: row 3 names ATTACK in slots 1 and 4.
    TorchInfoModel attack(TorchOption::ATTACK, table, 3);
    EXPECT_DOUBLE_EQ(attack.BasePower(), 500);

    // An unknown option text becomes NONE and gives 0 at whatever level is asked. That differs
    // from the table's own fallback of 1.
    TorchInfoModel unknown("WRONG", 5, table, 1);
    EXPECT_EQ(unknown.Option(), TorchOption::NONE);
    EXPECT_DOUBLE_EQ(unknown.GetPowerValue(), 0.0);
    EXPECT_DOUBLE_EQ(unknown.GetPowerValue(40), 0.0);

    // The empty table is a temporary that ends with this declaration, so a torch must not refer
    // back to it in the later calls.
    TorchInfoModel noTable(TorchOption::ATTACK, KnightRoadModel{}, 3);
    EXPECT_EQ(noTable.StartLevel(), 0);
    EXPECT_DOUBLE_EQ(noTable.GetPowerValue(), 0.0);
}

TEST(KnightRoadModel, AMalformedRowNamesTheListAndField) {
    KnightRoadModel table;
    auto status = FromJson(table, R"({"KnightRoadStat": [{}, {"torchStat1Start": "lots"}]})");
    // The path carries the list's JSON key and a zero-based index, so [1] is the second row. The
    // valid first row is dropped too: a failed read leaves the list empty.
    EXPECT_NE(status.error.find("KnightRoadModel.KnightRoadStat[1].torchStat1Start"), std::string::npos)
        << status.error;
    EXPECT_TRUE(table.ReinforceInfo.empty());
}

TEST(KnightRoadServerModel, RecordsReadAndWriteTheirExactKeys) {
    const std::string progress =
        R"({"ownedTorchList":[{"option":"ATTACK","level":12},{"option":"BASE_GOLD","level":3}],)"
        R"("promotionLevel":2})";
    KnightRoadServerModel model;
    ASSERT_TRUE(FromJson(model, progress).ok());
    ASSERT_EQ(model.ownedTorchList.size(), 2u);
    EXPECT_EQ(model.ownedTorchList[1].option, "BASE_GOLD");
    // The comparison is on the whole text, so key order and spacing matter as well as the values.
    EXPECT_EQ(ToJson(model), progress);

    // The leading empty braces initialise the base part of the request, which adds no key to the
    // output.
    TorchReinforceReq req{{}, "BOSS_DAMAGEUP", 5};
    EXPECT_EQ(ToJson(req), R"({"option":"BOSS_DAMAGEUP","levelUpCount":5})");

    // The error number comes after the record's own keys, and the round trip below depends on that
    // order.
    const std::string reply =
        R"({"torchReinforceInfos":[{"option":"ATTACK","level":13}],"skyEmber":40,"error":0})";
    TorchReinforceRes res;
    ASSERT_TRUE(FromJson(res, reply).ok());
    EXPECT_EQ(res.skyEmber, 40);
    EXPECT_EQ(ToJson(res), reply);
}

} // namespace
} // namespace game
