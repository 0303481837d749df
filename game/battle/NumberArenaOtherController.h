// The stat engine of the opponent's hero in the arena and the tower, bound to the opponent's records.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberArenaOtherController : public NumberProcessOf<NumberArenaOtherController, NumberModeProcess> {};

} // namespace game
