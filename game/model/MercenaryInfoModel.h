// A row of the mercenary table: rank, attack powers, level-up cost in hearts.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct MercenaryInfoModel : ModelBase {
    std::string Id;
    std::string Rank;
    std::string AttackPower;
    std::string MercenaryAttackPower;
    std::string LevelupCost;
    std::string SummonPower;
};
HALBERD_RECORD(MercenaryInfoModel, Id, Rank, AttackPower, MercenaryAttackPower, LevelupCost, SummonPower)

} // namespace game
