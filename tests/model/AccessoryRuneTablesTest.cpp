/*
 * Reads accessory and rune balance rows from JSON and checks the values derived from them, such as
 * open levels, rank text keys and enumeration members. FromJson fills a row and returns a status
 * whose error names the field that failed; the getters then work from the filled row. Cases built
 * on plain rows need no engine world. The rank name does, because it is looked up through the
 * language manager in the scene.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/AccessoryConfigModel.h"
#include "game/model/RuneBalanceInfoModel.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Numbers may also come as text, even with a thousands comma: "20" reads as 20 and "1,000" as
// 1000. The first slot has no setting and is open from level 0, and a slot outside the enumeration
// also gives 0.
TEST(AccessoryConfigModel, OpenLevelsBySlot) {
    AccessoryConfigModel config;
    auto status =
        FromJson(config, R"({"accessoryMaxLevel": 300, "accessory2OpenLevel": 10, "accessory3OpenLevel": "20",
        "accessory4OpenLevel": 30, "costItem1ID": "enhance_stone", "costItem1Count": 5, "costItem2ID": "gold",
        "costItem2Count": "1,000"})");
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(config.AccessoryMaxLevel, 300);
    EXPECT_EQ(config.CostItem2Count, 1000);
    const struct {
        AccessoryTab tab;
        int32_t level;
    } cases[] = {{AccessoryTab::Necklace_01, 0},
                 {AccessoryTab::Bracelet_01, 10},
                 {AccessoryTab::Earring_01, 20},
                 {AccessoryTab::Ring_01, 30},
                 {static_cast<AccessoryTab>(9), 0}};
    for (const auto& c : cases)
        EXPECT_EQ(config.GetAccessoryOpenLevel(c.tab), c.level) << static_cast<int>(c.tab);
}

// An unknown or empty option name does not fail the row: it loads with NONE and its numbers are
// still read.
TEST(AccessoryOptionModel, OptionNamesOutsideTheEnumerationReadAsNone) {
    const struct {
        const char* name;
        AccessoryOption option;
    } cases[] = {{"ATTACK", AccessoryOption::ATTACK},
                 {"ORB_ATTACK", AccessoryOption::ORB_ATTACK},
                 {"MAGIC", AccessoryOption::NONE},
                 {"", AccessoryOption::NONE}};
    for (const auto& c : cases) {
        AccessoryOptionModel row;
        ASSERT_TRUE(FromJson(row, std::string(R"({"optionType": ")") + c.name +
                                      R"(", "startValue": 1.5, "levelUpValue": "0.25", "maxValue": 40})")
                        .ok());
        EXPECT_EQ(row.OptionType, c.option) << c.name;
        EXPECT_FLOAT_EQ(row.LevelUpValue, 0.25f);
        EXPECT_FLOAT_EQ(row.MaxValue, 40.0f);
    }
    AccessoryEnhanceModel step;
    ASSERT_TRUE(FromJson(step, R"({"levelUpValue": 3, "probability": 0.05})").ok());
    EXPECT_EQ(step.LevelUpValue, 3);
    EXPECT_FLOAT_EQ(step.Probability, 0.05f);
}

// The number in the key is rank x 3 - 2, so rank 3 gives 7 and rank 40 gives 118. Two digits are a
// minimum and nothing is cut off; rank 0 gives -2, written as -02.
TEST(RuneRankInfoModel, RankTextKeysInTwoDigits) {
    const struct {
        int32_t rank;
        const char* key;
    } cases[] = {{1, "rank_name_01"},
                 {3, "rank_name_07"},
                 {8, "rank_name_22"},
                 {40, "rank_name_118"},
                 {0, "rank_name_-02"}};
    for (const auto& c : cases) {
        RuneRankInfoModel row;
        row.Rank = c.rank;
        EXPECT_EQ(row.RankTextKey(), c.key);
    }
}

// RankText needs live scene objects, hence a fixture here in place of a plain test.
class RuneRankTextTest : public testsupport::TestWorld {};

TEST_F(RuneRankTextTest, TheRankNameComesFromTheEntityTable) {
    RuneRankInfoModel row;
    row.Rank = 3;
    EXPECT_EQ(row.RankText(), ""); // no language manager yet

    auto data = std::make_shared<LanguageData>();
    LocalizationModel name;
    // The key that rank 3 asks for: 3 x 3 - 2 = 7.
    name.Id = "rank_name_07";
    name.English = "Rare";
    data->Entity = {name};
    auto& object = engine::SceneObject::Create("Managers");
    object.AddComponent<OptionManager>();
    auto& language = object.AddComponent<LanguageManager>();
    // The texts have to be in place before LoadData, which makes them available to the lookup
    // below.
    language._languageData = data;
    language.LoadData();
    EXPECT_EQ(row.RankText(), "Rare");
}

TEST(RuneBalanceInfoModel, RowsReadTypesByNameOrNumber) {
    RuneBalanceInfoModel rune;
    ASSERT_TRUE(
        FromJson(rune, R"({"Id": "rune_03", "Rank": 2, "Type": "SUPER", "Power": 150, "SummonPower": 30})")
            .ok());
    EXPECT_EQ(rune.Type, RuneType::SUPER);
    // The same row is read again, so the type must change from SUPER to the member numbered 5.
    ASSERT_TRUE(FromJson(rune, R"({"Type": 5})").ok());
    EXPECT_EQ(rune.Type, RuneType::HYPER);
    // Unlike an accessory option, an unknown rune type is an error, and its text names the model
    // and the field.
    auto status = FromJson(rune, R"({"Type": "SHINY"})");
    EXPECT_NE(status.error.find("RuneBalanceInfoModel.Type"), std::string::npos) << status.error;

    RuneFloorInfoModel floor;
    // Written without spaces and in the order ToJson uses, since the result is compared character
    // by character.
    const std::string json =
        R"({"Floor":3,"TargetStage":200,"RequiredDust":50,"DropDust":12,"DropD":60,"DropC":30,)"
        R"("DropB":9,"DropA":1})";
    ASSERT_TRUE(FromJson(floor, json).ok());
    EXPECT_EQ(ToJson(floor), json);
}

// A model that nothing has filled has 0 entries left of its 5. The key MobRespwanCount is compared
// as spelled, so renaming it would change the written form.
TEST(RuneDungeonModel, ANewDayStateBeforeTheSettingsApply) {
    const RuneDungeonModel model;
    EXPECT_EQ(ToJson(model),
              R"({"DailyLimitMaxCount":5,"DailyLimitLeft":0,"TotalTimer":30,"MobTotalCount":25,)"
              R"("MobRespwanCount":10})");
}

} // namespace
} // namespace game
