// The rewarded-video ad service: initialise, load an ad for an ad unit, show it with a reward callback,
// and the events of a shown ad. Ads are named by a handle; every answer arrives on the game's thread.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

namespace services {

struct AdapterStatus {
    std::string name;
    std::string description;
    int latencyMillis = 0;
    std::string state; // "Ready" or "NotReady"
};

struct AdError {
    int code = 0;
    std::string message;
};

struct AdReward {
    std::string type;
    double amount = 0;
};

/// A paid impression: its value in micro-units of the currency.
struct AdValue {
    std::int64_t valueMicros = 0;
    std::string currencyCode;
};

using AdHandle = int;

/// Events of one loaded ad once it is shown.
struct AdEvents {
    std::function<void()> onOpening;
    std::function<void(const AdError&)> onFailedToShow;
    std::function<void()> onClosed;
    std::function<void(const AdValue&)> onPaid;
};

class RewardedAdService {
public:
    using InitDone = std::function<void(const std::vector<AdapterStatus>&)>;
    using Loaded = std::function<void(AdHandle)>;
    using LoadFailed = std::function<void(const AdError&)>;
    using Rewarded = std::function<void(const AdReward&)>;

    virtual ~RewardedAdService() = default;

    virtual void Initialize(InitDone onDone) = 0;
    virtual void LoadRewardedAd(const std::string& adUnitId, Loaded onLoaded, LoadFailed onFailed) = 0;
    virtual bool CanShowAd(AdHandle ad) const = 0;
    virtual void SetEvents(AdHandle ad, AdEvents events) = 0;
    virtual void Show(AdHandle ad, Rewarded onReward) = 0;
    /// Releases a loaded ad; its events are no longer called.
    virtual void Destroy(AdHandle ad) = 0;
    /// Called when the ad inspector closes: its error, or none.
    using InspectorClosed = std::function<void(const std::optional<AdError>&)>;
    /// The ad network's inspector of the ad units, a developer's tool.
    virtual void OpenAdInspector(InspectorClosed onClosed) = 0;
};

} // namespace services
