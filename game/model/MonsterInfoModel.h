// A row of the monster table: the pet rank and the monsters of each world; kept as loaded.
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct MonsterInfoModel : ModelBase {
    std::string Id;
    std::string PetRank;
    std::string Region1;
    std::string Region2;
    std::string Region3;
    std::string Region4;
    std::string Region5;
    std::string Region6;
    std::string Region7;
    std::string Region8;
};
HALBERD_RECORD(MonsterInfoModel, Id, PetRank, Region1, Region2, Region3, Region4, Region5, Region6, Region7, Region8)

} // namespace game
