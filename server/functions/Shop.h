// The shop's rules on the server that other families call: the time-limited packages' timers, which a
// purchase of one of them ends, and the dungeon passes the event progress reports.
#pragma once

#include <cstdint>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/Call.h"

namespace server {

/// A paid or free time-limited package ("bundle_package_time_limit...").
bool IsTimePackageId(std::string_view itemId);
/// Refuses (WrongPrice: no price is right then) a purchase of a time-limited package the player bought or claimed
/// before, and the free claim ("..._free") of one whose timer has not run out; otherwise ends its timer.
void ClaimTimePackage(Call& c, std::string_view itemId);
/// The dungeon-pass event's progress for a player who has not played it yet, with the special and
/// premium passes the player bought since the event began (Unix seconds) switched on.
nlohmann::json DungeonPassProgress(Call& c, std::int64_t eventStartSeconds);

} // namespace server
