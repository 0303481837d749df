// The player's progress on one achievement.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct AchievementModel : ModelBase {
    std::string Id;
    int32_t Count = 0;
    int32_t Goal = 0;
    int32_t Level = 0;
    bool IsMaxLevel = false;
};
HALBERD_RECORD(AchievementModel, Id, Count, Goal, Level, IsMaxLevel)

} // namespace game
