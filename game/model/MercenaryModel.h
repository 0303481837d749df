// An owned mercenary: attack multipliers at its level and the heart cost of the next level.
// Without a balance row the multipliers read 0 and the cost -1.
#pragma once

#include <cstdint>
#include <memory>

#include "game/model/ItemModel.h"
#include "game/model/MercenaryInfoModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class MercenaryModel : public ItemModel {
public:
    bool IsAvail() const { return Count > 0; }
    /// The first `MercenaryInfo` row with this id, looked up once and kept.
    const MercenaryInfoModel* InfoModel() const;

    double BaseAttackMultiplier() const;
    double MercenaryAttackMultiplier() const;
    /// c × capped(1.5^level), in hearts.
    BigInteger LevelupCost() const;
    int32_t LevelUpChancePercent() const { return 100; }

private:
    mutable std::shared_ptr<const MercenaryInfoModel> infoModel;
};
HALBERD_RECORD_WITH(MercenaryModel, record::Base<ItemModel>())

} // namespace game
