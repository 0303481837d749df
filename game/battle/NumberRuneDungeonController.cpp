#include "game/battle/NumberRuneDungeonController.h"

namespace game {

void NumberRuneDungeonController::RefreshRune() {
    FinalRuneMobHP = RuneMobHP;
    LogValue("RuneMobHP", RuneMobHP);
    LogValue("FinalRuneMobHP", FinalRuneMobHP);
    LogStars();
}

} // namespace game
