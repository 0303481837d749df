// The default sign-in service: one local account whose id a test (or the game's start-up) chooses;
// sign-ins succeed unless a test says otherwise. Before the first sign-in the user is "Unavailable".
#pragma once

#include <string>

#include "services/MainThread.h"
#include "services/SignInService.h"

namespace services {

class LocalSignInService final : public SignInService {
public:
    explicit LocalSignInService(std::string accountId = "local_player");

    void Authenticate(bool interactive, std::function<void(SignInStatus)> onStatus) override;
    void Activate() override { ++activations_; }
    void AuthenticateLocalUser(std::function<void(bool success)> onDone) override;
    PlatformUser localUser() const override { return user_; }

    // --- steering
    void SetAccountId(std::string id) { accountId_ = std::move(id); }
    void SetStatus(SignInStatus status) { status_ = status; }
    /// Whether the local user's authentication succeeds.
    void SetAuthenticates(bool ok) { authenticates_ = ok; }

    // --- what was asked
    int automaticSignIns() const { return automatic_; }
    int interactiveSignIns() const { return interactive_; }
    int localAuthentications() const { return localAuthentications_; }
    int activations() const { return activations_; }

private:
    std::string accountId_;
    PlatformUser user_{"Unavailable", false};
    SignInStatus status_ = SignInStatus::Success;
    bool authenticates_ = true;
    int automatic_ = 0, interactive_ = 0, localAuthentications_ = 0, activations_ = 0;
    Lifetime life_;
};

} // namespace services
