// A row of the weapon table: rank, attack power, level-up cost.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct WeaponInfoModel : ModelBase {
    std::string Id;
    std::string Rank;
    std::string AttackPower;
    std::string LevelupCost;
    std::string SummonPower;
};
HALBERD_RECORD(WeaponInfoModel, Id, Rank, AttackPower, LevelupCost, SummonPower)

} // namespace game
