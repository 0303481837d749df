// What the syncs may add with time and no record of the server's to bound it: the stages the ranked
// stage rises by and the copies the hunt drops. Each is an allowance that fills with time from a stamp
// the server keeps for it alone (read-only data), and what a sync takes moves the stamp on: no number
// of syncs, and no rewrite of another record, gives it back.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "server/Call.h"

namespace server {

/// An allowance filling at `perHour` from the stamp `at` up to `cap`.
struct TimedAllowance {
    std::int64_t at = 0;
    std::int64_t perHour = 0;
    std::int64_t cap = 0;

    /// What it holds at `now`: perHour x (now - at) / 3600, between 0 and cap.
    std::int64_t Room(std::int64_t now) const;
    /// The stamp after `used` is taken at `now`: the time that filled it is spent; a stamp older than a
    /// full allowance counts from where it was full.
    std::int64_t StampAfter(std::int64_t used, std::int64_t now) const;
};

/// The stamp kept under `key`; none when there is none or it does not read.
std::optional<std::int64_t> ReadAllowanceStamp(Call& c, std::string_view key);
void WriteAllowanceStamp(Call& c, std::string_view key, std::int64_t at);

/// The stamp keys.
inline constexpr std::string_view kRankedStageStampKey = "ranked_stage_clock";
inline constexpr std::string_view kHuntedCopiesStampKey = "hunted_copies_clock";

/// What the hunt of the stages up to `rankedStage` may drop: copies an hour (a kill a second, each
/// dropping at the best chance those stages' rows allow with every farming bonus) and the highest item
/// number they drop (their "FarmItemIndex"; a pet's is that less 3).
struct HuntRates {
    std::int64_t copiesPerHour = 0;
    int highestNumber = 0;
};
HuntRates HuntRatesUpTo(const TitleData& title, std::int64_t rankedStage);

} // namespace server
