/*
 * Keeps the sign-in offer and the token issuer in step: a key sets both, an empty one withdraws
 * both.
 */
#include "server/PlatformSignIn.h"

#include <chrono>

#include "game/shell/SignInOffer.h"
#include "server/PlatformToken.h"
#include "services/LocalSignInService.h"

namespace server {

void VouchForPlatformPlayers(services::LocalSignInService& signIn, const std::string& key) {
    game::OfferPlatformSignIn(!key.empty());
    if (key.empty()) {
        signIn.SetTokenIssuer({});
        return;
    }
    // The key is captured by copy, since the issuer may be called after the caller's string is
    // gone.
    signIn.SetTokenIssuer([key](const std::string& id) {
        const auto now = std::chrono::system_clock::now().time_since_epoch();
        return IssuePlatformToken(key, id, std::chrono::duration_cast<std::chrono::seconds>(now).count() + 3600);
    });
}

} // namespace server
