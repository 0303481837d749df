/*
 * Signs in through the platform service in two steps: Authenticate reports a status, then OnStatus
 * activates the service and authenticates the local user, whose answer sets the completion flag.
 * Start and ManuallyAuthenticate both take this path and clear the flag first. LoginSocialService
 * goes straight to the second step and leaves the flag as it was.
 */
#include "game/shell/SocialPlatformManager.h"

#include "engine/Ref.h"
#include "engine/Utf8.h"
#include "game/shell/Debug.h"
#include "game/shell/MonoSingleton.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {
const char* StatusName(services::SignInStatus status) {
    switch (status) {
    case services::SignInStatus::Success:
        return "Success";
    case services::SignInStatus::InternalError:
        return "InternalError";
    case services::SignInStatus::Canceled:
        return "Canceled";
    }
    return "Unknown";
}
} // namespace

SocialPlatformManager* SocialPlatformManager::Instance() { return SceneInstance<SocialPlatformManager>::Instance(); }

void SocialPlatformManager::Start() {
    Debug::Log("SocialPlatformManager: automatic sign-in");
    IsSocialAuthenticatedComplete = false;
    engine::Ref<SocialPlatformManager> self(this);
    // The callback holds a Ref, not a bare this, because the answer may arrive after the component
    // is gone; a null get() then drops it.
    services::ServiceRegistry::SignIn().Authenticate(false, [self](services::SignInStatus status) {
        if (auto* me = self.get()) me->OnStatus(status);
    });
}

void SocialPlatformManager::ManuallyAuthenticate() {
    IsSocialAuthenticatedComplete = false;
    engine::Ref<SocialPlatformManager> self(this);
    services::ServiceRegistry::SignIn().Authenticate(true, [self](services::SignInStatus status) {
        if (auto* me = self.get()) me->OnStatus(status);
    });
}

// The status only reaches the log: Canceled and InternalError still go on to the local user, whose
// answer decides the outcome.
void SocialPlatformManager::OnStatus(services::SignInStatus status) {
    Debug::Log(std::string("SocialPlatformManager: sign-in status ") + StatusName(status));
    auto& signIn = services::ServiceRegistry::SignIn();
    signIn.Activate();
    engine::Ref<SocialPlatformManager> self(this);
    signIn.AuthenticateLocalUser([self](bool success) {
        auto* me = self.get();
        if (!me) return;
        me->IsSocialAuthenticatedComplete = true;
        auto user = services::ServiceRegistry::SignIn().localUser();
        if (success)
            Debug::Log("SocialPlatformManager: signed in " + user.id +
                       (user.authenticated ? " (authenticated)" : " (not authenticated)"));
        else
            Debug::Log("SocialPlatformManager: sign-in failed");
    });
}

bool SocialPlatformManager::IsProperUser(const services::PlatformUser& user) {
    // Matches the placeholder anywhere in the id, not just as the whole of it.
    if (user.id.find("UnknownID") != std::string::npos || user.id.find("Unavailable") != std::string::npos)
        return false;
    // An empty id stops here too; "abcde" is refused, while "abcdef" goes on to the authenticated
    // flag.
    if (engine::utf8::Length(user.id) < 6) return false;
    return user.authenticated;
}

bool SocialPlatformManager::IsSocialAuthenticatedProperly() const {
    return IsProperUser(services::ServiceRegistry::SignIn().localUser());
}

void SocialPlatformManager::LoginSocialService(std::function<void()> onSuccess, std::function<void()> onFailure) {
    // Here onSuccess runs before this method returns, so a caller must have its state ready before
    // calling.
    if (IsSocialAuthenticatedProperly()) {
        if (onSuccess) onSuccess();
        return;
    }
    engine::Ref<SocialPlatformManager> self(this);
    services::ServiceRegistry::SignIn().AuthenticateLocalUser(
        [self, onSuccess = std::move(onSuccess), onFailure = std::move(onFailure)](bool success) {
            auto user = services::ServiceRegistry::SignIn().localUser();
            Debug::Log("SocialPlatformManager.LoginSocialService: success " + std::string(success ? "true" : "false") +
                       ", authenticated " + (user.authenticated ? "true" : "false") + ", id " + user.id);
            auto* me = self.get();
            // A reported success is not enough: the user is checked again, and a placeholder id or
            // a destroyed manager ends in onFailure.
            if (success && me && me->IsSocialAuthenticatedProperly()) {
                if (onSuccess) onSuccess();
            } else if (onFailure) {
                onFailure();
            }
        });
}

} // namespace game
