// A row of the achievement table: the goal of the first level, its growth, the cap and the gem reward.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct AchievementInfoModel : ModelBase {
    std::string Id;
    int32_t BasicGoal = 0;
    bool IsIncreaseGoal = false;
    int32_t MaxIncreaseGoal = 0;
    int32_t MaxLevel = 0;
    int32_t GemReward = 0;
};
HALBERD_RECORD(AchievementInfoModel, Id, BasicGoal, IsIncreaseGoal, MaxIncreaseGoal, MaxLevel, GemReward)

} // namespace game
