// The co-op raid ("RaidGame"): every member's hero fights the floor's boss for 30 seconds and the
// damage of all members counts together. The hero books its own hits here; the room mirroring and the
// battle routine are not built yet.
#pragma once

#include <cstdint>

#include "engine/Ref.h"
#include "game/modes/BaseRaidController.h"
#include "game/modes/ModeControllerOf.h"
#include "game/shell/BigInteger.h"

namespace game {

class RaidBossAnimation;

class IngameRaidController : public ModeControllerOf<IngameRaidController, BaseRaidController> {
public:
    static constexpr float RaidTotalTime = 30;

    /// The player's damage in this run.
    BigInteger HeroDamage = 0;
    /// The other members' reported damage.
    BigInteger TeamDamage = 0;
    float PassedTime = 0;
    engine::Ref<RaidBossAnimation> raidBossAnimation;

    int32_t LeftTime() const { return static_cast<int32_t>(RaidTotalTime - PassedTime); }
};

} // namespace game
