// The kinds of monster a guide mission counts: every farmed drop of a normal monster, or a boss kill.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class MobType { None = 0, NORMAL = 1, BOSS = 2 };
HALBERD_ENUM_NAMES(MobType, None, NORMAL, BOSS)

} // namespace game
