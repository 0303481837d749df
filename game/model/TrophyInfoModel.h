// A row of the trophy table: effect power, heart cost, raid floors it appears on ("-1": no last).
#pragma once

#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct TrophyInfoModel : ModelBase {
    std::string Id;
    std::string EffectPower;
    std::string HeartLevelupCost;
    std::string FirstAppearFloor;
    std::string LastAppearFloor;
    std::string SummonPower;
};
HALBERD_RECORD(TrophyInfoModel, Id, EffectPower, HeartLevelupCost, FirstAppearFloor, LastAppearFloor, SummonPower)

} // namespace game
