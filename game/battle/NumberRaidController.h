// The stat engine of the raid and the guild raid.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberRaidController : public NumberProcessOf<NumberRaidController, NumberModeProcess> {};

} // namespace game
