/*
 * Computes an owned rune's figures from its level and base power, and borrows the rank's text from
 * a temporary rank row.
 */
#include "game/model/RuneInstanceModel.h"

#include <algorithm>
#include <utility>

#include "game/shell/Numbers.h"

namespace game {

RuneInstanceModel::RuneInstanceModel(std::string runeId, RuneType type, int32_t rank, int32_t basePower,
                                     int32_t count, const std::map<std::string, std::string>* customData)
    : RuneId(std::move(runeId)), Type(type), Rank(rank), BasePower(basePower), Count(count) {
    if (!customData) return;
    if (auto it = customData->find("Level"); it != customData->end()) {
        // Without a readable number the level stays at its default 1.
        if (auto level = ParseInt32(it->second)) Level = *level;
    }
}

std::string RuneInstanceModel::RankText() const {
    RuneRankInfoModel rank;
    rank.Rank = Rank;
    return rank.RankText();
}

float RuneInstanceModel::StatValue() const {
    // Widened before the subtraction so that the lowest int32 level cannot overflow. Level 5 with
    // base power 20 gives 1.4 × 20 = 28.
    const float factor = 1.0f + 0.1f * static_cast<float>(int64_t{Level} - 1);
    return std::max(factor * static_cast<float>(BasePower), 1.0f);
}

int32_t RuneInstanceModel::UpgradeSuccessPercentage() const {
    // Level 1 gives 100; from level 9 on the floor of 20 holds.
    return ClampToInt32(std::max<int64_t>(110 - 10 * static_cast<int64_t>(Level), 20));
}

} // namespace game
