// The arena season of the player with the current opponent, one ranking row, and the raid's day state.
#pragma once

#include <cstdint>
#include <string>

#include "game/model/ModelBase.h"

namespace game {

struct ArenaModel : ModelBase {
    int32_t MySeasonRank = 0;
    std::string OpponentId;
    int32_t OpponentRank = 0;
    std::string OpponentName;
};
HALBERD_RECORD(ArenaModel, MySeasonRank, OpponentId, OpponentRank, OpponentName)

struct ArenaRankModel : ModelBase {
    std::string name;
    std::string titleNaming;
    int32_t position = 0;
    int32_t score = 0;
    int32_t subScore = 0;
};
HALBERD_RECORD(ArenaRankModel, name, titleNaming, position, score, subScore)

struct RaidModel : ModelBase {
    int32_t DailyLimitMaxCount = 5;
    int32_t DailyLimitLeft = 0;
};
HALBERD_RECORD(RaidModel, DailyLimitMaxCount, DailyLimitLeft)

} // namespace game
