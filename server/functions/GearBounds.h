// What the sync may accept of the device-decided gear growth: relic levels within their rows' caps, and
// the gems that refunds of maxed relics may have given back, read from the same balance rows and remote
// settings the device uses.
#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <string>

#include "game/model/ServerInventoryModel.h"
#include "game/model/SettingModel.h"
#include "server/TitleData.h"

namespace server {

/// The relics' level caps by id, from "balance_inventory_growth"; -1 is no cap, and a cap that does not
/// read is left out (the device then never raises or refunds that relic). Read once with the title.
struct RelicCaps {
    std::map<std::string, std::int32_t, std::less<>> relic;
    std::map<std::string, std::int32_t, std::less<>> legendary;
};
const RelicCaps& ReadRelicCaps(const TitleData& title);

/// The first relic or legendary relic above its cap, named; none when all are within.
std::optional<std::string> CheckRelicLevels(const RelicCaps& caps, const game::ServerInventoryModel& inventory);

/// The most gems the refunds between the kept inventory and the new one can have given: every copy a
/// relic at its cap lost since, at the refund price of its kind. 0 without a kept inventory.
std::int64_t RefundAllowance(const RelicCaps& caps, const game::SettingModel& setting,
                             const game::ServerInventoryModel* kept, const game::ServerInventoryModel& next);

/// The failed relic upgrades the new inventory shows over the kept one: every upgrade uses a copy and a
/// success raises the level, so the copies a relic below its cap lost beyond the levels it rose were
/// spent on failures (at least: copies summoned meanwhile hide some). 0 without a kept inventory.
std::int64_t FailedRelicUpgrades(const RelicCaps& caps, const game::ServerInventoryModel* kept,
                                 const game::ServerInventoryModel& next);

/// The levels the relics and legendary relics of an inventory hold above the first a summon gives.
std::int64_t RelicLevelsGained(const game::ServerInventoryModel& inventory);

} // namespace server
