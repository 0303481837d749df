// The guild raid ("GuildRaidGame"): a 10-second run against the guild boss in which each hit of the
// hero scores points by the size of its damage. The room mirroring and the battle routine are not
// built yet.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Ref.h"
#include "game/modes/BaseRaidController.h"
#include "game/modes/ModeControllerOf.h"

namespace game {

class RaidBossAnimation;

class IngameGuildRaidController : public ModeControllerOf<IngameGuildRaidController, BaseRaidController> {
public:
    static constexpr float GuildRaidTotalTime = 10;

    /// The player's score in this run.
    int32_t HeroScore = 0;
    /// The other members' reported scores.
    int32_t TeamScore = 0;
    float PassedTime = 0;
    /// Only the third boss figure is shown.
    std::vector<engine::Ref<RaidBossAnimation>> raidBossAnimationList;

    int32_t LeftTime() const { return static_cast<int32_t>(GuildRaidTotalTime - PassedTime); }
};

} // namespace game
