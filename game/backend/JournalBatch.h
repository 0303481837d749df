// What the device learns from the last batch of device-decided growth it sent ("refreshCostumeAddBuff_
// Simplify", "upgradeWingBody_Simplify", "resetWingStat_Simplify"): whether the server answered it at all
// (a confirmation or a refusal, as against a call that got no answer), and the server's own roll of each
// body-upgrade attempt. Written by the backend client's batch calls, read by the screens and the replay.
#pragma once

#include <vector>

namespace game {

struct JournalBatch {
    /// The last batch call got the server's answer; false while it is out and when it got none.
    static inline bool lastBatchAnswered = false;
    /// The server's roll of each attempt of the last confirmed body-upgrade batch, in order.
    static inline std::vector<bool> lastWingBodyUpgradeResults;
};

} // namespace game
