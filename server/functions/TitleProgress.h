// The naming titles as the server judges them: a title is paid and worn only when the server's own
// records meet its condition, whatever progress the device synced.
#pragma once

#include <cstdint>
#include <optional>

#include "game/live/TitleNamingDataModel.h"
#include "server/Call.h"

namespace server {

/// The progress toward the row's condition the server's records show: the stage it ranks the player by,
/// its tower and purgatory floors, its counts of won raids, ended arena battles, rune merges and sold
/// summons, the kills the hunt can have made since the account was made, the collections and items of
/// the kept inventory. None for a condition its records do not show (the arena rankings, costumes,
/// wings, orbs): such a title is neither paid nor worn.
std::optional<std::int64_t> ServerTitleProgress(Call& c, const game::TitleNamingDataModel& row);

/// Whether the server's progress meets the row's target.
bool TitleEarned(Call& c, const game::TitleNamingDataModel& row);

} // namespace server
