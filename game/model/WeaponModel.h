// An owned weapon: attack multiplier at its level, level-up cost and chance (as a class's).
// Without a balance row the multiplier reads 0 and the cost -1.
#pragma once

#include <cstdint>
#include <memory>

#include "game/model/ItemModel.h"
#include "game/model/WeaponInfoModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class WeaponModel : public ItemModel {
public:
    bool IsAvail() const { return Count > 0; }
    /// The first `WeaponInfo` row with this id, looked up once and kept.
    const WeaponInfoModel* InfoModel() const;

    double BaseAttackMultiplier() const;
    BigInteger LevelupCost() const;
    int32_t LevelUpChancePercent() const;

private:
    mutable std::shared_ptr<const WeaponInfoModel> infoModel;
};
HALBERD_RECORD_WITH(WeaponModel, record::Base<ItemModel>())

} // namespace game
