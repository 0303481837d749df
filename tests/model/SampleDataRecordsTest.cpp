/*
 * Prices gear, companion and skill records against the sample title data and checks that the
 * results are usable numbers. SetUp reads the settings and then fills the balance tables; the
 * tests walk those tables and build a record from little more than a row's id and a level. The
 * checks are bounds, not exact figures, so retuned data still passes while its values stay inside
 * them.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "RecordsWorld.h"
#include "game/model/ClassModel.h"
#include "game/model/EchoModel.h"
#include "game/model/EnchantSkillModel.h"
#include "game/model/LegendaryRelicModel.h"
#include "game/model/MercenaryModel.h"
#include "game/model/MercenarySkillModel.h"
#include "game/model/PetModel.h"
#include "game/model/RelicModel.h"
#include "game/model/SkillExModel.h"
#include "game/model/SkillModel.h"
#include "game/model/TrophyModel.h"
#include "game/model/WeaponModel.h"
#include "support/TitleData.h"

using namespace game;

namespace {

// Every owned record priced from the sample title data: each row's texts read as the numbers its
// formulas need, so a new player's items all have values and prices.
class SampleDataRecordsTest : public testsupport::RecordsWorld {
protected:
    // A fatal assertion here makes GoogleTest skip the test body, so no test walks tables that
    // failed to load.
    void SetUp() override {
        const auto& documents = testsupport::SampleTitleData();
        ASSERT_TRUE(FromJson(setting(), documents.at("setting_json")).ok());
        auto status = balance->LoadTitleData(documents);
        ASSERT_TRUE(status.ok()) << status.error;
    }
    // The item joins no inventory and is handed no row, so its formulas have to find their numbers
    // through Id in the loaded tables.
    template <class T> T At(const std::string& id, int32_t level) {
        T item;
        item.Id = id;
        item.Level = level;
        item.Count = 1;
        return item;
    }
};

TEST_F(SampleDataRecordsTest, GearHasValuesAndPricesAtTheFirstAndALateLevel) {
    // A loop over an empty table checks nothing and passes, so this makes sure the class loop
    // really runs.
    ASSERT_FALSE(balance->ClassInfoList.empty());
    for (const auto& row : balance->ClassInfoList)
        for (int32_t level : {1, 100}) {
            auto c = At<ClassModel>(row->Id, level);
            EXPECT_GT(c.GoldIncomeMultiplier(), 0) << row->Id;
            EXPECT_GT(c.LevelupCost(), 0) << row->Id;
        }
    for (const auto& row : balance->WeaponInfoList) {
        auto w = At<WeaponModel>(row->Id, 1);
        EXPECT_GT(w.BaseAttackMultiplier(), 0) << row->Id;
        EXPECT_GT(w.LevelupCost(), 0) << row->Id;
    }
    for (const auto& row : balance->RelicInfoList) {
        auto r = At<RelicModel>(row->Id, 1);
        // Only zero is refused, so a negative maximum would pass this check; the next one needs
        // level 1 not to count as the maximum.
        EXPECT_NE(r.MaxLevel(), 0) << row->Id;
        EXPECT_FALSE(r.IsMaxLevel()) << row->Id;
    }
    for (const auto& row : balance->LegendaryRelicInfoList) EXPECT_NE(At<LegendaryRelicModel>(row->Id, 1).MaxLevel(), 0);
}

TEST_F(SampleDataRecordsTest, CompanionsHaveValuesAndPrices) {
    for (const auto& row : balance->MercenaryInfoList) {
        auto m = At<MercenaryModel>(row->Id, 1);
        EXPECT_GT(m.BaseAttackMultiplier(), 0) << row->Id;
        EXPECT_GT(m.LevelupCost(), 0) << row->Id;
    }
    for (const auto& row : balance->EchoInfoList) {
        auto e = At<EchoModel>(row->Id, 1);
        EXPECT_GT(e.EchoAttackMultiplier(), 0) << row->Id;
        EXPECT_GE(e.LevelUpCost(), 1) << row->Id << " needs an echo cost row of rank " << row->Rank;
    }
    for (const auto& row : balance->PetInfoList) {
        auto p = At<PetModel>(row->Id, 1);
        EXPECT_GT(p.EffectPower(), 0) << row->Id;
        EXPECT_GT(p.GoldLevelupCost(), 0) << row->Id;
        EXPECT_GT(p.HeartLevelupCost(), 0) << row->Id;
    }
    for (const auto& row : balance->TrophyInfoList) {
        auto t = At<TrophyModel>(row->Id, 1);
        EXPECT_GT(t.HeartLevelupCost(), 0) << row->Id;
    }
}

TEST_F(SampleDataRecordsTest, SkillsHavePricesAndTheMercenarySkillsCanSucceed) {
    for (const auto& row : balance->SkillInfoList) {
        auto skill = std::make_shared<SkillModel>();
        skill->Id = row->Id;
        skill->Level = 1;
        // The skill joins the profile before it is priced. After this loop the profile holds one
        // level 1 skill per table row, and the loops below run against that profile.
        user().SkillInfo.push_back(skill);
        EXPECT_GT(skill->EffectPower(), 0) << row->Id;
        EXPECT_GT(skill->GoldLevelupCost(), 0) << row->Id;
    }
    for (const auto& row : balance->SkillExInfoList) {
        SkillExModel ex;
        ex.Id = row->Id;
        EXPECT_NE(ex.NarmalSkillInfoModel(), nullptr) << row->Id << " links " << row->LinkSkill;
        EXPECT_NE(ex.CostModel(), nullptr) << row->Id;
    }
    for (const auto& row : balance->EnchantSkillInfoList) {
        EnchantSkillModel enchant;
        enchant.Id = row->Id;
        enchant.Level = 1;
        EXPECT_NE(enchant.SkillInfoModel(), nullptr) << row->Id;
        EXPECT_GT(enchant.GoldLevelupCost(), 0) << row->Id;
    }
    for (const auto& row : balance->MercenarySkillInfo.MercenarySkill) {
        MercenarySkillModel skill;
        skill.Id = row->Id;
        EXPECT_GT(skill.GetLevelUpPercent(), 0) << row->Id;
        EXPECT_GT(skill.HeartLevelUpCost(), 0) << row->Id;
        // A factor of exactly 1 would leave damage unchanged, so the bound here is 1 and not 0.
        EXPECT_GT(skill.GetAdditionalDamageMultiplier(), 1) << row->Id;
    }
}

} // namespace
