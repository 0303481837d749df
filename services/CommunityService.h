// The community-forum SDK: initialised with the lounge's id and the SDK credentials, it shows the
// lounge's home banner and reports in-game menu codes chosen there.
#pragma once

#include <functional>
#include <string>

namespace services {

struct CommunityCredentials {
    std::string loungeId;
    std::string clientId;
    std::string clientSecret; // a deployment setting; never logged
};

class CommunityService {
public:
    virtual ~CommunityService() = default;
    virtual void Initialize(const CommunityCredentials& credentials) = 0;
    virtual void SetPostFromScreenshotEnabled(bool enabled) = 0;
    virtual void SetInGameMenuCodeHandler(std::function<void(const std::string& code)> handler) = 0;
    virtual void ShowHomeBanner() = 0;
    virtual void Terminate() = 0;
};

} // namespace services
