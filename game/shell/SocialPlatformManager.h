// Signs the player in to the platform sign-in service, whose account the login chain uses to log in to
// or bind the backend account, and tells whether that sign-in is really usable.
#pragma once

#include <functional>

#include "engine/Component.h"
#include "services/SignInService.h"

namespace game {

class SocialPlatformManager : public engine::Behaviour {
public:
    /// Cached, else the scene's one (never created).
    static SocialPlatformManager* Instance();

    /// Signed in with a real id: not a placeholder ("UnknownID", "Unavailable") and at least 6 characters.
    bool IsSocialAuthenticatedProperly() const;
    static bool IsProperUser(const services::PlatformUser& user);
    /// An interactive sign-in, with the same two steps as the automatic one.
    void ManuallyAuthenticate();
    /// Success at once when properly signed in; otherwise authenticates the local user first.
    void LoginSocialService(std::function<void()> onSuccess, std::function<void()> onFailure);
    void LogoutSocialService() {}

    /// The last sign-in attempt has finished, successfully or not.
    bool IsSocialAuthenticatedComplete = false;

protected:
    void Start() override;

private:
    void OnStatus(services::SignInStatus status);
};

} // namespace game
