// The player's display name on the backend, as the backend client sets it.
#pragma once

#include <functional>
#include <string>

namespace game {

class ServerNetworkManager;

/// Sets the backend's display name of the player; the backend takes the price of a change of an existing
/// name from its balance and answers the gems held, which the device adopts (`isFree` only says which
/// the caller expects). onFailure tells whether the name is taken.
void SetPlayerName(ServerNetworkManager& live, const std::string& nickNameToUse, bool isFree,
                   std::function<void()> onSuccess, std::function<void(bool isDuplicated)> onFailure);

} // namespace game
