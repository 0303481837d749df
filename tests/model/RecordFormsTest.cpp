/*
 * Pins the JSON form of the player's profile, inventory and live-event records: key names, key
 * order, defaults, lenient reading, and what a failed read leaves behind. Key order is checked by
 * turning a default-made record into an ordered tree and listing its keys with Keys. Stored values
 * are checked by reading hand-written texts, or by filling a record and passing it to
 * ExpectRoundTrip, which writes it, reads it into a new record and writes again. The tests share
 * no state, so they can run in whatever order.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "RecordsWorld.h"
#include "game/live/EventCostDB.h"
#include "game/live/EventDailyMissionModel.h"
#include "game/live/EventDailyMissionServerModel.h"
#include "game/live/TitleNamingProgress.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"

using namespace game;

namespace {

// Collects the keys in the order the object iterates them, so callers can compare positions as
// well as names. An empty object gives an empty list.
std::vector<std::string> Keys(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it)
        keys.push_back(it.key());
    return keys;
}

// Compares texts rather than records, so R needs no equality operator and pointers are compared by
// what they point to. A field that the text leaves out goes unnoticed here, so tests that care
// about one must look at it themselves.
template <class R> void ExpectRoundTrip(const R& record) {
    R back;
    // On a failed read the ASSERT returns from this helper alone; the calling test carries on with
    // its next statement.
    ASSERT_TRUE(FromJson(back, ToJson(record)).ok());
    EXPECT_EQ(ToJson(back), ToJson(record));
}

TEST(UserModelForm, ANewProfileHasTheNeutralDefaults) {
    UserModel u;
    // The starting value is -1 rather than 0, so a profile that has not been filled stays distinct
    // from one holding a stored zero.
    EXPECT_EQ(u.TimeStamp, -1);
    EXPECT_EQ(u.UnsyncedGemChangeCount, -1);
    EXPECT_EQ(u.Upgrade.BaseAttackLevel, 1);
    EXPECT_EQ(u.Upgrade.UnlimitedChanceLevel, 1);
    // A braced list in a range-for needs one element type, which is why the float and double
    // bonuses sit in separate loops. Exact comparison is fine because 1 and 0 have exact binary
    // forms.
    for (float f : {u.RuneGoldBonus, u.RuneAttackBonous, u.RuneCriticalAttackBonus, u.RuneSuperAttackBonus,
                    u.RuneUltimateAttackBonus, u.RuneHyperAttackBonus, u.AuraGoldBonus, u.AuraAttackBonous,
                    u.AuraCriticalAttackBonus, u.AuraSuperAttackBonus, u.AuraUltimateAttackBonus,
                    u.AuraHyperAttackBonus})
        EXPECT_EQ(f, 1.0f);
    // The Final aura fields start at 0 while the rune and aura fields above start at 1. A new
    // bonus belongs in the loop that matches its starting value.
    for (float f : {u.FinalAuraGoldBonus, u.FinalAuraAttackBonous, u.FinalAuraCriticalAttackBonus,
                    u.FinalAuraSuperAttackBonus, u.FinalAuraUltimateAttackBonus, u.FinalAuraHyperAttackBonus})
        EXPECT_EQ(f, 0.0f);
    for (double d :
         {u.OrbAttackBonus, u.OrbAllCriticalBonus, u.EchoAttackBonus, u.EchoAllCriticalBonus,
          u.EnchantScrollSkill1Bonus, u.EnchantScrollSkill2Bonus, u.EnchantScrollSkill3Bonus,
          u.EnchantScrollSkillEx1Bonus, u.EnchantScrollSkillEx2Bonus, u.EnchantScrollSkillEx3Bonus})
        EXPECT_EQ(d, 1.0);
    // Seventeen slots make 16 the last valid index, which the reading and round-trip tests below
    // use to reach the end of the array.
    EXPECT_EQ(u.CostumeBodyBuff.size(), 17u);
    EXPECT_EQ(u.CostumeWeaponBuff.size(), 17u);
    for (float f : u.CostumeBodyBuff)
        EXPECT_EQ(f, 0.0f);
    EXPECT_EQ(u.GuideMissionMainType, GuideMissionType::None);
    EXPECT_EQ(u.EventDailyMission, nullptr);

    // The second profile exists before the first one's list grows, so a list shared between
    // instances would show up as a non-empty one here.
    UserModel other;
    u.SkillInfo.push_back(std::make_shared<SkillModel>());
    EXPECT_TRUE(other.SkillInfo.empty());
}

TEST(UserModelForm, WritesEveryPublicFieldUnderItsDeclaredName) {
    const auto keys = Keys(ToJsonValue(UserModel{}));
    // Stops the test before the indexing below could run past a shorter list. Adding a field means
    // raising this count and moving the indexes that come after it.
    ASSERT_EQ(keys.size(), 117u);
    EXPECT_EQ(keys.front(), "ServerId");
    EXPECT_EQ(keys[5], "Upgrade");
    // The spelling is part of the stored form. Under a corrected name the old key would count as
    // unknown, be skipped without an error, and its value would be lost on reading.
    EXPECT_EQ(keys[37], "RuneAttackBonous");
    EXPECT_EQ(keys[100], "KnighRoadAllCriticalAttackBonus");
    EXPECT_EQ(keys[113], "TitleNamingComplets");
    EXPECT_EQ(keys.back(), "EventDailyMission");
}

TEST(UserModelForm, ReadsAHandWrittenDocument) {
    // Mixes plain values with the forms the reader tolerates: null for a text, numbers inside
    // quotes, an enumeration by number or through a name key, an array shorter than its field, and
    // an unknown key.
    const char* text = R"({
        "PlayerId": "A1B2", "NickName": null, "TimeStamp": 1700000000.5, "SyncVersion": 12,
        "Upgrade": {"BaseAttackLevel": 40, "HyperChanceLevel": "7"},
        "BasicAttackUpgrade": [{"Type": 2}, {"TypeName": "BASIC_ATTACK_SUPER"}],
        "AttackBuffTier": 3, "StageProgress": 1520,
        "SkillInfo": [{"Id": "skill_01", "Level": 5, "GoldLevelUpCount": 4, "BonusLevelByOrb": 2}],
        "SkillExInfo": [{"Id": "skillex_02", "Level": 1}],
        "EnchantSkillInfo": [{"Id": "enchant_skill_01", "Level": 2, "GoldLevelUpCount": 2}],
        "MercenarySkillInfo": [{"Id": "mercenary_skill_03"}],
        "RuneAttackBonous": 2.5, "KnighRoadAllCriticalAttackBonus": "1.25",
        "CostumeBodyBuff": [0, 1.5, 2],
        "GuideMissionMainType": 3, "GuideMissionSubType": "weapon",
        "SelectTitleNaming": 4000000000,
        "TitleNamingProgress": [{"conditionType": 16, "conditionValue": 0, "value": 5000000000}],
        "TitleNamingComplets": [3, 1], "TitleNamingRewards": [7],
        "isStageMulti": true,
        "EventDailyMission": {"Progress": []},
        "NotAField": {"x": 1}
    })";
    UserModel u;
    u.ServerId = "03";
    // The second read runs only when the assertion fails, to fetch the message for the log.
    ASSERT_TRUE(FromJson(u, text).ok()) << FromJson(u, text).error;
    EXPECT_EQ(u.ServerId, "03"); // absent: kept
    EXPECT_EQ(u.PlayerId, "A1B2");
    // A null clears a plain text to empty, unlike an absent key, which leaves the old value as
    // ServerId shows.
    EXPECT_EQ(u.NickName, "");
    EXPECT_EQ(u.TimeStamp, 1700000000.5);
    EXPECT_EQ(u.Upgrade.BaseAttackLevel, 40);
    EXPECT_EQ(u.Upgrade.HyperChanceLevel, 7);
    // The nested object names two levels; the ones it omits keep their defaults, so this stays 1.
    EXPECT_EQ(u.Upgrade.SuperAttackLevel, 1);
    ASSERT_EQ(u.BasicAttackUpgrade.size(), 2u);
    // The first row gives the kind as the number 2, the second as a name under TypeName; both end
    // up in the same Type field.
    EXPECT_EQ(u.BasicAttackUpgrade[0].Type, BasicAttackType::BASIC_ATTACK_CRITICAL);
    EXPECT_EQ(u.BasicAttackUpgrade[1].Type, BasicAttackType::BASIC_ATTACK_SUPER);
    EXPECT_EQ(u.BasicAttackUpgrade[1].Level(), 1);
    ASSERT_EQ(u.SkillInfo.size(), 1u);
    EXPECT_EQ(u.SkillInfo[0]->Id, "skill_01");
    EXPECT_EQ(u.SkillInfo[0]->GoldLevelUpCount, 4);
    EXPECT_EQ(u.SkillInfo[0]->BonusLevelByOrb, 2);
    EXPECT_EQ(u.SkillExInfo[0]->Id, "skillex_02");
    EXPECT_EQ(u.EnchantSkillInfo[0]->Level, 2);
    EXPECT_EQ(u.MercenarySkillInfo[0]->Id, "mercenary_skill_03");
    EXPECT_EQ(u.MercenarySkillInfo[0]->Level(), 1);
    EXPECT_FLOAT_EQ(u.RuneAttackBonous, 2.5f);
    EXPECT_DOUBLE_EQ(u.KnighRoadAllCriticalAttackBonus, 1.25);
    EXPECT_FLOAT_EQ(u.CostumeBodyBuff[1], 1.5f);
    // Three array values fill slots 0 to 2, and the remaining slots keep their 0.
    EXPECT_FLOAT_EQ(u.CostumeBodyBuff[16], 0.0f);
    EXPECT_EQ(u.GuideMissionMainType, GuideMissionType::SUMMON);
    // 4000000000 is above the signed 32-bit limit of 2147483647 but fits an unsigned one, so a
    // signed field would refuse it.
    EXPECT_EQ(u.SelectTitleNaming, 4000000000u);
    ASSERT_EQ(u.TitleNamingProgress.size(), 1u);
    // 5000000000 needs more than 32 bits, signed or not.
    EXPECT_EQ(u.TitleNamingProgress[0].value, 5000000000);
    EXPECT_EQ(u.TitleNamingComplets, (std::vector<int32_t>{3, 1}));
    EXPECT_TRUE(u.isStageMulti);
    // An object creates the pointee even though its Progress list is empty.
    ASSERT_NE(u.EventDailyMission, nullptr);
}

TEST(UserModelForm, RoundTripGivesBackEveryPublicField) {
    // A reader that skips a field is caught here only if that field differs from its default, so a
    // new field needs a value of its own in this test.
    UserModel u;
    u.ServerId = "07";
    u.PlayerId = "P";
    u.TimeStamp = 0.1;
    // 1099511627776, a value that would not survive a 32-bit step on the way.
    u.SyncVersion = 1LL << 40;
    u.Upgrade.CriticalChanceLevel = 9;
    u.BasicAttackUpgrade.emplace_back().Type = BasicAttackType::BASIC_ATTACK_EXCEED;
    auto skill = std::make_shared<SkillModel>();
    skill->Id = "skill_02";
    skill->Level = 8;
    u.SkillInfo.push_back(skill);
    auto merc = std::make_shared<MercenarySkillModel>();
    merc->Id = "mercenary_skill_01";
    u.MercenarySkillInfo.push_back(merc);
    // The double right after 1.0; a writer that rounds to fewer than 17 significant digits would
    // turn it back into 1.
    u.OrbAttackBonus = 1.0000000000000002;
    u.AccessoryCoolTimeDownBonus = 0.3f;
    u.CostumeWeaponBuff[16] = 7.25f;
    // The leading empty braces stand for the base class in aggregate initialisation; the other
    // values follow the order in which the fields are declared.
    u.AchievementInfo.push_back(AchievementModel{{}, "achievement_01", 4, 10, 2, false});
    u.GuideMissionMainType = GuideMissionType::CONTENT;
    u.TitleNamingProgress.push_back(TitleNamingProgress{{}, 5, 2, -3});
    u.TitleNamingRewards = {9, 8};
    u.EventDailyMission = std::make_unique<EventDailyMissionUserModel>();
    u.EventDailyMission->Progress.emplace_back();
    ExpectRoundTrip(u);
}

// A failed read is not undone as a whole: StageProgress has already become 4, while the list that
// failed keeps its old content. A caller that needs the old record intact on failure should read
// into a spare one.
TEST(UserModelForm, AHoleInARecordListIsMalformedAndKeepsTheList) {
    UserModel u;
    u.SkillInfo.push_back(std::make_shared<SkillModel>());
    auto status = FromJson(u, R"({"StageProgress": 4, "SkillInfo": [{"Id": "a"}, null]})");
    EXPECT_FALSE(status.ok());
    EXPECT_NE(status.error.find("UserModel.SkillInfo[1]"), std::string::npos) << status.error;
    EXPECT_EQ(u.StageProgress, 4); // read before the bad field
    ASSERT_EQ(u.SkillInfo.size(), 1u);
    // The empty Id belongs to the skill added before the read; the "a" that was read ahead of the
    // null has been dropped.
    EXPECT_EQ(u.SkillInfo[0]->Id, "");
    // Wrong item kinds and cut-off text also fail, and the record still accepts an ordinary read
    // afterwards.
    EXPECT_FALSE(FromJson(u, R"({"SkillInfo": [1]})").ok());
    EXPECT_FALSE(FromJson(u, "{\"SkillInfo\": [").ok());
    EXPECT_TRUE(FromJson(u, "{}").ok());
}

TEST(InventoryModelForm, KeysAreThePublicFieldsOnly) {
    // The whole list is compared, so an added, renamed or moved key fails the test. Gem has an
    // accessor but no key here.
    const auto keys = Keys(ToJsonValue(InventoryModel{}));
    const std::vector<std::string> expected = {"SyncVersion",
                                               "Feather",
                                               "GuildToken",
                                               "RuneDust",
                                               "LatentAbilityStone",
                                               "VipPoint",
                                               "BonusStat",
                                               "DailyRewardTicket",
                                               "Gold",
                                               "Heart",
                                               "EnhanceStone",
                                               "TicketRaid",
                                               "LastHotTimeDate",
                                               "SkyStone",
                                               "SkyEmber",
                                               "KeyOfAngel",
                                               "KeyOfUriel",
                                               "EchoStone",
                                               "HotTimeItemContainer",
                                               "HotTimeItemLimitContainerList",
                                               "ClassList",
                                               "SelectedClass",
                                               "WeaponList",
                                               "SelectedWeapon",
                                               "MercenaryList",
                                               "EchoList",
                                               "EquippedEchoList",
                                               "RelicList",
                                               "PetList",
                                               "SelectedPetList",
                                               "LegendaryRelicList",
                                               "TrophyList",
                                               "SelectedTrophyList",
                                               "WingIndex",
                                               "AuraId",
                                               "EquipCostumeBodyIdx",
                                               "EquipCostumeWeaponIdx",
                                               "EquipedOrbIdList",
                                               "MainOrbId"};
    EXPECT_EQ(keys, expected);
}

TEST(InventoryModelForm, RoundTripOfOwnedItems) {
    InventoryModel inv;
    // Thirty digits exceed a 64-bit integer. Parse gives a result that has to be dereferenced,
    // which is fine for a literal known to be a number.
    inv.Gold = *BigInteger::Parse("123456789012345678901234567890");
    inv.Heart = -5;
    inv.DailyRewardTicket = {1, 2, 3, 4};
    inv.EnhanceStone = 1LL << 40;
    inv.HotTimeItemContainer = std::make_unique<HotTimeItemContainer>();
    inv.HotTimeItemContainer->HotTimeRuneDust = 3;
    inv.HotTimeItemLimitContainerList.emplace_back().EventId = "hot_01";
    auto cls = std::make_shared<ClassModel>();
    cls->Id = "class_04";
    cls->Level = 3;
    cls->IsNew = true;
    inv.ClassList.push_back(cls);
    // The same object is both listed and selected. The test checks that the selection comes back
    // with its Id, not that it is still the same object as the list entry.
    inv.SelectedClass = cls;
    auto relic = std::make_shared<RelicModel>();
    relic->Id = "relic_09";
    relic->RelicType = RelicType::MONSTER_HP;
    inv.RelicList.push_back(relic);
    auto legendary = std::make_shared<LegendaryRelicModel>();
    legendary->LegendaryRelicType = LegendaryRelicType::BOSS_TIME;
    inv.LegendaryRelicList.push_back(legendary);
    auto pet = std::make_shared<PetModel>();
    pet->Id = "pet_02";
    pet->PetLevelUpCount = 6;
    inv.PetList.push_back(pet);
    inv.SelectedPetList.push_back(pet);
    auto trophy = std::make_shared<TrophyModel>();
    trophy->TrophyLevelUpCount = 2;
    inv.TrophyList.push_back(trophy);
    inv.WingIndex = 3;
    inv.EquipedOrbIdList = {"orb_01", "orb_02"};
    ExpectRoundTrip(inv);

    // The helper's own copy is gone by now, and equal texts cannot show what the text leaves out,
    // so the record is read again to look at its members.
    InventoryModel back;
    ASSERT_TRUE(FromJson(back, ToJson(inv)).ok());
    EXPECT_EQ(back.Gold, inv.Gold);
    ASSERT_NE(back.SelectedClass, nullptr);
    EXPECT_EQ(back.SelectedClass->Id, "class_04");
    EXPECT_EQ(back.Gem(), -1); // the gem count is not part of the field form
}

TEST(InventoryModelForm, ItemRecordsUseTheirOwnKeys) {
    EXPECT_EQ(ToJson(ClassModel{}), R"({"Id":"","Count":0,"Level":0,"IsNew":false})");
    EXPECT_EQ(ToJson(EchoModel{}), R"({"Id":"","Count":0,"Level":0,"IsNew":false})");
    EXPECT_EQ(ToJson(RelicModel{}), R"({"Id":"","Count":0,"Level":0,"IsNew":false,"RelicType":0})");
    EXPECT_EQ(ToJson(LegendaryRelicModel{}),
              R"({"Id":"","Count":0,"Level":0,"IsNew":false,"LegendaryRelicType":0})");
    // Adjacent raw literals join without a separator, so the comma between the two keys has to end
    // the first piece.
    EXPECT_EQ(ToJson(PetModel{}), R"({"Id":"","Count":0,"Level":0,"IsNew":false,"GoldLevelUpCount":0,)"
                                  R"("HeartLevelUpCount":0,"PetLevelUpCount":0})");
    EXPECT_EQ(ToJson(TrophyModel{}),
              R"({"Id":"","Count":0,"Level":0,"HeartLevelUpCount":0,"TrophyLevelUpCount":0})");
    EXPECT_EQ(ToJson(SkillExModel{}), R"({"Id":"","Level":0,"GoldLevelUpCount":0,"BonusLevel":0,)"
                                      R"("BonusLevelByRune":0,"BonusLevelByOrb":0})");
    EXPECT_EQ(ToJson(EnchantSkillModel{}), R"({"Id":"","Level":0,"GoldLevelUpCount":0})");
    EXPECT_EQ(ToJson(MercenarySkillModel{}), R"({"Id":""})");
}

TEST(LiveRecordForms, TitleProgressSaveRowsKeepLargeValues) {
    TitleNamingProgress p{{}, 16, 3, 5000000000};
    // The save row holds the same three values under the short keys cnTp, cnV and v; ToLocal leads
    // back to the long-named record.
    ServerTitleNamnigProgress row(p);
    EXPECT_EQ(ToJson(row), R"({"cnTp":16,"cnV":3,"v":5000000000})");
    ServerTitleNamnigProgress back;
    ASSERT_TRUE(FromJson(back, R"({"cnTp":2,"cnV":1,"v":-7})").ok());
    EXPECT_EQ(back.ToLocal().value, -7);
    EXPECT_EQ(ToJson(p), R"({"conditionType":16,"conditionValue":3,"value":5000000000})");
}

TEST(LiveRecordForms, EventCostAndDailyMissionSaveForms) {
    EventCostDB cost;
    // The date has no check of its own; the round trip shows just that what the read stored is
    // written the same way twice.
    ASSERT_TRUE(
        FromJson(cost, R"({"itemType":"SlotTicket","itemCount":12,"costDelDate":"2024-05-01 00:00:00"})")
            .ok());
    EXPECT_EQ(cost.itemType, "SlotTicket");
    EXPECT_EQ(cost.itemCount, 12);
    ExpectRoundTrip(cost);

    EventDailyMissionServerModel save;
    EXPECT_TRUE(save.Progresses.empty());
    ASSERT_TRUE(FromJson(save, R"({"LastDate":"2024-05-01","Progresses":[)"
                               R"({"Idx":1,"Type":"GAME_ACCESS","Value":1,"IsReceive":true},)"
                               R"({"Idx":2,"Type":"MONSTER_KILL","Value":40,"IsReceive":false}]})")
                    .ok());
    ASSERT_EQ(save.Progresses.size(), 2u);
    EXPECT_EQ(save.Progresses[1].Type, "MONSTER_KILL");
    EXPECT_TRUE(save.Progresses[0].IsReceive);
    ExpectRoundTrip(save);
}

TEST(LiveRecordForms, DailyMissionRowsReadTheirNamedKinds) {
    EventDailyMissionModel row;
    ASSERT_TRUE(FromJson(row,
                         R"({"Index":2,"TitleConditionMainTypeName":"PLAY_TIME","TitleConditionValue":0,)"
                         R"("Value":30,"TitleConditionText":"mission_play","RewardItemName":"SlotTicket",)"
                         R"("RewardCount":3})")
                    .ok());
    EXPECT_EQ(row.Index, 2);
    EXPECT_EQ(row.MissionType, EventDailyMissionType::PLAY_TIME);
    EXPECT_EQ(row.Value, 30);
    EXPECT_EQ(row.RewardEventCost, EVENT_COST::SlotTicket);
    EXPECT_EQ(row.RewardCount, 3);
    // Reads into the row filled above, so the old PLAY_TIME and SlotTicket have to be overwritten.
    // Names that match no kind give the none value with an ok status, not an error.
    ASSERT_TRUE(FromJson(row, R"({"TitleConditionMainTypeName":"FLY","RewardItemName":"Gold"})").ok());
    EXPECT_EQ(row.MissionType, EventDailyMissionType::NONE);
    EXPECT_EQ(row.RewardEventCost, EVENT_COST::None);
}

} // namespace
