// The default sign-in service: one local account whose id a test (or the game's start-up) chooses;
// sign-ins succeed unless a test says otherwise. Before the first sign-in the user is "Unavailable". The
// signed-in user carries a token from the issuer it was given, as a real service's user would.
#pragma once

#include <functional>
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
    /// The signed-in user carries a fresh token from the issuer each time it is asked for.
    PlatformUser localUser() const override;

    // --- steering
    void SetAccountId(std::string id) { accountId_ = std::move(id); }
    void SetStatus(SignInStatus status) { status_ = status; }
    /// Whether the local user's authentication succeeds.
    void SetAuthenticates(bool ok) { authenticates_ = ok; }
    /// Who signs the local user's token: the part of the sign-in service that shares its key with the
    /// backend (the game holds no key). None: the user gets no token.
    using TokenIssuer = std::function<std::string(const std::string& accountId)>;
    void SetTokenIssuer(TokenIssuer issuer) { issuer_ = std::move(issuer); }

    // --- what was asked
    int automaticSignIns() const { return automatic_; }
    int interactiveSignIns() const { return interactive_; }
    int localAuthentications() const { return localAuthentications_; }
    int activations() const { return activations_; }

private:
    std::string accountId_;
    PlatformUser user_{"Unavailable", false, {}};
    SignInStatus status_ = SignInStatus::Success;
    bool authenticates_ = true;
    TokenIssuer issuer_;
    int automatic_ = 0, interactive_ = 0, localAuthentications_ = 0, activations_ = 0;
    Lifetime life_;
};

} // namespace services
