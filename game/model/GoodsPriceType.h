// How a shop offer is paid.
#pragma once

#include "game/shell/Enum.h"

namespace game {

enum class GoodsPriceType { FREE = 0, CASH = 1, GEM = 2, FEATHER = 3, PACKAGE = 4 };
HALBERD_ENUM_NAMES(GoodsPriceType, FREE, CASH, GEM, FEATHER, PACKAGE)

} // namespace game
