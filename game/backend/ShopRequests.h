// The shop's requests of the backend client: the store order's confirmation, the gem bonus of a gem
// bundle, the per-period packages' checks and use, the time-limited packages' start and free check, the
// dungeon-pass report, and purchases of catalog items with a balance. Each works on the client's live
// copies as its own requests do, and answers on a later frame.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace game {

class ServerNetworkManager;

struct ShopRequests {
    /// "confirmStorePurchase": the store's receipt of a real-money product; the backend grants each order
    /// once. onFailure gets the backend's reason ("receipt_used", "purchase_limit", ...) or "network".
    static void ConfirmStorePurchase(ServerNetworkManager& backend, const std::string& productId,
                                     const std::string& receipt, std::function<void()> onSuccess,
                                     std::function<void(const std::string&)> onFailure);
    /// "requestGemBonus": the first-purchase bonus of a gem bundle; the answer's list replaces
    /// purchasedGemBundleList and twice its "bonusGemAmount" joins the gems until the inventory reloads.
    static void RequestGemBonus(ServerNetworkManager& backend, const std::string& purchasedGemBundleId,
                                std::function<void()> onSuccess, std::function<void()> onFailure);
    static void CheckLimitedPackageAvailable(ServerNetworkManager& backend, const std::string& targetPackageId,
                                             std::function<void()> onSuccess, std::function<void()> onFailure);
    /// The remaining purchases of the per-period packages: daily once, daily three times, weekly once,
    /// weekly three times per period, each by the package's slot (an absent list is empty).
    using PackageAvailLists = std::function<void(std::vector<int32_t>, std::vector<int32_t>, std::vector<int32_t>,
                                                 std::vector<int32_t>)>;
    static void CheckDailyWeeklyPackageAvailable(ServerNetworkManager& backend, PackageAvailLists onSuccess,
                                                 std::function<void()> onFailure);
    /// askForUsing false only asks whether the period allows one more; true uses the package bought.
    static void UseDailyWeeklyPackageIfAvailAndAsked(ServerNetworkManager& backend, const std::string& targetPackageId,
                                                     bool askForUsing, std::function<void()> onSuccess,
                                                     std::function<void()> onFailure);
    /// Starts a time-limited package's offer; onSuccess(the moment it becomes free, as the backend wrote it).
    static void AddTimePackageProgress(ServerNetworkManager& backend, const std::string& packageId,
                                       std::function<void(const std::string&)> onSuccess, std::function<void()> onFailure);
    /// Whether the package may be claimed for free now; a failed call answers nothing.
    static void CheckTimePackageFree(ServerNetworkManager& backend, const std::string& packageId,
                                     std::function<void(bool)> onSuccess);
    /// Records a bought dungeon pass; the answer goes to the dungeon-pass event.
    static void UpdatePurchaseDungeonPass(ServerNetworkManager& backend, const std::string& itemId,
                                          std::function<void()> onSuccess, std::function<void()> onFailure, float delay);
    /// A catalog item bought with a balance ("/Client/PurchaseItem").
    static void PurchaseCatalogItem(const std::string& itemId, const std::string& virtualCurrency, int32_t price,
                                    std::function<void()> onSuccess, std::function<void()> onFailure);
    /// A costume package bought for gems, then the inventory reloaded; callback(true) when both succeeded.
    static void PurchaseCostume(ServerNetworkManager& backend, const std::string& itemId, int32_t price,
                                std::function<void(bool)> callback);
};

} // namespace game
