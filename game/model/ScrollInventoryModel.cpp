/*
 * Answers questions about an owned scroll by finding its table row anew at each call, so a changed
 * table shows at once.
 */
#include "game/model/ScrollInventoryModel.h"

#include "game/backend/ServerNetworkManager.h"

namespace game {

namespace {

const ScrollEnchantModel* RowOf(const std::string& id) {
    // A linear search; the first row with the id wins.
    for (const auto& row : ServerNetworkManager::EnchantScrollList())
        if (row.Id == id) return &row;
    return nullptr;
}

} // namespace

std::string ScrollItemModel::GetRank() const {
    const ScrollEnchantModel* row = RowOf(Id);
    return row ? row->Rank : std::string();
}

std::string ScrollItemModel::GetEnchantEquipment() const {
    const ScrollEnchantModel* row = RowOf(Id);
    return row ? row->EnchantEquipment : std::string();
}

} // namespace game
