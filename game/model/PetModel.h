// An owned pet: its effect at its level and the prices of its three kinds of level-up (gold, hearts,
// merged copies), which grow with how often each was bought rather than with the level.
// Without a balance row the effect reads 0 and the costs -1.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ModelBase.h"
#include "game/model/PetInfoModel.h"
#include "game/shell/BigInteger.h"

namespace game {

class PetModel : public ModelBase {
public:
    std::string Id;
    int32_t Count = 0;
    int32_t Level = 0;
    bool IsNew = false;
    int32_t GoldLevelUpCount = 0;
    int32_t HeartLevelUpCount = 0;
    int32_t PetLevelUpCount = 0;

    bool IsAvail() const { return Count > 0; }
    /// The first `PetInfo` row with this id, looked up once and kept.
    const PetInfoModel* InfoModel() const;

    double EffectPower() const;
    /// c + c × capped(1.75^GoldLevelUpCount).
    BigInteger GoldLevelupCost() const;
    /// c × capped(1.5^HeartLevelUpCount).
    BigInteger HeartLevelupCost() const;
    /// Copies consumed by the next merge: 2 × PetLevelUpCount + 2.
    int32_t PetLevelupCost() const;
    /// Hearts returned for a sold copy.
    BigInteger PetSellReward() const;

private:
    mutable std::shared_ptr<const PetInfoModel> infoModel;
};
HALBERD_RECORD(PetModel, Id, Count, Level, IsNew, GoldLevelUpCount, HeartLevelUpCount, PetLevelUpCount)

} // namespace game
