// The level-up price and chance shared by classes and weapons.
#pragma once

#include <cstdint>
#include <optional>

#include "game/shell/BigInteger.h"

namespace game::gear {

/// Level 101 and above cost 100 gems; below, the row's cost c × level in gold. -1 without a cost.
BigInteger LevelupCost(const std::optional<BigInteger>& rowCost, int32_t level);
/// max(0, 101 − level).
int32_t LevelUpChancePercent(int32_t level);

} // namespace game::gear
