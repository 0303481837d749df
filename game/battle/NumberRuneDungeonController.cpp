#include "game/battle/NumberRuneDungeonController.h"

#include "game/battle/NumberMainController.h"
#include "game/modes/IngameMainController.h"

namespace game {

void NumberRuneDungeonController::Refresh() {
    NumberModeProcess::Refresh();
    // The dungeon's monster controller is the running one while the dungeon plays.
    if (auto* battle = BaseMobController::RunningInstance(); battle && !IngameMainController::Instance())
        AdjustHeroMoveSpeed(battle);
}

void NumberRuneDungeonController::RefreshRune() {
    FinalRuneMobHP = RuneMobHP;
    LogValue("RuneMobHP", RuneMobHP);
    LogValue("FinalRuneMobHP", FinalRuneMobHP);
    LogStars();
}

} // namespace game
