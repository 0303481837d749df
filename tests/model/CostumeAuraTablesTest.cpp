/*
 * Loads the costume and aura balance tables from JSON and checks the values derived from them.
 * Reading a costume document turns texts into enums, numbers and flags; Refresh must follow, as it
 * works out the base buff of each costume from the buff list. The sale flag of a bundle is settled
 * earlier, while reading, and depends on the global ProjectType at that moment. The remaining
 * tests cover rating letters, the test for an empty buff, and aura states that grow with level.
 */
#include <gtest/gtest.h>

#include <string>

#include "game/model/AuraBalance.h"
#include "game/model/CostumeDataModel.h"
#include "game/shell/ApplicationEx.h"
#include "support/TestWorld.h"

namespace game {
namespace {

class CostumeAuraTablesTest : public testsupport::TestWorld {};

// The gaps are deliberate test input: BuffList has no row for HYPER_ATTACK, UNKNOWN and NOPE are
// no buff names, and the first costume carries a BSBuffValue of 77 that must be replaced. The icon
// keys come as 1, 0, 2 with the last one empty; the expected list follows the key numbers and
// leaves the empty id out.
constexpr const char* kCostumeDocument = R"({
  "_setting": [{"LimitedMaxCount_AddBuff": 3}],
  "BuffRating": [{"id": 1, "probability": 5, "minValue": 90, "maxValue": 100}],
  "BuffList": [
    {"buffId": 1, "buffTypeId": "ATTACK", "minValue": 2, "maxValue": 5},
    {"buffId": 2, "buffTypeId": "BASE_GOLD", "minValue": 1.5, "maxValue": 12.5},
    {"buffId": 3, "buffTypeId": "MOVE", "minValue": 1, "maxValue": 9}
  ],
  "CostumeBody": [
    {"index": 1, "ItemId": "costume_body_01", "CostType": 2, "CostId": "gem", "CostValue": 500,
     "bsBuffType": "ATTACK", "bsBuffRate": 3, "addBuffType": "BASE_GOLD", "addBuffMin": 1, "addBuffMax": 4,
     "addBuffCostType": "GEM", "addBuffCostValue": 100, "BSBuffValue": 77},
    {"index": 2, "ItemId": "costume_body_02", "bsBuffType": "UNKNOWN", "bsBuffRate": 2, "BSBuffValue": 7.5},
    {"index": 3, "ItemId": "costume_body_03", "bsBuffType": "HYPER_ATTACK", "bsBuffRate": 2}
  ],
  "CostumeWeapon": [
    {"index": 1, "ItemId": "costume_weapon_01", "bsBuffType": "BASE_GOLD", "bsBuffRate": 2,
     "addBuffCostType": "NOT_A_CURRENCY"}
  ],
  "BundlePackage": [
    {"bundleID": "bundle_package_costume_01", "is_buy": "true", "is_qa_buy": "false", "is_new": "True",
     "order_id": "4", "background_idx": "2", "nameBackgroud_idx": "1",
     "viewIcon_CustomeIds_1": "costume_weapon_01", "viewIcon_CustomeIds_0": "costume_body_01",
     "viewIcon_CustomeIds_2": ""}
  ],
  "BuffTypes": [{"Body_BuffTypes": ["ATTACK", "MOVE", "NOPE"], "Weapon_BuffTypes": ["SKILL_1"]}]
})";

