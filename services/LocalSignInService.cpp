/*
 * Platform sign-in and the local user's authentication are separate: Authenticate just reports
 * status_, while AuthenticateLocalUser's posted step is what replaces user_.
 */
#include "services/LocalSignInService.h"

namespace services {

LocalSignInService::LocalSignInService(std::string accountId) : accountId_(std::move(accountId)) {}

PlatformUser LocalSignInService::localUser() const {
    PlatformUser user = user_;
    // The token goes into the returned copy; the stored user keeps an empty one.
    if (user.authenticated && issuer_) user.token = issuer_(user.id);
    return user;
}

void LocalSignInService::Authenticate(bool interactive, std::function<void(SignInStatus)> onStatus) {
    ++(interactive ? interactive_ : automatic_);
    MainThread::Post([status = status_, onStatus = std::move(onStatus)] {
        if (onStatus) onStatus(status);
    });
}

void LocalSignInService::AuthenticateLocalUser(std::function<void(bool success)> onDone) {
    ++localAuthentications_;
    MainThread::Post(life_.Bind([this, onDone = std::move(onDone)] {
        // Read in the pump, so settings changed after the call still count, unlike in
        // Authenticate, which captures the status at once.
        bool ok = authenticates_ && status_ == SignInStatus::Success;
        user_ = ok ? PlatformUser{accountId_, true, {}} : PlatformUser{"Unavailable", false, {}};
        if (onDone) onDone(ok);
    }));
}

} // namespace services
