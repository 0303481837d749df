/*
 * Takes a rewarded ad from initialisation through loading and showing to the result handed to the
 * caller. Init starts the service, whose reply starts the first load. ShowAds plays the held ad,
 * or replaces one that cannot be shown and plays the new one on arrival. The service reports back
 * through callbacks that hold a Ref to the manager and do nothing once it no longer resolves. The
 * caller's function waits in a single slot that also marks the manager as busy, and the slot is
 * emptied before the function is called.
 */
#include "game/shell/InterstitialRewardedManager.h"

#include "engine/Application.h"
#include "engine/Ref.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "game/ui/UiText.h"
#include "services/ServiceRegistry.h"

namespace game {

InterstitialRewardedManager* InterstitialRewardedManager::Instance() {
    return SceneInstance<InterstitialRewardedManager>::Instance();
}

VideoAdsManager* VideoAdsManager::Instance() { return SceneInstance<VideoAdsManager>::Instance(); }

void InterstitialRewardedManager::Init() {
    if (isInited) return;
    engine::Ref<InterstitialRewardedManager> self(this);
    services::ServiceRegistry::Ads().Initialize([self](const std::vector<services::AdapterStatus>& adapters) {
        auto* me = self.get();
        if (!me) return;
        for (const auto& a : adapters)
            Debug::Log("Adapter: " + a.name + ", Description: " + a.description +
                       ", Latency: " + std::to_string(a.latencyMillis) + ", State: " + a.state);
        me->RequestAndLoadRewardedAd();
        me->isInited = true;
    });
    // If the service replied inside Initialize, isInited is already true here; otherwise the
    // loading screen is taken down now instead of waiting for the ad service.
    if (!isInited)
        if (auto* outgame = OutgameController::Instance()) outgame->HideLoading();
}

std::string InterstitialRewardedManager::AdUnitId() const {
    if (ApplicationEx::platform() != APP_PLATFORM::Android) return "unexpected_platform";
    SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!setting) return {}; // the remote settings come with the login
    return ApplicationEx::EditorControllerData().PlatformType == PlatformType::GALAXY
               ? setting->GalaxyAdmobTervaloRewardedKey
               : setting->AndroidAdmobTervaloRewardedKey;
}

// isAdmbAdLoading keeps a second load from starting while one is running. It is raised before the
// service is called, so a reply that arrives inside LoadRewardedAd can clear it again.
void InterstitialRewardedManager::RequestAndLoadRewardedAd() {
    if (isAdmbAdLoading || ApplicationEx::isEditor()) return;
    isAdmbAdLoading = true;
    auto& ads = services::ServiceRegistry::Ads();
    // From here until OnLoaded rewardedAd is empty, so a ShowAds call in between answers Failed at
    // once instead of using a destroyed handle.
    if (rewardedAd) {
        ads.Destroy(*rewardedAd);
        rewardedAd.reset();
    }
    engine::Ref<InterstitialRewardedManager> self(this);
    ads.LoadRewardedAd(
        AdUnitId(),
        [self](services::AdHandle ad) {
            auto* me = self.get();
            if (!me) return;
            // The handle is stored first because ShowAdmobAds below reads it from rewardedAd.
            me->OnLoaded(ad);
            services::AdEvents events;
            events.onOpening = [self] {
                if (auto* m = self.get()) m->OnOpening();
            };
            events.onFailedToShow = [self](const services::AdError& e) {
                if (auto* m = self.get()) m->OnFailed(e);
            };
            events.onClosed = [self] {
                if (auto* m = self.get()) m->OnClosed();
            };
            events.onPaid = [self](const services::AdValue& v) {
                if (auto* m = self.get()) m->OnPaidEvent(v);
            };
            // Attached before the ad can be shown a few lines down, so its opening, closing or
            // failure is not missed.
            services::ServiceRegistry::Ads().SetEvents(ad, std::move(events));
            // True when ShowAds is waiting for this load. It is cleared first, so a later load in
            // the background only stores its ad.
            if (me->showWhenLoaded_) {
                me->showWhenLoaded_ = false;
                me->ShowAdmobAds();
            }
        },
        [self](const services::AdError& error) {
            if (auto* me = self.get()) me->OnFailedToLoaded(error);
        });
}

void InterstitialRewardedManager::OnLoaded(services::AdHandle ad) {
    isAdmbAdLoading = false;
    rewardedAd = ad;
}

// A failed load in the background is only counted and logged; a caller hears of it only when
// waiting for this very ad. No retry starts here: rewardedAd stays empty, so the next ShowAds
// requests another load.
void InterstitialRewardedManager::OnFailedToLoaded(const services::AdError& error) {
    isAdmbAdLoading = false;
    ++googleAdsFailCounts;
    Debug::Log("InterstitialRewardedManager: rewarded ad failed to load: " + error.message);
    if (showWhenLoaded_) {
        showWhenLoaded_ = false;
        FailCaller();
    }
}

