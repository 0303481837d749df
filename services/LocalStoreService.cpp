/*
 * Decides a purchase completely at the call, receipt included, and holds back only the report
 * until the sheet time has passed. Changing the outcome or availability while the sheet is open
 * therefore affects just later purchases.
 */
#include "services/LocalStoreService.h"

#include <chrono>
#include <cstdio>

namespace services {

std::string LocalStoreService::PriceText(const std::string& productId) const {
    auto it = prices_.find(productId);
    if (it == prices_.end() || it->second < 0) return "";
    char text[32];
    // Whole dollars, then cents padded to two digits: 1205 gives "$12.05" and 5 gives "$0.05".
    std::snprintf(text, sizeof text, "$%d.%02d", it->second / 100, it->second % 100);
    return text;
}

void LocalStoreService::Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> onDone) {
    requests_.push_back(productId);
    StorePurchaseResult result;
    result.productId = productId;
    if (!available_ || !prices_.contains(productId)) {
        result.message = "the store does not sell " + productId;
    } else {
        result.status = outcome_;
        if (outcome_ == StorePurchaseStatus::Purchased) {
            // order ids are unique per run of this store: a count and the time it was made
            const auto now = std::chrono::system_clock::now().time_since_epoch();
            // The count rises for bought orders alone, so the first id starts with "L1-" however
            // many purchases were cancelled before it.
            const std::string orderId = "L" + std::to_string(++orders_) + "-" +
                                        std::to_string(std::chrono::duration_cast<std::chrono::microseconds>(now).count());
            result.receipt = issuer_ ? issuer_(productId, orderId) : std::string();
            // Overwritten even when there is no issuer, leaving it empty.
            lastReceipt_ = result.receipt;
        } else if (outcome_ == StorePurchaseStatus::Failed) {
            result.message = "the store could not complete the purchase";
        }
    }
    MainThread::PostAfter(sheetSeconds_, life_.Bind([result, onDone = std::move(onDone)] {
        if (onDone) onDone(result);
    }));
}

} // namespace services
