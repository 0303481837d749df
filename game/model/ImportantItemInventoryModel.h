// The two important items the backend keeps apart from the virtual currencies.
#pragma once

#include <cstdint>

#include "game/model/ModelBase.h"

namespace game {

struct ImportantItemInventoryModel : ModelBase {
    int32_t SkyStone = 0;
    int32_t SkyEmber = 0;
};
HALBERD_RECORD(ImportantItemInventoryModel, SkyStone, SkyEmber)

} // namespace game
