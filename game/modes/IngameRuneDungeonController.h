// The rune dungeon ("RuneDungeonGame"): a timed floor of rune monsters released a few at a time. It is
// a monster controller like the stage hunt; the monsters add the hero's damage here. The battle
// routine, the releases and the kill count are not built yet.
#pragma once

#include <cstdint>

#include "game/modes/BaseMobController.h"
#include "game/shell/BigInteger.h"

namespace game {

class IngameRuneDungeonController : public BaseMobController {
public:
    /// The running monster controller when it is the rune dungeon, else null.
    static IngameRuneDungeonController* Instance() {
        return dynamic_cast<IngameRuneDungeonController*>(RunningInstance());
    }

    /// Damage dealt in the dungeon.
    BigInteger HeroDamage = 0;
    int32_t currentFloor = 1;

    int32_t CurrentFloor() const { return currentFloor; }
    void SetPlaying(bool value) { isPlaying = value; }
};

} // namespace game
