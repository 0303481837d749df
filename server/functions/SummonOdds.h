// The summons the device rolls, held to their odds. The device draws the pulls (the server never sees
// them), so the server checks what it can: over all the player's pulls of a kind, the copies of each item
// number and above that the syncs added stay under a high bound of what that many pulls draw by the
// summon tables' odds at the summon level those pulls reach.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "server/Call.h"
#include "server/functions/Growth.h"

namespace server {

/// The player's account of the summons' outcomes (read-only data).
inline constexpr std::string_view kSummonOutcomesKey = "summon_outcomes";

/// How far above the expected copies the bound stands: standard deviations, and copies on top.
inline constexpr double kSummonOutcomeDeviations = 6;
inline constexpr double kSummonOutcomeSlack = 3;

struct SummonOutcomeCheck {
    std::optional<std::string> problem; ///< the refusal, or none
    std::optional<std::string> record;  ///< the account to keep when the sync is kept; none: as it is
};

/// Checks the kinds a sync added (`kinds`, SummonedCopies) with the pulls the sync paid: those the copies
/// no merge explains show, plus those the device's reported spend (`spent`, gems) buys at the kind's
/// price (the pulls merged away in the same sync).
SummonOutcomeCheck CheckSummonOutcomes(Call& c, const std::vector<SummonedKind>& kinds, std::int64_t spent);

} // namespace server
