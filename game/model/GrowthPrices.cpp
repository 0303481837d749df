#include "game/model/GrowthPrices.h"

#include <cmath>
#include <stdexcept>

#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game::growthprice {

BigInteger OrbLevelUpGold(const BigInteger& c, int32_t level) {
    static const BigInteger P = BigInteger::FromDouble(RoundHalfEven(std::pow(1.5, 1000)));
    const BigInteger Q = BigInteger::FromDouble(RoundHalfEven(std::pow(1.5, level % 1000)));
    // A stored level below -999 has no power of P; it is priced like the levels just above.
    const int32_t thousands = level / 1000 < 0 ? 0 : level / 1000;
    try {
        return c + c * BigInteger::Pow(P, thousands) * Q;
    } catch (const std::length_error& e) {
        // A level this far out is no price the game can show or pay.
        Debug::LogException(e, "OrbModel.GoldLvUpCost");
        return BigInteger(-1);
    }
}

TrophyKind TrophyKindOf(std::string_view id) {
    static constexpr std::string_view kMarkers[] = {"trophy_01_", "trophy_02_", "trophy_03_", "trophy_04_"};
    for (int i = 0; i < 4; ++i)
        if (id.find(kMarkers[i]) != std::string_view::npos) return static_cast<TrophyKind>(i);
    return TrophyKind::None;
}

} // namespace game::growthprice
