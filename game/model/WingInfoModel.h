// A wing stat rank of "balance_inventory_growth" (member "WingInfo"): the ranges of the two owned
// stats, the values of the three equipment stats and the rank's draw weight. The list order is the
// order of the rank draw.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct WingInfoModel : ModelBase {
    std::string Rank; // the rank letter
    int32_t OwnedStatBonus1Min = 0;
    int32_t OwnedStatBonus1Max = 0;
    int32_t OwnedStatBonus2Min = 0;
    int32_t OwnedStatBonus2Max = 0;
    int32_t EquipmentStatBonus1 = 0;
    int32_t EquipmentStatBonus2 = 0;
    int32_t EquipmentStatBonus3 = 0;
    std::string SummonPower; // decimal integer: the draw weight in thousandths

    /// Min + min(subRank, 3) × ((Max − Min) / 3): four equal steps from Min to Max.
    int32_t GetOwnedStatBonus1Value(int32_t subRank) const;
    int32_t GetOwnedStatBonus2Value(int32_t subRank) const;
    /// The draw weight; 0 when the text is no number.
    int64_t SummonWeight() const;
};
HALBERD_RECORD(WingInfoModel, Rank, OwnedStatBonus1Min, OwnedStatBonus1Max, OwnedStatBonus2Min, OwnedStatBonus2Max,
               EquipmentStatBonus1, EquipmentStatBonus2, EquipmentStatBonus3, SummonPower)

} // namespace game
