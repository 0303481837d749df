/*
 * Derives a trophy's effect, upgrade costs and sale return from its counters and its balance row.
 * The row's numbers are texts, so each getter parses its column and falls back to a fixed value
 * when the row or the number is missing.
 */
#include "game/model/TrophyModel.h"

#include <algorithm>
#include <limits>

#include "game/model/Growth.h"
#include "game/model/RowLookup.h"
#include "game/model/RowNumber.h"

namespace game {

const TrophyInfoModel* TrophyModel::InfoModel() const {
    return FindRowOnce(infoModel, &BalanceInfoManager::TrophyInfoList, "TrophyInfo", Id);
}

float TrophyModel::EffectPowerWithMultiply() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Float(row->EffectPower, "TrophyInfo " + Id, "EffectPower");
    // With x = 50 and level 3 this is 50 + 5 × 2 = 60. Level is widened before the subtraction so
    // that the lowest 32-bit value cannot overflow.
    return x ? *x + *x / 10.0f * static_cast<float>(static_cast<int64_t>(Level) - 1) : 0.0f;
}

float TrophyModel::EffectPowerWithAddition() const {
    const auto* row = InfoModel();
    if (!row) return 0;
    auto x = rownumber::Float(row->EffectPower, "TrophyInfo " + Id, "EffectPower");
    return x ? *x + static_cast<float>(static_cast<int64_t>(Level) - 1) : 0.0f;
}

BigInteger TrophyModel::HeartLevelupCost() const {
    const auto* row = InfoModel();
    auto c =
        row ? rownumber::Big(row->HeartLevelupCost, "TrophyInfo " + Id, "HeartLevelupCost") : std::nullopt;
    // A caller must test for -1 before charging, as it marks a missing price.
    if (!c) return BigInteger(-1);
    return *c * rownumber::CappedPower(1.5, HeartLevelUpCount);
}

int32_t TrophyModel::TrophyLevelupCost() const {
    // Computed in 64 bits, then brought back to 32: counts 0, 1 and 2 cost 2, 4 and 6 copies.
    return growth::WrapInt32(2 * static_cast<int64_t>(TrophyLevelUpCount) + 2);
}

int32_t TrophyModel::TrophySellReward() const {
    const auto* row = InfoModel();
    auto c =
        row ? rownumber::Big(row->HeartLevelupCost, "TrophyInfo " + Id, "HeartLevelupCost") : std::nullopt;
    if (!c) return 0;
    // Uses the unscaled column, so HeartLevelUpCount does not raise the return.
    const int64_t v = c->ToInt64();
    return static_cast<int32_t>(
        std::clamp<int64_t>(v, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

} // namespace game
