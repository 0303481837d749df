// A row of the echo level-up cost table: the base cost of one echo rank.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct EchoLevelUpCostBaseModel : ModelBase {
    std::string Rank;
    std::string Value;
};
HALBERD_RECORD(EchoLevelUpCostBaseModel, Rank, Value)

} // namespace game
