// The enchant scrolls the server keeps: "scroll_inventory" holds what the server granted (mail, events,
// the stage drops it counted) less what the player used, and what a device uploads is taken only as far
// as merges of those scrolls explain it. A count the device shows above that is its own word and pays
// for nothing.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

#include "game/model/ServerScrollInventoryModel.h"
#include "server/Call.h"
#include "server/functions/Functions.h"
#include "server/functions/Mail.h"

namespace server {

/// Whether "enchant_scroll_data" holds a scroll of that id.
bool KnownScroll(Call& c, const std::string& id);

/// Adds copies of a scroll of "enchant_scroll_data" to the kept record (a new id with its kind's
/// new-scroll mark); UnknownItem for an id the table lacks, DamagedRecord when the kept record does not
/// read (it is left as it is).
GrantResult GrantScrolls(Call& c, const std::string& id, std::int64_t count);

/// The record to keep for a sent scroll inventory: each count as far as the kept counts and merges up the
/// table's ranks reach (higher counts are cut), a count the device sends lower than that left as kept
/// (only the server's scroll uses spend copies), rows naming no scroll left out; the sent time stamp and
/// new-scroll marks. None when the kept record does not read.
std::optional<game::ServerScrollInventoryModel> BoundScrollUpload(Call& c, const game::ServerScrollInventoryModel& sent);

/// Counts a stage drop the device logged ("logEnchantScrollDrops"): one copy is granted when the scroll is
/// the one its stage drops, the stage within reach, and the stage's drop chance leaves room for it at a
/// kill a second since the last counted drop. The reason when it is not counted.
std::optional<std::string> CountEnchantScrollDrop(Call& c, const nlohmann::json& args);

/// The furthest stage the player can have reached by now: its ranked best stage and the pace the stages
/// clear at since (Sync.cpp).
std::int64_t ReachableStage(Call& c);

} // namespace server
