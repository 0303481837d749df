// The platform sign-in stand-in of a game, set up against the backend it signs in to: it vouches for its
// player with tokens signed under the key that backend checks them with. A backend whose key the game
// was not given would turn its players away, so there the stand-in's sign-in is not offered.
#pragma once

#include <string>

namespace services {
class LocalSignInService;
}

namespace server {

/// Tokens valid for an hour from each asking; an empty key: not offered.
void VouchForPlatformPlayers(services::LocalSignInService& signIn, const std::string& key);

} // namespace server
