// The platform sign-in service of the phone editions: an automatic or interactive sign-in that reports
// a status, then the local user's authentication with its id and authenticated flag.
#pragma once

#include <functional>
#include <string>

namespace services {

enum class SignInStatus { Success, InternalError, Canceled };

struct PlatformUser {
    std::string id;
    bool authenticated = false;
    /// The service's proof of the id for the game's backend (signed by the service, checked by the
    /// backend); a credential, never logged. Empty when the service issues none.
    std::string token;
};

class SignInService {
public:
    virtual ~SignInService() = default;
    /// Automatic (silent) sign-in, or interactive when asked; the status arrives on a later frame.
    virtual void Authenticate(bool interactive, std::function<void(SignInStatus)> onStatus) = 0;
    /// Makes this service the engine's social platform.
    virtual void Activate() = 0;
    /// Authenticates the local user; the success flag arrives on a later frame.
    virtual void AuthenticateLocalUser(std::function<void(bool success)> onDone) = 0;
    virtual PlatformUser localUser() const = 0;
};

} // namespace services
