/*
 * Checks how the live profile, inventory and scrolls become save records, and how those records
 * become JSON and are read back. FromLocalModel builds a record from the local model it is given,
 * but also draws on the world around it: the clock, the stage setting, the balance tables, the
 * backend client and the buff timer. Tests therefore set up that world first, then build the
 * record, then compare fields or JSON. Building a user record can also change the profile passed
 * in, since the stage numbers are converted in place.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/model/RecordText.h"
#include "game/model/BuffManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerScrollInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/shell/Timer.h"
#include "model/RecordsWorld.h"

namespace game {
namespace {

using namespace std::chrono;

// The save form of a new player record, key by key in declaration order.
constexpr const char* kNewUserRecord = R"({
  "TimeStamp": 0, "SyncVersion": 0,
  "BaseAttackLevel": 0, "CriticalAttackLevel": 0, "CriticalChanceLevel": 0, "SuperAttackLevel": 0,
  "SuperChanceLevel": 0, "UltimateAttackLevel": 0, "UltimateChanceLevel": 0, "HyperAttackLevel": 0,
  "HyperChanceLevel": 0, "ExceedAttackLevel": 0, "ExceedChanceLevel": 0, "UnlimitedAttackLevel": 0,
  "UnlimitedChanceLevel": 0, "BasicAttackUpgrade": [], "AutoAttackTier": 0, "AttackBuffTier": 0,
  "SpeedBuffTier": 0, "GoldBuffTier": 0, "AutoEnableFreeBuffPassed": 0, "AttackFreeBuffPassed": 0,
  "SpeedFreeBuffPassed": 0, "GoldFreeBuffPassed": 0, "StageProgress": 0, "SelectedStage": 0,
  "KillCountForBestStage": 0, "WeaponGachaLevel": 0, "WeaponGachaExp": 0, "ClassGachaLevel": 0,
  "ClassGachaExp": 0, "MercenaryGachaLevel": 0, "MercenaryGachaExp": 0, "PetGachaLevel": 0, "PetGachaExp": 0,
  "OrbGachaLevel": 0, "OrbGachaExp": 0, "VIPLevel": 0, "VIPExp": 0, "EchoGachaLevel": 0, "EchoGachaExp": 0,
  "EchoKillCount": 0, "SavedEchoStone": 0, "TotalWingAttackBonus": 0, "TotalWingGoldBonus": 0,
  "SkillInfo": [], "SkillExInfo": [], "EnchantSkillInfo": [], "MercenarySkillInfo": [],
  "RuneGoldBonus": 1, "RuneAttackBonous": 1, "RuneCriticalAttackBonus": 1, "RuneSuperAttackBonus": 1,
  "RuneUltimateAttackBonus": 1, "RuneHyperAttackBonus": 1, "AchievementInfo": [],
  "AuraGoldBonus": 1, "AuraAttackBonous": 1, "AuraCriticalAttackBonus": 1, "AuraSuperAttackBonus": 1,
  "AuraUltimateAttackBonus": 1, "AuraHyperAttackBonus": 1,
  "FinalAuraGoldBonus": 0, "FinalAuraAttackBonous": 0, "FinalAuraCriticalAttackBonus": 0,
  "FinalAuraSuperAttackBonus": 0, "FinalAuraUltimateAttackBonus": 0, "FinalAuraHyperAttackBonus": 0,
  "CostumeBodyBuff": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
  "CostumeWeaponBuff": [0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0,0],
  "OrbAttackBonus": 1, "OrbAllCriticalBonus": 1, "OrbAllSkillLevelBonus": 0,
  "EchoAttackBonus": 1, "EchoAllCriticalBonus": 1,
  "EnchantScrollGoldBonus": 0, "EnchantScrollBerserkGoldBonus": 0, "EnchantScrollAttackBonus": 0,
  "EnchantScrollCriticalAttackBonus": 0, "EnchantScrollSuperAttackBonus": 0,
  "EnchantScrollUltimateAttackBonus": 0, "EnchantScrollHyperAttackBonus": 0,
  "EnchantScrollExceedAttackBonus": 0, "EnchantScrollUnlimitedAttackBonus": 0,
  "EnchantScrollSkill1Bonus": 1, "EnchantScrollSkill2Bonus": 1, "EnchantScrollSkill3Bonus": 1,
  "EnchantScrollSkillEx1Bonus": 1, "EnchantScrollSkillEx2Bonus": 1, "EnchantScrollSkillEx3Bonus": 1,
  "AccessoryAttackBonus": 0, "AccessoryCriticalAttackBonus": 0, "AccessorySuperAttackBonus": 0,
  "AccessoryUltimateAttackBonus": 0, "AccessoryHyperAttackBonus": 0, "AccessoryExceedAttackBonus": 0,
  "AccessoryGoldBonus": 0, "AccessoryFeverGoldBonus": 0, "AccessoryScrollDropBonus": 0,
  "AccessoryMonsterSpeedBonus": 0, "AccessoryCoolTimeDownBonus": 0, "AccessoryDoubleAttackBonus": 0,
  "AccessoryNormalMonsterDamageBonus": 0, "AccessoryWeaponAttackBonus": 0, "AccessoryMercenaryAttackBonus": 0,
  "AccessoryPetAttackBonus": 0, "AccessoryOrbAttackBonus": 0,
  "TorchAttackBonus": 0, "TorchCriticalAttackBonus": 0, "TorchGoldBonus": 0, "TorchBossAttackBonus": 0,
  "TorchSkillBonus": 0, "KnightRoadAttackBonus": 0, "KnighRoadAllCriticalAttackBonus": 0,
  "LastSummonLogCount": 0, "LastFreeGemRewardLogCount": 0, "BuffAndRestRewardCount": 0,
  "UnsyncedGemChangeCount": -1, "CurrentGuideMissionIndex": 0, "GuideMissionMainType": "",
  "GuideMissionSubType": "", "GuideMissionValue1": 0, "CurrentGuideMissionProgress": 0,
  "isStageMulti": false, "SelectTitleNaming": 0, "TitleNamingProgress": [], "TitleNamingComplets": [],
  "TitleNamingRewards": [], "EventDailyMission": null
})";

// A new inventory has null for amounts and selected ids that were never filled in, while the two
// costume indices start as empty text and WingIndex starts at -1. A record built from a local
// inventory differs: an empty selection becomes empty text there, as the MercenaryId check further
// down shows.
constexpr const char* kNewInventoryRecord = R"({
  "EventCosts": [], "TimeStamp": 0, "SyncVersion": 0, "UnsyncedGem": 0, "AcquiredGem": 0, "UsedGem": 0,
  "Gold": null, "Heart": null, "TicketRaid": null, "EnhanceStone": null, "EchoStone": null,
  "LastHotTimeDate": null,
  "HotTimeItemContainer": {"HotTimeFeather": 0, "HotTimeRuneDust": 0, "HotTimeLatentAbilityStone": 0},
  "HotTimeItemLimitContainerList": [], "OwnedClassList": [], "OwnedWeaponList": [], "OwnedMercenaryList": [],
  "OwnedRelicList": [], "OwnedLegendaryRelicList": [], "OwnedPetList": [], "OwnedTrophyList": [],
  "OwnedEchoList": [], "ClassId": null, "WeaponId": null, "MercenaryId": null, "PetIdList": null,
  "MainPetId": null, "TrophyIdList": null, "OrbIdList": null, "MainOrbId": null, "EquippedEchoList": null,
  "MainEchoId": null, "WingIndex": -1, "AuraId": null, "EquipCostumeBodyIdx": "", "EquipCostumeWeaponIdx": ""
})";

// Collects the keys of one object in the order it yields them, without going into nested objects.
std::vector<std::string> KeysOf(const OrderedJson& object) {
    std::vector<std::string> keys;
    for (auto it = object.begin(); it != object.end(); ++it) keys.push_back(it.key());
    return keys;
}

/// Same keys in the same order and equal values (integers and floats of one value compare equal).
void ExpectSameJson(const OrderedJson& actual, const char* fixture) {
    // The fixture is parsed into the ordered type so that its written key order survives for the
    // first comparison.
    const OrderedJson expected = OrderedJson::parse(fixture);
    // This compares the order of the outer keys only. Nested rows get their order checked by
    // passing them to this function on their own, as RowTypesCarryTheirOwnKeys does.
    EXPECT_EQ(KeysOf(actual), KeysOf(expected));
    // Both sides are dumped and parsed again as Json, so values are compared as they would appear
    // in saved text.
    EXPECT_EQ(Json::parse(actual.dump()), Json::parse(expected.dump()));
}

// Pins the clock for each test and offers helpers that add minimal table rows. A test that expects
// skill or basic attack rows in a record has to add the matching table rows before it calls
// FromLocalModel.
class SaveRecordsTest : public testsupport::RecordsWorld {
protected:
    // The base constructors have already built the world at this point, so the fixed time applies
    // from the test body onward, not to the creation of the records.
    SaveRecordsTest() { Timer::Setting(UtcTime{sys_days{2026y / December / 26} + hours{13}}); }
    // The clock setting is reached through Timer itself and not through the fixture, so it has to
    // be undone here or it would outlive the test.
    ~SaveRecordsTest() override { Timer::Reset(); }

    // Must stay equal to the moment set in the constructor, because the TimeStamp checks compare
    // with it exactly. Midnight of that day is 1798243200, and 13 hours add 46800 seconds.
    static constexpr double kNow = 1798290000; // 2026-12-26 13:00:00 UTC

    // Only Id is filled in, which is enough for a skill of the profile to be matched with its
    // table row.
    void AddSkillRow(const char* id) {
        SkillInfoModel row;
        row.Id = id;
        AddRow(balance->SkillInfoList, row);
    }
    void AddBasicAttackRow(BasicAttackType type) {
        BasicAttackUpgradeValueInfoModel row;
        row.Type = type;
        AddRow(balance->BasicAttackUpgradeValueInfo, row);
    }
};

// These records are default constructed and do not pass through FromLocalModel, so the fixtures
// show the defaults of the record types, such as zero costume totals, and no values from the
// world.
TEST_F(SaveRecordsTest, NewRecordsShowEveryKeyWithItsDefault) {
    ExpectSameJson(ToJsonValue(ServerUserModel{}), kNewUserRecord);
    ExpectSameJson(ToJsonValue(ServerInventoryModel{}), kNewInventoryRecord);
    ExpectSameJson(ToJsonValue(ServerScrollInventoryModel{}),
                   R"({"TimeStamp": 0, "IsNewWeaponScrollObtained": false, "IsNewClassScrollObtained": false,
                       "IsNewMercenaryScrollObtained": false, "OwnedScrollList": []})");
}

TEST_F(SaveRecordsTest, RowTypesCarryTheirOwnKeys) {
    ServerUserModel record;
    // The leading empty braces fill a part of the row that has no key in the JSON; the values
    // after it follow key order. Most rows below use a different number in each numeric field, so
    // two swapped fields would show up.
    record.BasicAttackUpgrade.push_back({{}, "BASIC_ATTACK_NORMAL", 5});
    record.SkillInfo.push_back({{}, "skill_01", 3, 4, 5, 6, 7});
    record.SkillExInfo.push_back({{}, "skillex_01", 1, 2, 3, 4, 5});
    record.EnchantSkillInfo.push_back({{}, "enchant_01", 8, 9});
    record.MercenarySkillInfo.push_back({{}, "mercenary_skill_01", 2});
    record.AchievementInfo.push_back({{}, "ach_01", 10, 20, 3, true});
    record.TitleNamingProgress.push_back({});
    record.TitleNamingProgress.back().cnTp = 4;
    record.TitleNamingProgress.back().cnV = 2;
    // Larger than 4294967295, so the value survives only if v is kept and written with more than
    // 32 bits.
    record.TitleNamingProgress.back().v = 9000000000;
    // A new record holds null here and writes null, so the object has to be created before its
    // fields can be set.
    record.EventDailyMission = std::make_unique<EventDailyMissionServerModel>();
    record.EventDailyMission->LastDate = "2026-12-26";
    record.EventDailyMission->Progresses.push_back({{}, 1, "MONSTER_KILL", 30, true});
    const OrderedJson json = ToJsonValue(record);
    ExpectSameJson(json["BasicAttackUpgrade"][0], R"({"Type": "BASIC_ATTACK_NORMAL", "Level": 5})");
    ExpectSameJson(json["SkillInfo"][0], R"({"Id": "skill_01", "Level": 3, "GoldLevelUpCount": 4, "BonusLevel": 5,
                                              "BonusLevelByRune": 6, "BonusLevelByOrb": 7})");
    ExpectSameJson(json["SkillExInfo"][0], R"({"Id": "skillex_01", "Level": 1, "GoldLevelUpCount": 2,
                                                "BonusLevel": 3, "BonusLevelByRune": 4, "BonusLevelByOrb": 5})");
    ExpectSameJson(json["EnchantSkillInfo"][0], R"({"Id": "enchant_01", "Level": 8, "GoldLevelUpCount": 9})");
    ExpectSameJson(json["MercenarySkillInfo"][0], R"({"Id": "mercenary_skill_01", "Level": 2})");
    ExpectSameJson(json["AchievementInfo"][0],
                   R"({"Id": "ach_01", "Count": 10, "Goal": 20, "Level": 3, "IsMaxLevel": true})");
    ExpectSameJson(json["TitleNamingProgress"][0], R"({"cnTp": 4, "cnV": 2, "v": 9000000000})");
    ExpectSameJson(json["EventDailyMission"], R"({"LastDate": "2026-12-26", "Progresses": [
                                                   {"Idx": 1, "Type": "MONSTER_KILL", "Value": 30, "IsReceive": true}]})");

    // Inventory rows use lower-case keys such as id and level, unlike the user rows above, while
    // the hot time limit rows keep upper-case ones. The fixtures fix that spelling for each row
    // type.
    ServerInventoryModel inventory;
    inventory.OwnedPetList.push_back({{}, "pet_01", 2, 3, true, 4, 5, 6});
    inventory.OwnedClassList.push_back({{}, "class_01", 7, 1, false});
    inventory.HotTimeItemLimitContainerList.push_back({{}, "hot_1", 1, 2, 3, 4, 5});
    inventory.EventCosts.push_back({{}, "Dice", 4, ""});
    const OrderedJson inv = ToJsonValue(inventory);
    ExpectSameJson(inv["OwnedPetList"][0], R"({"id": "pet_01", "level": 2, "count": 3, "isNew": true,
                                               "goldLevelUpCount": 4, "heartLevelUpCount": 5, "mergeLevelUpCount": 6})");
    ExpectSameJson(inv["OwnedClassList"][0], R"({"id": "class_01", "level": 7, "count": 1, "isNew": false})");
    ExpectSameJson(inv["HotTimeItemLimitContainerList"][0],
                   R"({"EventId": "hot_1", "CurrentGemCount": 1, "CurrentFeatherCount": 2,
                       "CurrentEnhanceStoneCount": 3, "CurrentLatentAbilityStoneCount": 4, "CurrentRuneDustCount": 5})");
    ExpectSameJson(inv["EventCosts"][0], R"({"itemType": "Dice", "itemCount": 4, "costDelDate": ""})");
}

TEST_F(SaveRecordsTest, ABuiltPlayerRecordReadsBackToTheSameJson) {
    // Skill rows in the record follow the balance table. Without this row skill_01 would be left
    // out and the size check at the end would fail.
    AddSkillRow("skill_01");
    AddBasicAttackRow(BasicAttackType::BASIC_ATTACK_NORMAL);
    user().SkillInfo.push_back(std::make_shared<SkillModel>());
    user().SkillInfo.back()->Id = "skill_01";
    user().SkillInfo.back()->Level = 12;
    user().StageProgress = 77;
    user().GuideMissionMainType = GuideMissionType::KILL;
    // Above the 32-bit range, so a narrower type anywhere on the way to text and back would change
    // it.
    user().TotalWingGoldBonus = 5000000000;
    user().RuneAttackBonous = 1.25f;
    // In double arithmetic this sum is not the same value as 0.3. It comes back equal only if the
    // writer prints enough digits to identify the exact double.
    user().OrbAttackBonus = 0.1 + 0.2;
    auto record = ServerUserModel::FromLocalModel(user());
    const std::string text = ToJson(*record);
    // There are two ways to produce the text, and they have to agree character for character, not
    // just in meaning.
    EXPECT_EQ(ToJsonText(*record), text) << "the text writer prints what the tree does";

    ServerUserModel back;
    ASSERT_TRUE(FromJson(back, text).ok());
    // Writing the copy again compares each written field without naming it: a field that the
    // reader skipped would fall back to its default and change the text wherever the original
    // differed from that default.
    EXPECT_EQ(ToJson(back), text);
    EXPECT_EQ(back.TimeStamp, kNow);
    // The profile holds an enum value, while the record carries its name as text.
    EXPECT_EQ(back.GuideMissionMainType, "KILL");
    EXPECT_EQ(back.TotalWingGoldBonus, 5000000000);
    EXPECT_EQ(back.OrbAttackBonus, 0.1 + 0.2);
    ASSERT_EQ(back.SkillInfo.size(), 1u);
    EXPECT_EQ(back.SkillInfo[0].Level, 12);
}

TEST_F(SaveRecordsTest, CostumeTotalsBelowOneAreWrittenAsOne) {
    // Not the live profile, so the refresh of the live totals leaves these entries alone.
    UserModel profile;
    // 0.5 lies below the floor and has to come out as 1, while 1.25 lies above it and has to pass
    // unchanged. Both 0.5 and 1.25 are exact in binary, so plain equality is enough.
    profile.CostumeBodyBuff.fill(0.5f);
    profile.CostumeWeaponBuff.fill(1.25f);
    auto record = ServerUserModel::FromLocalModel(profile);
    // 17 is the number of entries in each costume array of the new record fixture.
    for (size_t i = 0; i < 17; ++i) {
        EXPECT_EQ(record->CostumeBodyBuff[i], 1.0f) << i;
        EXPECT_EQ(record->CostumeWeaponBuff[i], 1.25f) << i;
    }
}

// Stage unit: the record takes the setting's unit, and the profile's numbers follow its flag.
struct StageCase {
    // The unit the record has to use, and the unit the profile's numbers are in before the save. A
    // conversion takes place only when the two differ.
    bool setting, profileFlag;
    // The profile's numbers before the save and the factor between the two units.
    int32_t progress, selected, multiValue;
    // The numbers expected afterwards, in the record and in the profile alike.
    int32_t written, writtenSelected;
};

class StageUnitTest : public SaveRecordsTest, public ::testing::WithParamInterface<StageCase> {};

// FromLocalModel converts the profile itself and not just the record, so numbers and flag change
// together. The setting and the factor have to be in place before the call.
TEST_P(StageUnitTest, NumbersAndFlagAgreeInRecordAndProfile) {
    const StageCase c = GetParam();
    setting().IsStageMulti = c.setting;
    balance->StageMultiValue = c.multiValue;
    user().isStageMulti = c.profileFlag;
    user().StageProgress = c.progress;
    user().SelectedStage = c.selected;
    auto record = ServerUserModel::FromLocalModel(user());
    EXPECT_EQ(record->StageProgress, c.written);
    EXPECT_EQ(record->SelectedStage, c.writtenSelected);
    EXPECT_EQ(record->isStageMulti, c.setting);
    // The flag has to move along with the numbers. If 12 became 120 while the flag stayed false,
    // the next save would multiply again and write 1200.
    EXPECT_EQ(user().isStageMulti, c.setting);
    EXPECT_EQ(user().StageProgress, c.written);
    EXPECT_EQ(user().SelectedStage, c.writtenSelected);

    // A second save writes the same numbers: nothing is converted twice.
    auto again = ServerUserModel::FromLocalModel(user());
    EXPECT_EQ(again->StageProgress, c.written);
    EXPECT_EQ(again->SelectedStage, c.writtenSelected);
}

// With equal flags the numbers pass unchanged. Going to the multiplied unit, 12 and 11 times 10
// give 120 and 110. Going back, integer division drops the remainder, so 125 and 119 give 12 and
// 11. A factor of 0 has to give 0 instead of dividing by it. Negative numbers are cut toward zero,
// so -125 gives -12 and -7 gives 0, where rounding down would give -13 and -1.
INSTANTIATE_TEST_SUITE_P(Units, StageUnitTest,
                         ::testing::Values(StageCase{true, true, 120, 115, 10, 120, 115},
                                           StageCase{true, false, 12, 11, 10, 120, 110},
                                           StageCase{false, true, 125, 119, 10, 12, 11},
                                           StageCase{false, false, 12, 3, 10, 12, 3},
                                           StageCase{false, true, 125, 7, 0, 0, 0},
                                           StageCase{false, true, -125, -7, 10, -12, 0}));

TEST_F(SaveRecordsTest, SkillRowsFollowTheTableAndBasicAttackRowsCoverEveryType) {
    AddSkillRow("skill_01");
    AddSkillRow("skill_02");
    AddSkillRow("skill_03");
    // The profile's order differs from the table's, it lacks skill_02, and skill_99 has no table
    // row. The record should therefore hold skill_01, skill_02 and skill_03 in table order, with
    // zeros for the missing one and nothing for skill_99.
    for (const char* id : {"skill_03", "skill_01", "skill_99"}) {
        auto skill = std::make_shared<SkillModel>();
        skill->Id = id;
        skill->Level = 4;
        skill->BonusLevelByOrb = 2;
        user().SkillInfo.push_back(skill);
    }
    AddBasicAttackRow(BasicAttackType::BASIC_ATTACK_NORMAL);
    AddBasicAttackRow(BasicAttackType::BASIC_ATTACK_CRITICAL);
    AddBasicAttackRow(BasicAttackType::BASIC_ATTACK_SUPER);
    // Only one of the three types in the table has an entry in the profile; the other two have to
    // appear in the record at level 0.
    user().BasicAttackUpgrade.emplace_back();
    user().BasicAttackUpgrade.back().Type = BasicAttackType::BASIC_ATTACK_NORMAL;
    user().BasicAttackUpgrade.back().Level(5);

    auto record = ServerUserModel::FromLocalModel(user());
    ASSERT_EQ(record->SkillInfo.size(), 3u);
    EXPECT_EQ(record->SkillInfo[0].Id, "skill_01");
    EXPECT_EQ(record->SkillInfo[0].Level, 4);
    EXPECT_EQ(record->SkillInfo[1].Id, "skill_02");
    EXPECT_EQ(record->SkillInfo[1].Level, 0);
    EXPECT_EQ(record->SkillInfo[1].BonusLevelByOrb, 0);
    EXPECT_EQ(record->SkillInfo[2].Id, "skill_03");
    EXPECT_EQ(record->SkillInfo[2].BonusLevelByOrb, 2);
    // No enchant rows were added to the table or the profile, so this list stays empty although
    // the skill list is filled.
    EXPECT_TRUE(record->EnchantSkillInfo.empty());

    ASSERT_EQ(record->BasicAttackUpgrade.size(), 3u);
    EXPECT_EQ(record->BasicAttackUpgrade[0].Type, "BASIC_ATTACK_NORMAL");
    EXPECT_EQ(record->BasicAttackUpgrade[0].Level, 5);
    EXPECT_EQ(record->BasicAttackUpgrade[1].Type, "BASIC_ATTACK_CRITICAL");
    EXPECT_EQ(record->BasicAttackUpgrade[1].Level, 0);
    EXPECT_EQ(record->BasicAttackUpgrade[2].Type, "BASIC_ATTACK_SUPER");
}

TEST_F(SaveRecordsTest, EventMissionsAreSavedOnlyDuringTheEventPeriod) {
    user().EventDailyMission = std::make_unique<EventDailyMissionUserModel>();
    // A day before the fixed clock, so the check below can tell the stored date from the current
    // one.
    user().EventDailyMission->LastDate(sys_days{2026y / December / 25});
    user().EventDailyMission->Progress.emplace_back();
    user().EventDailyMission->Progress.back().Idx(2);
    user().EventDailyMission->Progress.back().Type(EventDailyMissionType::PLAY_TIME);
    user().EventDailyMission->Progress.back().Value(45);

    // The second argument says whether the event is running. With false the record gets no
    // missions, but the profile keeps its own, which is why the next call on the same profile can
    // still save them.
    EXPECT_EQ(ServerUserModel::FromLocalModel(user(), false)->EventDailyMission, nullptr);
    auto record = ServerUserModel::FromLocalModel(user(), true);
    ASSERT_NE(record->EventDailyMission, nullptr);
    // The date and the mission type are typed values in the profile and become text in the record.
    EXPECT_EQ(record->EventDailyMission->LastDate, "2026-12-25");
    ASSERT_EQ(record->EventDailyMission->Progresses.size(), 1u);
    EXPECT_EQ(record->EventDailyMission->Progresses[0].Type, "PLAY_TIME");
    EXPECT_EQ(record->EventDailyMission->Progresses[0].Idx, 2);
    EXPECT_EQ(record->EventDailyMission->Progresses[0].Value, 45);
}

TEST_F(SaveRecordsTest, TheBuffTimesComeFromTheBuffTimer) {
    // The component is never passed to FromLocalModel, which has to find it in the world, so it
    // must exist before the record is built. Four different values show that no two timers are
    // mixed up.
    auto& buffs = engine::SceneObject::Create("Buffs").AddComponent<BuffManager>();
    buffs.AutoEnablePassed = 1.5f;
    buffs.AttackBuffPassed = 2.5f;
    buffs.SpeedBuffPassed = 3.5f;
    buffs.GoldBuffPassed = 4.5f;
    auto record = ServerUserModel::FromLocalModel(user());
    EXPECT_EQ(record->AutoEnableFreeBuffPassed, 1.5f);
    EXPECT_EQ(record->AttackFreeBuffPassed, 2.5f);
    EXPECT_EQ(record->SpeedFreeBuffPassed, 3.5f);
    EXPECT_EQ(record->GoldFreeBuffPassed, 4.5f);
}

TEST_F(SaveRecordsTest, ProgressPointsCountLevelsStageAndRows) {
    ServerUserModel user;
    // Nineteen separate levels are set to 1, so each adds one point, and a level left out of the
    // sum would lower the total by exactly one.
    for (int32_t* level : {&user.BaseAttackLevel, &user.CriticalAttackLevel, &user.CriticalChanceLevel,
                           &user.SuperAttackLevel, &user.SuperChanceLevel, &user.UltimateAttackLevel,
                           &user.UltimateChanceLevel, &user.HyperAttackLevel, &user.HyperChanceLevel,
                           &user.ExceedAttackLevel, &user.ExceedChanceLevel, &user.UnlimitedAttackLevel,
                           &user.UnlimitedChanceLevel, &user.WeaponGachaLevel, &user.ClassGachaLevel,
                           &user.MercenaryGachaLevel, &user.PetGachaLevel, &user.OrbGachaLevel, &user.EchoGachaLevel})
        *level = 1;
    user.StageProgress = 50;
    // Large on purpose for the check: a VIP level that entered the sum would push it far past the
    // expected total.
    user.VIPLevel = 99;
    user.SkillInfo = {{{}, "a", 3}, {{}, "b", 4}};
    user.EnchantSkillInfo = {{{}, "e", 50}};
    user.AchievementInfo = {{{}, "ach", 0, 0, 2, false}};
    // The nineteen levels, stage 50 and skill levels 3 and 4 make 76, which leaves 2 for the
    // enchant and achievement rows together. The enchant level of 50 is therefore not added as it
    // stands.
    EXPECT_EQ(user.ProgressPoint(), 78);

    ServerInventoryModel inventory;
    inventory.OwnedClassList = {{{}, "c1", 3}, {{}, "c2", 4}};
    inventory.OwnedPetList = {{{}, "p1", 2}};
    inventory.OwnedEchoList = {{{}, "e1", 9}, {{}, "e2", 9}, {{}, "e3", 9}};
    // Class levels 3 and 4 and pet level 2 make 9. The three echoes add one point each, whatever
    // their level of 9, which gives 12.
    EXPECT_EQ(inventory.ProgressPoint(), 12);
}

TEST_F(SaveRecordsTest, TheInventoryRecordKeepsOneRowPerIdAndEveryEventCost) {
    auto first = Own<WeaponModel>(inventory().WeaponList, "weapon_01");
    first->Count = 3;
    // A second row with the same id. The record keeps the first one, so the count written is 3 and
    // neither 5 nor the sum 8.
    Own<WeaponModel>(inventory().WeaponList, "weapon_01")->Count = 5;
    inventory().SelectedWeapon = first;
    inventory().SelectedClass = Own<ClassModel>(inventory().ClassList, "class_01", 4);
    auto trophy = std::make_shared<TrophyModel>();
    trophy->Id = "trophy_01";
    trophy->Level = 2;
    trophy->HeartLevelUpCount = 6;
    trophy->TrophyLevelUpCount = 1;
    inventory().TrophyList.push_back(trophy);
    // The same trophy fills two slots. Selected ids are written slot by slot and keep the repeat,
    // while the owned list has one row for it.
    inventory().SelectedTrophyList = {trophy, trophy};
    inventory().EventCosts[EVENT_COST::Dice] = 4;
    inventory().EventCosts[EVENT_COST::SlotTicket] = 4294967297; // cut to 32 bits: 1
    inventory().EventCostDelTime.Set(EVENT_COST::Dice, "2026-12-31 00:00:00");
    // Here a repeated id behaves differently from the owned lists: the row keeps its first
    // position but takes the later value, so hot comes first with 20 gems, followed by other.
    inventory().HotTimeItemLimitContainerList = {{{}, "hot", 10}, {{}, "other", 1}, {{}, "hot", 20}};
    // Ten to the 22nd does not fit in 64 bits, so the amount has to travel as decimal text.
    inventory().Gold = BigInteger::Pow(BigInteger(10), 22);
    inventory().Heart = BigInteger(-42);
    inventory().Gem(100);
    // The record's UnsyncedGem comes from the backend client and not from the gem count of 100 set
    // on the inventory just above.
    backend->UnsyncedGem = -7;

    auto record = ServerInventoryModel::FromLocalModel(inventory());
    ASSERT_EQ(record->OwnedWeaponList.size(), 1u);
    EXPECT_EQ(record->OwnedWeaponList[0].count, 3);
    EXPECT_EQ(record->WeaponId, "weapon_01");
    EXPECT_EQ(record->ClassId, "class_01");
    // Nothing is selected for these two, and the built record holds empty text, not the null of a
    // new record.
    EXPECT_EQ(record->MercenaryId, "");
    EXPECT_EQ(record->MainPetId, "");
    EXPECT_EQ(record->TrophyIdList, (std::vector<std::string>{"trophy_01", "trophy_01"}));
    ASSERT_EQ(record->OwnedTrophyList.size(), 1u);
    EXPECT_FALSE(record->OwnedTrophyList[0].isNew);
    EXPECT_EQ(record->OwnedTrophyList[0].goldLevelUpCount, 0);
    EXPECT_EQ(record->OwnedTrophyList[0].heartLevelUpCount, 6);
    // TrophyLevelUpCount of the local trophy is stored under the merge count that the owned rows
    // share.
    EXPECT_EQ(record->OwnedTrophyList[0].mergeLevelUpCount, 1);
    EXPECT_EQ(record->Gold, "1" + std::string(22, '0'));
    EXPECT_EQ(record->Heart, "-42");
    EXPECT_EQ(record->UnsyncedGem, -7);

    // Only two costs were set, yet a row is written for each of the seven names below, in this
    // fixed order. The positions matter to the checks that follow: Dice is at 4 and SlotTicket at
    // 2.
    ASSERT_EQ(record->EventCosts.size(), 7u);
    const char* names[] = {"None", "MonKillCount", "SlotTicket", "StackCount", "Dice", "BingoTicket", "DungeonPassPoint"};
    for (size_t k = 0; k < 7; ++k) EXPECT_EQ(record->EventCosts[k].itemType, names[k]);
    EXPECT_EQ(record->EventCosts[4].itemCount, 4);
    EXPECT_EQ(record->EventCosts[4].costDelDate, "2026-12-31 00:00:00");
    EXPECT_EQ(record->EventCosts[2].itemCount, 1);
    // A cost without a deletion time gets empty text.
    EXPECT_EQ(record->EventCosts[0].costDelDate, "");

    ASSERT_EQ(record->HotTimeItemLimitContainerList.size(), 2u);
    EXPECT_EQ(record->HotTimeItemLimitContainerList[0].EventId, "hot");
    EXPECT_EQ(record->HotTimeItemLimitContainerList[0].CurrentGemCount, 20);
    EXPECT_EQ(record->HotTimeItemLimitContainerList[0].ToClientModel().CurrentGemCount, 20);

    ServerInventoryModel back;
    const std::string text = ToJson(*record);
    ASSERT_TRUE(FromJson(back, text).ok());
    EXPECT_EQ(ToJson(back), text);
}

TEST_F(SaveRecordsTest, ScrollRecordKeepsTheFirstRowOfAnIdAndReadsIntoBothForms) {
    ScrollInventoryModel scrolls;
    scrolls.IsNewClassScrollObtained = true;
    // A appears twice with different counts, so the result tells which row was kept: 2 means the
    // first, 5 would mean the last.
    scrolls.OwnedScrollList = {{{}, "A", 2}, {{}, "B", 1}, {{}, "A", 5}};
    auto record = ServerScrollInventoryModel::FromLocalModel(scrolls);
    EXPECT_EQ(record->TimeStamp, kNow);
    const OrderedJson json = ToJsonValue(*record);
    ExpectSameJson(json, R"({"TimeStamp": 1798290000, "IsNewWeaponScrollObtained": false,
                             "IsNewClassScrollObtained": true, "IsNewMercenaryScrollObtained": false,
                             "OwnedScrollList": [{"Id": "A", "Count": 2}, {"Id": "B", "Count": 1}]})");

    // The text written from the server record is read straight into the local form, so both types
    // have to agree on the key names they share.
    ScrollInventoryModel cached;
    ASSERT_TRUE(FromJson(cached, json.dump()).ok());
    EXPECT_TRUE(cached.IsNewClassScrollObtained);
    ASSERT_EQ(cached.OwnedScrollList.size(), 2u);
    EXPECT_EQ(cached.OwnedScrollList[1].Id, "B");

    // This constructor takes the rows as given, and turning them into the client list removes no
    // repeats either. Dropping repeated ids happens in FromLocalModel only, so both A rows remain
    // here, the second with count 5.
    ServerScrollInventoryModel withDuplicates(5, {ServerScrollItemModel(scrolls.OwnedScrollList[0]),
                                                  ServerScrollItemModel(scrolls.OwnedScrollList[2])});
    auto list = withDuplicates.ToClientModelScrollList();
    ASSERT_EQ(list.size(), 2u);
    EXPECT_EQ(list[1].Count, 5);
}

// A damaged cache names the record and field and leaves the record it was read into usable.
TEST_F(SaveRecordsTest, DamagedCachesGiveErrorsNamingTheField) {
    // A damaged text and the path that the error message has to contain.
    struct Case {
        const char* text;
        const char* names;
    };
    // In turn: a word where a number belongs, a number far beyond the integer range, an object in
    // place of an array, an array in place of a number deep inside nested rows, and text that
    // breaks off. The last one has no field to blame, so only the record's name is expected.
    const Case cases[] = {
        {R"({"StageProgress": "twelve"})", "ServerUserModel.StageProgress"},
        {R"({"SkillInfo": [{"Id": "a", "Level": 1e40}]})", "ServerUserModel.SkillInfo[0].Level"},
        {R"({"CostumeBodyBuff": {"0": 1}})", "ServerUserModel.CostumeBodyBuff"},
        {R"({"EventDailyMission": {"Progresses": [{"Idx": []}]}})", "ServerUserModel.EventDailyMission.Progresses[0].Idx"},
        {R"({"TimeStamp": 1, )", "ServerUserModel"},
    };
    for (const Case& c : cases) {
        // Each case reads into a new record, so values left by one failed read cannot influence
        // the next.
        ServerUserModel fresh;
        auto status = FromJson(fresh, c.text);
        EXPECT_FALSE(status.ok()) << c.text;
        // Searching for the path leaves the rest of the message free to change its wording.
        EXPECT_NE(status.error.find(c.names), std::string::npos) << status.error;
    }
    ServerInventoryModel inventory;
    auto status = FromJson(inventory, R"({"OwnedPetList": [{"id": "p", "mergeLevelUpCount": "x"}]})");
    // The path includes the position in the list, so a single bad row among many owned items can
    // be found.
    EXPECT_NE(status.error.find("ServerInventoryModel.OwnedPetList[0].mergeLevelUpCount"), std::string::npos)
        << status.error;
    ServerScrollInventoryModel scrolls;
    status = FromJson(scrolls, R"({"OwnedScrollList": 7})");
    EXPECT_NE(status.error.find("ServerScrollInventoryModel.OwnedScrollList"), std::string::npos) << status.error;
}

} // namespace
} // namespace game