TEST_F(CostumeAuraTablesTest, TheCostumeDocumentReadsAndRefreshDerivesTheBaseBuffs) {
    CostumeDataModel model;
    auto status = FromJson(model, kCostumeDocument);
    ASSERT_TRUE(status.ok()) << status.error;
    ASSERT_NE(model.Setting(), nullptr);
    EXPECT_EQ(model.Setting()->LimitedMaxCount_AddBuff, 3);
    ASSERT_EQ(model.CostumeBody.size(), 3u);
    // Taken by reference before Refresh, so the checks after it see the recomputed value; this
    // needs Refresh to update the rows in place. At counts from 0, while the document's index
    // starts at 1.
    const CostumeData& first = *model.CostumeBody.At(0);
    EXPECT_EQ(first.BsBuffType, COSTUME_BUFF::ATTACK);
    EXPECT_EQ(first.AddBuffType, COSTUME_BUFF::BASE_GOLD);
    EXPECT_EQ(first.AddBuffCostType, GameItemType::GEM);
    EXPECT_EQ(first.addBuffCostValue, 100);
    // A name that matches no enum value becomes NONE, or None for a currency, and does not make
    // the whole document fail.
    EXPECT_EQ(model.CostumeBody.At(1)->BsBuffType, COSTUME_BUFF::NONE);
    EXPECT_EQ(model.CostumeWeapon.At(0)->AddBuffCostType, GameItemType::None);

    model.Refresh();
    // The base buff is the minValue of the matching BuffList row times bsBuffRate. The 77 from the
    // document is overwritten because ATTACK has a row.
    EXPECT_FLOAT_EQ(first.BSBuffValue, 6.0f);                      // 2 × 3
    EXPECT_FLOAT_EQ(model.CostumeBody.At(1)->BSBuffValue, 7.5f);   // no row for NONE: the document's value
    EXPECT_FLOAT_EQ(model.CostumeBody.At(2)->BSBuffValue, 0.0f);   // no row and no value
    EXPECT_FLOAT_EQ(model.CostumeWeapon.At(0)->BSBuffValue, 3.0f); // 1.5 × 2
    // The document has no key for the kind of costume; it follows from the list the row stands in.
    EXPECT_EQ(model.CostumeWeapon.At(0)->CostumeType, COSTUMETYPE::Weapon);
    EXPECT_EQ(first.CostumeType, COSTUMETYPE::Body);
    // One above 12.5, the largest maxValue in BuffList. The member is static, so it is shared by
    // all models rather than kept per document.
    EXPECT_FLOAT_EQ(CostumeDataModel::MAX_VALUE, 13.5f);

    ASSERT_EQ(model.BuffTypes.size(), 1u);
    // NOPE keeps its place as NONE instead of being dropped, so positions in the list still match
    // the document.
    EXPECT_EQ(model.BuffTypes[0]._body_BuffTypes,
              (std::vector<COSTUME_BUFF>{COSTUME_BUFF::ATTACK, COSTUME_BUFF::MOVE, COSTUME_BUFF::NONE}));
    EXPECT_EQ(model.BuffTypes[0]._weapon_BuffTypes, (std::vector<COSTUME_BUFF>{COSTUME_BUFF::SKILL_1}));
}

// The document says true for is_buy and false for is_qa_buy, which makes the chosen flag visible:
// the Live and Dev types follow the first, the two QA types the second.
TEST_F(CostumeAuraTablesTest, BundlesAreOnSaleByTheFlagOfTheBackendKind) {
    const struct {
        ProjectType project;
        bool onSale;
    } cases[] = {{ProjectType::LiveServer_Live, true},
                 {ProjectType::DevServer_Dev, true},
                 {ProjectType::DevServer_QA, false},
                 {ProjectType::LiveServer_Qa, false}};
    for (const auto& c : cases) {
        SCOPED_TRACE(EnumName(c.project));
        // Must come before FromJson: IsBuy is a plain field filled while reading, so a later
        // change of type would not alter it.
        ApplicationEx::EditorControllerData().ProjectType = c.project;
        CostumeDataModel model;
        ASSERT_TRUE(FromJson(model, kCostumeDocument).ok());
        ASSERT_EQ(model.BundlePackage.size(), 1u);
        const PackageInData& bundle = model.BundlePackage[0];
        EXPECT_EQ(bundle.IsBuy, c.onSale);
        EXPECT_EQ(bundle.BundleID, "bundle_package_costume_01");
        EXPECT_TRUE(bundle.IsNew);
        // The document has no is_hot key, and a missing flag means false.
        EXPECT_FALSE(bundle.IsHot);
        EXPECT_EQ(bundle.OrderId, 4);
        EXPECT_EQ(bundle.BackgroundIdx, 2);
        EXPECT_EQ(bundle.NameBackground_idx, 1);
        // Both icon ids survive whatever order the document gives them in.
        EXPECT_EQ(bundle.ViewCustomIds, (std::vector<std::string>{"costume_body_01", "costume_weapon_01"}));
    }
}

TEST_F(CostumeAuraTablesTest, MalformedCostumeTextsNameTheField) {
    // Unknown enum names are tolerated, but these are errors: text that is neither flag nor
    // number, null in place of a table, and a single string where a list is expected. List
    // positions in the path count from 0.
    const struct {
        const char* json;
        const char* field;
    } cases[] = {
        {R"({"BundlePackage":[{"is_buy":"maybe"}]})", "CostumeDataModel.BundlePackage[0].is_buy"},
        {R"({"BundlePackage":[{"order_id":"four"}]})", "CostumeDataModel.BundlePackage[0].order_id"},
        {R"({"CostumeBody":[{"bsBuffRate":"x"}]})", "CostumeDataModel.CostumeBody[0].bsBuffRate"},
        {R"({"CostumeWeapon":null})", "CostumeDataModel.CostumeWeapon"},
        {R"({"BuffTypes":[{"Body_BuffTypes":"ATTACK"}]})", "CostumeDataModel.BuffTypes[0].Body_BuffTypes"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.json);
        // A fresh model for each case keeps rows read from one text out of the next.
        CostumeDataModel model;
        auto status = FromJson(model, c.json);
        EXPECT_FALSE(status.ok());
        EXPECT_NE(status.error.find(c.field), std::string::npos) << status.error;
    }
}

