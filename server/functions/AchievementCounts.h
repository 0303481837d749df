// What the server counts itself of the achievements' progress, and the highest level each count
// reaches by the achievement table's goals: the sync pays an achievement level only up to it. Play time
// and kills are bounded by the time since the account was made, the stat upgrades by the levels the
// server saw the syncs raise (at most a level a second of each stat), arena wins and defeats by the
// battles the server ended, the rewarded videos by the free gems the server granted, the summons by the
// pulls the server sold and the pulls the inventory syncs show paid, the relic upgrades by the relic
// levels kept and the copies the syncs show spent on them.
#pragma once

#include <cstdint>
#include <map>
#include <string>

#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Call.h"
#include "server/functions/GearBounds.h"

namespace server {

/// Adds to one of the server's own progress counters ("arena_wins", "arena_losses", "rewarded_videos",
/// "summons", "raid_wins", "rune_merges").
void CountProgress(Call& c, const char* counter, std::int64_t by = 1);
/// One of the server's own progress counters as it stands; 0 before the first count.
std::int64_t ProgressCount(Call& c, const char* counter);
/// Adds to a counter that starts again each UTC day ("arena_games", "raid_wins").
void CountToday(Call& c, const char* counter, std::int64_t by = 1);
/// Today's count of such a counter.
std::int64_t CountedToday(Call& c, const char* counter);

/// The most monster kills the stage hunt can have made since the account was made.
std::int64_t KillBound(Call& c);

/// Counts what an accepted inventory sync shows of the device's own summons and relic upgrades, from
/// the kept record (none for a first sync) to the sent one: a pull counts only as far as the gems the
/// sync took from the balance (`gemsSpent`) pay for it at the cheapest pull price, and a relic upgrade
/// as a level kept or as a copy a relic below its cap (`relicCaps`) lost.
void CountSyncedGrowth(Call& c, const RelicCaps& relicCaps, const game::ServerInventoryModel* kept,
                       const game::ServerInventoryModel& sent, std::int64_t gemsSpent);

/// The highest level of each achievement of the table the server's counts allow now, for a synced
/// record `sent` (whose stat levels are the kept ones once the sync keeps it).
std::map<std::string, std::int64_t> AchievementLevelBounds(Call& c, const game::ServerUserModel& sent);

} // namespace server
