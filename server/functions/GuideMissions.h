// The guide-mission chain as the server judges it: a mission counts only when the server's own records
// show it met, one position per met mission and each count unit toward one mission only.
#pragma once

#include <cstdint>

#include "game/model/GuideMissionModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Call.h"

namespace server {

/// The server's counts the missions are judged by: the kills the hunt can have made, the summons it
/// counted, the arena battles it ended and the achievement levels it accepted.
struct GuideCounts {
    std::int64_t kills = 0, summons = 0, arenaGames = 0, achievements = 0;
};
GuideCounts CurrentGuideCounts(Call& c, std::int64_t achievementsAccepted);

/// The part of each count the missions counted so far used: each count mission takes its target out of
/// its count, so that one count meets one mission; all zero before the first.
GuideCounts GuideCountsUsed(Call& c);
void KeepGuideCountsUsed(Call& c, const GuideCounts& used);
/// Takes the row's target out of the count it is judged by.
void UseGuideCounts(const game::GuideMissionModel& row, GuideCounts& used);

/// Whether `row` is met: its count, less what earlier missions used of it, reaches its target, or for an
/// upgrade or an equip the synced levels (`user`, none when unknown) and the kept inventory's equipped
/// ids meet it, or for a boss the stage the server ranks the player by is past the one it names. A buff
/// mission is the device's word: the buff is free to every player.
bool GuideMissionMet(Call& c, const game::GuideMissionModel& row, const game::ServerUserModel* user,
                     const GuideCounts& now, const GuideCounts& used);

} // namespace server
