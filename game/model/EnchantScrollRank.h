// Ranks of the enchant scrolls; the numbers are part of the stored data.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class EnchantScrollRank { X = 8, Y = 9, Z = 10, Myth5 = 15, Myth10 = 20, Myth15 = 25, Myth20 = 30, Myth25 = 35 };
HALBERD_ENUM_NAMES(EnchantScrollRank, X, Y, Z, Myth5, Myth10, Myth15, Myth20, Myth25)

} // namespace game
