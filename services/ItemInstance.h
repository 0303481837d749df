// One entry of the player's backend inventory as the backend reports it: the catalog item id and class,
// the instance id that names it in requests, the copies left and the item's custom data (text by key).
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

namespace services {

struct ItemInstance {
    std::string ItemId;
    std::string ItemInstanceId;
    std::string ItemClass;
    std::optional<int32_t> RemainingUses;
    std::optional<std::map<std::string, std::string>> CustomData;

    /// The custom-data text under `key`, if the item has custom data holding it.
    const std::string* Custom(const std::string& key) const {
        if (!CustomData) return nullptr;
        auto it = CustomData->find(key);
        return it == CustomData->end() ? nullptr : &it->second;
    }
};

} // namespace services
