// The sample title data: every document of these tables reads with its records, and the documents
// agree with each other where one names what another holds.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/Resources.h"
#include "game/model/AccessoryConfigModel.h"
#include "game/model/AttendanceEventInfoModel.h"
#include "game/model/AuraBalance.h"
#include "game/model/BalanceTable.h"
#include "game/model/CostumeDataModel.h"
#include "game/model/DailyRewardListModel.h"
#include "game/model/EventMainModel.h"
#include "game/model/FallenAngelConfigModel.h"
#include "game/model/GuideMissionModel.h"
#include "game/model/HotTimeManager.h"
#include "game/model/KnightRoadModel.h"
#include "game/model/PlaytimeRewardListModel.h"
#include "game/model/PurgatoryStageInfoModel.h"
#include "game/model/EnchantScrollIds.h"
#include "game/model/EnchantScrollRankText.h"
#include "game/model/ScrollEnchantModel.h"
#include "support/TestWorld.h"

namespace game {
namespace {

// Holds the two aura tables of one document, so that a single read gives both and they can be
// checked against each other.
struct AuraDocument : ModelBase {
    BalanceTable<AuraBalance> AuraBalanceInfo;
    // The type is qualified because the field has the same name; unqualified, the name would
    // change its meaning inside the struct, which C++ does not allow.
    BalanceTable<game::AuraReinforceRate> AuraReinforceRate;
};
HALBERD_RECORD(AuraDocument, AuraBalanceInfo, AuraReinforceRate)

struct PurgatoryDocument : ModelBase {
    BalanceTable<PurgatoryConfigModel> PurgatoryConfig;
    BalanceTable<PurgatoryStageInfoModel> PurgatoryStageInfo;
};
HALBERD_RECORD(PurgatoryDocument, PurgatoryConfig, PurgatoryStageInfo)

class TitleSampleTest : public testsupport::TestWorld {
protected:
    // A missing document is recorded as a failure with its key and then read as empty text, so the
    // caller goes on and its own parse check decides what happens next.
    std::string Text(const std::string& key) {
        auto text = engine::Resources::LoadText("title/" + key);
        EXPECT_TRUE(text) << key;
        return text.value_or("");
    }
    // Uses EXPECT because a fatal ASSERT needs a function returning void. After a failed read the
    // caller still receives the record as far as it was filled, so tests that index into it assert
    // the size first.
    template <class R> R Read(const std::string& key) {
        R record;
        auto status = FromJson(record, Text(key));
        EXPECT_TRUE(status.ok()) << key << ": " << status.error;
        return record;
    }
};

TEST_F(TitleSampleTest, HotTimeEventsNameDropTablesThatExist) {
    HotTimeManager manager;
    auto status = manager.LoadJson(Text("hot_time_event"));
    ASSERT_TRUE(status.ok()) << status.error;
    // The map key and the id inside the record must agree, since the drop tables are looked up by
    // that key. Both dates must also be present for each event.
    for (const auto& [id, data] : manager.HotTimeEventData()) {
        EXPECT_EQ(data.EventData.EventId, id);
        EXPECT_FALSE(manager.HotTimeDropTableList(id).empty()) << id;
        EXPECT_TRUE(data.EventData.StartDate() && data.EventData.EndDate()) << id;
    }
}

TEST_F(TitleSampleTest, CostumesHaveTheirBuffRowsAndBundlesShowOwnedKinds) {
    auto model = Read<CostumeDataModel>("balance_costume");
    // Runs after the read and before the first check, so everything below tests the refreshed
    // model.
    model.Refresh();
    // Gathers body and weapon ids in one set, because a bundle may show either kind.
    std::set<std::string> ids;
    for (const auto* list : {&model.CostumeBody, &model.CostumeWeapon})
        for (const auto& costume : *list) {
            ids.insert(costume->ItemId);
            EXPECT_GT(costume->BSBuffValue, 0) << costume->ItemId;
        }
    // Without this an empty list would skip the loop below and the test would pass with nothing
    // checked.
    ASSERT_FALSE(model.BundlePackage.empty());
    for (const auto& bundle : model.BundlePackage)
        for (const auto& id : bundle.ViewCustomIds)
            EXPECT_TRUE(ids.count(id)) << id;
    // Exactly one row is expected, and the loop below indexes it directly, so the size is asserted
    // first.
    ASSERT_EQ(model.BuffTypes.size(), 1u);
    for (COSTUME_BUFF kind : model.BuffTypes[0]._body_BuffTypes)
        EXPECT_FALSE(CostumeBuffData::IsNoneBuff(kind));
    EXPECT_EQ(model.BuffRating.size(), 6u);
}

TEST_F(TitleSampleTest, AuraRatesCoverEveryCappedLevel) {
    auto aura = Read<AuraDocument>("banlance_aura");
    ASSERT_FALSE(aura.AuraBalanceInfo.empty());
    for (const auto& row : aura.AuraBalanceInfo) {
        // A maximum of 0 or less sets no cap to cover, so such rows are skipped. This also keeps
        // the cast to size_t from turning a negative number into a huge one.
        if (row->reinfoceMaxLevel > 0) {
            // One rate row is needed for each level: a cap of 50 needs at least 50 rows.
            EXPECT_GE(aura.AuraReinforceRate.size(), static_cast<size_t>(row->reinfoceMaxLevel))
                << row->ItemId;
        }
    }
}

TEST_F(TitleSampleTest, PurgatoryFloorsHaveBossHitPoints) {
    auto purgatory = Read<PurgatoryDocument>("balance_purgatory");
    ASSERT_EQ(purgatory.PurgatoryConfig.size(), 1u);
    for (const auto& floor : purgatory.PurgatoryStageInfo) {
        // Asserted before FinalBossHp is called, so the value is read only for a floor whose hit
        // points could be obtained.
        ASSERT_TRUE(floor->TryFinalBossHp()) << floor->Id;
        EXPECT_FALSE(floor->FinalBossHp().IsZero());
        EXPECT_NE(floor->_rewardItemId, GameItemType::None);
    }
}

TEST_F(TitleSampleTest, KnightRoadRowsPairUpAndNameTorchOptions) {
    auto road = Read<KnightRoadModel>("balance_knightroad");
    ASSERT_FALSE(road.PromotionInfo.empty());
    // Only the two counts are compared; the rows themselves are not matched up here.
    EXPECT_EQ(road.PromotionInfo.size(), road.ReinforceInfo.size());
    // The five option columns hold enum names as text, which the reader accepts whatever they say.
    // A misspelt name is caught only by looking it up here.
    for (const auto& row : road.ReinforceInfo)
        for (const auto* name :
             {&row.TorchStat1, &row.TorchStat2, &row.TorchStat3, &row.TorchStat4, &row.TorchStat5})
            EXPECT_TRUE(EnumFromName<TorchOption>(*name)) << *name;
}

TEST_F(TitleSampleTest, AccessoriesOfEverySlotHaveOptions) {
    std::string error;
    // Parsed as plain JSON because the slot tables are found by searching the key names, which a
    // record with fixed fields cannot do.
    auto document = ParseJsonText(Text("balance_accessory"), "balance_accessory", &error);
    ASSERT_TRUE(document) << error;
    std::vector<AccessoryConfigModel> config;
    // Reads one part of the document straight into a list. A missing key makes at() throw, which
    // fails the test.
    record::Codec<std::vector<AccessoryConfigModel>>::Read(document->at("Config"), config,
                                                           record::EnumForm::Number);
    ASSERT_FALSE(config.empty());
    std::vector<AccessoryEnhanceModel> enhance;
    record::Codec<std::vector<AccessoryEnhanceModel>>::Read(document->at("Enhance"), enhance,
                                                            record::EnumForm::Number);
    // The step probabilities are shares of one draw and must add up to 1; the small tolerance
    // covers float rounding.
    float total = 0;
    for (const auto& step : enhance)
        total += step.Probability;
    EXPECT_NEAR(total, 1.0f, 1e-5);
    int slots = 0;
    for (auto it = document->begin(); it != document->end(); ++it) {
        // Matches the text anywhere in the key and passes over the other sections, such as Config
        // and Enhance.
        if (it.key().find("Accessory_") == std::string::npos) continue;
        ++slots;
        std::vector<AccessoryOptionModel> options;
        record::Codec<std::vector<AccessoryOptionModel>>::Read(it.value(), options, record::EnumForm::Number);
        for (const auto& option : options)
            EXPECT_NE(option.OptionType, AccessoryOption::NONE) << it.key();
    }
    // Guards against a renamed key: a slot that no longer matched would otherwise drop out of the
    // loop unnoticed.
    EXPECT_EQ(slots, 4);
}

TEST_F(TitleSampleTest, EventShopsExistForEveryEventAndReadTheirRows) {
    std::string error;
    auto document = ParseJsonText(Text("game_event"), "game_event", &error);
    ASSERT_TRUE(document) << error;
    std::vector<EventMainModel> events;
    record::Codec<std::vector<EventMainModel>>::Read(document->at("EventMain"), events,
                                                     record::EnumForm::Number);
    ASSERT_FALSE(events.empty());
    for (const auto& event : events) {
        EXPECT_NE(event.event_ID, Event_ID::None);
        // The enum name of the event id is itself the key of that event's shop list. Checking it
        // here gives a clear failure before at() is reached.
        ASSERT_TRUE(document->contains(EnumName(event.event_ID)));
        std::vector<EventItemsModel> items;
        record::Codec<std::vector<EventItemsModel>>::Read(document->at(EnumName(event.event_ID)), items,
                                                          record::EnumForm::Number);
        for (const auto& item : items)
            EXPECT_NE(item.event_Cost.Type, EVENT_COST::None);
    }
}

TEST_F(TitleSampleTest, EnchantScrollsAreOneIdFamilyAndEachStageDropsAScrollOfEveryKind) {
    // Starts empty because the reader appends to the list it is given.
    std::vector<ScrollEnchantModel> scrolls;
    auto status = ScrollEnchantModel::AppendFromDocument(scrolls, Text("enchant_scroll_data"));
    ASSERT_TRUE(status.ok()) << status.error;
    std::set<std::string> ranks;
    for (const auto& s : scrolls) {
        const auto rank = EnchantScrollRankOfText(s.Rank);
        const auto kind = EnchantScrollKindOfId(s.Id);
        // Both lookups must succeed before the kind is dereferenced and used as an index below.
        ASSERT_TRUE(rank && kind) << s.Id;
        EXPECT_EQ(EnchantScrollRankOfId(s.Id), rank) << s.Id << ": the number names the rank";
        // The kind's numeric value selects the entry, so the enum and kEnchantScrollKinds have to
        // stay in the same order.
        EXPECT_EQ(s.EnchantEquipment, kEnchantScrollKinds[static_cast<size_t>(*kind)].equipment) << s.Id;
        // Equipment and rank joined by a slash form one key, so a rank that exists for one kind of
        // equipment does not count for another.
        ranks.insert(s.EnchantEquipment + "/" + s.Rank);
    }
    // A second pass, because a scroll may name an upgrade rank that appears later in the list. The
    // text "none" marks a scroll with no further rank.
    for (const auto& s : scrolls)
        if (s.UpgradeRank != "none") {
            EXPECT_TRUE(ranks.count(s.EnchantEquipment + "/" + s.UpgradeRank)) << s.Id;
        }
    // every rank a stage drops has a scroll of each kind
    const auto stages = nlohmann::json::parse(Text("balance_main_growth"));
    // Counts the stages that name a rank, so the test cannot pass merely because every row was
    // skipped.
    size_t dropping = 0;
    for (const auto& row : stages["StageInfo"]) {
        // An absent key reads as empty text, so a missing rank and an empty one both mean that the
        // stage drops no scroll.
        const std::string rank = row.value("ScrollRank", "");
        if (rank.empty()) continue;
        ++dropping;
        for (const auto& kind : kEnchantScrollKinds)
            EXPECT_TRUE(ranks.count(std::string(kind.equipment) + "/" + rank)) << "stage " << row.value("Id", "");
    }
    EXPECT_GT(dropping, 0u);
}

TEST_F(TitleSampleTest, TheSmallerEventDocumentsRead) {
    auto attendance = Read<AttendanceEventInfoModel>("attendance_event_data");
    EXPECT_TRUE(attendance.startTimeStampDay() && attendance.endTimeStampDay());
    // There must be one reward for each day of the event: a limit of 7 days needs exactly 7
    // entries.
    EXPECT_EQ(attendance.AttendanceEventRewardList.size(),
              static_cast<size_t>(attendance.AttendanceDayLimit));
    EXPECT_GT(Read<ComebackEventInfoModel>("comeback_event_data").RewardGemAmount, 0);
    auto playtime = Read<PlaytimeRewardListModel>("playtime_reward_table");
    // Starts at 1 to compare each entry with the one before. Target times must rise strictly, so
    // two equal times fail.
    for (size_t i = 1; i < playtime.PlaytimeRewardList.size(); ++i)
        EXPECT_LT(playtime.PlaytimeRewardList[i - 1].TargetTime, playtime.PlaytimeRewardList[i].TargetTime);
    EXPECT_FALSE(Read<FreeGrowthRewardListModel>("growth_support_free_reward_table")
                     .GrowthSupportFreeRewardList.empty());
    auto guide = Read<GuideMissionModelData>("balance_guide_mission");
    for (const auto& mission : guide.GuideMissionTable)
        EXPECT_NE(mission.guideMissionMainType, GuideMissionType::None);
    auto angel = Read<FallenAngelDataModel>("arena_of_fallen_angel_data");
    ASSERT_EQ(angel.Config.size(), 1u);
    // Each boss has its own rank list, and both are held to the same rule.
    for (auto boss : {FallenAngelContentType::Mechael, FallenAngelContentType::Uriel}) {
        const auto& ranks = angel.Ranks(boss);
        // Neighbouring damage bands must meet exactly: a rank ending at 1000 has to be followed by
        // one starting at 1000, which leaves neither a gap nor an overlap.
        for (size_t i = 1; i < ranks.size(); ++i)
            EXPECT_EQ(ranks[i].MinDamage, ranks[i - 1].MaxDamage);
    }
}

} // namespace
} // namespace game
