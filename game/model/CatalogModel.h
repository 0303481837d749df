// The shop as the catalog step builds it from the backend's store catalog: packages, gem and gold
// bundles, growth packages, wings, costume bundles, time-limited packages, dungeon passes, and the gem prices
// of the rune, aura and orb pulls. Each record reads its catalog item's custom data by the keys below.
#pragma once

#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "game/model/GoodsPriceType.h"
#include "game/model/ModelBase.h"
#include "game/model/PackageInData.h"
#include "game/model/TimeLimitPackageModel.h"
#include "game/model/WingProductModel.h"
#include "game/shell/Enum.h"

namespace game {

/// A bundle's virtual currencies by code ("GE", "FE", "VP", "BS", "RD", "LA", "KA", "KU").
using BundleCurrencies = std::map<std::string, int32_t>;

/// A dungeon pass, and the fields every package shares (a normal package adds its echo-stone reward).
struct DungeonPassBundleModel : ModelBase {
    std::string Id;
    std::string Name;
    std::string PackageBuffValue;
    int32_t PackageBackgroundIndex = 0;
    bool IsHot = false;
    bool IsNew = false;
    bool IsLimited = false;
    bool IsAvailable = false;
    int32_t TotalPurchasablePerPeriod = 0;
    int32_t AvailInfoInPeriodIndex = -1;
    int32_t reward0 = 0; // "GE"
    int32_t reward1 = 0; // "FE"
    int32_t reward2 = 0; // the last present of "LA", "KA", "KU"
    int32_t VIPReward = 0;
    int32_t BonusStatReward = 0;
    std::string RealMoneyPrice;
    GoodsPriceType PriceType = GoodsPriceType::CASH;

    /// Takes the rewards from the bundle's currencies.
    void SetBundleRewards(const BundleCurrencies& bundle);
};
HALBERD_RECORD_WITH(
    DungeonPassBundleModel,
    HALBERD_FIELDS(Id, Name, PackageBuffValue, PackageBackgroundIndex, IsHot, IsNew, IsLimited, IsAvailable,
                   TotalPurchasablePerPeriod, AvailInfoInPeriodIndex, reward0, reward1, reward2, VIPReward,
                   BonusStatReward, RealMoneyPrice, PriceType),
    record::Setter("package_value", [](R& r, std::string v) { r.PackageBuffValue = std::move(v); }),
    record::Setter("background_idx", [](R& r, int32_t v) { r.PackageBackgroundIndex = v; }),
    record::Setter("is_hot", [](R& r, bool v) { r.IsHot = v; }),
    record::Setter("is_new", [](R& r, bool v) { r.IsNew = v; }),
    record::Setter("is_limited", [](R& r, bool v) { r.IsLimited = v; }),
    record::Setter("is_available", [](R& r, bool v) { r.IsAvailable = v; }),
    record::Setter("total_purchasable_per_period", [](R& r, int32_t v) { r.TotalPurchasablePerPeriod = v; }),
    record::Setter("avail_info_in_period_idx", [](R& r, int32_t v) { r.AvailInfoInPeriodIndex = v; }))

struct NormalPackageModel : DungeonPassBundleModel {
    int32_t rewardEchoStone = 0;
};
HALBERD_RECORD_WITH(NormalPackageModel, record::Base<DungeonPassBundleModel>(),
                    HALBERD_FIELDS(rewardEchoStone),
                    record::Setter("reward_echo_stone", [](R& r, int32_t v) { r.rewardEchoStone = v; }))

struct GrowthRewardModel : ModelBase {
    std::string ItemId;
    int32_t Amount = 0;
};
HALBERD_RECORD(GrowthRewardModel, ItemId, Amount)

struct GrowthPackageModel : ModelBase {
    std::string Id;
    std::string Name;
    std::string PackageValue;
    bool IsHot = false;
    bool IsNew = false;
    bool IsAvailable = false;
    int32_t GemReward = 0; // "GE"
    int32_t VIPReward = 0; // "VP"
    std::vector<GrowthRewardModel> GrowthRewardList;
    std::string RealMoneyPrice;
    GoodsPriceType PriceType = GoodsPriceType::CASH;

