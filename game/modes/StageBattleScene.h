// The stage battle of the main scene as scene content: the stage numbers, the battle controller, the
// actors (hero, mercenary, echo, pet, monsters), the camera rig, the floating HUD and the battle effects.
#pragma once

#include <vector>

#include "game/model/SpawnInfoModel.h"

namespace game {

class BalanceInfoManager;
class IngameMainController;

/// Monsters the stage battle recycles.
inline constexpr int kStageMonsterCount = 12;

IngameMainController& BuildStageBattle(int monsterCount = kStageMonsterCount);

/// Five rows of monster ids, row k holding the monsters of region k + 1 (every monster when a region has
/// none).
std::vector<SpawnInfoModel> SpawnRowsOf(const BalanceInfoManager& balance);

} // namespace game
