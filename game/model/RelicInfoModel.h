// A row of the relic and legendary-relic tables: effect at level 0, growth per level, cap ("-1": none).
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct RelicInfoModel : ModelBase {
    std::string Id;
    std::string DefaultEffect;
    std::string EffectPower;
    std::string MaxLevel;
    std::string SummonPower;
};
HALBERD_RECORD(RelicInfoModel, Id, DefaultEffect, EffectPower, MaxLevel, SummonPower)

} // namespace game
