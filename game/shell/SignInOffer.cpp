/*
 * Holds one process-wide flag that starts true and keeps the last value set.
 */
#include "game/shell/SignInOffer.h"

namespace game {

namespace {
bool platformOffered = true;
}

void OfferPlatformSignIn(bool offered) { platformOffered = offered; }

bool PlatformSignInOffered() { return platformOffered; }

} // namespace game
