/*
 * Plays ads as timed steps on MainThread's queue: a load adds an entry to ads_, Show marks it used
 * and schedules Finish, and Finish sends the reward and close reports. The steps carry the handle
 * and look the entry up again, since Destroy may erase it between frames. One ad plays at a time,
 * guarded by playing_.
 */
#include "services/LocalRewardedAdService.h"

namespace services {

void LocalRewardedAdService::Initialize(InitDone onDone) {
    ++initializeCount_;
    MainThread::Post([onDone = std::move(onDone)] {
        if (onDone) onDone({AdapterStatus{"LocalAds", "local stand-in", 0, "Ready"}});
    });
}

void LocalRewardedAdService::LoadRewardedAd(const std::string& adUnitId, Loaded onLoaded, LoadFailed onFailed) {
    loadRequests_.push_back(adUnitId);
    if (loadError_) {
        MainThread::PostAfter(loadSeconds_, [error = *loadError_, onFailed = std::move(onFailed)] {
            if (onFailed) onFailed(error);
        });
        return;
    }
    // The handle is taken at the call, but the ad exists only once the delay has passed; until
    // then CanShowAd is false for it.
    AdHandle handle = nextHandle_++;
    MainThread::PostAfter(loadSeconds_, life_.Bind([this, handle, adUnitId, onLoaded = std::move(onLoaded)] {
        // Stored before onLoaded runs, so that callback can already set events or show the ad.
        ads_[handle] = Ad{adUnitId, false, {}};
        if (onLoaded) onLoaded(handle);
    }));
}

bool LocalRewardedAdService::CanShowAd(AdHandle ad) const {
    auto it = ads_.find(ad);
    return it != ads_.end() && !it->second.shown && !playing_;
}

void LocalRewardedAdService::SetEvents(AdHandle ad, AdEvents events) {
    if (auto it = ads_.find(ad); it != ads_.end()) it->second.events = std::move(events);
}

void LocalRewardedAdService::Show(AdHandle ad, Rewarded onReward) {
    auto it = ads_.find(ad);
    if (it == ads_.end()) return;
    ++showCount_;
    // A refused Show leaves the ad's shown flag alone: after FailToShow a fresh ad can be tried
    // again once the outcome changes.
    if (it->second.shown || playing_ || outcome_ == Outcome::FailToShow) {
        MainThread::Post(life_.Bind([this, ad] {
            auto found = ads_.find(ad);
            if (found != ads_.end() && found->second.events.onFailedToShow)
                found->second.events.onFailedToShow(AdError{3, "the ad could not be shown"});
        }));
        return;
    }
    it->second.shown = true;
    // Set at the call, not in the posted step, so a second Show in the same frame is refused.
    playing_ = true;
    MainThread::Post(life_.Bind([this, ad] {
        auto found = ads_.find(ad);
        if (found == ads_.end()) return;
        if (found->second.events.onOpening) found->second.events.onOpening();
        if (found->second.events.onPaid) found->second.events.onPaid(paidValue_);
    }));
    // Counted from Show: with the defaults, an ad shown at 10.0 s finishes in the first pump at or
    // after 13.0 s, and its second report follows at least 0.05 s later.
    MainThread::PostAfter(playSeconds_,
                          life_.Bind([this, ad, onReward = std::move(onReward)] { Finish(ad, onReward); }));
}

void LocalRewardedAdService::Finish(AdHandle ad, Rewarded onReward) {
    // Cleared even if the ad was destroyed meanwhile, and before the reports, so their callbacks
    // can show another ad.
    playing_ = false;
    auto close = life_.Bind([this, ad] {
        auto found = ads_.find(ad);
        if (found != ads_.end() && found->second.events.onClosed) found->second.events.onClosed();
    });
    auto reward = [onReward] {
        if (onReward) onReward(AdReward{"reward", 1});
    };
    if (outcome_ == Outcome::Skipped) {
        close();
        return;
    }
    if (closeBeforeReward_) {
        close();
        MainThread::PostAfter(reportGap_, reward);
    } else {
        reward();
        MainThread::PostAfter(reportGap_, close);
    }
}

void LocalRewardedAdService::Destroy(AdHandle ad) { ads_.erase(ad); }

void LocalRewardedAdService::OpenAdInspector(InspectorClosed onClosed) {
    ++inspectorOpenCount_;
    MainThread::Post([error = inspectorError_, onClosed = std::move(onClosed)] {
        if (onClosed) onClosed(error);
    });
}

} // namespace services
