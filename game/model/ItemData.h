// An item and a count: what an extra-skill step costs besides gold.
#pragma once

#include <cstdint>

#include "game/model/GameItemType.h"
#include "game/model/ModelBase.h"

namespace game {

struct ItemData {
    GameItemType ItemType = GameItemType::None;
    int32_t Id = 0;
    int32_t Count = 0;
};
HALBERD_RECORD(ItemData, ItemType, Id, Count)

} // namespace game
