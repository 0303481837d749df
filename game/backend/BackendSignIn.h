// The start of the stage battle once the player is signed in: binds the stage numbers to the player's
// records and starts the battle. The out-of-battle controller's sign-in chain calls it.
#pragma once

#include <string>

#include "game/shell/BigInteger.h"

namespace game {

class BackendSignIn {
public:
    /// The straight-to-battle runs (--battle, tests, benchmarks) hunt on full auto when asked.
    static inline bool huntOnAuto = false;
    /// The player's gold when the battle started.
    static inline BigInteger startingGold;

    /// Binds the stage numbers to the live records and starts the stage battle.
    static void StartBattle();
};

} // namespace game
