// The rune dungeon ("RuneDungeonGame"): a timed floor of rune monsters released a few at a time. It is
// a monster controller like the stage hunt; the monsters add the hero's damage here. The floor's clock,
// its release rule and its counts are here; the battle routine, the monsters' reset and the view are
// not built yet.
#pragma once

#include <cstdint>
#include <vector>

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

    // The floor's rules (remote settings) and counts.
    int32_t TotalTimer = 30;
    int32_t MobTotalCount = 25;
    int32_t MobRespwanCount = 10;
    float PassedTime = 0;
    std::vector<int32_t> spawnedRuneDungeonMobList; // released and alive, by their index in mobIdentityList
    int32_t spawnedRuneDungeonMobCount = 0;
    int32_t deadRuneDungeonMobCount = 0;

    /// TotalTimer - PassedTime, truncated.
    int32_t LeftTime() const { return static_cast<int32_t>(static_cast<float>(TotalTimer) - PassedTime); }
    bool IsClearFloor() const { return MobTotalCount == deadRuneDungeonMobCount; }
    /// Whether a monster may be released this frame: not in the floor's last 3 s nor while the hero
    /// attacks, while fewer than MobTotalCount were released and fewer than MobRespwanCount are alive.
    bool MayRelease(bool heroAttacking) const;
    /// Releases the drawn monster unless it is already out (that frame's draw is then wasted); true when
    /// it was released.
    bool Release(int32_t drawnIndex);
    /// A released monster died: it counts, and its actor may be drawn again.
    void CountDeath(int32_t index);

    int32_t CurrentFloor() const { return currentFloor; }
    void SetPlaying(bool value) { isPlaying = value; }
};

} // namespace game
