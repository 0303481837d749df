// What the device's growth actions may change between two syncs, judged by the balance rules the device
// itself follows.
#pragma once

#include <cstdint>
#include <map>
#include <vector>

#include "game/model/ServerInventoryModel.h"
#include "game/model/SettingModel.h"
#include "game/model/SummonType.h"

namespace server {

/// What a sync added of one summoned kind: the copies beyond the kept record that no merge explains,
/// less those the hunt may have dropped (`pulls`, none below 0), the hunted ones (`hunted`, of item
/// numbers up to `huntedUpTo`), what each item number gained (hunted copies included), and of the
/// hunted ones those merged away into the next number (`huntedMerged`, in no number's gain).
struct SummonedKind {
    game::SummonType type = game::SummonType::NONE;
    std::int64_t pulls = 0;
    std::int64_t hunted = 0;
    int huntedUpTo = -1;
    std::map<int, std::int64_t> byNumber;
    std::int64_t huntedMerged = 0;
};

/// The kinds a summon gives, in the order weapons, classes, mercenaries, echoes, relics, legendary
/// relics, pets; the hunt's `huntedCopies` taken in the order weapons, classes, mercenaries, pets.
std::vector<SummonedKind> SummonedCopies(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                                         std::int64_t huntedCopies = 0, int highestHuntedNumber = 99);
/// The fewest gems that pull the kinds' copies.
std::int64_t SummonedCopiesCost(const std::vector<SummonedKind>& kinds, const game::SettingModel& setting);

/// The fewest gems that summon the copies the sent record holds beyond the kept one, kind by kind at the
/// device's summon prices. Summons and the hunt add copies on the device; merges, upgrades and sales take
/// them away. Weapons, classes, mercenaries and echoes merge five copies into one of the next number:
/// there a copy counts unless a merge of the kept copies below explains it. The hunt drops weapons,
/// classes, mercenaries and pets: up to `huntedCopies` of those are free, of item numbers up to
/// `highestHuntedNumber` (pets: that less 3), kept or merged into the next number. Without a kept
/// record every copy counts.
std::int64_t SummonedCopiesCost(const game::ServerInventoryModel* kept, const game::ServerInventoryModel& sent,
                                const game::SettingModel& setting, std::int64_t huntedCopies = 0,
                                int highestHuntedNumber = 99);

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
