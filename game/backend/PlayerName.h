// The player's display name on the backend, as the backend client sets it.
#pragma once

#include <functional>
#include <string>

namespace game {

class ServerNetworkManager;

/// Sets the backend's display name of the player; a change that is not free costs 500 gems, taken from
/// the unsynced gems. onFailure tells whether the name is taken.
void SetPlayerName(ServerNetworkManager& live, const std::string& nickNameToUse, bool isFree,
                   std::function<void()> onSuccess, std::function<void(bool isDuplicated)> onFailure);

} // namespace game