    /// The list from the custom data: a JSON array, or a text holding one.
    static std::vector<GrowthRewardModel> ReadGrowthRewardList(const Json& value);
};
HALBERD_RECORD_WITH(GrowthPackageModel,
                    HALBERD_FIELDS(Id, Name, PackageValue, IsHot, IsNew, IsAvailable, GemReward, VIPReward,
                                   GrowthRewardList, RealMoneyPrice, PriceType),
                    record::Setter("package_value",
                                   [](R& r, std::string v) { r.PackageValue = std::move(v); }),
                    record::Setter("is_hot", [](R& r, bool v) { r.IsHot = v; }),
                    record::Setter("is_new", [](R& r, bool v) { r.IsNew = v; }),
                    record::Setter("is_available", [](R& r, bool v) { r.IsAvailable = v; }),
                    record::Setter("growth_reward_list",
                                   [](R& r, Json v) { r.GrowthRewardList = R::ReadGrowthRewardList(v); }))

struct GemBundleModel : ModelBase {
    std::string ItemId;
    int32_t GivingAmount = 0; // "GE"
    int32_t VipReward = 0;    // "VP"
    GoodsPriceType PriceType = GoodsPriceType::CASH;
    int32_t Price = 0;
    std::string RealMoneyPrice;
};
HALBERD_RECORD(GemBundleModel, ItemId, GivingAmount, VipReward, PriceType, Price, RealMoneyPrice)

struct GoldBundleModel : ModelBase {
    std::string ItemId;
    int32_t GivingAmount = 0; // custom data "gold_weight"
    GoodsPriceType PriceType = GoodsPriceType::GEM;
    int32_t Price = 0; // "GE"
};
HALBERD_RECORD_WITH(GoldBundleModel, HALBERD_FIELDS(ItemId, GivingAmount, PriceType, Price),
                    record::Setter("gold_weight", [](R& r, int32_t v) { r.GivingAmount = v; }))

/// A costume bundle on sale: paid in real money (cost type 7, an "RM" price in cents) or in gems (2).
struct CostumePackageModel : ModelBase {
    static constexpr int32_t kRealMoney = 7;
    static constexpr int32_t kGem = 2;

    std::string ItemId;
    Json catalogItem; // the catalog item as the backend gave it
    int32_t costType = 0;
    uint32_t price = 0;
    std::string RealMoneyPrice;
    std::shared_ptr<PackageInData> packageInData;

    /// The shown price: "$" and the cents ÷ 100 for real money, the gem price in groups of thousands.
    static std::string PriceText(int32_t costType, uint32_t price);
};
HALBERD_RECORD(CostumePackageModel, ItemId, catalogItem, costType, price, RealMoneyPrice, packageInData)

struct CatalogModel : ModelBase {
    std::vector<NormalPackageModel> NormalPackageList;
    std::vector<GrowthPackageModel> GrowthPackageList;
    std::vector<GemBundleModel> GemBundleList;
    std::vector<GoldBundleModel> GoldBundleList;
    std::vector<WingProductModel> WingProductList;
    std::vector<CostumePackageModel> PackageCostumeBundleList;
    std::vector<TimeLimitPackageModel> TimeLimitBundleList;
    std::vector<DungeonPassBundleModel> DungeonPassBundleList;
    int32_t RuneGachaPrice = 0;
    int32_t RuneGacha11Price = 0;
    int32_t RuneGacha55Price = 0;
    /// Rune dust each rune pull gives, by catalog item id.
    std::map<std::string, int32_t> RuneGacha_GetRD;
    int32_t AuraGachaPrice = 0;
    int32_t AuraGacha11Price = 0;
    int32_t AuraGacha55Price = 0;
    int32_t OrbGachaPrice = 0;
    int32_t OrbGacha11Price = 0;
    int32_t OrbGacha55Price = 0;
};
HALBERD_RECORD(CatalogModel, NormalPackageList, GrowthPackageList, GemBundleList, GoldBundleList,
               WingProductList, PackageCostumeBundleList, TimeLimitBundleList, DungeonPassBundleList, RuneGachaPrice,
               RuneGacha11Price, RuneGacha55Price, RuneGacha_GetRD, AuraGachaPrice, AuraGacha11Price,
               AuraGacha55Price, OrbGachaPrice, OrbGacha11Price, OrbGacha55Price)

} // namespace game
