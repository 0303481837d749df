// The stat engine of the fallen-angel arena.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberArenaOfFallenAngelController : public NumberProcessOf<NumberArenaOfFallenAngelController, NumberModeProcess> {};

} // namespace game
