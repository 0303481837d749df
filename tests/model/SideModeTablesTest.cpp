/*
 * Checks the records behind the side modes: the Fallen Angel tables, the Purgatory floors, and the
 * tower, arena and raid data. Tests either load JSON and inspect members, or write a model back
 * and compare the exact text, which also fixes key names, key order and number format. The
 * Purgatory tests go further and cover the boss hit points, which are computed from two text
 * columns and then kept in the row object, so a floor must have its columns set before its first
 * read.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/ArenaModel.h"
#include "game/model/FallenAngelConfigModel.h"
#include "game/model/PurgatoryStageInfoModel.h"
#include "game/model/TowerModel.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class SideModeTablesTest : public testsupport::TestWorld {};

// The two rank lists have different lengths, one row and two, so Ranks returning the wrong list
// for a content type would be noticed. Mechael reads RankInfo and Uriel reads RankInfoUriel.
TEST_F(SideModeTablesTest, FallenAngelDocumentGivesTheConfigAndBothRankLists) {
    FallenAngelDataModel data;
    auto status = FromJson(data, R"({
        "Config": [{"freeKeyCount": 2, "limitTime": 60, "enterKeyCost": 1, "maxKeyCount": 5}],
        "RankInfo": [{"rank": 1, "minDamage": 0, "maxDamage": 1000, "rewardItemID": "sky_stone", "rewardItemCount": 3}],
        "RankInfoUriel": [{"rank": 1, "minDamage": 0, "maxDamage": 500, "rewardItemID": "sky_ember", "rewardItemCount": 1},
                          {"rank": 2, "minDamage": 500, "maxDamage": 900, "rewardItemID": "sky_ember", "rewardItemCount": 2}]
    })");
    ASSERT_TRUE(status.ok()) << status.error;
    ASSERT_EQ(data.Config.size(), 1u);
    EXPECT_EQ(data.Config[0].LimitTime, 60);
    EXPECT_EQ(data.Ranks(FallenAngelContentType::Mechael).size(), 1u);
    ASSERT_EQ(data.Ranks(FallenAngelContentType::Uriel).size(), 2u);
    EXPECT_EQ(data.Ranks(FallenAngelContentType::Uriel)[1].RewardItemCount, 2);
    EXPECT_EQ(data.RankInfo[0].RewardItemID, "sky_stone");
}

// MultiValue is a power of ten applied to BossHp: 25 with 3 gives 25 × 10^3 = 25000, and 1.5e+40
// with -5 gives 1.5 × 10^35. With -45 the result would be 1.5 × 10^-5, below one, so there is no
// number, just as for text that is not numeric.
TEST_F(SideModeTablesTest, PurgatoryBossHitPointsShiftedByTheRowsMultiValue) {
    const struct {
        const char* hp;
        const char* multi;
        const char* expected; // nullptr: no number
    } cases[] = {
        {"1.5e+30", "2", "150000000000000000000000000000000"},
        {"25", "3", "25000"},
        {"12345", "0", "12345"},
        {"1.5e+40", "-5", "150000000000000000000000000000000000"},
        {"1.5e+40", "-45", nullptr},
        {"ten", "0", nullptr},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.hp + std::string(" / ") + c.multi);
        // A new floor for each case, because a computed value stays with its object and would hide
        // the next case's columns.
        PurgatoryStageInfoModel floor;
        floor.Id = "7";
        floor.BossHp = c.hp;
        floor.MultiValue = c.multi;
        auto hp = floor.TryFinalBossHp();
        if (c.expected) {
            ASSERT_TRUE(hp);
            EXPECT_EQ(hp->ToString(), c.expected);
        } else {
            EXPECT_FALSE(hp);
            // The two accessors report failure differently: TryFinalBossHp gives an empty
            // optional, while FinalBossHp falls back to zero.
            EXPECT_TRUE(floor.FinalBossHp().IsZero());
        }
    }
}

// The first read computes 25 × 10 = 250. Changing BossHp to 99 would give 990 if it were computed
// again, but the kept value wins, so edits after the first read have no effect.
TEST_F(SideModeTablesTest, PurgatoryHitPointsAreKeptOnceComputed) {
    PurgatoryStageInfoModel floor;
    floor.BossHp = "25";
    floor.MultiValue = "1";
    EXPECT_EQ(floor.FinalBossHp().ToString(), "250");
    floor.BossHp = "99";
    EXPECT_EQ(floor.FinalBossHp().ToString(), "250");
}

// Item names in the row are turned into enum values. A name with no matching kind becomes None and
// the row still loads, so callers have to expect None even when the column is filled.
TEST_F(SideModeTablesTest, PurgatoryRowsReadRewardKindsByName) {
    PurgatoryStageInfoModel floor;
    ASSERT_TRUE(FromJson(floor, R"({"Id": "3", "BossHp": "100", "MultiValue": "0", "RewardItemId": "GEM",
        "RewardItemCount": "50", "FirstClearItemId": "UNKNOWN", "FirstClearItemCount": "5", "BossId": "boss_3",
        "Scale": "1.2"})")
                    .ok());
    EXPECT_EQ(floor._rewardItemId, GameItemType::GEM);
    EXPECT_EQ(floor._firstClearItemId, GameItemType::None);
    EXPECT_EQ(floor.Scale, "1.2");
}

// Comparing whole strings makes the writer's format part of the contract: no spaces, whole
// floating-point values keep their ".0", and a null Tags is written as null again rather than as
// an empty list. The fractions used, such as 0.125, are exact in binary, so rounding cannot
// disturb the comparison.
TEST_F(SideModeTablesTest, TowerRepliesRoundTripWithTheirKeys) {
    const std::string tower =
        R"({"IsDeployed":true,"IsCompleted":false,"Floor":4,"DeployedTimestamp":1767000000.5,"SecondLeft":3600.0,)"
        R"("CollectedGems":12.5,"RewardRate":0.5,"CollectedFeathers":3.0,"RewardFeatherRate":0.25,)"
        R"("CollectedLatentAbilityStones":1.0,"RewardLatentAbilityStoneRate":0.125,)"
        R"("BattleLog":[{"Name":"rival","Win":true,"IsDefense":false,"Floor":4,"TimeStamp":1767000100}],)"
        R"("TowerBattleOpponent":{"PlayerId":"P1","NickName":"Rival","TitleNaming":"title_1","Floor":5}})";
    TowerModel model;
    ASSERT_TRUE(FromJson(model, tower).ok());
    EXPECT_EQ(ToJson(model), tower);

    const std::string floor =
        R"({"Floor":2,"MaxAllowedPlayersNumber":3,"CurrentPlayers":{"A1":{"DisplayName":"Ann",)"
        R"("Tags":["guild_1"]},"B2":{"DisplayName":"Bo","Tags":null}},"IsOccupy":true,"IsComplete":false})";
    TowerFloorModel floorModel;
    ASSERT_TRUE(FromJson(floorModel, floor).ok());
    EXPECT_EQ(floorModel.CurrentPlayers.at("A1").Tags[0], "guild_1");
    EXPECT_EQ(ToJson(floorModel), floor);
    // Without a document the player limit starts at -1, not at zero.
    EXPECT_EQ(TowerFloorModel{}.MaxAllowedPlayersNumber, -1);
}

// Default objects are written out whole, so a new member or a changed starting value shows up
// here. The daily limit starts with a maximum of 5 but nothing left to use.
TEST_F(SideModeTablesTest, ArenaAndRaidRecordsStartWithTheirDefaults) {
    EXPECT_EQ(ToJson(ArenaModel{}),
              R"({"MySeasonRank":0,"OpponentId":"","OpponentRank":0,"OpponentName":""})");
    EXPECT_EQ(ToJson(RaidModel{}), R"({"DailyLimitMaxCount":5,"DailyLimitLeft":0})");
    ArenaRankModel row;
    const std::string json = R"({"name":"Ann","titleNaming":"t","position":1,"score":900,"subScore":12})";
    ASSERT_TRUE(FromJson(row, json).ok());
    EXPECT_EQ(ToJson(row), json);
}

} // namespace
} // namespace game
