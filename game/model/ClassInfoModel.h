// A row of the class table: rank, gold, berserk and attack-speed powers, level-up cost.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct ClassInfoModel : ModelBase {
    std::string Id;
    std::string Rank;
    std::string GoldPower;
    std::string BerserkPower;
    std::string AttackSpeedPower;
    std::string LevelupCost;
    std::string SummonPower;
};
HALBERD_RECORD(ClassInfoModel, Id, Rank, GoldPower, BerserkPower, AttackSpeedPower, LevelupCost, SummonPower)

} // namespace game
