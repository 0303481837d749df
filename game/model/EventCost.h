// The event currencies an inventory can hold while a live event runs.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class EVENT_COST {
    None = 0,
    MonKillCount = 1,
    SlotTicket = 2,
    StackCount = 3,
    Dice = 4,
    BingoTicket = 5,
    DungeonPassPoint = 6,
    MaxCount = 7,
};
HALBERD_ENUM_NAMES(EVENT_COST, None, MonKillCount, SlotTicket, StackCount, Dice, BingoTicket, DungeonPassPoint,
                   MaxCount)

} // namespace game
