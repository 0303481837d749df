// The monsters the stage battle spawns for one id.
#pragma once

#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct SpawnInfoModel : ModelBase {
    std::string Id;
    std::vector<std::string> MobList;
};
HALBERD_RECORD(SpawnInfoModel, Id, MobList)

} // namespace game
