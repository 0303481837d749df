// An owned trophy: its effect at its level, the heart and merge prices of the next level and the
// hearts a sold copy returns. Without a balance row the effect reads 0 and the heart cost -1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/TrophyInfoModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class TrophyModel : public ModelBase {
public:
    std::string Id;
    int32_t Count = 0;
    int32_t Level = 0;
    int32_t HeartLevelUpCount = 0;
    int32_t TrophyLevelUpCount = 0;

    bool IsAvail() const { return Count > 0; }
    /// The first `TrophyInfo` row with this id, looked up once and kept.
    const TrophyInfoModel* InfoModel() const;

    /// x + x / 10 × (level − 1): each level adds 10 % of the level-1 value.
    float EffectPowerWithMultiply() const;
    /// x + (level − 1).
    float EffectPowerWithAddition() const;
    /// c × capped(1.5^HeartLevelUpCount).
    BigInteger HeartLevelupCost() const;
    /// Copies consumed by the next merge: 2 × TrophyLevelUpCount + 2.
    int32_t TrophyLevelupCost() const;
    /// The row's heart cost as hearts returned for a sold copy, limited to 32 bits.
    int32_t TrophySellReward() const;

private:
    mutable std::shared_ptr<const TrophyInfoModel> infoModel;
};
HALBERD_RECORD(TrophyModel, Id, Count, Level, HeartLevelUpCount, TrophyLevelUpCount)

} // namespace game
