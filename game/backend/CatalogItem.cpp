/*
 * Turns one catalog entry of JSON into a CatalogItem and reads numbers out of wing ids. Read
 * rejects an entry only over its ItemId; for the other members the helpers give an empty text, an
 * empty map or a null pointer, so a malformed price list does not cost the whole item.
 */
#include "game/backend/CatalogItem.h"

#include <cctype>
#include <limits>

#include "game/shell/Numbers.h"

namespace game {

namespace {

std::string Text(const Json& object, const char* key) {
    auto it = object.find(key);
    return it != object.end() && it->is_string() ? it->get<std::string>() : std::string();
}

CurrencyAmounts Amounts(const Json* map) {
    CurrencyAmounts out;
    if (!map || !map->is_object()) return out;
    for (auto it = map->begin(); it != map->end(); ++it) {
        if (!it->is_number_integer()) continue;
        // The two integer kinds are read apart so that an unsigned value too big for int64_t
        // cannot turn negative. 4294967295 is kept; 4294967296 is dropped, where a plain cast
        // would have stored 0.
        if (it->is_number_unsigned()) {
            const uint64_t v = it->get<uint64_t>();
            if (v <= std::numeric_limits<uint32_t>::max()) out.emplace(it.key(), static_cast<uint32_t>(v));
        } else {
            const int64_t v = it->get<int64_t>();
            if (v >= 0 && v <= std::numeric_limits<uint32_t>::max()) out.emplace(it.key(), static_cast<uint32_t>(v));
        }
    }
    return out;
}

const Json* Member(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

} // namespace

std::optional<int32_t> WingNumber(std::string id) {
    // Each prefix is erased wherever it occurs, so "wingQA_12" and "wing_12" both give 12. The id
    // is taken by value because it is cut in place.
    for (std::string_view part : {std::string_view("wingQA_"), std::string_view("wing_")})
        for (size_t at = id.find(part); at != std::string::npos; at = id.find(part)) id.erase(at, part.size());
    auto n = ParseInt64(id);
    // "wing_5000000000" parses as 64 bits but gives none here, rather than a wrapped number.
    if (!n || *n < std::numeric_limits<int32_t>::min() || *n > std::numeric_limits<int32_t>::max()) return std::nullopt;
    return static_cast<int32_t>(*n);
}

bool CatalogItem::HasCustomData() const {
    if (!CustomData) return false;
    // The unsigned type matters: std::isspace is undefined for a negative char, which bytes beyond
    // ASCII can be.
    for (unsigned char c : *CustomData)
        if (!std::isspace(c)) return true;
    return false;
}

std::optional<CatalogItem> CatalogItem::Read(const Json& entry, std::string* error) {
    // Member also gives null for an entry that is no object, so this one test covers both
    // refusals.
    const Json* id = Member(entry, "ItemId");
    if (!id || !id->is_string()) {
        if (error) *error = "a catalog item without a text ItemId";
        return std::nullopt;
    }
    CatalogItem item;
    item.ItemId = id->get<std::string>();
    item.ItemClass = Text(entry, "ItemClass");
    item.DisplayName = Text(entry, "DisplayName");
    item.VirtualCurrencyPrices = Amounts(Member(entry, "VirtualCurrencyPrices"));
    if (const Json* bundle = Member(entry, "Bundle"); bundle && bundle->is_object()) {
        if (const Json* items = Member(*bundle, "BundledItems"); items && items->is_array())
            for (const auto& each : *items)
                if (each.is_string()) item.BundledItems.push_back(each.get<std::string>());
        item.BundledVirtualCurrencies = Amounts(Member(*bundle, "BundledVirtualCurrencies"));
    }
    if (const Json* custom = Member(entry, "CustomData"); custom && custom->is_string())
        item.CustomData = custom->get<std::string>();
    item.raw = entry;
    return item;
}

} // namespace game
