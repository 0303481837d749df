// The naming titles' table and counting on the device: every calculation against its target, shared
// progress records, the start of a ranking's record, the title text a tag carries, and the collections
// and counts the local-cache save reports.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/live/TitleNamingController.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "support/OwnedItem.h"
#include "support/SignedInWorld.h"

namespace {

using game::CALCULATION_TYPE;
using game::TitleNamingConditionType;
using game::TitleNamingController;
using nlohmann::json;

// Fixture around the title controller, which is a single shared instance. A test loads a table
// with Load, reports progress and then reads the records and the waiting rewards, both of which
// belong to the signed-in user.
class TitleNamingControllerTest : public testsupport::SignedInWorld {
protected:
    // Taken when the fixture is built and valid until TearDown destroys the instance.
    TitleNamingController& titles = *TitleNamingController::Instance();

    void SetUp() override { titles.fGetRewardTime = -100; }
    // Without this the loaded table and the chosen title would carry over into the next test.
    void TearDown() override { TitleNamingController::DestoryInstance(); }

    // One title row as the table document writes it. The title text follows from the index, so
    // index 2 gives title_naming_2, the key the tag test looks for.
    static json Row(int index, const char* type, int conditionValue, int64_t value, int group = 1) {
        return {{"Index", index}, {"GroupIndex", group}, {"TitleConditionMainTypeName", type},
                {"TitleConditionValue", conditionValue}, {"Value", value}, {"TitleConditionText", "c"},
                {"TitleText", "title_naming_" + std::to_string(index)}, {"RewardItemName", "GEM"}, {"RewardCount", 10}};
    }
    // A failed assertion leaves only this helper: the test is marked as failed but goes on with
    // whatever table is loaded.
    void Load(const json& rows, const json& infos) {
        ASSERT_TRUE(titles.LoadDataTable(json{{"TitleNaming", rows}, {"ConditionInfo", infos}}.dump()));
    }
    std::vector<int32_t> Waiting() const { return client->user->TitleNamingRewards; }
    // Reads a value even before a first report, which the COMPARE_LESS case without reports needs.
    // GetProgress is dereferenced unchecked, so the index must be that of a title with a real
    // condition.
    int64_t ProgressOf(int index) { return titles.GetProgress(index)->value; }
};

TEST_F(TitleNamingControllerTest, EachCalculationCountsItsReportsAndMeetsItsTarget) {
    struct Case {
        const char* name;
        const char* calculation;
        int conditionValue;
        int64_t target;
        std::vector<int64_t> reports;
        int64_t progress;
        // Whether title 1 is in the waiting rewards after the last report.
        bool met;
    };
    const Case cases[] = {
        {"add sums every report", "ADD", 0, 10, {4, 5}, 9, false},
        {"add meets at the target", "ADD", 0, 10, {4, 6}, 10, true},
        {"same counts only its own value", "SAME", 7, 99, {3, 8}, 0, false},
        {"same meets at the first equal report, whatever the target", "SAME", 7, 99, {7}, 1, true},
        {"bigger keeps the largest", "COMPARE_BIGGER", 0, 20, {15, 9}, 15, false},
        {"bigger meets at the target", "COMPARE_BIGGER", 0, 20, {9, 20}, 20, true},
        {"less keeps the smallest and meets at or below the target", "COMPARE_LESS", 0, 10, {5, 7}, 5, true},
        {"less above the target waits", "COMPARE_LESS", 0, 3, {5, 7}, 5, false},
        {"less before any report is not met", "COMPARE_LESS", 0, 10, {}, TitleNamingController::kCompareLessStart, false},
        {"none takes the last report", "NONE", 0, 10, {12, 4}, 4, true},
        {"a progress above 2^31 is kept whole", "ADD", 0, 5000000000, {3000000000, 2000000000}, 5000000000, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Records and rewards are kept in the user and outlast a newly loaded table, so without
        // clearing them a case would start from the previous one's progress.
        client->user->TitleNamingProgress.clear();
        client->user->TitleNamingRewards.clear();
        Load(json::array({Row(1, "ARENA_DAILY_RANKING", c.conditionValue, c.target)}),
             json::array({{{"ConditionName", "ARENA_DAILY_RANKING"}, {"ValueCondition", c.calculation}}}));
        // The order matters: COMPARE_BIGGER keeps 15 from {15, 9}, while NONE ends at 4 after {12,
        // 4}.
        for (int64_t r : c.reports) titles.UpdateCondition(TitleNamingConditionType::ARENA_DAILY_RANKING, r);
        EXPECT_EQ(ProgressOf(1), c.progress);
        // Compares the whole list, so a title that was queued twice would fail too: after 5 and 7
        // against a target of 10, the COMPARE_LESS title still waits once.
        EXPECT_EQ(Waiting() == std::vector<int32_t>{1}, c.met);
    }
}

TEST_F(TitleNamingControllerTest, TitlesOfOneConditionShareOneRecordThatAReportChangesOnce) {
    Load(json::array({Row(1, "RAID_COUNT", 0, 2), Row(2, "RAID_COUNT", 0, 3), Row(3, "RAID_COUNT", 5, 1),
                      Row(4, "NOT_A_CONDITION", 0, 0)}),
         json::array({{{"ConditionName", "RAID_COUNT"}, {"ValueCondition", "ADD"}}}));
    // A condition name outside the enumeration does not refuse the table; the row loads with the
    // type NONE.
    EXPECT_EQ(titles.Row(4)->TitleConditionType, TitleNamingConditionType::NONE);
    // The first report brings title 3 to its target of 1, the second title 1 to 2 and the third
    // title 2 to 3, which gives the waiting order 3, 1, 2.
    for (int i = 0; i < 3; ++i) titles.UpdateCondition(TitleNamingConditionType::RAID_COUNT, 1);
    EXPECT_EQ(ProgressOf(1), 3) << "one change per report, not one per title";
    // Compares the record pointers and not their values: titles 1 and 2 have the same condition
    // and condition value, hence one record.
    EXPECT_EQ(titles.GetProgress(1), titles.GetProgress(2));
    EXPECT_NE(titles.GetProgress(1), titles.GetProgress(3)) << "another condition value has its own record";
    // Under ADD the condition value of 5 keeps the record apart but filters no reports, so it too
    // counts all three.
    EXPECT_EQ(ProgressOf(3), 3);
    EXPECT_EQ(Waiting(), (std::vector<int32_t>{3, 1, 2})) << "every title of a record is checked; they wait in the order met";
    titles.UpdateCondition(TitleNamingConditionType::NONE, 100);
    // The target of title 4 is 0, yet a report of NONE does not complete it.
    EXPECT_EQ(titles.StateOf(4), game::TitleNamingState::ING);
    // One record for condition value 0 and one for 5.
    EXPECT_EQ(client->user->TitleNamingProgress.size(), 2u) << "records are made on first use; none for NONE";
}

TEST_F(TitleNamingControllerTest, TheGroupsAreOptionalAndATableWithoutItsListsIsRefusedKeepingTheLoadedOne) {
    // This document has no Group list at all and still loads.
    Load(json::array({Row(1, "STAGE_CLEAR", 0, 5)}), json::array());
    EXPECT_TRUE(titles.LstGroupInfo().empty());
    ASSERT_TRUE(titles.LoadDataTable(json{{"TitleNaming", json::array({Row(1, "STAGE_CLEAR", 0, 5), Row(2, "STAGE_CLEAR", 0, 9)})},
                                          {"ConditionInfo", json::array()},
                                          {"Group", {{{"GroupIndex", 0}, {"NameKey", "a"}, {"Icon", "i"}},
                                                     {{"GroupIndex", 1}, {"NameKey", "b"}, {"Icon", "j"}}}}}
                                         .dump()));
    EXPECT_EQ(titles.LstGroupInfo().size(), 2u);
    // Readable JSON, but without the TitleNaming list; the next text fails already at parsing.
    EXPECT_FALSE(titles.LoadDataTable(R"({"ConditionInfo": []})"));
    EXPECT_FALSE(titles.LoadDataTable("not json"));
    // Still the two titles of the second load, so a refused text replaces nothing.
    EXPECT_EQ(titles.LstTitleNamingDataModels().size(), 2u);
    // a title without its condition info is never met
    titles.UpdateCondition(TitleNamingConditionType::STAGE_CLEAR, 50);
    // 50 is past both targets, 5 and 9, but with an empty ConditionInfo there is no calculation to
    // apply.
    EXPECT_TRUE(Waiting().empty());
}

TEST_F(TitleNamingControllerTest, ATagNamesItsTitleFromItsPrefixOn) {
    struct Case {
        const char* tag;
        const char* key;
    };
    // The text in front of the prefix is dropped, a repeated prefix is dropped whole, and a tag
    // without the prefix gives an empty key.
    const Case cases[] = {
        {"namingTitle_title_naming_1", "title_naming_1"},
        {"Server01namingTitle_title_naming_2", "title_naming_2"},
        {"namingTitle_namingTitle_title_naming_3", "title_naming_3"},
        {"PushOff", ""},
        {"", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(TitleNamingController::KeyOfTag(c.tag), c.key) << c.tag;
    Load(json::array({Row(1, "STAGE_CLEAR", 0, 5), Row(2, "STAGE_CLEAR", 0, 9)}), json::array());
    // The key is looked up among the title texts of the loaded table, so Load has to come first.
    titles.InitNamingTile("namingTitle_title_naming_2");
    EXPECT_EQ(titles.GetNamingTileIdx(), 2);
    // A title that is no longer in the table resets the index to -1 and does not leave the 2 from
    // before.
    titles.InitNamingTile("namingTitle_gone_title");
    EXPECT_EQ(titles.GetNamingTileIdx(), -1);
    titles.InitNamingTile("");
    EXPECT_EQ(titles.GetNamingTileIdx(), -1);
    EXPECT_EQ(TitleNamingController::GetTitleNamingInTags({}), "");
    // Tags that are present but carry no title read the same as no tags.
    EXPECT_EQ(TitleNamingController::GetTitleNamingInTags({"Server02", "PushOff"}), "");
}

TEST_F(TitleNamingControllerTest, TheSaveReportsCollectionsOwnedNumbersAndSummonCounts) {
    Load(json::array({Row(1, "WEAPONE_COLLECTION", 0, 3), Row(2, "WEAPONE_COLLECTION", 0, 10),
                      Row(3, "GETITEM_CLASS", 4, 1), Row(4, "STAGE_CLEAR", 0, 30)}),
         json::array({{{"ConditionName", "WEAPONE_COLLECTION"}, {"ValueCondition", "COMPARE_BIGGER"}},
                      {{"ConditionName", "GETITEM_CLASS"}, {"ValueCondition", "SAME"}},
                      {{"ConditionName", "STAGE_CLEAR"}, {"ValueCondition", "COMPARE_BIGGER"}}}));
    auto& inv = *client->inventory;
    // Up to number 3 there are weapons 01 and 02, up to number 10 also 05; weapon 12 is above both
    // limits.
    for (const char* id : {"weapon_01", "weapon_02", "weapon_05", "weapon_12"}) testsupport::OwnItem<game::WeaponModel>(inv.WeaponList, id);
    // The class number equals the condition value 4 of title 3, which SAME needs.
    testsupport::OwnItem<game::ClassModel>(inv.ClassList, "class_04");
    client->user->StageProgress = 31;
    // The inventory is reported before the user data, so titles 1 and 3 wait ahead of title 4.
    titles.InitInventoryDataProgress(inv);
    titles.InitUserDataProgress(*client->user);
    // the title up to number 3 counts two weapons, the one up to 10 three; the shared record keeps the largest
    EXPECT_EQ(ProgressOf(1), 3);
    // Title 1 is met with a target of 3 although its own range holds two weapons, because the
    // shared record stands at 3. Title 2 needs 10 and is not met.
    EXPECT_EQ(Waiting(), (std::vector<int32_t>{1, 3, 4}));
}

} // namespace
