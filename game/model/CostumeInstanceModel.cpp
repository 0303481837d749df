/*
 * Joins a costume's balance row with the player's backend entry. The constructor settles the id
 * first, derives the part from it, then reads the rolled buff out of the entry's custom data.
 */
#include "game/model/CostumeInstanceModel.h"

#include <utility>

#include "game/shell/Numbers.h"

namespace game {

// ItemId is declared before ItemInstance, so it is copied before the entry is moved away; swapping
// the two members would copy from a moved-from string.
CostumeInstanceModel::CostumeInstanceModel(std::shared_ptr<const CostumeData> baseData,
                                           services::ItemInstance itemInstance)
    : ItemId(itemInstance.ItemId), BaseData(std::move(baseData)), ItemInstance(std::move(itemInstance)) {
    if (ItemId.empty() && BaseData) ItemId = BaseData->ItemId;
    _costumeType = TypeOfId(ItemId);
    // Reads the member, as the parameter has been moved from by now.
    if (ItemInstance.CustomData) SetAddBuffData(*ItemInstance.CustomData);
}

COSTUMETYPE CostumeInstanceModel::TypeOfId(const std::string& itemId) {
    return itemId.find("Body") != std::string::npos ? COSTUMETYPE::Body : COSTUMETYPE::Weapon;
}

void CostumeInstanceModel::SetAddBuffData(const std::map<std::string, std::string>& customData) {
    if (auto it = customData.find("AddBuffType"); it != customData.end())
        AddBuff.AddBuffType = EnumFromName<COSTUME_BUFF>(it->second).value_or(COSTUME_BUFF::ATTACK);
    if (auto it = customData.find("AddBuffRating"); it != customData.end()) {
        if (auto rating = ParseInt32(it->second)) AddBuff.AddBuffValueRating = *rating;
    }
    if (auto it = customData.find("AddBuffValue"); it != customData.end()) {
        // 0.25 is kept as 2500, and 0.12345 as 1234 because the remaining half is cut off.
        if (auto value = ParseDouble(it->second)) AddBuff.AddBuffValue = TruncateToInt64(*value * 10000);
    }
}

} // namespace game
