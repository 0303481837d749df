// The live events by id, and their kinds.
#pragma once

#include "game/shell/Enum.h"

namespace game {

// The numbers do not line up with EVENT_TYPE throughout: BingoEvent is 6 here and 5 there, so
// never cast one enum to the other.
enum class Event_ID {
    None = 0,
    DefaultEventKillCount = 1,
    DefaultEventSlot = 2,
    DefaultEventSlotStack = 3,
    DefaultDiceEvent = 4,
    DefaultDiceEventStack = 5,
    BingoEvent = 6,
    BingoEventStack = 7,
    DungeonPass = 8,
};
// An id added above needs its name in this list as well.
HALBERD_ENUM_NAMES(Event_ID, None, DefaultEventKillCount, DefaultEventSlot, DefaultEventSlotStack,
                   DefaultDiceEvent, DefaultDiceEventStack, BingoEvent, BingoEventStack, DungeonPass)

enum class EVENT_TYPE {
    // The starting kind of an EventMainModel until its eventType is parsed.
    None = 0,
    MonsterKillCountEvent = 1,
    SlotEvent = 2,
    StackEvent = 3,
    DiceEvent = 4,
    BingoEvent = 5,
    DungeonPassEvent = 6,
};
// Kept in step with the enumerators above, like the id list.
HALBERD_ENUM_NAMES(EVENT_TYPE, None, MonsterKillCountEvent, SlotEvent, StackEvent, DiceEvent, BingoEvent,
                   DungeonPassEvent)

} // namespace game
