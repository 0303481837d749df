// The stat engine of the rune dungeon; it also carries the hit points of the dungeon's monsters: the
// battle sets RuneMobHP from its floor's target stage, RefreshRune hands it to the monsters.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberRuneDungeonController : public NumberProcessOf<NumberRuneDungeonController, NumberModeProcess> {
public:
    BigInteger RuneMobHP = 0;
    BigInteger FinalRuneMobHP = 0;

    /// FinalRuneMobHP = RuneMobHP.
    void RefreshRune();
    /// The attack numbers, then the dungeon hero's walking speed.
    void Refresh() override;
};

} // namespace game
