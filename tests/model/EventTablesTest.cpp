/*
 * Checks how event, shop, attendance, guide mission, playtime and scroll data are read from JSON,
 * and how some of it is written back. Most tests pass a small document to FromJson, check the
 * returned status and then look at the fields. Unknown enum names become None without an error,
 * and absent fields keep their defaults. Unreadable values are handled by model: an event time or
 * a scroll count fails with the path of the field, while an attendance day is merely left unset.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/model/AttendanceEventInfoModel.h"
#include "game/model/EventMainModel.h"
#include "game/model/GuideMissionModel.h"
#include "game/model/PlaytimeRewardListModel.h"
#include "game/model/ScrollEnchantModel.h"

namespace game {
namespace {

using namespace std::chrono;

TEST(EventMainModel, AnEventRowReadsItsNamesTimesAndArrays) {
    EventMainModel row;
    // The four times use different forms: with a space, with a T, a date alone, and month/day/year
    // with a time. The numbered keys fill arrays, and "2" as text is read as the number 2.
    auto status = FromJson(row, R"({"idx": 4, "eventID": "BingoEvent", "eventType": "BingoEvent",
        "startTime": "2026-03-01 00:00:00", "endTime": "2026-03-15T23:59:59", "shopStartTime": "2026-03-01",
        "shopEndTime": "3/20/2026 12:00", "bgImage": "bg", "simbolImage": "sym", "mainTextKey": "event_main",
        "subTextKey0": "sub0", "subTextKey1": "sub1", "value0": 1, "value1": "2", "value2": 3})");
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(row.event_ID, Event_ID::BingoEvent);
    EXPECT_EQ(row.event_Type, EVENT_TYPE::BingoEvent);
    EXPECT_EQ(row.endTime, UtcTime{sys_days{2026y / March / 15} + hours{23} + minutes{59} + seconds{59}});
    EXPECT_EQ(row.shopEndTime, UtcTime{sys_days{2026y / March / 20} + hours{12}});
    EXPECT_EQ(row.SubTextKeys[1], "sub1");
    EXPECT_EQ(row.Values, (std::array<int32_t, 3>{1, 2, 3}));

    EventMainModel unknown;
    // Names outside the enums must not reject the row, so newer data can still be loaded. The
    // absent start time stays unset instead of becoming some default date.
    ASSERT_TRUE(FromJson(unknown, R"({"eventID": "SpringFestival", "eventType": "Other"})").ok());
    EXPECT_EQ(unknown.event_ID, Event_ID::None);
    EXPECT_EQ(unknown.event_Type, EVENT_TYPE::None);
    EXPECT_FALSE(unknown.startTime);

    // A time that is present but unreadable does fail, and the message names the model and the
    // field so the bad entry can be found.
    status = FromJson(unknown, R"({"startTime": "next week"})");
    EXPECT_NE(status.error.find("EventMainModel.startTime"), std::string::npos) << status.error;
}

TEST(EventItemsModel, AShopRowFillsOnlyTheItemsItNames) {
    EventItemsModel row;
    // Only item 0 is named, so slots 1 and 2 must keep None and 0. The value fields accept any
    // JSON: value1 keeps its nested array, and the absent value0 reads as null.
    ASSERT_TRUE(FromJson(row, R"({"idx": 2, "eventCost": "Dice", "eventCostValue": "30", "itemType0": "GEM",
        "itemCount0": 500, "image": "img", "mainText": "m", "subText": "s", "value1": {"any": [1, 2]}})")
                    .ok());
    EXPECT_EQ(row.event_Cost.Type, EVENT_COST::Dice);
    EXPECT_EQ(row.event_Cost.Value, 30);
    EXPECT_EQ(row.ItemDatas[0].ItemType, GameItemType::GEM);
    EXPECT_EQ(row.ItemDatas[0].Count, 500);
    for (int i : {1, 2}) {
        EXPECT_EQ(row.ItemDatas[static_cast<size_t>(i)].ItemType, GameItemType::None);
        EXPECT_EQ(row.ItemDatas[static_cast<size_t>(i)].Count, 0);
    }
    EXPECT_TRUE(row.values[0].is_null());
    EXPECT_EQ(row.values[1]["any"][1], 2);

    EventItemsModel unknownCost;
    ASSERT_TRUE(FromJson(unknownCost, R"({"eventCost": "Coins"})").ok());
    EXPECT_EQ(unknownCost.event_Cost.Type, EVENT_COST::None);
}

TEST(AttendanceEventInfoModel, AnUnreadableDayLeavesOnlyThatDateUnset) {
    AttendanceEventInfoModel info;
    // The start day can't be parsed, yet the read succeeds and the end day, limit and rewards are
    // still filled in. Callers must therefore test the date before using it.
    auto status = FromJson(info, R"({"TitleName": "spring", "StartTimeStampDay": "soon",
        "EndTimeStampDay": "2026-04-30", "AttendanceDayLimit": 14,
        "AttendanceEventRewardList": [{"ItemId": "gem", "ItemCode": "GE", "ItemCount": 100}]})");
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_FALSE(info.startTimeStampDay());
    EXPECT_EQ(info.endTimeStampDay(), sys_days{2026y / April / 30});
    EXPECT_EQ(info.AttendanceDayLimit, 14);
    ASSERT_EQ(info.AttendanceEventRewardList.size(), 1u);
    EXPECT_EQ(info.AttendanceEventRewardList[0].ItemCode, "GE");

    ComebackEventInfoModel comeback;
    // The days here are plain numbers, not date text. Writing must return the same string, so the
    // order of the keys and the lack of spaces are part of the check.
    const std::string json = R"({"EventId":"comeback_1","StandardTimeStampDay":20500,"OffDays":14,)"
                             R"("EndEventTimeStampDay":20600,"RewardGemAmount":3000})";
    ASSERT_TRUE(FromJson(comeback, json).ok());
    EXPECT_EQ(ToJson(comeback), json);
}

TEST(GuideMissionModel, KindsAndRewardsReadByName) {
    GuideMissionModelData data;
    // The second row has an unknown mission kind and an unknown reward. It stays in the table with
    // None for both, so the rows after it would keep their positions.
    ASSERT_TRUE(FromJson(data, R"({"GuideMissionTable": [
        {"Index": 1, "GuideMissionMainType": "UPGRADE", "GuideMissionSubType": "ATTACK", "Value0": 10, "Value1": 0,
         "MissionTitleText": "guide_1", "RewardItem": "GEM", "RewardCount": 50},
        {"Index": 2, "GuideMissionMainType": "TRAVEL", "RewardItem": "PEBBLE"}]})")
                    .ok());
    ASSERT_EQ(data.GuideMissionTable.size(), 2u);
    EXPECT_EQ(data.GuideMissionTable[0].guideMissionMainType, GuideMissionType::UPGRADE);
    EXPECT_EQ(data.GuideMissionTable[0].rewardItem, GameItemType::GEM);
    EXPECT_EQ(data.GuideMissionTable[1].guideMissionMainType, GuideMissionType::None);
    EXPECT_EQ(data.GuideMissionTable[1].rewardItem, GameItemType::None);
}

TEST(DailyPlaytimeInfo, ARowIsDueOnceItsWholeMinutesArePlayed) {
    PlaytimeRewardListModel rewards;
    ASSERT_TRUE(
        FromJson(rewards, R"({"PlaytimeRewardList": [{"TargetTime": 5, "RewardItemId": "gem", "Count": 10},
        {"TargetTime": 10, "RewardItemId": "gem", "Count": 20}]})")
            .ok());
    DailyPlaytimeInfo day;
    // Position counts from 0, so 1 refers to the row with a target of 10 minutes. At 599 seconds
    // only 9 whole minutes have been played; at 600 the reward is due.
    ASSERT_TRUE(FromJson(day, R"({"position": 1, "playtimeSecond": 599, "lastTimeDay": "2026-03-10"})").ok());
    EXPECT_FALSE(day.IsNextRewardDue(rewards));
    day.PlaytimeSecond = 600;
    EXPECT_TRUE(day.IsNextRewardDue(rewards));
    // Both rewards are taken, so the position lies past the last row. That must answer false and
    // not read beyond the list.
    day.Position = 2;
    EXPECT_FALSE(day.IsNextRewardDue(rewards));
    EXPECT_EQ(ToJson(day), R"({"position":2,"playtimeSecond":600,"lastTimeDay":"2026-03-10"})");
}

TEST(ScrollEnchantModel, LoginAppendsOnlyRowsWithNewIds) {
    std::vector<ScrollEnchantModel> list;
    // The second row repeats an id from the same document. The first one wins: rank X stays, the
    // row with Z is dropped, and the remaining rows keep their order.
    auto status = ScrollEnchantModel::AppendFromDocument(list, R"({"ScrollEnchant": [
        {"id": "scroll_weapon_x", "rank": "X", "enchantEquipment": "weapon", "costItem": "gold", "costItemCount": 10,
         "upgradeRank": "Y", "upgradeCount": 5, "rankOptionCount": 1, "decreaseEquipRank": 2,
         "decreaseProbability": 10, "maxProbability": 90},
        {"id": "scroll_weapon_x", "rank": "Z"},
        {"id": "scroll_weapon_y", "rank": "Y"}]})");
    ASSERT_TRUE(status.ok()) << status.error;
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[0].Rank, "X");
    EXPECT_EQ(list[0].MaxProbability, 90);
    EXPECT_EQ(list[1].Id, "scroll_weapon_y");

    // Row 0 is valid and new, but row 1 has a count that isn't a number. The whole document is
    // refused, so the list keeps its 2 entries and "new" isn't added. The message gives the table
    // and the index of the bad row.
    status = ScrollEnchantModel::AppendFromDocument(
        list, R"({"ScrollEnchant": [{"id": "new"}, {"costItemCount": "x"}]})");
    EXPECT_NE(status.error.find("enchant_scroll_data"), std::string::npos);
    EXPECT_NE(status.error.find("ScrollEnchant[1].costItemCount"), std::string::npos) << status.error;
    EXPECT_EQ(list.size(), 2u);
}

} // namespace
} // namespace game
