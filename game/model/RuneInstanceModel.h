// An owned rune kind: its stat type, rank and base power from the rune row, its level (from 1), the
// copies held and whether it sits in an equipped rune slot.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/RuneBalanceInfoModel.h"

namespace game {

class RuneInstanceModel : public ModelBase {
public:
    RuneInstanceModel() = default;
    /// Level 1, not equipped; then the custom-data "Level" (decimal integer) when present and readable.
    RuneInstanceModel(std::string runeId, RuneType type, int32_t rank, int32_t basePower, int32_t count,
                      const std::map<std::string, std::string>* customData);

    std::string RuneId;
    RuneType Type = RuneType::GOLD;
    int32_t Rank = 0;
    int32_t BasePower = 0;
    int32_t Level = 1;
    int32_t Count = 0;
    bool IsEquipment = false;

    /// The ENTITY text "rank_name_" + (Rank × 3 − 2) in two digits.
    std::string RankText() const;
    /// max((1 + 0.1 × (Level − 1)) × BasePower, 1).
    float StatValue() const;
    /// max(110 − 10 × Level, 20) percent.
    int32_t UpgradeSuccessPercentage() const;
};
HALBERD_RECORD(RuneInstanceModel, RuneId, Type, Rank, BasePower, Level, Count, IsEquipment)

} // namespace game
