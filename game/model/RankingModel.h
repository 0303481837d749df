// A ranking page: the player's own row and the listed rows.
#pragma once

#include <vector>

#include "game/model/ArenaModel.h"
#include "game/model/ModelBase.h"

namespace game {

struct RankingModel : ModelBase {
    ArenaRankModel MyRankingModel;
    std::vector<ArenaRankModel> RankingList;
};
HALBERD_RECORD(RankingModel, MyRankingModel, RankingList)

} // namespace game
