// An owned echo (a clone of the hero): attack and all-critical factors at its level and the echo-stone
// cost of the next level, priced by the cost row of the echo's rank. Without its rows the factors read
// 0 and the cost -1.
#pragma once

#include <cstdint>
#include <memory>

#include "game/model/EchoInfoModel.h"
#include "game/model/EchoLevelUpCostBaseModel.h"
#include "game/model/ItemModel.h"

namespace game {

class EchoModel : public ItemModel {
public:
    bool IsAvailable() const { return Count > 0; }
    /// The first `EchoInfo` row with this id, looked up once and kept.
    const EchoInfoModel* InfoModel() const;
    /// The first `EchoLevelUpCostBase` row of the echo row's rank, looked up once and kept.
    const EchoLevelUpCostBaseModel* CostModel() const;

    /// x × 1.05^(level − 1).
    double EchoAttackMultiplier() const;
    /// x × 1.03^(level − 1), in single precision.
    float AllCriticalPower() const;
    /// max(1, round(v × (level + 1) / 5050)), halves to even.
    int32_t LevelUpCost() const;
    int32_t LevelUpChancePercent() const { return 100; }

private:
    mutable std::shared_ptr<const EchoInfoModel> infoModel;
    mutable std::shared_ptr<const EchoLevelUpCostBaseModel> costModel;
};
HALBERD_RECORD_WITH(EchoModel, record::Base<ItemModel>())

} // namespace game
