// Whether the game offers the platform's sign-in: a backend that cannot check the platform's tokens
// turns those players away, so against it only the device's sign-in is offered. Set at start-up.
#pragma once

namespace game {

void OfferPlatformSignIn(bool offered);
/// True unless start-up said otherwise.
bool PlatformSignInOffered();

} // namespace game
