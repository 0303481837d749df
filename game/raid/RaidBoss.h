// The raid boss's health by floor, which the battle, its gauge and the server's check of a room's
// scores all read.
#pragma once

#include <cstdint>

#include "game/shell/BigInteger.h"

namespace game {

/// The built-in base: 10^43 as the nearest double.
inline constexpr double kRaidBossDefaultBaseHp = 1e43;

/// The boss's health on a floor (from 1): the base (the setting "RaidBossBaseHp") times 5 to the floor
/// up to floor 10, and times 11 for each floor above. Each factor is a double taken whole, so high
/// floors carry the doubles' rounding exactly as the devices compute it. A base that is not a finite
/// number of at least 1 falls back to the built-in one.
BigInteger RaidBossMaxHp(std::int32_t floor, double baseHp = kRaidBossDefaultBaseHp);

} // namespace game
