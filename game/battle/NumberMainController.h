// The stat engine of the stage battle and of every screen outside battles: bound to the signed-in
// player's records, refreshed by every growth action, buff change and stage load.
#pragma once

#include "game/battle/NumberProcess.h"

namespace game {

class NumberMainController : public NumberProcessOf<NumberMainController> {};

} // namespace game
