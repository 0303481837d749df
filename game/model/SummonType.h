// The kinds of summon; the backend decides rune, aura, orb and costume add-buff summons, the device the rest.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class SummonType {
    NONE = -1,
    WEAPON = 0,
    CLASS = 1,
    RELIC = 2,
    PET = 3,
    LEGEMDARY_RELIC = 4,
    MERCENARY = 5,
    RUNE = 6,
    AURA = 7,
    COSTUME_ADDBUFF = 8,
    ORB = 9,
    ECHO = 10,
    MAXCNT = 11,
};
HALBERD_ENUM_NAMES(SummonType, NONE, WEAPON, CLASS, RELIC, PET, LEGEMDARY_RELIC, MERCENARY, RUNE, AURA,
                   COSTUME_ADDBUFF, ORB, ECHO, MAXCNT)

} // namespace game
