/*
 * Feeds small JSON texts to the shop catalogue models and checks the fields they fill, the errors
 * they report and the text they write back. FromJson returns a status whose error names the
 * offending field, and ToJson gives compact text in a fixed member order. Other tests call the
 * helpers that work on data already in memory: bundle currencies, price texts, reward lists built
 * from ids, and package countdowns. The countdowns depend on the static Timer, which is set by one
 * test and reset after each.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <vector>

#include "game/model/CatalogModel.h"
#include "game/model/DailyRewardListModel.h"
#include "game/model/TimeLimitPackageModel.h"
#include "game/shell/Timer.h"
#include "support/TestWorld.h"

namespace game {
namespace {

using namespace std::chrono;

class CatalogModelTest : public testsupport::TestWorld {
protected:
    // Timer is static and may hold a lambda that refers to a local variable of the countdown test.
    // Without the reset, a later reading would use that variable after its lifetime ended.
    void TearDown() override { Timer::Reset(); }
};

TEST_F(CatalogModelTest, PackageCustomDataFillsItsFields) {
    NormalPackageModel package;
    package.Id = "bundle_package_starter";
    // Numbers arrive as text, and flags as text in mixed case or as a real boolean; all these
    // forms must be accepted.
    auto status = FromJson(package, R"({"package_value": "attack_10", "background_idx": "3", "is_hot": "true",
        "is_new": "False", "is_limited": true, "is_available": "TRUE", "total_purchasable_per_period": "2",
        "reward_echo_stone": "40"})");
    ASSERT_TRUE(status.ok()) << status.error;
    EXPECT_EQ(package.PackageBuffValue, "attack_10");
    EXPECT_EQ(package.PackageBackgroundIndex, 3);
    EXPECT_TRUE(package.IsHot);
    EXPECT_FALSE(package.IsNew);
    EXPECT_TRUE(package.IsLimited);
    EXPECT_EQ(package.TotalPurchasablePerPeriod, 2);
    // No key in the document sets this index, so it keeps -1. PriceType likewise stays CASH
    // without a key.
    EXPECT_EQ(package.AvailInfoInPeriodIndex, -1);
    EXPECT_EQ(package.rewardEchoStone, 40);
    EXPECT_EQ(package.PriceType, GoodsPriceType::CASH);

    // The error gives the model's name and the JSON key, not the C++ member: background_idx rather
    // than PackageBackgroundIndex.
    const struct {
        const char* json;
        const char* field;
    } bad[] = {{R"({"is_hot": "sometimes"})", "NormalPackageModel.is_hot"},
               {R"({"background_idx": "third"})", "NormalPackageModel.background_idx"}};
    for (const auto& c : bad) {
        auto failed = FromJson(package, c.json);
        EXPECT_NE(failed.error.find(c.field), std::string::npos) << failed.error;
    }
}

TEST_F(CatalogModelTest, BundleCurrenciesBecomeRewardsWithTheLastThirdCurrency) {
    // LA, KA and KU all land in reward2, and the entry listed last wins: LA 3 followed by KU 7
    // gives 7, with no adding up. Currencies that are absent leave their reward at 0.
    const struct {
        BundleCurrencies bundle;
        int32_t r0, r1, r2, vip, bonus;
    } cases[] = {
        {{{"GE", 500}, {"FE", 20}, {"LA", 3}, {"KU", 7}, {"VP", 100}, {"BS", 2}}, 500, 20, 7, 100, 2},
        {{{"LA", 3}, {"KA", 4}}, 0, 0, 4, 0, 0},
        {{{"LA", 3}}, 0, 0, 3, 0, 0},
        {{}, 0, 0, 0, 0, 0},
    };
    for (const auto& c : cases) {
        DungeonPassBundleModel pass;
        pass.SetBundleRewards(c.bundle);
        EXPECT_EQ(pass.reward0, c.r0);
        EXPECT_EQ(pass.reward1, c.r1);
        EXPECT_EQ(pass.reward2, c.r2);
        EXPECT_EQ(pass.VIPReward, c.vip);
        EXPECT_EQ(pass.BonusStatReward, c.bonus);
    }
}

TEST_F(CatalogModelTest, GrowthRewardsComeAsAnArrayOrAsItsText) {
    // The second form holds the array as a quoted string, so its content has to be parsed a second
    // time. Both forms must yield the same list.
    for (
        const char* json :
        {R"({"growth_reward_list": [{"ItemId": "gem", "Amount": 100}, {"ItemId": "feather", "Amount": 5}]})",
         R"({"growth_reward_list": "[{\"ItemId\": \"gem\", \"Amount\": 100}, {\"ItemId\": \"feather\", \"Amount\": 5}]"})"}) {
        GrowthPackageModel package;
        auto status = FromJson(package, json);
        ASSERT_TRUE(status.ok()) << status.error;
        ASSERT_EQ(package.GrowthRewardList.size(), 2u);
        EXPECT_EQ(package.GrowthRewardList[1].ItemId, "feather");
        EXPECT_EQ(package.GrowthRewardList[1].Amount, 5);
    }
    // The outer document is valid here; only the quoted text breaks off. The failure of the inner
    // parse must still name the outer key.
    GrowthPackageModel package;
    EXPECT_NE(FromJson(package, R"({"growth_reward_list": "[{"})").error.find("growth_reward_list"),
              std::string::npos);
}

TEST_F(CatalogModelTest, CostumeBundlePricesAsShown) {
    // Real money is counted in cents: 499 becomes $4.99, while 1000 is a whole number of dollars
    // and drops its decimals. Gem prices are not divided, only grouped by thousands.
    EXPECT_EQ(CostumePackageModel::PriceText(CostumePackageModel::kRealMoney, 499), "$4.99");
    EXPECT_EQ(CostumePackageModel::PriceText(CostumePackageModel::kRealMoney, 1000), "$10");
    EXPECT_EQ(CostumePackageModel::PriceText(CostumePackageModel::kGem, 1234567), "1,234,567");
    EXPECT_EQ(CostumePackageModel::PriceText(CostumePackageModel::kGem, 900), "900");

    // gold_weight is the key behind GivingAmount. GEM is the price type when the document gives
    // none.
    GoldBundleModel gold;
    ASSERT_TRUE(FromJson(gold, R"({"gold_weight": "12"})").ok());
    EXPECT_EQ(gold.GivingAmount, 12);
    EXPECT_EQ(gold.PriceType, GoodsPriceType::GEM);
}

TEST_F(CatalogModelTest, BundledIdsBecomeRewardsCountingRepeats) {
    // Ids are compared without regard to case, so the first two merge into one reward with count 2
    // that keeps the first spelling. The type is the id in capitals without its last underscore
    // part, and an id without an underscore is used whole. The 500 in gem_500 is not taken as a
    // count.
    auto rewards = TimeLimitPackageInfoModel::BuildServerRewardInfo(
        {"Costume_Body_05", "costume_body_05", "gem_500", "ab"});
    ASSERT_EQ(rewards.size(), 3u);
    EXPECT_EQ(rewards[0].ItemId, "Costume_Body_05");
    EXPECT_EQ(rewards[0].ItemCount, 2);
    EXPECT_EQ(rewards[0].Type, "COSTUME_BODY");
    EXPECT_EQ(rewards[1].Type, "GEM");
    EXPECT_EQ(rewards[1].ItemCount, 1);
    EXPECT_EQ(rewards[2].Type, "AB");
    // Only neighbours add up.
    EXPECT_EQ(TimeLimitPackageInfoModel::BuildServerRewardInfo({"gem_1", "gold_1", "gem_1"}).size(), 3u);
}

TEST_F(CatalogModelTest, TimeLimitedPackageRecordsReadTheirKeys) {
    TimeLimitPackageModel package;
    auto status =
        FromJson(package, R"({"_Id": "bundle_package_time_limit_01", "_Price": "4.99", "PackageInfo": {
        "is_available": "true", "time": "72", "reward_info": [{"itemId": "gem", "type": "GEM", "count": "300"}]}})");
    ASSERT_TRUE(status.ok()) << status.error;
    // The free companion's id is derived from the package id by adding a suffix, not read from the
    // document.
    EXPECT_EQ(package.FreeId(), "bundle_package_time_limit_01_free");
    EXPECT_TRUE(package.PackageInfo.IsAvailable);
    ASSERT_EQ(package.PackageInfo.reward_info.size(), 1u);
    EXPECT_EQ(package.PackageInfo.reward_info[0].ItemCount, 300);
    // The path leads through the nested object and the zero-based list position down to the key,
    // so one bad entry can be found in a long list.
    status = FromJson(package, R"({"PackageInfo": {"reward_info": [{"count": "many"}]}})");
    EXPECT_NE(status.error.find("TimeLimitPackageModel.PackageInfo.reward_info[0].count"), std::string::npos)
        << status.error;
}

TEST_F(CatalogModelTest, PackageTimersCountDownOnTheServerClock) {
    double realtime = 0;
    Timer::SetRealtimeSource([&] { return realtime; });
    // Server time 12:00 belongs to the realtime reading 0; from there the clock advances by the
    // seconds the source reports.
    Timer::Setting(UtcTime{sys_days{2026y / March / 10} + hours{12}});
    TimePackageProgressModel progress;
    ASSERT_TRUE(
        FromJson(progress,
                 R"({"_PackageName": "bundle_package_time_limit_01", "_TargetTime": "2026-03-10 13:00:00"})")
            .ok());
    EXPECT_EQ(progress.RemainTime(), microseconds{hours{1}});
    // 3660 s is 61 minutes, so the server clock shows 13:01, one minute past the target. The
    // result goes negative instead of stopping at zero, so callers have to handle expired
    // packages.
    realtime = 3660;
    EXPECT_EQ(progress.RemainTime(), -microseconds{seconds{60}});
    // Text that is no date gives an empty result rather than a zero duration, which would look
    // like a package ending right now. The text is read at the call, so changing the field takes
    // effect at once.
    progress._targetTime = "later";
    EXPECT_FALSE(progress.StartTime());
    EXPECT_FALSE(progress.RemainTime());
}

TEST_F(CatalogModelTest, DailyAndFreeGrowthRewardListsRoundTrip) {
    const std::string daily = R"({"DailyRewardList":[{"ItemId":"gem","ItemCode":"GE","ItemCount":50}]})";
    DailyRewardListModel list;
    ASSERT_TRUE(FromJson(list, daily).ok());
    // The comparison is of whole strings, so key order and the absence of spaces matter as well as
    // the values.
    EXPECT_EQ(ToJson(list), daily);
    const std::string free =
        R"({"GrowthSupportFreeRewardList":[{"RequireStage":20,"ItemCode":"GE","ItemCount":100}]})";
    FreeGrowthRewardListModel growth;
    ASSERT_TRUE(FromJson(growth, free).ok());
    EXPECT_EQ(ToJson(growth), free);
    // An empty catalogue still writes its lists as empty arrays. Forty characters end inside the
    // second key, enough to fix the order of the first two.
    EXPECT_EQ(ToJson(CatalogModel{}).substr(0, 40), R"({"NormalPackageList":[],"GrowthPackageLi)");
}

TEST_F(CatalogModelTest, TheCatalogKeepsItsWingsAfterTheGoldBundles) {
    CatalogModel catalog;
    // PriceType comes as a number here, and 3 must map to FEATHER.
    ASSERT_TRUE(FromJson(catalog, R"({"WingProductList":[{"Id":"wing_03","PriceType":3,"Price":400,)"
                                  R"("CustomData":{"is_available":true,"EVENTID":"0"}}]})")
                    .ok());
    ASSERT_EQ(catalog.WingProductList.size(), 1u);
    EXPECT_EQ(catalog.WingProductList[0].PriceType, GoodsPriceType::FEATHER);
    EXPECT_TRUE(catalog.WingProductList[0].CustomData.IsAvailable);
    // The input names only the wings, so their place between the other lists in the output comes
    // from the model.
    const std::string text = ToJson(catalog);
    EXPECT_LT(text.find("\"GoldBundleList\""), text.find("\"WingProductList\""));
    EXPECT_LT(text.find("\"WingProductList\""), text.find("\"PackageCostumeBundleList\""));
}

} // namespace
} // namespace game
