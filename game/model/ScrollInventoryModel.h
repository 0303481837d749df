// The owned enchant scrolls, with a new-scroll mark per equipment kind. The cached scroll JSON uses
// the same keys, so it reads into this record and into its save form alike.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct ScrollItemModel : ModelBase {
    std::string Id;
    int32_t Count = 0;

    /// The rank of this scroll's row in the enchant-scroll table; empty when the table lacks the id.
    std::string GetRank() const;
    /// The equipment kind the row's scroll enchants; empty when the table lacks the id.
    std::string GetEnchantEquipment() const;
};
HALBERD_RECORD(ScrollItemModel, Id, Count)

struct ScrollInventoryModel : ModelBase {
    bool IsNewWeaponScrollObtained = false;
    bool IsNewClassScrollObtained = false;
    bool IsNewMercenaryScrollObtained = false;
    std::vector<ScrollItemModel> OwnedScrollList;
};
HALBERD_RECORD(ScrollInventoryModel, IsNewWeaponScrollObtained, IsNewClassScrollObtained,
               IsNewMercenaryScrollObtained, OwnedScrollList)

} // namespace game
