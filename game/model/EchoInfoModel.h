// A row of the echo table: rank, attack and all-critical powers.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct EchoInfoModel : ModelBase {
    std::string Id;
    std::string Rank;
    std::string AttackPower;
    std::string AllcriticalPower;
    std::string SummonPower;
};
HALBERD_RECORD(EchoInfoModel, Id, Rank, AttackPower, AllcriticalPower, SummonPower)

} // namespace game
