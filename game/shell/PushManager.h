// Waits for the push-messaging service to hand out the device's registration token, for the backend
// client to register the device for push notices. The token is never written to the log in full.
#pragma once

#include <string>

#include "engine/Component.h"

namespace game {

class PushManager : public engine::Behaviour {
public:
    /// Cached, else the scene's one.
    static PushManager* Instance();

    void OnTokenReceived(const std::string& receivedToken);
    /// The last token received; empty until the service delivered one.
    const std::string& Token() const { return token; }
    /// A token as the log shows it: its first six characters and its length.
    static std::string Masked(const std::string& token);

protected:
    void Start() override;
    void OnDestroy() override;

private:
    bool isIOSTokenSent = false;
    std::string token;
    bool subscribed_ = false;
};

} // namespace game
