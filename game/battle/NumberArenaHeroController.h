// The stat engine of the player's hero in the arena and the tower.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberArenaHeroController : public NumberProcessOf<NumberArenaHeroController, NumberModeProcess> {};

} // namespace game
