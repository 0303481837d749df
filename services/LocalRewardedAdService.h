// The default ad service: a loaded ad "plays" for a few seconds of unscaled game time and then ends
// the way the test chose: watched (reward and close, in the order chosen), skipped (closed without
// reward) or failed to show. Loads succeed after a short delay unless told to fail.
#pragma once

#include <map>
#include <optional>
#include <string>
#include <vector>

#include "services/MainThread.h"
#include "services/RewardedAdService.h"

namespace services {

class LocalRewardedAdService final : public RewardedAdService {
public:
    void Initialize(InitDone onDone) override;
    void LoadRewardedAd(const std::string& adUnitId, Loaded onLoaded, LoadFailed onFailed) override;
    bool CanShowAd(AdHandle ad) const override;
    void SetEvents(AdHandle ad, AdEvents events) override;
    void Show(AdHandle ad, Rewarded onReward) override;
    void Destroy(AdHandle ad) override;
    /// Closes at once, with the error a test set.
    void OpenAdInspector(InspectorClosed onClosed) override;

    // --- steering
    enum class Outcome { Watched, Skipped, FailToShow };
    void SetOutcome(Outcome outcome) { outcome_ = outcome; }
    /// Watched ads report the close before the reward (the service does not promise an order).
    void SetCloseBeforeReward(bool v) { closeBeforeReward_ = v; }
    /// Seconds between the two reports of a watched ad.
    void SetReportGap(double seconds) { reportGap_ = seconds; }
    /// The next loads fail with this error (none: they succeed).
    void SetLoadError(std::optional<AdError> error) { loadError_ = std::move(error); }
    void SetLoadSeconds(double seconds) { loadSeconds_ = seconds; }
    void SetPlaySeconds(double seconds) { playSeconds_ = seconds; }
    /// The paid value reported when an ad opens.
    void SetPaidValue(AdValue value) { paidValue_ = std::move(value); }
    void SetInspectorError(std::optional<AdError> error) { inspectorError_ = std::move(error); }

    // --- what was asked
    int initializeCount() const { return initializeCount_; }
    const std::vector<std::string>& loadRequests() const { return loadRequests_; }
    int showCount() const { return showCount_; }
    int inspectorOpenCount() const { return inspectorOpenCount_; }
    size_t liveAds() const { return ads_.size(); }
    bool playing() const { return playing_; }

private:
    struct Ad {
        std::string unit;
        bool shown = false;
        AdEvents events;
    };
    void Finish(AdHandle ad, Rewarded onReward);

    std::map<AdHandle, Ad> ads_;
    AdHandle nextHandle_ = 1;
    Outcome outcome_ = Outcome::Watched;
    bool closeBeforeReward_ = false;
    double reportGap_ = 0.05;
    std::optional<AdError> loadError_;
    double loadSeconds_ = 0.5;
    double playSeconds_ = 3.0;
    AdValue paidValue_{1500, "USD"};
    int initializeCount_ = 0;
    std::vector<std::string> loadRequests_;
    int showCount_ = 0;
    std::optional<AdError> inspectorError_;
    int inspectorOpenCount_ = 0;
    bool playing_ = false;
    Lifetime life_;
};

} // namespace services
