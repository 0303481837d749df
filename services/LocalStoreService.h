// The default store: it sells the products it was given with their prices in cents; a purchase sheet
// "stays open" for a moment and ends the way a test chose (bought, cancelled by the player or failed).
// A bought order carries a receipt from the issuer it was given, as a real store's would.
#pragma once

#include <functional>
#include <map>
#include <string>
#include <vector>

#include "services/MainThread.h"
#include "services/StoreService.h"

namespace services {

class LocalStoreService final : public StoreService {
public:
    bool IsAvailable() const override { return available_; }
    /// "$" and the cents as dollars ("$4.99"); empty for a product it does not sell.
    std::string PriceText(const std::string& productId) const override;
    void Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> onDone) override;

    // --- steering
    /// The store's products and their prices in cents.
    void SetProduct(const std::string& productId, int cents) { prices_[productId] = cents; }
    void SetAvailable(bool available) { available_ = available; }
    void SetOutcome(StorePurchaseStatus outcome) { outcome_ = outcome; }
    /// Unscaled seconds the purchase sheet stays open.
    void SetSheetSeconds(double seconds) { sheetSeconds_ = seconds; }
    /// Who signs a bought order: (product id, order id) -> receipt, the part of the store that shares its
    /// key with the backend (the game holds no key). None: orders carry no receipt.
    using ReceiptIssuer = std::function<std::string(const std::string& productId, const std::string& orderId)>;
    void SetReceiptIssuer(ReceiptIssuer issuer) { issuer_ = std::move(issuer); }

    // --- what was asked
    const std::vector<std::string>& purchaseRequests() const { return requests_; }
    /// The receipt of the last bought order (tests hand it in again).
    const std::string& lastReceipt() const { return lastReceipt_; }

private:
    std::map<std::string, int> prices_;
    bool available_ = true;
    StorePurchaseStatus outcome_ = StorePurchaseStatus::Purchased;
    double sheetSeconds_ = 0.5;
    ReceiptIssuer issuer_;
    std::vector<std::string> requests_;
    std::string lastReceipt_;
    int orders_ = 0;
    Lifetime life_;
};

} // namespace services
