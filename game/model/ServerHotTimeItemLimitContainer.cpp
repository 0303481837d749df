/*
 * Copies a saved counter row field by field into the in-memory type; a counter added to both types
 * needs its own line here or it comes back as its default.
 */
#include "game/model/ServerHotTimeItemLimitContainer.h"

#include "game/model/HotTimeItemContainer.h"

namespace game {

HotTimeItemLimitContainer ServerHotTimeItemLimitContainer::ToClientModel() const {
    HotTimeItemLimitContainer c;
    c.EventId = EventId;
    c.CurrentGemCount = CurrentGemCount;
    c.CurrentFeatherCount = CurrentFeatherCount;
    c.CurrentEnhanceStoneCount = CurrentEnhanceStoneCount;
    c.CurrentLatentAbilityStoneCount = CurrentLatentAbilityStoneCount;
    c.CurrentRuneDustCount = CurrentRuneDustCount;
    return c;
}

} // namespace game
