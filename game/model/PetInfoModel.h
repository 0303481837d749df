// A row of the pet table: rank, effect power, gold and heart level-up costs.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct PetInfoModel : ModelBase {
    std::string Id;
    std::string Rank;
    std::string EffectPower;
    std::string GoldLevelupCost;
    std::string HeartLevelupCost;
    std::string SummonPower;
};
HALBERD_RECORD(PetInfoModel, Id, Rank, EffectPower, GoldLevelupCost, HeartLevelupCost, SummonPower)

} // namespace game
