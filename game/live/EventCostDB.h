// One event currency of the inventory's save form: its name, held amount and deletion date text.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct EventCostDB : ModelBase {
    std::string itemType;   // an EVENT_COST name
    int32_t itemCount = 0;
    std::string costDelDate; // "yyyy-MM-dd HH:mm:ss", empty when none is stamped
};
HALBERD_RECORD(EventCostDB, itemType, itemCount, costDelDate)

} // namespace game
