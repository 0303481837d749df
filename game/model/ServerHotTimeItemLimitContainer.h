// Save form of one event's hot-time drop counters of the day, as the inventory sync sends it.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct HotTimeItemLimitContainer;

struct ServerHotTimeItemLimitContainer : ModelBase {
    std::string EventId;
    int32_t CurrentGemCount = 0;
    int32_t CurrentFeatherCount = 0;
    int32_t CurrentEnhanceStoneCount = 0;
    int32_t CurrentLatentAbilityStoneCount = 0;
    int32_t CurrentRuneDustCount = 0;

    /// A new in-memory counter set with this event id and these five counts.
    HotTimeItemLimitContainer ToClientModel() const;
};
HALBERD_RECORD(ServerHotTimeItemLimitContainer, EventId, CurrentGemCount, CurrentFeatherCount,
               CurrentEnhanceStoneCount, CurrentLatentAbilityStoneCount, CurrentRuneDustCount)

} // namespace game
