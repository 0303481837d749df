/*
 * Computes the raid boss's health from floor and base.
 */
#include "game/raid/RaidBoss.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
BigInteger PowerOf(double base, std::int32_t exponent) { return BigInteger::FromDouble(std::pow(base, exponent)); }
} // namespace

BigInteger RaidBossMaxHp(std::int32_t floor, double baseHp) {
    floor = std::max(floor, 1);
    if (!std::isfinite(baseHp) || baseHp < 1) baseHp = kRaidBossDefaultBaseHp;
    const BigInteger base = BigInteger::FromDouble(std::floor(baseHp));
    if (floor <= 9) return base * PowerOf(5, floor);
    // Two half powers stay finite on higher floors than one would: floor 13 gives above = 3, hence
    // 11^2 * 11^1.
    const std::int32_t above = floor - 10;
    return base * PowerOf(5, 10) * PowerOf(11, above / 2 + above % 2) * PowerOf(11, above / 2);
}

} // namespace game