// Reports Failed at once, without the merging wait. The slot is emptied before the call, so the
// callback may itself call ShowAds without being turned away; with an empty slot nothing happens.
// The explicit clearing matters because a moved-from std::function is left in an unspecified
// state.
void InterstitialRewardedManager::FailCaller() {
    auto callback = std::move(onAdvertisementComplete);
    onAdvertisementComplete = {};
    if (callback) callback(ShowResult::Failed);
}

void InterstitialRewardedManager::ShowAds(const std::string& eventType, std::function<void(ShowResult)> onComplete) {
    if (!rewardedAd) {
        if (auto* outgame = OutgameController::Instance()) {
            outgame->HideLoading();
            outgame->ShowToast(UiText("message_no_ad_avail"));
        }
        RequestAndLoadRewardedAd();
        // the caller is told, so that it does not wait for an ad that never comes
        if (onComplete) onComplete(ShowResult::Failed);
        return;
    }
    // Checked before the slot is written, because overwriting it would leave the earlier caller
    // without a result.
    if (onAdvertisementComplete) {
        Debug::Log("InterstitialRewardedManager: Already trying to show ads!");
        return;
    }
    onAdvertisementComplete = std::move(onComplete);
    services::ServiceRegistry::Analytics().LogCustomEvent("ads_rewarded", {{"type", eventType}});
    // Each show starts from Failed; a Finished left over from the previous ad would otherwise
    // outrank this ad's Skipped.
    proccessResult = ShowResult::Failed;

    if (services::ServiceRegistry::Ads().CanShowAd(*rewardedAd)) {
        ShowAdmobAds();
    } else if (isAdmbAdLoading) {
        Debug::Log("InterstitialRewardedManager: the rewarded ad is still loading");
        FailCaller();
    } else {
        // Raised before the request, so that even a reply arriving inside the call sees it. The
        // caller stays in onAdvertisementComplete until the new ad has played or failed.
        showWhenLoaded_ = true;
        RequestAndLoadRewardedAd();
    }
}

// Needs a value in rewardedAd: ShowAds checks for one, and the load callback runs OnLoaded first.
// The muting is undone by RestoreVolumes when the ad closes or fails to show.
void InterstitialRewardedManager::ShowAdmobAds() {
    if (auto* sound = SoundManager::Instance()) {
        sound->MuteBGM();
        sound->MuteEffectVolume();
    }
    engine::Ref<InterstitialRewardedManager> self(this);
    services::ServiceRegistry::Ads().Show(*rewardedAd, [self](const services::AdReward& reward) {
        if (auto* me = self.get()) me->OnRewarded(reward);
    });
}

// The levels come from the player's options, not from a copy taken at muting, so repeated calls
// give the same result.
void InterstitialRewardedManager::RestoreVolumes() {
    auto* sound = SoundManager::Instance();
    auto* options = OptionManager::Instance();
    if (!sound || !options) return;
    sound->SetBGMVolume(options->BGMVolume());
    sound->SetEffectVolume(options->SoundVolume());
}

void InterstitialRewardedManager::OnOpening() { Debug::Log("InterstitialRewardedManager: rewarded ad opened"); }

void InterstitialRewardedManager::OnFailed(const services::AdError& error) {
    Debug::Log("InterstitialRewardedManager: rewarded ad failed to show, code " + std::to_string(error.code) +
               ": " + error.message);
    RestoreVolumes();
    FailCaller();
}

void InterstitialRewardedManager::OnRewarded(const services::AdReward& reward) {
    Debug::Log("InterstitialRewardedManager: reward " + reward.type);
    onAdvertisementCompleteProccess(ShowResult::Finished);
}

// Skipped is provisional here, since a reward reported before or during the wait still wins. The
// next load also destroys the ad that was just shown.
void InterstitialRewardedManager::OnClosed() {
    RestoreVolumes();
    onAdvertisementCompleteProccess(ShowResult::Skipped);
    RequestAndLoadRewardedAd();
}

void InterstitialRewardedManager::OnPaidEvent(const services::AdValue& value) {
    Debug::Log("InterstitialRewardedManager: paid " + std::to_string(value.valueMicros) + " " + value.currencyCode);
    if (auto* analytics = AnalyticsController::Instance()) analytics->AdRewardValueLog(value);
}

// If closing comes first, Failed becomes Skipped and the wait starts; a reward 0.1 s later raises
// it to Finished, which is what the caller gets. isProcess keeps that second report from starting
// a second wait.
void InterstitialRewardedManager::onAdvertisementCompleteProccess(ShowResult result) {
    if (proccessResult != ShowResult::Finished) proccessResult = result;
    if (!isProcess) StartCoroutine(MergeWait());
}

engine::Routine InterstitialRewardedManager::MergeWait() {
    isProcess = true;
    co_await engine::WaitForSeconds(0.15f);
    // When closing follows the reward by more than the wait, Finished has already been delivered,
    // and the second wait finds the slot empty unless a new ad was requested meanwhile.
    auto callback = std::move(onAdvertisementComplete);
    onAdvertisementComplete = {};
    if (callback) callback(proccessResult);
    isProcess = false;
}

} // namespace game