TEST(CostumeBuffRatingData, GradeLettersInTheirColours) {
    // Ratings count from 1, the best, to 6; 0, -1 and 7 mark both edges and give an empty text
    // instead of a coloured one.
    const struct {
        int idx;
        const char* text;
    } cases[] = {{-1, ""},
                 {0, ""},
                 {1, "<color=#FFCD0F>S</color>"},
                 {2, "<color=#FF4D27>A</color>"},
                 {3, "<color=#CE35BB>B</color>"},
                 {4, "<color=#444EFF>C</color>"},
                 {5, "<color=#35B826>D</color>"},
                 {6, "<color=#FFFFFF>E</color>"},
                 {7, ""}};
    for (const auto& c : cases)
        EXPECT_EQ(CostumeBuffRatingData::GetBuffRatingToString(c.idx), c.text) << c.idx;
}

TEST(CostumeBuffData, NoneBuffsAreNoneAndEverythingAboveTheLastSkill) {
    EXPECT_TRUE(CostumeBuffData::IsNoneBuff(COSTUME_BUFF::NONE));
    EXPECT_FALSE(CostumeBuffData::IsNoneBuff(COSTUME_BUFF::ATTACK));
    EXPECT_FALSE(CostumeBuffData::IsNoneBuff(COSTUME_BUFF::SKILLEX_3));
    // These three are real enum values beyond SKILLEX_3, yet they count as no buff. A plain
    // comparison with NONE would let them through.
    EXPECT_TRUE(CostumeBuffData::IsNoneBuff(COSTUME_BUFF::MAX_CNT));
    EXPECT_TRUE(CostumeBuffData::IsNoneBuff(COSTUME_BUFF::Body_BuffTypes));
    EXPECT_TRUE(CostumeBuffData::IsNoneBuff(COSTUME_BUFF::Weapon_BuffTypes));
}

TEST(AuraBalance, RowTextsFillTheSixLinesOfEachArray) {
    AuraBalance row;
    // Numeric texts may carry a sign, a thousands comma or an exponent: "-1", "1,500" and "1e-1"
    // are all read.
    auto status = FromJson(row, R"({"Index": 3, "Rank": 2, "ItemId": "aura_03", "ReinforceMaxLevel": "-1",
        "CostType": "GEM", "CostValue": "1,500", "BaseAttackPer": "2", "GoldPower": "0.25",
        "AddBaseAttackPer": "0.5", "AddGoldPower": "1e-1", "FinalHyperAttackPer": "7.5"})");
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(row.reinfoceMaxLevel, -1);
    EXPECT_EQ(row.costValue, 1500);
    // A state is its base plus the added amount for each level above the first: 2 + 4 × 0.5 = 4 at
    // level 5, and just 2 at level 1. Gold at level 11 gives 0.25 + 10 × 0.1 = 1.25.
    EXPECT_FLOAT_EQ(row.StateAtLevel(EAURASTATE::BASEATTACK, 5), 4.0f);
    EXPECT_FLOAT_EQ(row.StateAtLevel(EAURASTATE::BASEATTACK, 1), 2.0f);
    EXPECT_FLOAT_EQ(row.StateAtLevel(EAURASTATE::GOLD, 11), 1.25f);
    // MaxCnt is one of the enum's values but no line of the arrays, so it must yield 0 instead of
    // reading past their end.
    EXPECT_FLOAT_EQ(row.StateAtLevel(EAURASTATE::MaxCnt, 5), 0.0f);
    // FinalHyperAttackPer fills position 4; the line at position 0 had no key in the row and stays
    // at 0.
    EXPECT_FLOAT_EQ(row.FinalState[4], 7.5f);
    EXPECT_FLOAT_EQ(row.FinalState[0], 0.0f);

    AuraReinforceRate rate;
    ASSERT_TRUE(FromJson(rate, R"({"Level": "4", "ReinfoceRate": "2500"})").ok());
    EXPECT_EQ(rate.level, 4);
    EXPECT_EQ(rate.reinfoceRate, 2500);

    AuraBalance bad;
    status = FromJson(bad, R"({"ReinforceMaxLevel": "ten"})");
    // The error uses the spelling of the JSON key, which differs from the member reinfoceMaxLevel.
    EXPECT_NE(status.error.find("AuraBalance.ReinforceMaxLevel"), std::string::npos) << status.error;
}

} // namespace
} // namespace game
