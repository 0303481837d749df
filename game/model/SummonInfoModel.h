// A row of the summon-level table: experience needed and lowest item indexes summoned at a level.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct SummonInfoModel : ModelBase {
    std::string Level;
    std::string SummonExp;
    std::string SummonMinIndex;
    std::string EchoMinIndex;
};
HALBERD_RECORD(SummonInfoModel, Level, SummonExp, SummonMinIndex, EchoMinIndex)

} // namespace game
