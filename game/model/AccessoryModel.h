// An owned accessory: its id (whose second "_"-separated part names its kind), level and options, and
// the value of each option at that level.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/AccessoryConfigModel.h"
#include "game/model/GameItemType.h"
#include "game/model/ModelBase.h"
#include "services/ItemInstance.h"

namespace game {

class AccessoryModel : public ModelBase {
public:
    AccessoryModel() = default;
    /// The item's id, the given options and the custom-data "Level" (1 when missing or unreadable).
    AccessoryModel(std::vector<AccessoryOptionModel> options, const services::ItemInstance& instance);
    /// The balance options of that id (none when the table lacks it).
    AccessoryModel(std::string id, int32_t level);

    std::string Id;
    int32_t Level = 1;
    GameItemType ItemType = GameItemType::None;
    std::vector<AccessoryOptionModel> Options;

    /// The kind named by the id's second "_"-separated part in upper case; None when it names none.
    static GameItemType ItemTypeOfId(const std::string& id);
    /// StartValue + LevelUpValue × n of the first option of that type, capped by a non-zero MaxValue;
    /// n is the level, or level / 30 + 1 for the four per-30-levels options; 1 without that option.
    float GetPowerValue(AccessoryOption option) const;
};
HALBERD_RECORD_WITH(AccessoryModel, HALBERD_FIELDS(Id, Level, ItemType, Options), record::Parsed("level", &R::Level))

} // namespace game
