// The default input-mapping service: keeps the registered provider and asks it for the map on request,
// as the platform does when it shows the controls.
#pragma once

#include <optional>

#include "services/InputMappingService.h"

namespace services {

class LocalInputMappingService final : public InputMappingService {
public:
    void RegisterProvider(std::shared_ptr<InputMappingProvider> provider) override {
        provider_ = std::move(provider);
        ++registrations_;
    }
    void UnregisterProvider(const std::shared_ptr<InputMappingProvider>& provider) override {
        if (provider_ == provider) provider_.reset();
        ++unregistrations_;
    }

    bool hasProvider() const { return static_cast<bool>(provider_); }
    /// The map the registered provider gives now; none without a provider.
    std::optional<InputMap> RequestMap() const {
        if (!provider_) return std::nullopt;
        return provider_->OnProvideInputMap();
    }
    int registrations() const { return registrations_; }
    int unregistrations() const { return unregistrations_; }

private:
    std::shared_ptr<InputMappingProvider> provider_;
    int registrations_ = 0, unregistrations_ = 0;
};

} // namespace services
