// An owned hero class: gold, berserk and attack-speed powers at its level, level-up cost and chance.
// Without a balance row (or with a row text that is no number) the powers read 0 and the cost -1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ClassInfoModel.h"
#include "game/model/ItemModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class ClassModel : public ItemModel {
public:
    bool IsAvail() const { return Count > 0; }
    /// The first `ClassInfo` row with this id, looked up once and kept.
    const ClassInfoModel* InfoModel() const;

    std::string ClassRank() const;
    double GoldIncomeMultiplier() const;
    float BerserkChargeSpeedMultiplier() const;
    float AttackSpeedMultiplier() const;
    /// c × level below level 101 (gold); 100 from level 101 on (gems).
    BigInteger LevelupCost() const;
    int32_t LevelUpChancePercent() const;

private:
    mutable std::shared_ptr<const ClassInfoModel> infoModel;
};
HALBERD_RECORD_WITH(ClassModel, record::Base<ItemModel>())

} // namespace game
