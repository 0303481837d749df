// The store that sells the real-money products: the price text of each product as the store shows it,
// and a purchase the player confirms in the store's own sheet. A completed purchase comes with the
// store's receipt, which the game's backend checks before it grants the product.
#pragma once

#include <functional>
#include <memory>
#include <string>

namespace services {

enum class StorePurchaseStatus { Purchased, Cancelled, Failed };

struct StorePurchaseResult {
    StorePurchaseStatus status = StorePurchaseStatus::Failed;
    std::string productId;
    /// The store's proof of the order (Purchased only); a credential, never logged.
    std::string receipt;
    /// What the store said when it failed.
    std::string message;
};

class StoreService {
public:
    virtual ~StoreService() = default;
    /// Whether purchases can be made now (a store is reachable and signed in).
    virtual bool IsAvailable() const = 0;
    /// The product's price as the store shows it ("$4.99"); empty when the store does not sell it.
    virtual std::string PriceText(const std::string& productId) const = 0;
    /// Opens the store's purchase sheet for the product; the result arrives on a later frame.
    virtual void Purchase(const std::string& productId, std::function<void(const StorePurchaseResult&)> onDone) = 0;
};

/// The store's slot, kept with the other services' slots (ServiceRegistry::ResetToLocal empties it too):
/// the local stand-in until a test or a platform build puts another in.
class StoreRegistry {
public:
    static StoreService& Store();
    static void Set(std::unique_ptr<StoreService> store);
    /// Makes a T from the arguments, puts it in and returns it.
    template <class T, class... Args> static T& Use(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        Set(std::move(made));
        return ref;
    }
};

} // namespace services
