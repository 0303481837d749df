// The default push service: a random token made once per run, delivered to a subscriber on the next
// frame; a test may deliver tokens of its own or switch the automatic one off.
#pragma once

#include <optional>
#include <string>

#include "services/MainThread.h"
#include "services/PushService.h"

namespace services {

class LocalPushService final : public PushService {
public:
    /// With no token given, a random one ("local-" and 32 hexadecimal digits).
    explicit LocalPushService(std::optional<std::string> token = std::nullopt, bool autoDeliver = true);

    void SubscribeTokenReceived(TokenHandler handler) override;
    void UnsubscribeTokenReceived() override { handler_ = {}; }

    /// Delivers a token to the subscriber now; false when nobody listens.
    bool DeliverToken(const std::string& token);
    bool subscribed() const { return static_cast<bool>(handler_); }
    const std::string& token() const { return token_; }

private:
    std::string token_;
    bool autoDeliver_;
    TokenHandler handler_;
    Lifetime life_;
};

} // namespace services
