// A row of the echo-stone reward table: kills needed and stones given in a range of worlds.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct RewardEchoStoneModel : ModelBase {
    std::string Index;
    std::string StartRegionId;
    std::string EndRegionId;
    std::string KillMonster;
    std::string RewardEchoStone;
};
HALBERD_RECORD(RewardEchoStoneModel, Index, StartRegionId, EndRegionId, KillMonster, RewardEchoStone)

} // namespace game
