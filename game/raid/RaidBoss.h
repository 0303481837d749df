// The raid boss's health by floor, which the battle, its gauge and the server's check of a room's
// scores all read.
#pragma once

#include <cstdint>

#include "game/shell/BigInteger.h"

namespace game {

/// The boss's health on a floor (from 1): 10^43 (as the nearest double) times 5 to the floor up to
/// floor 10, and times 11 for each floor above. Each factor is a double power taken whole, so high
/// floors carry the doubles' rounding exactly as the devices compute it.
BigInteger RaidBossMaxHp(std::int32_t floor);

} // namespace game
