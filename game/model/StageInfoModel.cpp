/*
 * Resolves a stage's hit points from its texts through a shared cache, with FinalHP turning a
 * failed parse into zero.
 */
#include "game/model/StageInfoModel.h"

#include "game/model/LargeValue.h"

namespace game {

std::optional<BigInteger> StageInfoModel::TryFinalHP() const {
    return ResolveLargeValue(_finalHP, Hp, MultiValue, [this] {
        return "StageInfoModel - Id(" + Id + "), Hp(" + Hp + "), MultiValue(" + MultiValue + ")";
    });
}

BigInteger StageInfoModel::FinalHP() const { return TryFinalHP().value_or(BigInteger()); }

} // namespace game
