// The inventory's hot-time state: the currencies granted by hot-time drops, kept apart from the
// backend's balances until reported, and one counter set per event of what it dropped today.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/ServerHotTimeItemLimitContainer.h"

namespace game {

struct HotTimeItemContainer : ModelBase {
    int32_t HotTimeFeather = 0;
    int32_t HotTimeRuneDust = 0;
    int32_t HotTimeLatentAbilityStone = 0;

    bool IsItemStillRemains() const {
        return HotTimeFeather > 0 || HotTimeRuneDust > 0 || HotTimeLatentAbilityStone > 0;
    }
};
HALBERD_RECORD(HotTimeItemContainer, HotTimeFeather, HotTimeRuneDust, HotTimeLatentAbilityStone)

struct HotTimeItemLimitContainer : ModelBase {
    std::string EventId;
    int32_t CurrentGemCount = 0;
    int32_t CurrentFeatherCount = 0;
    int32_t CurrentEnhanceStoneCount = 0;
    int32_t CurrentLatentAbilityStoneCount = 0;
    int32_t CurrentRuneDustCount = 0;

    ServerHotTimeItemLimitContainer ToServerModel() const {
        return {{},
                EventId,
                CurrentGemCount,
                CurrentFeatherCount,
                CurrentEnhanceStoneCount,
                CurrentLatentAbilityStoneCount,
                CurrentRuneDustCount};
    }
};
HALBERD_RECORD(HotTimeItemLimitContainer, EventId, CurrentGemCount, CurrentFeatherCount,
               CurrentEnhanceStoneCount, CurrentLatentAbilityStoneCount, CurrentRuneDustCount)

} // namespace game
