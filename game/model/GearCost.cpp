/*
 * Prices a gear level-up and gives its chance, switching from the row's gold cost to a flat gem
 * price at level 101.
 */
#include "game/model/GearCost.h"

#include "game/model/Growth.h"

namespace game::gear {

BigInteger LevelupCost(const std::optional<BigInteger>& rowCost, int32_t level) {
    // Comes before the missing-cost test, so these levels have a price even without a row cost.
    if (level >= 101) return BigInteger(100);
    if (!rowCost) return BigInteger(-1);
    return *rowCost * level;
}

int32_t LevelUpChancePercent(int32_t level) {
    // Level 100 gives 1 and level 101 gives 0, where the floor takes over.
    return growth::ChanceFromLevel(level, 0);
}

} // namespace game::gear
