// How the local growth actions find the record they work on: the first entry in list order whose `Id`
// equals the given id as exact text (byte for byte, so letter case counts); basic-attack tiers match on
// their type. A lookup never creates a record: none means the action does nothing.
#pragma once

#include <memory>
#include <string_view>
#include <vector>

#include "game/model/BalanceTable.h"
#include "game/model/BasicAttackUpgradeInfoModel.h"

namespace game::lookup {

/// An owned record held in a list of shared records (the inventory's items, the profile's skills).
template <class T> std::shared_ptr<T> FindById(const std::vector<std::shared_ptr<T>>& list, std::string_view id) {
    for (const auto& entry : list)
        if (entry && entry->Id == id) return entry;
    return nullptr;
}

/// A record held by value (the profile's achievements).
template <class T>
    requires requires(const T& t) { t.Id; }
T* FindById(std::vector<T>& list, std::string_view id) {
    for (auto& entry : list)
        if (entry.Id == id) return &entry;
    return nullptr;
}

/// A balance row.
template <class T> std::shared_ptr<T> FindById(const BalanceTable<T>& table, std::string_view id) {
    return table.FindById(id);
}

/// The basic-attack tier of that type.
inline BasicAttackUpgradeInfoModel* FindByType(std::vector<BasicAttackUpgradeInfoModel>& list, BasicAttackType type) {
    for (auto& entry : list)
        if (entry.Type == type) return &entry;
    return nullptr;
}

} // namespace game::lookup
