// The shop's operations of the out-of-battle controller, kept beside it: the checks before a purchase,
// the store road of the real-money products (the store's sheet, the backend's confirmation of the order,
// then the grant), the grant of every product family, the gold bundles paid with gems on the device,
// the raid tickets paid with gems on the server, the time-limited packages' offer and free claim, and
// the shop's openers. Each works through the controller of the main scene and does nothing without one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/Ref.h"

namespace game {

class UIPopupPreview;
class UIPopupRaidTicketPurchase;
class UIPopupShop;
class UIPopupTimePackage;

class OutgameShop {
public:
    // the shop's screens, set by the main scene's builder
    static inline engine::Ref<UIPopupShop> uiPopupShop;
    static inline engine::Ref<UIPopupTimePackage> uiPopupTimePackage;
    static inline engine::Ref<UIPopupPreview> uiPopupPreview;
    static inline engine::Ref<UIPopupRaidTicketPurchase> uiPopupRaidTicketPurchase;

    /// Opens the shop on a tab (UIPopupShop::TAB_IDX); showLastItems scrolls the packages to their end.
    static void ShowShopPopup(int32_t tabId, bool showLastItems);
    static void ShowTimePackagePopup();
    static void ShowPreviewPopup(const std::string& headlineText, const std::vector<std::string>& costumeIds);

    /// Real-money purchases: a product outside the catalog or bought already is ignored; otherwise the
    /// store's sheet opens, and an order the backend confirms is granted by OnPurchseShopItem.
    static void PurchaseNormalPackage(const std::string& packageId);
    static void PurchaseGrowthPackage(const std::string& packageId);
    static void PurchaseGemBundle(const std::string& id);
    static void PurchasePackageCostume(const std::string& costumeId);
    static void PurchaseDungeonPassBundle(const std::string& bundleId);
    /// A package sold per period: the backend says whether the period allows one more, then the purchase.
    static void CheckLimitedPackageAvailable(const std::string& packageId);
    /// The offer of a time-limited package: claimed for free once the backend agrees its timer ran out
    /// (onSuccess then), else bought in the store.
    static void PurchaseTimeLimitPackage(const std::string& packageId, bool isFreeClient, std::function<void()> onSuccess);

    /// The grant of a product obtained (store, gem-priced costume package, event exchange), by its family.
    static void OnPurchseShopItem(const std::string& itemId);
    static void RefreshInventoryAfterPurchasShopItem(const std::string& itemId);
    static void RefreshInventoryAfterPurchasGrowthSupportItem(const std::string& itemId);
    static void RefreshInventoryAfterPurchaseTimePackage(const std::string& itemId);
    static void RefreshInventoryAfterPurchasDungeonPass(const std::string& itemId);

    /// Gold for gems on the device: the gold is the best gold income times the bundle's amount, fixed when
    /// the question is asked.
    static void PurchaseGoldBundle(const std::string& id);
    /// "message_confirm_purchase" with the reward text; confirming shows the loading overlay, then onSuccess.
    static void ShowConfirmMessageBeforePurchase(const std::string& givingCreditInfo, std::function<void()> onSuccess);
    /// Raid tickets for gems, one gem each: refused with "message_not_enough_gem" when the gems shown
    /// are short; otherwise gems the device earned and not yet synced are settled first, then the server
    /// takes the gems and grants the tickets, the device adds the same tickets and reads its gems back.
    static void PurchaseRaidTicket(int32_t amount);
    static void ShowRaidTicketPurchasePopup();
    /// Keeps the time-package offer: drops the bought ones and starts the first catalog package not bought.
    static void SetCurrentProgressTimePackage();

    /// The product's name: its ENTITY text, else the ENTITY text of the costume package's display name.
    static std::string ProductName(const std::string& itemId);

private:
    static void StorePurchase(const std::string& productId);
};

} // namespace game
