// Rewarded video ads for the out-of-battle controller: keeps one loaded ad ready, mutes the game while an
// ad plays, and gives each caller exactly one result. The service reports the reward and the closing
// separately, in either order; a 0.15 s wait merges them, Finished winning over Skipped.
#pragma once

#include <functional>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "services/RewardedAdService.h"

namespace game {

enum class ShowResult { Finished = 0, Skipped = 1, Failed = 2 };

class InterstitialRewardedManager : public engine::Behaviour {
public:
    /// Cached, else the scene's one (never created).
    static InterstitialRewardedManager* Instance();

    /// Initialises the ad service once; the first ad is loaded when it reports back.
    void Init();
    /// Shows an ad; `eventType` names the reward in analytics ("ads_buff", "ads_double_rest_reward",
    /// "free_gem"). onComplete gets one result, or none while another ad is on its way to a caller.
    void ShowAds(const std::string& eventType, std::function<void(ShowResult)> onComplete);
    void RequestAndLoadRewardedAd();
    /// The ad unit of this edition from the remote settings; "unexpected_platform" elsewhere.
    std::string AdUnitId() const;

    // What the ad service reports.
    void OnLoaded(services::AdHandle ad);
    void OnFailedToLoaded(const services::AdError& error);
    void OnOpening();
    void OnFailed(const services::AdError& error);
    void OnRewarded(const services::AdReward& reward);
    void OnClosed();
    void OnPaidEvent(const services::AdValue& value);

    std::optional<services::AdHandle> rewardedAd;
    std::function<void(ShowResult)> onAdvertisementComplete;
    int googleAdsFailCounts = 0;
    bool isInited = false;
    bool isAdmbAdLoading = false;
    ShowResult proccessResult = ShowResult::Failed;
    bool isProcess = false;

private:
    void ShowAdmobAds();
    void RestoreVolumes();
    void onAdvertisementCompleteProccess(ShowResult result);
    void FailCaller();
    engine::Routine MergeWait();

    bool showWhenLoaded_ = false;
};

/// The PC-store edition's ad manager: rewarded ads are not offered there, so it does nothing and never
/// calls back.
class VideoAdsManager : public engine::Behaviour {
public:
    static VideoAdsManager* Instance();
    void Init() {}
    void ShowAd(std::function<void()>) {}
};

} // namespace game
