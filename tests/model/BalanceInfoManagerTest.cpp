/*
 * Loads the balance documents into the manager's tables and checks complete, absent, damaged and
 * out-of-range input. A test usually takes the sample documents, a map from document name to JSON
 * text, changes one of them and calls LoadTitleData. Damage in a required document refuses the
 * load and keeps the previous tables, while damage in an optional one lets the load go on and is
 * listed in LastLoadDamage. The settings are read during the load, so stage multiplication has to
 * be switched on before it.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/SceneObject.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ClassModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/WeaponModel.h"
#include "support/TestWorld.h"
#include "support/TitleData.h"

namespace game {
namespace {

// Fixture with a manager in the scene and settings of its own. The helpers build small stage and
// gold lists, so that a test can state the numbers it expects.
class BalanceInfoManagerTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        balance = &engine::SceneObject::Create("Balance").AddComponent<BalanceInfoManager>();
        // The manager keeps a pointer to the fixture's settings, so a test can change them up to
        // the moment it loads.
        balance->Setting = &setting;
    }

    // One stage for each hit point text, with ids and reward tiers counting from 1. The farm
    // fields are the same on all rows, which lets a test see whether generated stages copy them.
    static std::string StageRows(const std::vector<std::string>& hps) {
        std::string rows;
        for (size_t i = 0; i < hps.size(); ++i) {
            if (i) rows += ",";
            rows += R"({"Id":")" + std::to_string(i + 1) + R"(","Hp":")" + hps[i] + R"(","RewardTier":")" +
                    std::to_string(i + 1) +
                    R"(","FarmItem":"WEAPON","FarmItemIndex":"2","FarmChance":"0.01"})";
        }
        return "[" + rows + "]";
    }
    // Tiers count from 1 and the values stay text, as in the sheet.
    static std::string GoldRows(const std::vector<std::string>& values) {
        std::string rows;
        for (size_t i = 0; i < values.size(); ++i) {
            if (i) rows += ",";
            rows += R"({"Tier":")" + std::to_string(i + 1) + R"(","Value":")" + values[i] + R"("})";
        }
        return "[" + rows + "]";
    }
    // The sample's main-growth sheet with its stage and reward lists replaced.
    static std::string MainGrowth(const std::string& stages, const std::string& gold) {
        // Starting from the sample keeps the other tables of the document, so a load is not
        // refused for a table the test does not care about.
        auto doc = Json::parse(testsupport::SampleTitleData().at("balance_main_growth"));
        doc["StageInfo"] = Json::parse(stages);
        doc["RewardGoldInfo"] = Json::parse(gold);
        return doc.dump();
    }
    // Swaps one document in a fresh copy of the sample, so successive calls do not build on each
    // other.
    RecordStatus LoadMain(const std::string& mainGrowth) {
        auto docs = testsupport::SampleTitleData();
        docs["balance_main_growth"] = mainGrowth;
        return balance->LoadTitleData(docs);
    }
    // Goes through FinalHP and not the Hp text, because generated stages leave Hp empty. The
    // numbers are compared as text.
    std::vector<std::string> StageHps() const {
        std::vector<std::string> out;
        for (const auto& row : balance->StageInfoList)
            out.push_back(row->FinalHP().ToString());
        return out;
    }

    SettingModel setting;
    BalanceInfoManager* balance = nullptr;
};

// The sizes are those of the sample documents, so a row added to the sample has to be counted here
// as well.
TEST_F(BalanceInfoManagerTest, SampleTitleDataFillsEveryTable) {
    auto status = balance->LoadTitleData(testsupport::SampleTitleData());
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(balance->StageInfoList.size(), 41u);
    EXPECT_EQ(balance->RewardGoldInfoList.size(), 41u);
    EXPECT_EQ(balance->RequiredGoldInfoList.size(), 80u);
    EXPECT_EQ(balance->UpgradeInfoList.size(), 10u);
    EXPECT_EQ(balance->AdditionalUpgradeInfoList.size(), 2u);
    EXPECT_EQ(balance->BasicAttackUpgradeValueInfo.size(), 7u);
    EXPECT_EQ(balance->ClassInfoList.size(), 5u);
    EXPECT_EQ(balance->WeaponInfoList.size(), 8u);
    EXPECT_EQ(balance->SummonInfoList.size(), 10u);
    EXPECT_EQ(balance->AchievementInfoList.size(), 12u);
    EXPECT_FALSE(balance->MonsterInfoList.empty());
    EXPECT_FALSE(balance->RewardEchoStone.empty());
    EXPECT_FALSE(balance->EchoLevelUpCostBase.empty());
    // This document fills a nested group of tables, so its lists are reached through
    // MercenarySkillInfo.
    EXPECT_EQ(balance->MercenarySkillInfo.Config.size(), 1u);
    EXPECT_EQ(balance->MercenarySkillInfo.MercenarySkill.size(), 3u);
    // Every stage and price of the sample reads as a number.
    for (const auto& row : balance->StageInfoList)
        EXPECT_TRUE(row->TryFinalHP()) << row->Id;
    for (const auto& row : balance->RequiredGoldInfoList)
        EXPECT_TRUE(row->TryFinalValue()) << row->Tier;
    // Index 40 is the last of the 41 stages.
    EXPECT_EQ(balance->StageInfoList.At(40)->FinalHP().ToString().size(), 10u); // "e+" text with MultiValue
}

TEST_F(BalanceInfoManagerTest, OfflineSheetsLoadLikeTheTitleData) {
    // Needs no documents from the caller and must fill the tables to the same 41 stages.
    ASSERT_TRUE(balance->LoadDummy());
    EXPECT_EQ(balance->StageInfoList.size(), 41u);
    EXPECT_EQ(balance->SkillInfoList.size(), 3u);
}

TEST_F(BalanceInfoManagerTest, BalanceRowsReadTheirPropertyKeys) {
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    const auto* basic = balance->BasicAttackUpgradeValueInfo.At(0);
    // The sheet writes the type as a name, which is turned into a member while the row is read.
    EXPECT_EQ(basic->Type, BasicAttackType::BASIC_ATTACK_NORMAL);
    EXPECT_DOUBLE_EQ(basic->Multiple, 1.5);
    EXPECT_EQ(basic->Base, 5);
    const auto* cost = balance->SkillExCostList.At(0);
    EXPECT_EQ(cost->Level, 1);
    EXPECT_EQ(cost->ConditionLevel, 10);
    EXPECT_EQ(cost->EnchantPer, 10000);
    EXPECT_TRUE(cost->GoldNeed);
    EXPECT_EQ(cost->Costitem.ItemType, GameItemType::ENHANCE_STONE);
    EXPECT_EQ(cost->Costitem.Count, 10);
    // The first row needs gold and the third does not, so both readings of the flag are covered.
    EXPECT_FALSE(balance->SkillExCostList.At(2)->GoldNeed);
    // The cost is a big integer already once loaded, not a text that is parsed at use.
    EXPECT_EQ(balance->SkillInfoList.At(2)->GoldLevelupCostValue, BigInteger(25000));
    EXPECT_EQ(balance->EnchantSkillInfoList.At(0)->StartGoldValue, BigInteger(10000));
    EXPECT_EQ(balance->MercenarySkillInfo.Config.At(0)->maxPercent, 100);
    EXPECT_EQ(balance->MercenarySkillInfo.MercenarySkill.At(0)->cooldown, 20);

    // A type name that names no member gives the first member.
    BasicAttackUpgradeValueInfoModel row;
    // The row still loads. The Type of a rune row is stricter: there an unknown name is an error.
    ASSERT_TRUE(FromJson(row, R"({"TypeName":"BASIC_ATTACK_NOPE","MultipleValue":"2","BaseValue":"3"})"));
    EXPECT_EQ(row.Type, BasicAttackType::NONE);
}

// Writes a row, reads the text into a new row and writes that again. Comparing the two texts means
// the row types need no comparison operator.
template <class T> void ExpectRoundTrip(const BalanceTable<T>& table, const char* name) {
    for (const auto& row : table) {
        const std::string written = ToJson(*row);
        T fresh;
        // A failure leaves this helper only, so the caller still goes on to the remaining tables.
        ASSERT_TRUE(FromJson(fresh, written)) << name;
        EXPECT_EQ(ToJson(fresh), written) << name;
    }
}

// The tables are listed by hand, so a new one is covered only once it gets a line here. The name
// goes into the failure message.
TEST_F(BalanceInfoManagerTest, SampleRowsRoundTripThroughTheirFieldForm) {
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    ExpectRoundTrip(balance->StageInfoList, "StageInfo");
    ExpectRoundTrip(balance->MonsterInfoList, "MonsterInfo");
    ExpectRoundTrip(balance->SummonInfoList, "SummonInfo");
    ExpectRoundTrip(balance->RewardGoldInfoList, "RewardGoldInfo");
    ExpectRoundTrip(balance->RequiredGoldInfoList, "RequiredGoldInfo");
    ExpectRoundTrip(balance->UpgradeInfoList, "UpgradeInfo");
    ExpectRoundTrip(balance->AdditionalUpgradeInfoList, "AdditionalUpgradeInfo");
    ExpectRoundTrip(balance->BasicAttackUpgradeValueInfo, "BasicAttackUpgradeValueInfo");
    ExpectRoundTrip(balance->AchievementInfoList, "AchievementInfo");
    ExpectRoundTrip(balance->WeaponInfoList, "WeaponInfo");
    ExpectRoundTrip(balance->ClassInfoList, "ClassInfo");
    ExpectRoundTrip(balance->MercenaryInfoList, "MercenaryInfo");
    ExpectRoundTrip(balance->EchoInfoList, "EchoInfo");
    ExpectRoundTrip(balance->PetInfoList, "PetInfo");
    ExpectRoundTrip(balance->RelicInfoList, "RelicInfo");
    ExpectRoundTrip(balance->LegendaryRelicInfoList, "LegendaryRelicInfo");
    ExpectRoundTrip(balance->TrophyInfoList, "TrophyInfo");
    ExpectRoundTrip(balance->SkillInfoList, "SkillInfo");
    ExpectRoundTrip(balance->SkillExInfoList, "SkillExInfo");
    ExpectRoundTrip(balance->EnchantSkillInfoList, "EnchantSkillInfo");
    ExpectRoundTrip(balance->SkillExCostList, "SkillExCost");
    ExpectRoundTrip(balance->RewardEchoStone, "RewardEchoStone");
    ExpectRoundTrip(balance->EchoLevelUpCostBase, "EchoLevelUpCostBase");
    ExpectRoundTrip(balance->MercenarySkillInfo.Config, "Config");
    ExpectRoundTrip(balance->MercenarySkillInfo.MercenarySkill, "MercenarySkill");
}

// One damaged document and the error expected for it, shared by the required and the optional
// cases. The name becomes part of the test's name, so it must consist of letters, digits and
// underscores.
struct BadDocument {
    const char* name;
    const char* document;
    std::string text;  // empty: the document is left out
    const char* error; // a part of the error text
};

class BalanceLoadErrors : public BalanceInfoManagerTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(BalanceLoadErrors, NameTheDocumentAndFieldAndKeepThePreviousTables) {
    // A good load comes first, so that there are tables the failed one could destroy.
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    // The addresses are kept and not copies: finding the same address later shows that the rows
    // were left in place and not built again with equal content.
    const auto* firstStage = balance->StageInfoList.At(0);
    const auto* firstSkill = balance->SkillInfoList.At(0);
    const size_t stages = balance->StageInfoList.size();

    auto docs = testsupport::SampleTitleData();
    // An empty text stands for an absent document, so the key is removed and not set to an empty
    // string.
    if (GetParam().text.empty())
        docs.erase(GetParam().document);
    else
        docs[GetParam().document] = GetParam().text;
    auto status = balance->LoadTitleData(docs);
    ASSERT_FALSE(status);
    // Looks for a part of the text, so the wording around it may change without breaking the case.
    EXPECT_NE(status.error.find(GetParam().error), std::string::npos) << status.error;
    // The failure stays with the manager after the call and must agree with the returned status.
    ASSERT_NE(balance->LoadFailure(), nullptr);
    EXPECT_EQ(balance->LoadFailure()->document, GetParam().document);
    EXPECT_EQ(balance->LoadFailure()->error, status.error);

    EXPECT_EQ(balance->StageInfoList.size(), stages);
    EXPECT_EQ(balance->StageInfoList.At(0), firstStage);
    // The skills come from a different document than most of these cases damage, so this shows
    // that nothing is replaced table by table while the load is still failing.
    EXPECT_EQ(balance->SkillInfoList.At(0), firstSkill);
}

// An error reads as document, table, row index and reason. In the last case RewardGoldInfo is
// absent as well, yet the error names StageInfo[0]: that table is read first and its error ends
// the load.
INSTANTIATE_TEST_SUITE_P(
    Cases, BalanceLoadErrors,
    ::testing::Values(
        BadDocument{"MissingRequiredDocument", "balance_monster", "",
                    "balance_monster: the document is missing"},
        BadDocument{"NotJson", "balance_inventory_growth", "{\"ClassInfo\": [",
                    "balance_inventory_growth: not valid JSON"},
        BadDocument{"NotAnObject", "balance_achievement", "[1,2]", "balance_achievement: expected an object"},
        BadDocument{"MissingRequiredTable", "balance_main_growth", R"({"StageInfo":[]})",
                    "balance_main_growth.RewardGoldInfo: the table is missing"},
        BadDocument{"RequiredTableRowNotAnObject", "balance_main_growth", R"({"StageInfo":[7]})",
                    "balance_main_growth.StageInfo[0]: expected a row object"}),
    [](const auto& info) { return std::string(info.param.name); });

// A damaged optional table reads as an absent one, a damaged optional document as an absent document:
// the load goes on, the damage is logged and listed, and no failure is left for the error screen.
class DamagedOptionalTables : public BalanceInfoManagerTest, public ::testing::WithParamInterface<BadDocument> {};

TEST_P(DamagedOptionalTables, ReadAsMissingAndAreListed) {
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    // Holding the row by shared pointer keeps it alive, so a new row cannot turn up at the same
    // address and pass for the old one.
    const auto body = balance->CostumeData.CostumeBody.Shared(0);
    const size_t knightRoad = balance->KnightRoadInfo.PromotionInfo.size();
    auto docs = testsupport::SampleTitleData();
    // The damaged members replace the sample's; a text that is no JSON object replaces the document.
    const auto damaged = Json::parse(GetParam().text, nullptr, false);
    // The parse above reports bad text as a discarded value and does not throw, so broken JSON
    // takes the other branch.
    if (damaged.is_object()) {
        auto doc = Json::parse(docs.at(GetParam().document));
        // Replaces only the named members. The rest of the document stays good, which is why
        // exactly one entry of damage is expected below.
        for (auto it = damaged.begin(); it != damaged.end(); ++it) doc[it.key()] = it.value();
        docs[GetParam().document] = doc.dump();
    } else {
        // The text goes in as it is, broken, to damage the document as a whole.
        docs[GetParam().document] = GetParam().text;
    }

    auto status = balance->LoadTitleData(docs);
    ASSERT_TRUE(status) << status.error;
    // A null failure is what sets this apart from a refused load; the damage is found in
    // LastLoadDamage instead.
    EXPECT_EQ(balance->LoadFailure(), nullptr);
    ASSERT_EQ(balance->LastLoadDamage.size(), 1u);
    EXPECT_EQ(balance->LastLoadDamage[0].document, GetParam().document);
    // The entry itself says that the document was not a required one.
    EXPECT_FALSE(balance->LastLoadDamage[0].required);
    EXPECT_NE(balance->LastLoadDamage[0].error.find(GetParam().error), std::string::npos)
        << balance->LastLoadDamage[0].error;

    // The tables of the other documents loaded; a damaged document read as a whole kept its tables.
    EXPECT_FALSE(balance->StageInfoList.empty());
    EXPECT_FALSE(balance->ClassInfoList.empty());
    // The costume document is taken over whole or not at all. With one bad row it keeps its
    // previous tables, so the very same first row is still there; in the other cases it has simply
    // loaded again.
    if (std::string(GetParam().document) == "balance_costume")
        EXPECT_EQ(balance->CostumeData.CostumeBody.Shared(0), body);
    else
        EXPECT_FALSE(balance->CostumeData.CostumeBody.empty());
    // Holds for two reasons: when its own document is damaged the old tables stay, and in the
    // other cases the same sample rows load again.
    EXPECT_EQ(balance->KnightRoadInfo.PromotionInfo.size(), knightRoad);
}

// The cases cover a wrong table, a wrong row, a wrong field and a text that is no JSON. The key
// banlance_aura is spelled as in the sample, where the test looks it up, so it must not be
// corrected here alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DamagedOptionalTables,
    ::testing::Values(
        BadDocument{"TableNotAList", "balance_inventory_growth", R"({"SkillInfo":{"Id":"skill_01"}})",
                    "balance_inventory_growth.SkillInfo: expected an array"},
        BadDocument{"RowNotAnObject", "balance_echo_etc", R"({"RewardEchoStone":[{"Index":"1"}, 7]})",
                    "balance_echo_etc.RewardEchoStone[1]: expected a row object"},
        BadDocument{"BadField", "balance_achievement",
                    R"({"AchievementInfo":[{"Id":"a","BasicGoal":"ten"}]})",
                    "balance_achievement.AchievementInfo[0].BasicGoal"},
        BadDocument{"BadBigInteger", "balance_inventory_growth",
                    R"({"SkillInfo":[{"Id":"s","GoldLevelupCost":"1.5"}]})",
                    "balance_inventory_growth.SkillInfo[0].GoldLevelupCost"},
        BadDocument{"BadWholeDocument", "balance_mercenary_skill", R"({"Config":[{"MaxPercent":"x"}]})",
                    "balance_mercenary_skill.Config[0].MaxPercent"},
        BadDocument{"OptionalDocumentNotJson", "balance_guide_mission", "{\"Guide", "balance_guide_mission"},
        BadDocument{"CostumeRow", "balance_costume", R"({"CostumeBody": [{"bsBuffRate": "strong"}]})",
                    "balance_costume.CostumeBody[0].bsBuffRate"},
        BadDocument{"AccessoryOptions", "balance_accessory", R"({"Accessory_Ring_01": [{"startValue": []}]})",
                    "balance_accessory.Accessory_Ring_01[0].startValue"},
        BadDocument{"KnightRoadRow", "balance_knightroad", R"({"KnightRoad": [{"torchMaxLevel": "high"}]})",
                    "balance_knightroad.KnightRoad[0].torchMaxLevel"},
        BadDocument{"RuneRow", "balance_rune", R"({"RuneBalanceInfo": [{"Type": "SHINY"}]})",
                    "balance_rune.RuneBalanceInfo[0].Type"},
        BadDocument{"AuraRow", "banlance_aura", R"({"AuraReinforceRate": "none"})",
                    "banlance_aura.AuraReinforceRate"}),
    [](const auto& info) { return std::string(info.param.name); });

// The load does not reject such a value but adds a note to its text. The text then no longer reads
// as a number, so the formulas need no range checks of their own.
TEST_F(BalanceInfoManagerTest, ValuesOutsideTheirRangeFallBackAsTextsThatAreNoNumber) {
    auto docs = testsupport::SampleTitleData();
    auto inventory = Json::parse(docs.at("balance_inventory_growth"));
    // The edits go to the first row of each list and leave the second one good for comparison.
    inventory["ClassInfo"][0]["GoldPower"] = "-1";
    inventory["ClassInfo"][0]["LevelupCost"] = "-100";
    inventory["WeaponInfo"][0]["AttackPower"] = "-1";
    inventory["MercenaryInfo"][0]["AttackPower"] = "-0.5";
    docs["balance_inventory_growth"] = inventory.dump();
    auto main = Json::parse(docs.at("balance_main_growth"));
    main["StageInfo"][0]["EStoneCount"] = "-5";
    main["StageInfo"][0]["FarmChance"] = "1.5";
    // The upper end of the range, next to the 1.5 that lies beyond it.
    main["StageInfo"][1]["FarmChance"] = "1";
    main["RewardGoldInfo"][0]["Value"] = "-10";
    docs["balance_main_growth"] = main.dump();
    ASSERT_TRUE(balance->LoadTitleData(docs));

    // Taken from the document that was loaded, so the check does not depend on the sample's actual
    // number.
    const std::string goodPower = Json::parse(docs.at("balance_inventory_growth"))["ClassInfo"][1]["GoldPower"];
    EXPECT_EQ(balance->ClassInfoList.At(0)->GoldPower, "-1 (out of range)");
    EXPECT_EQ(balance->ClassInfoList.At(1)->GoldPower, goodPower) << "values in range stay as written";
    EXPECT_EQ(balance->StageInfoList.At(0)->EStoneCount, "-5 (out of range)");
    EXPECT_EQ(balance->StageInfoList.At(0)->FarmChance, "1.5 (out of range)");
    EXPECT_EQ(balance->StageInfoList.At(1)->FarmChance, "1") << "a chance of 1 is in its range";
    EXPECT_TRUE(balance->LastLoadDamage.empty()) << "a row falling back is no damaged table";

    // The formulas fall back as for any unreadable text: no gold, no damage, no price, no reward.
    ClassModel job;
    // With an id and a level set, the model finds its balance row in the loaded tables; class_01
    // is the first row, the one edited above.
    job.Id = "class_01";
    job.Level = 1;
    EXPECT_EQ(job.GoldIncomeMultiplier(), 0);
    // The cost falls back to -1 and not to 0, so an unreadable price cannot be mistaken for a free
    // level.
    EXPECT_EQ(job.LevelupCost(), BigInteger(-1));
    WeaponModel weapon;
    weapon.Id = "weapon_01";
    weapon.Level = 1;
    EXPECT_EQ(weapon.BaseAttackMultiplier(), 0);
    MercenaryModel mercenary;
    mercenary.Id = "mercenary_01";
    mercenary.Level = 1;
    EXPECT_EQ(mercenary.BaseAttackMultiplier(), 0);
    // An empty result keeps an unreadable reward apart from a reward of 0.
    EXPECT_FALSE(balance->RewardGoldInfoList.At(0)->TryFinalValue().has_value());
}

TEST_F(BalanceInfoManagerTest, ADamagedTableIsEmptiedAndTheNextGoodLoadClearsTheDamage) {
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    auto docs = testsupport::SampleTitleData();
    auto rune = Json::parse(docs.at("balance_rune"));
    // One row with an unknown type is enough to damage the whole table.
    rune["RuneBalanceInfo"] = Json::parse(R"([{"Type": "SHINY"}])");
    docs["balance_rune"] = rune.dump();
    ASSERT_TRUE(balance->LoadTitleData(docs));
    EXPECT_TRUE(balance->RuneBalanceInfo.empty()) << "read as an absent member: no rows";
    // Another table of the same document, still loaded: here the damage stays within one table,
    // unlike in the costume document.
    EXPECT_FALSE(balance->RuneRankInfo.empty());
    EXPECT_EQ(balance->LastLoadDamage.size(), 1u);

    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    // All seven sample rows are back, so the damaged load left nothing behind that blocks the next
    // one.
    EXPECT_EQ(balance->RuneBalanceInfo.size(), 7u);
    EXPECT_TRUE(balance->LastLoadDamage.empty());
}

TEST_F(BalanceInfoManagerTest, OptionalDocumentsAndTablesMayBeAbsent) {
    auto docs = testsupport::SampleTitleData();
    // Two documents are left out whole, and further down a single table is taken out of a document
    // that stays.
    docs.erase("balance_echo_etc");
    docs.erase("balance_mercenary_skill");
    auto inventory = Json::parse(docs.at("balance_inventory_growth"));
    inventory.erase("TrophyInfo");
    docs["balance_inventory_growth"] = inventory.dump();
    ASSERT_TRUE(balance->LoadTitleData(docs));
    EXPECT_TRUE(balance->TrophyInfoList.empty());
    // These tables end up empty, and the load still succeeds.
    EXPECT_TRUE(balance->RewardEchoStone.empty());
    EXPECT_TRUE(balance->MercenarySkillInfo.MercenarySkill.empty());

    // A document read on its own fills only its tables.
    ASSERT_TRUE(
        balance->LoadDocument("balance_echo_etc", testsupport::SampleTitleData().at("balance_echo_etc")));
    // The two rows arrive through LoadDocument, and the stages of the earlier load are still
    // there, so a single document does not clear the others.
    EXPECT_EQ(balance->RewardEchoStone.size(), 2u);
    EXPECT_FALSE(balance->StageInfoList.empty());
}

TEST_F(BalanceInfoManagerTest, WithoutStageMultiplicationTheRowsAreTheDocumentsOwn) {
    // The fixture's settings are used as they stand, with multiplication off: three stages stay
    // three, and the two gold rows need not match them in number.
    ASSERT_TRUE(LoadMain(MainGrowth(StageRows({"100", "200", "300"}), GoldRows({"1", "2"}))));
    EXPECT_EQ(StageHps(), (std::vector<std::string>{"100", "200", "300"}));
    EXPECT_EQ(balance->StageInfoList.At(2)->Id, "3");
    EXPECT_EQ(balance->RewardGoldInfoList.size(), 2u);
}

// Input values and the generated values expected for them. A list of n values gives (n - 1) x 10
// results, so one value or none gives an empty list.
struct MultiplyCase {
    const char* name;
    std::vector<std::string> hps;
    std::vector<std::string> expected;
};

class StageMultiplication : public BalanceInfoManagerTest,
                            public ::testing::WithParamInterface<MultiplyCase> {};

TEST_P(StageMultiplication, InterpolatesTenStagesPerPair) {
    // Has to be set before the load, because the rows are generated during it.
    setting.IsStageMulti = true;
    // The same numbers serve as hit points and as gold, so one expected list checks both tables.
    ASSERT_TRUE(LoadMain(MainGrowth(StageRows(GetParam().hps), GoldRows(GetParam().hps))));
    EXPECT_EQ(StageHps(), GetParam().expected);
    std::vector<std::string> gold;
    for (const auto& row : balance->RewardGoldInfoList)
        gold.push_back(row->FinalValue().ToString());
    EXPECT_EQ(gold, GetParam().expected);
}

// A pair gives its first value and nine steps towards the second: 200 to 1100 goes up by 90 and
// ends at 1010, so the last row's own value does not appear. Fractions are cut off: between 7 and
// 10 the fourth result is 7 + 9 / 10 = 7 and the fifth 7 + 12 / 10 = 8.
INSTANTIATE_TEST_SUITE_P(
    Cases, StageMultiplication,
    ::testing::Values(MultiplyCase{"RisingThenSteep",
                                   {"100", "200", "1100"},
                                   {"100", "110", "120", "130", "140", "150", "160", "170", "180", "190",
                                    "200", "290", "380", "470", "560", "650", "740", "830", "920", "1010"}},
                      MultiplyCase{
                          "Truncation", {"7", "10"}, {"7", "7", "7", "7", "8", "8", "8", "9", "9", "9"}},
                      MultiplyCase{"Falling",
                                   {"200", "100"},
                                   {"200", "190", "180", "170", "160", "150", "140", "130", "120", "110"}},
                      MultiplyCase{"OneRow", {"100"}, {}}, MultiplyCase{"NoRows", {}, {}}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(BalanceInfoManagerTest, GeneratedStagesCountWorldsTiersAndCopyTheFarm) {
    setting.IsStageMulti = true;
    ASSERT_TRUE(LoadMain(MainGrowth(StageRows({"1", "2", "3", "4", "5"}), GoldRows({"1", "2"}))));
    // Five rows make four pairs of ten stages each.
    ASSERT_EQ(balance->StageInfoList.size(), 40u);
    for (size_t k = 0; k < 40; ++k) {
        const auto* row = balance->StageInfoList.At(static_cast<long long>(k));
        // Generated ids count from 0, although the ids in the sheet begin at 1.
        EXPECT_EQ(row->Id, std::to_string(k));
        // Twenty stages make a world here: stage 19 is the last of world 1 and stage 20 the first
        // of world 2.
        EXPECT_EQ(row->RegionId, k < 20 ? "1" : "2");
        // Tiers count from 1, so the reward tier is one above the id.
        EXPECT_EQ(row->RewardTier, std::to_string(k + 1));
        // Copied from the sheet's rows, not interpolated.
        EXPECT_EQ(row->FarmItemIndex, "2");
        EXPECT_EQ(row->MultiValue, "0");
        // A generated stage has no hit point text; its number is read through FinalHP.
        EXPECT_TRUE(row->Hp.empty());
    }
    // Two gold rows make one pair of ten, numbered from 1, so index 9 is tier 10.
    EXPECT_EQ(balance->RewardGoldInfoList.At(9)->Tier, "10");

    // Loading again gives the same tables, not a second set of generated rows.
    ASSERT_TRUE(LoadMain(MainGrowth(StageRows({"1", "2", "3", "4", "5"}), GoldRows({"1", "2"}))));
    // Were the generated rows added to the old ones, there would be 80 stages and 20 gold rows.
    EXPECT_EQ(balance->StageInfoList.size(), 40u);
    EXPECT_EQ(balance->RewardGoldInfoList.size(), 10u);
}

TEST_F(BalanceInfoManagerTest, AWorldSizeOfZeroPutsEveryStageInTheFirstWorld) {
    setting.IsStageMulti = true;
    // The size that splits the stages into worlds; 0 cannot be divided by, so the twenty generated
    // stages must all fall back to world 1.
    setting.MaxStageInWorld = 0;
    ASSERT_TRUE(LoadMain(MainGrowth(StageRows({"1", "2", "3"}), GoldRows({"1", "2"}))));
    for (const auto& row : balance->StageInfoList)
        EXPECT_EQ(row->RegionId, "1");
}

TEST_F(BalanceInfoManagerTest, InstanceFindsTheComponentInTheScene) {
    // The same address as the component the fixture added, so the models that look up their rows
    // read the tables loaded here.
    EXPECT_EQ(BalanceInfoManager::Instance(), balance);
}

} // namespace
} // namespace game

namespace game {
namespace {

// Sizes of the remaining sample tables, checked like those above and tied to the sample in the
// same way.
TEST_F(BalanceInfoManagerTest, SampleTitleDataFillsTheGearModeAndGuideTables) {
    auto status = balance->LoadTitleData(testsupport::SampleTitleData());
    ASSERT_TRUE(status) << status.error;
    EXPECT_EQ(balance->GuildRelicInfoList.size(), 3u);
    EXPECT_EQ(balance->RuneBalanceInfo.size(), 7u);
    EXPECT_EQ(balance->RuneRankInfo.size(), 3u);
    EXPECT_EQ(balance->RuneFloorInfo.size(), 3u);
    EXPECT_EQ(balance->AuraBalanceInfo.size(), 3u);
    EXPECT_EQ(balance->AuraReinforceRate.size(), 15u);
    EXPECT_EQ(balance->PurgatoryConfig.size(), 1u);
    EXPECT_EQ(balance->PurgatoryStageInfo.size(), 3u);
    EXPECT_EQ(balance->guideMissionModelData.GuideMissionTable.size(), 8u);
    EXPECT_EQ(balance->AccessoryConfig.size(), 1u);
    EXPECT_EQ(balance->AccessoryEnhance.size(), 4u);
    EXPECT_EQ(balance->AccessoryOptionInfo.size(), 4u);
    // The options are a map from the member's name in the document to its list of rows.
    EXPECT_EQ(balance->AccessoryOptionInfo.at("Accessory_Ring_01").size(), 2u);
    EXPECT_EQ(balance->KnightRoadInfo.PromotionInfo.size(), 3u);
    EXPECT_EQ(balance->KnightRoadInfo.ReinforceInfo.size(), 3u);
    // The costume table arrives with its derived values.
    ASSERT_EQ(balance->CostumeData.CostumeBody.size(), 2u);
    // Worked out while loading, so it must be ready without a further call.
    EXPECT_FLOAT_EQ(balance->CostumeData.CostumeBody.At(1)->BSBuffValue, 4.5f); // 3 × 1.5
    // The kind follows from the list a costume stands in.
    EXPECT_EQ(balance->CostumeData.CostumeWeapon.At(0)->CostumeType, COSTUMETYPE::Weapon);
}

TEST_F(BalanceInfoManagerTest, RelicsAndRuneFloorsReadTheHoldersRows) {
    // Level 5, built before anything is loaded. The same object is asked again after the load, so
    // the rows must be looked up at each call.
    GuildRelicModel relic{{}, "guild_relic_01", false, 5, 0, nullptr};
    EXPECT_EQ(relic.GuildRaidAttackMultiplier(), 0); // nothing loaded yet, and nothing kept
    EXPECT_TRUE(RuneDungeonModel::FloorInfoList().empty());
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    EXPECT_EQ(relic.GuildRaidAttackMultiplier(), 150); // 100 + 10 × 5
    EXPECT_EQ(relic.MaxLevel(), 50);
    // A second relic whose row feeds another multiplier, here at level 2.
    GuildRelicModel mercenary{{}, "guild_relic_02", false, 2, 1, nullptr};
    EXPECT_FLOAT_EQ(mercenary.MercenaryAttackMultiplier(), 1.1f);
    EXPECT_EQ(RuneDungeonModel::FloorInfoList().size(), 3u);
}

TEST_F(BalanceInfoManagerTest, CostumesAreFoundByKindAndIdFirstMatchWinning) {
    auto docs = testsupport::SampleTitleData();
    // weapon_a appears twice with different indexes, so the index shows which of the two was
    // found. The rows name no kind.
    docs["balance_costume"] = R"({"BuffList": [], "CostumeBody": [{"index": 1, "ItemId": "body_a"}],
        "CostumeWeapon": [{"index": 1, "ItemId": "weapon_a"}, {"index": 2, "ItemId": "weapon_a"}]})";
    ASSERT_TRUE(balance->LoadTitleData(docs));
    ASSERT_TRUE(balance->GetCostumeData(COSTUMETYPE::Weapon, "weapon_a"));
    EXPECT_EQ(balance->GetCostumeData(COSTUMETYPE::Weapon, "weapon_a")->index, 1);
    EXPECT_EQ(balance->GetCostumeData(COSTUMETYPE::Body, "body_a")->CostumeType, COSTUMETYPE::Body);
    // The id exists, but among the bodies: the search stays within the kind it is given.
    EXPECT_FALSE(balance->GetCostumeData(COSTUMETYPE::Weapon, "body_a"));
    // A kind outside the enumeration finds nothing.
    EXPECT_FALSE(balance->GetCostumeData(static_cast<COSTUMETYPE>(5), "body_a"));
    // Ids are compared with their case.
    EXPECT_FALSE(balance->GetCostumeData(COSTUMETYPE::Body, "BODY_A"));
}

TEST_F(BalanceInfoManagerTest, TheAccessoryOptionMapIsBuiltAnewEachLoad) {
    ASSERT_TRUE(balance->LoadTitleData(testsupport::SampleTitleData()));
    // Reads the one document over the loaded sample. Accessory_Special becomes a key of the map,
    // while Other is passed over although it is a list too.
    ASSERT_TRUE(balance->LoadDocument("balance_accessory", R"({"Config": [], "Enhance": [],
        "Accessory_Special": [{"optionType": "PET_ATTACK", "startValue": 1}], "Other": [{"optionType": 1}]})"));
    // The sample's four keys are gone, so the new entry was not merged into the old map.
    ASSERT_EQ(balance->AccessoryOptionInfo.size(), 1u);
    EXPECT_EQ(balance->AccessoryOptionInfo.at("Accessory_Special")[0].OptionType, AccessoryOption::PET_ATTACK);
    // An empty list is taken at its word and replaces the one row loaded before.
    EXPECT_TRUE(balance->AccessoryConfig.empty());
}

} // namespace
} // namespace game
