// What the reward functions share: paying a backend currency (gems go in the gem ledger too) and the
// pending grants of values only the device keeps, which the next inventory sync may carry.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "server/Call.h"

namespace server {

/// Adds to (or, negative, takes from) a balance, never below 0; gems are written in the gem ledger with
/// the note.
void AddCurrency(Call& c, std::string_view code, std::int64_t amount, const std::string& note);
/// Writes down a grant of a value the device keeps (gold, stones, gear): `amount` a whole number in text.
void RecordPendingGrant(Call& c, const std::string& origin, const std::string& itemId, const std::string& amount);
/// Pays a granted item: into its balance when it is a backend currency (by id, or by its code), else
/// as a pending grant. Nothing for a count below 1.
void Grant(Call& c, const std::string& origin, const std::string& itemId, std::string_view itemCode, std::int64_t count);

struct PendingGrant {
    std::int64_t id = 0;
    std::string itemId;
    std::string amount;
};
/// The player's grants no sync has carried yet, oldest first.
std::vector<PendingGrant> OpenPendingGrants(Call& c);
/// Marks them carried by the sync that was just accepted.
void SettlePendingGrants(Call& c, const std::vector<PendingGrant>& grants);

/// The seconds of play the server credited the player this UTC day (by its own clock).
std::int64_t PlaytimeSecondsToday(Call& c);

} // namespace server
