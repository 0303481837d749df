// What the device's growth actions may change between two syncs, judged by the balance rules the device
// itself follows.
#pragma once

#include <cstdint>

#include "game/model/ServerInventoryModel.h"
#include "game/model/SettingModel.h"

namespace server {

/// The fewest gems that summon the copies the sent record holds beyond the kept one, kind by kind at the
/// device's summon prices. Summons and the hunt add copies on the device; merges, upgrades and sales take
/// them away. Weapons, classes, mercenaries and echoes merge five copies into one of the next number:
/// there a copy counts unless a merge of the kept copies below explains it. The hunt drops weapons,
/// classes, mercenaries and pets: up to `huntedCopies` of those are free. Without a kept record every
/// copy counts.
std::int64_t SummonedCopiesCost(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                                const game::SettingModel& setting, std::int64_t huntedCopies = 0);

/// The copies the sent record holds beyond the kept one, summed over every kind a summon gives, with
/// the merges' copies explained as above and nothing taken off for the hunt. Without a kept record every
/// copy counts.
std::int64_t SummonableCopiesAdded(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent);

/// The fewest gems a pull of any kind the device summons can cost (a block of eleven counted a pull at a
/// time); 0 when no kind has a price.
std::int64_t CheapestPullPrice(const game::SettingModel& setting);

/// The last stage of the worlds (MaxStageInWorld x LastWorldIndex, at least 1), where the device's boss
/// kills stop: the stage the server ranks and pays by never passes it.
std::int64_t LastStage(const game::SettingModel& setting);

} // namespace server
