#include "game/raid/RaidBoss.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
BigInteger PowerOf(double base, std::int32_t exponent) { return BigInteger::FromDouble(std::pow(base, exponent)); }
} // namespace

BigInteger RaidBossMaxHp(std::int32_t floor) {
    floor = std::max(floor, 1);
    const BigInteger base = PowerOf(10, 43);
    if (floor <= 9) return base * PowerOf(5, floor);
    const std::int32_t above = floor - 10;
    return base * PowerOf(5, 10) * PowerOf(11, above / 2 + above % 2) * PowerOf(11, above / 2);
}

} // namespace game
