// The default community SDK: records what was asked (the secret only as "given or not") and lets a
// test send a menu code as the lounge would.
#pragma once

#include <string>

#include "services/CommunityService.h"

namespace services {

class LocalCommunityService final : public CommunityService {
public:
    void Initialize(const CommunityCredentials& credentials) override;
    void SetPostFromScreenshotEnabled(bool enabled) override { postFromScreenshot_ = enabled; }
    void SetInGameMenuCodeHandler(std::function<void(const std::string& code)> handler) override {
        handler_ = std::move(handler);
    }
    void ShowHomeBanner() override { ++bannersShown_; }
    void Terminate() override {
        initialized_ = false;
        ++terminations_;
    }

    /// As the lounge would: delivers a menu code to the handler; false when none is set.
    bool SendMenuCode(const std::string& code);

    bool initialized() const { return initialized_; }
    const std::string& loungeId() const { return loungeId_; }
    const std::string& clientId() const { return clientId_; }
    bool secretGiven() const { return secretGiven_; }
    bool postFromScreenshot() const { return postFromScreenshot_; }
    int bannersShown() const { return bannersShown_; }
    int terminations() const { return terminations_; }

private:
    bool initialized_ = false;
    std::string loungeId_, clientId_;
    bool secretGiven_ = false;
    bool postFromScreenshot_ = true;
    int bannersShown_ = 0, terminations_ = 0;
    std::function<void(const std::string&)> handler_;
};

} // namespace services
