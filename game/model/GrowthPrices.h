// Growth figures the device and the server both compute from the balance rows: the gold of an orb
// level-up and which kind a trophy id is. One rule for both, so that the server charges and pays what the
// device shows.
#pragma once

#include <cstdint>
#include <string_view>

#include "game/shell/BigInteger.h"

namespace game::growthprice {

/// The gold one level-up from `level` costs for an orb of base price `cost`: c + c × P^(level / 1000) × Q,
/// P and Q the rounded powers of 1.5; -1 for a level too far out to price.
BigInteger OrbLevelUpGold(const BigInteger& cost, int32_t level);

/// The four kinds of trophy, by the first marker an id holds.
enum class TrophyKind { None = -1, Gold = 0, Gem = 1, Heart = 2, RaidTicket = 3 };
TrophyKind TrophyKindOf(std::string_view id);

} // namespace game::growthprice
