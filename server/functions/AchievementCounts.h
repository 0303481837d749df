// What the server counts itself of the achievements' progress, and the highest level each count
// reaches by the achievement table's goals: the sync pays an achievement level only up to it. Play time
// and kills are bounded by the time since the account was made, the stat upgrades by the levels of the
// kept record, arena wins and defeats by the battles the server ended; the gear upgrades, summons and
// rewarded videos are counted on the device only and keep the table's last level as their bound.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/model/ServerUserModel.h"
#include "server/Call.h"

namespace server {

/// Adds to one of the server's own progress counters ("arena_wins", "arena_losses").
void CountProgress(Call& c, const char* counter, std::int64_t by = 1);

/// The highest level of each achievement of the table the server's counts allow now, for a synced
/// record `sent` (whose stat levels are the kept ones once the sync keeps it).
std::map<std::string, std::int64_t> AchievementLevelBounds(Call& c, const game::ServerUserModel& sent);

} // namespace server
