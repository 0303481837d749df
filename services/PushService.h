// The push-messaging service: hands out the device's registration token, possibly more than once a run.
#pragma once

#include <functional>
#include <string>

namespace services {

class PushService {
public:
    using TokenHandler = std::function<void(const std::string& token)>;
    virtual ~PushService() = default;
    /// The handler receives every token from now on (a token already known is delivered on a later frame).
    virtual void SubscribeTokenReceived(TokenHandler handler) = 0;
    virtual void UnsubscribeTokenReceived() = 0;
};

} // namespace services
