/*
 * Checks two things about the guild, relic, reward, mail, notice and ranking records: values
 * computed from their fields, and JSON text that must survive a read followed by a write
 * unchanged. The computing tests fill a record by hand or from a small JSON table and pass the
 * settings or the table in as an argument. The round-trip tests compare whole strings, so key
 * names, key order and number formatting are all part of the contract. Renaming or reordering a
 * field in one of these records therefore shows up here.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game/model/ChatBanInfoListModel.h"
#include "game/model/GuildModel.h"
#include "game/model/GuildRelicModel.h"
#include "game/model/NoticeModel.h"
#include "game/model/PostListModel.h"
#include "game/model/RankingModel.h"
#include "game/model/RewardListModel.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class SocialRecordsTest : public testsupport::TestWorld {};

TEST_F(SocialRecordsTest, MemberCapByGuildLevel) {
    // Both sides of each step are probed: the cap moves from 8 to 9 between levels 2 and 3, to 10
    // at 6, to 11 at 9, and from 12 on it grows with each level. Below the first band it stays 8,
    // and past level 15 it stays 15.
    const struct {
        int32_t level, cap;
    } cases[] = {{-1, 8}, {1, 8},   {2, 8},   {3, 9},   {5, 9},   {6, 10},  {8, 10},
                 {9, 11}, {11, 11}, {12, 12}, {13, 13}, {14, 14}, {15, 15}, {20, 15}};
    const SettingModel setting;
    for (const auto& c : cases) {
        GuildModel guild;
        guild.GuildLevel = c.level;
        EXPECT_EQ(guild.MaxMemeberCount(setting), c.cap) << c.level;
        // A recommended guild carries its own level, so it has to reach the same cap as the full
        // guild record.
        GuildRecommendationModel recommended;
        recommended.GuildLevel = c.level;
        EXPECT_EQ(recommended.MaxMemeberCount(setting), c.cap) << c.level;
    }
    SettingModel remote;
    // One entry for each of the eight level bands above. Level 12 falls in the fifth band, so it
    // takes index 4, which is 24, in place of the default 12.
    remote.GuildMemberCountList = {20, 21, 22, 23, 24, 25, 26, 27};
    GuildModel guild;
    guild.GuildLevel = 12;
    EXPECT_EQ(guild.MaxMemeberCount(remote), 24);
    EXPECT_EQ(GuildMemberCap(20, {30, 40}), 40); // a short setting: its last entry
    EXPECT_EQ(GuildMemberCap(1, {}), 8);         // an empty one: the default
}

TEST_F(SocialRecordsTest, GuildRecordsRoundTripWithTheirKeys) {
    // The text is compact and its keys stand in the order the writer emits them, because it is
    // compared as a string after the round trip. A new field in any nested record has to be added
    // here at the matching place.
    const std::string guild =
        R"({"GuildManagementData":{"GroupId":"g1","GuildId":"G1","GuildName":"Knights","GuildNotice":"hi",)"
        R"("GuildFlagIndex":2,"IsPrivate":false,"RequiredStageProgress":100,"GuildKickMemberData":{"KickMemberList":)"
        R"([{"Id":"P9","Name":"Gone"}]}},"GuildMasterName":"Ann","Ranking":3,"RankingScore":900,"GuildLevel":6,)"
        R"("GuildExp":10,"GuildNextExp":50,"GuildMemberData":{"MemberCacheDataList":[{"Id":"P1","Name":"Ann",)"
        R"("StageProgress":300,"LastTimeStamp":1767000000,"TotalContribution":40,"RaidScore":7}]},)"
        R"("ApplicantData":{"ApplicantList":[{"Id":"P2","Name":"Bo","StageProgress":120}]},)"
        R"("GuildApplyData":{"ApplyGuildList":["G7"]},"RecommendedGuildData":{"GuildDataList":[{"GuildId":"G8",)"
        R"("GuildName":"Other","GuildNotice":"","GuildRanking":9,"GuildLevel":2,"GuildRequiredStageProgress":1,)"
        R"("GuildFlagIndex":0,"GuildMemberCount":4,"IsPrivate":true}]},"DailyLimitFreeDonateLeft":1,)"
        R"("DailyLimitDonateLeft":2,"CurrentServerTimeStamp":1767000001})";
    GuildModel model;
    ASSERT_TRUE(FromJson(model, guild).ok());
    EXPECT_EQ(ToJson(model), guild);
    EXPECT_EQ(GuildManagementModel{}.RequiredStageProgress, 1);

    // A season nobody has played still writes every key: positions start at -1, so they differ
    // from a real position 0, while the scores start at 0.
    const GuildRaidModel season;
    EXPECT_EQ(ToJson(season),
              R"({"DailyLimitMaxCount":5,"DailyLimitLeft":0,"Season":0,"Position":-1,"Score":0,)"
              R"("LastSeasonPosition":-1,"LastSeasonScore":0,"rankList":[]})");
}

// Wraps the table in a record so that FromJson can fill it from a document whose key is the
// field's name.
struct RelicRows : ModelBase {
    GuildRelicModel::Table GuildRelicInfo;
};
HALBERD_RECORD(RelicRows, GuildRelicInfo)

TEST_F(SocialRecordsTest, RelicValuesByKindFromTheirBalanceRow) {
    RelicRows rows;
    // The effect values are text in the document, so a row such as relic_bad still reads without
    // error; its text only matters when a value is computed from it. Price may be left out.
    ASSERT_TRUE(FromJson(rows, R"({"GuildRelicInfo": [
        {"Id": "relic_raid", "RelicType": 0, "DefaultEffect": "10", "EffectPower": "5", "MaxLevel": 20, "Price": 100},
        {"Id": "relic_merc", "RelicType": 1, "DefaultEffect": "1.5", "EffectPower": "0.25", "MaxLevel": 10},
        {"Id": "relic_bonus", "RelicType": 2, "DefaultEffect": "0", "EffectPower": "1", "MaxLevel": 5},
        {"Id": "relic_bad", "RelicType": 0, "DefaultEffect": "lots", "EffectPower": "1", "MaxLevel": 5}]})")
                    .ok());
    const GuildRelicModel::Table& table = rows.GuildRelicInfo;

    // The value is the default plus level times power: 10 + 4 * 5 = 30. Asking a raid relic for
    // the mercenary multiplier gives 0, not the same number under another type.
    GuildRelicModel raid{{}, "relic_raid", false, 4, 0, nullptr};
    EXPECT_EQ(raid.GuildRaidAttackMultiplier(table), 30);
    EXPECT_FLOAT_EQ(raid.MercenaryAttackMultiplier(table), 0);
    EXPECT_EQ(raid.MaxLevel(table), 20);

    // At level 0 the default 1.5 stands alone; at level 2 it becomes 1.5 + 2 * 0.25 = 2.0.
    GuildRelicModel merc{{}, "relic_merc", false, 0, 1, nullptr};
    EXPECT_FLOAT_EQ(merc.MercenaryAttackMultiplier(table), 1.5f);
    merc.Level = 2;
    EXPECT_FLOAT_EQ(merc.MercenaryAttackMultiplier(table), 2.0f);
    EXPECT_EQ(merc.GuildRaidAttackMultiplier(table), 0);

    // Kind 2 feeds neither multiplier, although its row would give 0 + 3 * 1 = 3; that 3 comes out
    // through NormalRelicBonus, which takes no table.
    GuildRelicModel bonus{{}, "relic_bonus", false, 3, 2, nullptr};
    EXPECT_EQ(bonus.GuildRaidAttackMultiplier(table), 0);
    EXPECT_FLOAT_EQ(bonus.MercenaryAttackMultiplier(table), 0);
    EXPECT_EQ(bonus.NormalRelicBonus(), 3);

    // An id without a row yields zeros instead of an error, so callers can sum relics without
    // checking first.
    GuildRelicModel missing{{}, "relic_none", false, 3, 0, nullptr};
    EXPECT_EQ(missing.IntValueWithLevel(table), 0);
    EXPECT_FLOAT_EQ(missing.FloatValueWithLevel(table), 0);
    EXPECT_EQ(missing.MaxLevel(table), 0);

    // The unreadable default makes the whole result 0; the level part, 3 * 1, is not counted by
    // itself.
    GuildRelicModel bad{{}, "relic_bad", false, 3, 0, nullptr};
    EXPECT_EQ(bad.GuildRaidAttackMultiplier(table), 0);

    // The row found first is kept even when the table is replaced.
    GuildRelicModel::Table other;
    // The empty table has no row for this id and would give 0 on a fresh search, so 30 proves the
    // earlier row is reused.
    EXPECT_EQ(raid.GuildRaidAttackMultiplier(other), 30);
}

// A type local to this test, so the conversion has to work from the members of whatever item it is
// given. It must stay an aggregate in this order for the braced values below.
struct EventRewardItem {
    GameItemType rewardtype = GameItemType::None;
    std::string reward_id;
    int64_t reward_count = 0;
};

TEST_F(SocialRecordsTest, RewardsOfEventItemsNameOnlyTheFourCurrencies) {
    // The expected id follows from the type alone: the item's own id "x" is never carried over,
    // and a type outside the four leaves ItemId unset. The count is larger than 32 bits can hold.
    const struct {
        GameItemType type;
        const char* id;
    } cases[] = {{GameItemType::GOLD, "gold"},
                 {GameItemType::GEM, "gem"},
                 {GameItemType::HEART, "heart"},
                 {GameItemType::ECHO_STONE, "echo_stone"},
                 {GameItemType::FEATHER, nullptr}};
    for (const auto& c : cases) {
        RewardModel reward = RewardModel::FromEventRewardItem(EventRewardItem{c.type, "x", 12345678901LL});
        EXPECT_EQ(reward.Count.ToString(), "12345678901");
        if (c.id)
            EXPECT_EQ(reward.ItemId, c.id);
        else
            EXPECT_FALSE(reward.ItemId);
    }
    RewardListModel list;
    // The first count, 10 to the power 20, does not fit in 64 bits, so it must travel as text. A
    // null ItemId has to be written back as null, not dropped.
    const std::string json =
        R"({"ItemList":[{"ItemId":"gold","Count":"100000000000000000000"},{"ItemId":null,"Count":"5"}]})";
    ASSERT_TRUE(FromJson(list, json).ok());
    EXPECT_EQ(ToJson(list), json);
}

TEST_F(SocialRecordsTest, ChatMailNoticeAndRankingRecordsRoundTrip) {
    // Each text is paired by index with a model type further down. Fractional seconds must
    // survive, whole times keep their ".0", and the attached count is a number in one mail type
    // but text in the other.
    const std::string cases[] = {
        R"({"BanList":[{"Id":"P1","BanTime":1767000000.25}]})",
        R"({"ChatBlockList":[{"Nickname":"Rude","Id":"P3"}]})",
        R"({"MailList":[{"Id":7,"Message":"thanks","AttachedItem":{"ItemId":"gem","Count":100},"ExpiredTime":1767003600.0}]})",
        R"({"MailList":[{"Id":8,"Message":"sorry","AttachedItem":{"ItemId":"i1","ItemCode":"GE","Count":"500"},"ExpiredTime":0.0}]})",
        R"({"Id":"n1","TimeText":"2026-03-10","TimeSeconds":1773100800,"TitleText":"Update","ContentText":"New"})",
        R"({"MyRankingModel":{"name":"Me","titleNaming":"","position":4,"score":10,"subScore":0},"RankingList":[]})",
    };
    // The model comes in by value as a fresh default. A failed ASSERT leaves only this lambda, so
    // the remaining records are still checked.
    auto roundTrip = [](auto model, const std::string& json) {
        auto status = FromJson(model, json);
        ASSERT_TRUE(status.ok()) << status.error;
        EXPECT_EQ(ToJson(model), json);
    };
    roundTrip(ChatBanInfoListModel{}, cases[0]);
    roundTrip(ChatBlockInfoListModel{}, cases[1]);
    roundTrip(PostListModel{}, cases[2]);
    roundTrip(SystemPostListModel{}, cases[3]);
    roundTrip(NoticeModel{}, cases[4]);
    roundTrip(RankingModel{}, cases[5]);

    PostListModel mail;
    // Text where a number belongs must fail, and the error has to spell out the path with the
    // zero-based list index so that the bad entry can be found.
    auto status = FromJson(mail, R"({"MailList":[{"Id":"seven"}]})");
    EXPECT_NE(status.error.find("PostListModel.MailList[0].Id"), std::string::npos) << status.error;
}

} // namespace
} // namespace game
