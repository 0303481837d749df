// The common shape of an owned item: id (family prefix and two-digit number), copies, level, new mark.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct ItemModel : ModelBase {
    std::string Id;
    int32_t Count = 0; // 0 = seen but not owned
    int32_t Level = 0;
    bool IsNew = false;
};
HALBERD_RECORD(ItemModel, Id, Count, Level, IsNew)

} // namespace game
