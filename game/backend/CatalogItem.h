// One item of the backend's store catalog as the game reads it: its id and class, its prices by
// currency code, what a purchase of it contains, and its custom data (a JSON text).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/RecordJson.h"

namespace game {

/// Amounts by currency code ("GE", "FE", "LA", "RD", "SS", "VP", "BS", "GT", "KA", "KU", "RM").
using CurrencyAmounts = std::map<std::string, uint32_t, std::less<>>;

struct CatalogItem {
    std::string ItemId;
    std::string ItemClass;
    std::string DisplayName;
    CurrencyAmounts VirtualCurrencyPrices;
    /// Bundle.BundledItems: contained item ids, repeats kept, in catalog order.
    std::vector<std::string> BundledItems;
    /// Bundle.BundledVirtualCurrencies.
    CurrencyAmounts BundledVirtualCurrencies;
    /// None when the item has no custom data.
    std::optional<std::string> CustomData;
    /// The item as the backend gave it.
    Json raw;

    std::optional<uint32_t> Price(std::string_view code) const { return Find(VirtualCurrencyPrices, code); }
    std::optional<uint32_t> Contained(std::string_view code) const { return Find(BundledVirtualCurrencies, code); }
    /// Whether the custom data holds more than blanks.
    bool HasCustomData() const;

    /// Reads one catalog entry; none (with the reason) when it is no object or has no text "ItemId".
    /// Members of the wrong kind read as absent; amounts outside 0 to 2^32 - 1 are left out.
    static std::optional<CatalogItem> Read(const Json& entry, std::string* error);

private:
    static std::optional<uint32_t> Find(const CurrencyAmounts& amounts, std::string_view code) {
        auto it = amounts.find(code);
        return it == amounts.end() ? std::nullopt : std::optional<uint32_t>(it->second);
    }
};

/// The number of a wing id: the id without "wing_" and "wingQA_", read as an integer; none otherwise.
std::optional<int32_t> WingNumber(std::string id);

} // namespace game
