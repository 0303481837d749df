/*
 * Turns a wing rank's row into numbers: bonuses stepped by sub-rank and a draw weight parsed from
 * text.
 */
#include "game/model/WingInfoModel.h"

#include <algorithm>
#include <limits>

#include "game/shell/Numbers.h"

namespace game {

namespace {

int32_t StepValue(int32_t min, int32_t max, int32_t subRank) {
    // Integer division drops the remainder: 10 to 20 gives step 3, so sub-ranks 0 to 3 yield 10,
    // 13, 16 and 19.
    const int64_t step = (static_cast<int64_t>(max) - min) / 3;
    const int64_t s = std::min(subRank, 3);
    return static_cast<int32_t>(std::clamp<int64_t>(min + s * step, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace

int32_t WingInfoModel::GetOwnedStatBonus1Value(int32_t subRank) const {
    return StepValue(OwnedStatBonus1Min, OwnedStatBonus1Max, subRank);
}

int32_t WingInfoModel::GetOwnedStatBonus2Value(int32_t subRank) const {
    return StepValue(OwnedStatBonus2Min, OwnedStatBonus2Max, subRank);
}

int64_t WingInfoModel::SummonWeight() const {
    if (auto v = ParseInt64(SummonPower, NumberStyle::Permissive)) return *v;
    return 0;
}

} // namespace game
