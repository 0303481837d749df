// The stat engine of purgatory; it also carries the purgatory boss's hit points, set by the battle from
// its stage row right after the refresh.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberPurgatoryController : public NumberProcessOf<NumberPurgatoryController, NumberModeProcess> {
public:
    BigInteger FinalPurgatoryBossHP = 0;
};

} // namespace game
