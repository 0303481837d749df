#include "game/model/KnightRoadModel.h"

#include <algorithm>

#include "game/shell/Numbers.h"

namespace game {

const KnightRoadReinforceModel* KnightRoadModel::ReinforceRow(int32_t promotionLevel) const {
    const auto p = std::min<int64_t>(promotionLevel, static_cast<int64_t>(ReinforceInfo.size()));
    if (p < 1) return nullptr;
    return &ReinforceInfo[static_cast<size_t>(p - 1)];
}

double KnightRoadModel::GetPowerValue(KnightRoadOption option, int32_t promotionLevel) const {
    // The level is clamped to the table as the torches clamp it: a level past the last row uses that row.
    const KnightRoadReinforceModel* row = ReinforceRow(promotionLevel);
    if (!row) return 1;
    double v = 0;
    switch (option) {
    case KnightRoadOption::ALL_CIRITICAL_ATTACK:
        v = row->RankUpStat2Start;
        break;
    case KnightRoadOption::ATTACK:
        v = row->RankUpStat1Start;
        break;
    default:
        return 1;
    }
    return RoundHalfEven(v / 100, 2);
}

} // namespace game
