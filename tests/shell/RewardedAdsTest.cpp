/*
 * Plays rewarded ads through a local ad service and follows them from the load to the ShowResult
 * given to the caller. Ready loads an ad, Show passes a callback that appends to results, and
 * Advance moves the clock through the ad and the wait after it. The outcome is set on the service
 * before the ad is shown. The mixer's levels are compared with the volumes that the fixture sets.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "engine/Scene.h"
#include "game/GameScenes.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/InterstitialRewardedManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "engine/ui/Text.h"
#include "game/ui/popup/UIPopupToast.h"
#include "services/LocalAnalyticsService.h"
#include "services/LocalRewardedAdService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"

namespace {

using game::ShowResult;
using services::LocalRewardedAdService;
using Outcome = services::LocalRewardedAdService::Outcome;

class RewardedAdsTest : public testsupport::TestWorld {
protected:
    RewardedAdsTest() {
        game::RegisterScenes();
        engine::SceneManager::LoadScene("MainGame");
        Frame();
        manager = game::InterstitialRewardedManager::Instance();
        // The two volumes differ, so a restore that swapped music and effects would show.
        game::OptionManager::Instance()->SetBGMVolume(0.5f);
        game::OptionManager::Instance()->SetSoundVolume(0.8f);
    }
    /// Initialises and waits until the first ad has loaded.
    void Ready() {
        manager->Init();
        Advance(1);
        ASSERT_TRUE(manager->rewardedAd);
    }
    void Show(const std::string& type = "free_gem") {
        manager->ShowAds(type, [this](ShowResult r) { results.push_back(r); });
    }
    float Decibels(const char* parameter) {
        float db = 1;
        game::SoundManager::Instance()->mixer->GetFloat(parameter, db);
        return db;
    }

    // Member initialisers run before the constructor's body, so both services are in the registry
    // before MainGame loads and the manager is fetched.
    LocalRewardedAdService& ads = services::ServiceRegistry::Use<LocalRewardedAdService>();
    services::LocalAnalyticsService& analytics = services::ServiceRegistry::Use<services::LocalAnalyticsService>();
    game::InterstitialRewardedManager* manager = nullptr;
    std::vector<ShowResult> results;
};

TEST_F(RewardedAdsTest, AWatchedAdGivesFinishedOnceInEitherReportOrder) {
    // Both orders run on the same manager: the second pass calls Init again and starts from
    // emptied results.
    for (bool closeFirst : {false, true}) {
        SCOPED_TRACE(closeFirst ? "close, then reward" : "reward, then close");
        results.clear();
        ads.SetCloseBeforeReward(closeFirst);
        Ready();
        Show();
        Advance(3.1); // the ad plays, then the first report
        EXPECT_TRUE(results.empty()) << "the merge wait is 0.15 s";
        Advance(0.3);
        EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
        // Leaves time for the second of the two reports to cause a second callback; the count must
        // stay at one.
        Advance(2);
        EXPECT_EQ(results.size(), 1u);
    }
}

TEST_F(RewardedAdsTest, AnAdClosedWithoutRewardIsSkippedAndTheNextAdLoads) {
    ads.SetOutcome(Outcome::Skipped);
    Ready();
    Show();
    Advance(3.05);
    EXPECT_TRUE(results.empty());
    Advance(0.2);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Skipped});
    // One request comes from Ready and one follows the closed ad, so a skipped ad is replaced as
    // well.
    EXPECT_EQ(ads.loadRequests().size(), 2u);
}

TEST_F(RewardedAdsTest, TheSoundIsMutedWhileTheAdPlaysAndRestoredAfter) {
    Ready();
    // Read after the load and before the show, as the levels that must come back.
    float music = Decibels("volume_bgm"), effects = Decibels("volume_effect");
    Show();
    Advance(0.1);
    EXPECT_FLOAT_EQ(Decibels("volume_bgm"), game::SoundManager::VolumeToDecibel(0));
    EXPECT_FLOAT_EQ(Decibels("volume_effect"), game::SoundManager::VolumeToDecibel(0));
    Advance(3.5);
    EXPECT_FLOAT_EQ(Decibels("volume_bgm"), music);
    EXPECT_FLOAT_EQ(Decibels("volume_effect"), effects);
    // Ties the saved level to the 0.5 set in the fixture. Without it, a mixer that was already
    // muted before the ad would pass the comparisons above.
    EXPECT_FLOAT_EQ(music, game::SoundManager::VolumeToDecibel(0.5f));
}

TEST_F(RewardedAdsTest, AnAdThatFailsToShowGivesFailedAndRestoresTheSound) {
    Ready();
    // Set after Ready, so the load succeeds and only the show fails. The result is there within
    // 0.1 s, without the 3 s of a played ad.
    ads.SetOutcome(Outcome::FailToShow);
    Show();
    Advance(0.1);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    EXPECT_FLOAT_EQ(Decibels("volume_bgm"), game::SoundManager::VolumeToDecibel(0.5f));

    // the used ad cannot show again: a new one is loaded and shown for the next caller
    ads.SetOutcome(Outcome::Watched);
    results.clear();
    Show();
    Advance(4);
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Finished});
}

TEST_F(RewardedAdsTest, ASecondShowWhileAnAdIsOnScreenIsIgnored) {
    Ready();
    Show();
    std::vector<ShowResult> second;
    // The second caller has its own list, so a result sent to the wrong caller would be seen. An
    // ignored call gets no callback at all, not even Failed.
    manager->ShowAds("ads_buff", [&](ShowResult r) { second.push_back(r); });
    Advance(4);
    EXPECT_EQ(results.size(), 1u);
    EXPECT_TRUE(second.empty());
    EXPECT_EQ(ads.showCount(), 1);
}

TEST_F(RewardedAdsTest, ShowingWhileTheNextAdStillLoadsFailsAtOnce) {
    Ready();
    Show();
    Advance(3.5); // watched; the next load has started
    // Either state will do for this test: a load is under way, or no ad is held.
    ASSERT_TRUE(manager->isAdmbAdLoading || !manager->rewardedAd);
    results.clear();
    Show();
    // No time passes after Show, so the callback has to run inside ShowAds itself.
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
}

TEST_F(RewardedAdsTest, WithNoAdLoadedTheCallerIsToldAndAToastShows) {
    // Set before Init so that the very first load fails. That gives one counted failure and leaves
    // no ad to show.
    ads.SetLoadError(services::AdError{3, "no fill"});
    manager->Init();
    Advance(1);
    EXPECT_FALSE(manager->rewardedAd);
    EXPECT_EQ(manager->googleAdsFailCounts, 1);
    Show();
    EXPECT_EQ(results, std::vector<ShowResult>{ShowResult::Failed});
    Frame();
    auto* toast = game::OutgameController::Instance()->uiPopupToast.get();
    ASSERT_NE(toast, nullptr);
    ASSERT_TRUE(toast->toastText);
    EXPECT_EQ(toast->toastText->text, "No ads are available right now. Please try again later.");
    EXPECT_EQ(ads.loadRequests().size(), 2u); // a new load was asked for
}

TEST_F(RewardedAdsTest, EachShowIsCountedForItsRewardAndPaidImpressionsReachAnalytics) {
    Ready();
    Show("ads_double_rest_reward");
    Advance(4);
    // The string given to ShowAds comes back as the "type" parameter of the first event; the paid
    // impression is a separate event that follows it.
    ASSERT_EQ(analytics.events().size(), 2u);
    EXPECT_EQ(analytics.events()[0].name, "ads_rewarded");
    EXPECT_TRUE(analytics.events()[0].custom);
    EXPECT_EQ(analytics.events()[0].parameters["type"], "ads_double_rest_reward");
    EXPECT_EQ(analytics.events()[1].name, "paid_ad_impression");
    EXPECT_EQ(analytics.events()[1].parameters["valuemicros"], 1500);
}

} // namespace
