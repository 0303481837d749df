// Main kinds of guide missions.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class GuideMissionType { None = 0, UPGRADE = 1, BUFF = 2, SUMMON = 3, ACHIEVE = 4, EQUIPED = 5, KILL = 6, CONTENT = 7 };
HALBERD_ENUM_NAMES(GuideMissionType, None, UPGRADE, BUFF, SUMMON, ACHIEVE, EQUIPED, KILL, CONTENT)

} // namespace game
