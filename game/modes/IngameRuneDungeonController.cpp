#include "game/modes/IngameRuneDungeonController.h"

#include <algorithm>

namespace game {

bool IngameRuneDungeonController::MayRelease(bool heroAttacking) const {
    return isPlaying && !heroAttacking && PassedTime < static_cast<float>(TotalTimer - 3) &&
           spawnedRuneDungeonMobCount < MobTotalCount &&
           static_cast<int32_t>(spawnedRuneDungeonMobList.size()) < MobRespwanCount;
}

bool IngameRuneDungeonController::Release(int32_t drawnIndex) {
    if (std::find(spawnedRuneDungeonMobList.begin(), spawnedRuneDungeonMobList.end(), drawnIndex) !=
        spawnedRuneDungeonMobList.end())
        return false;
    spawnedRuneDungeonMobList.push_back(drawnIndex);
    ++spawnedRuneDungeonMobCount;
    return true;
}

void IngameRuneDungeonController::CountDeath(int32_t index) {
    ++deadRuneDungeonMobCount;
    std::erase(spawnedRuneDungeonMobList, index);
}

} // namespace game
