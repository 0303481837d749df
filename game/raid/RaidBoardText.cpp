/*
 * Works out the boss health left after both damage totals, as text and as gauge fill.
 */
#include "game/raid/RaidBoardText.h"

#include <cmath>

namespace game::raidview {

BossGauge RaidBossGauge(const BigInteger& maxHp, const BigInteger& heroDamage, const BigInteger& teamDamage,
                        const std::function<std::string(const BigInteger&)>& number) {
    const BigInteger left = maxHp - heroDamage - teamDamage;
    BossGauge gauge;
    if (left < 0) {
        gauge.text = "0";
        return gauge;
    }
    gauge.text = number(left);
    // Logarithms keep huge health values within a double's range; the + 1 avoids ln(0), so 0 left
    // of 99 gives 1/100.
    const double share = std::exp(BigInteger::Log(left + 1) - BigInteger::Log(maxHp + 1));
    gauge.value = static_cast<float>(std::min(1.0, share));
    return gauge;
}

} // namespace game::raidview
