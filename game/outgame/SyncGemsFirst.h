// Server-priced purchases and the device's unsynced gems: the backend prices them from its own balance,
// so the gems the device changed since its last sync reach that balance first.
#pragma once

#include <functional>
#include <string>

namespace game {

/// Runs `send` at once when the device changed no gems since its last sync, else after a forced sync
/// with `syncOrigin` (`onFail` when that sync fails). Nothing runs while not signed in.
void SyncGemsThen(const std::string& syncOrigin, std::function<void()> send, std::function<void()> onFail = {});

} // namespace game
