/*
 * Resolves a floor's boss hit points through one cached path, which FinalBossHp shares with
 * TryFinalBossHp.
 */
#include "game/model/PurgatoryStageInfoModel.h"

#include "game/model/LargeValue.h"

namespace game {

std::optional<BigInteger> PurgatoryStageInfoModel::TryFinalBossHp() const {
    // Passed as a callable, so the row's description is built only if it is called for.
    return ResolveLargeValue(_finalBossHp, BossHp, MultiValue, [this] {
        return "PurgatoryStageInfoModel - Index(" + Id + "), Hp(" + BossHp + "), MultiValue(" + MultiValue +
               ")";
    });
}

BigInteger PurgatoryStageInfoModel::FinalBossHp() const {
    return TryFinalBossHp().value_or(BigInteger());
}

} // namespace game
