/*
 * Checks which analytics events the controller sends and which it holds back because they went out
 * before. Calls go in through AnalyticsController and come out in the local analytics service,
 * whose recorded events the tests read. Once-per-device events are remembered in Prefs, while
 * summon and ad milestones are remembered in counters on the signed-in user.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Prefs.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/AnalyticsController.h"
#include "services/LocalAnalyticsService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"

namespace {

using game::AnalyticsController;
using EV = game::AnalyticsController::EVENTNAME;
using Names = std::vector<std::string>;

class AnalyticsTest : public testsupport::TestWorld {
protected:
    // The member sent is initialised before this body runs, so the local service is already
    // registered when the controller is created.
    AnalyticsTest() { engine::SceneObject::Create("Analytics").AddComponent<AnalyticsController>(); }
    services::LocalAnalyticsService& sent = services::ServiceRegistry::Use<services::LocalAnalyticsService>();
};

TEST_F(AnalyticsTest, OncePerDeviceEventsAreSentOnceAndRemembered) {
    auto* analytics = AnalyticsController::Instance();
    ASSERT_NE(analytics, nullptr);
    analytics->SingleEventPush(EV::tutorial_event);
    analytics->SingleEventPush(EV::tutorial_event);
    analytics->SingleEventPush(EV::firstbosskill_event);
    EXPECT_EQ(sent.eventNames(), (Names{"tutorial_event", "firstbosskill_event"}));
    // The memory is a Prefs flag under "EVENTNAME_" plus the event's name. Changing that prefix
    // would make devices send their old events again.
    EXPECT_EQ(engine::Prefs::GetInt("EVENTNAME_tutorial_event"), 1);

    // a device that sent it in an earlier run
    engine::Prefs::SetInt("EVENTNAME_nickname_event", 1);
    analytics->SingleEventPush(EV::nickname_event);
    // Still two: the flag set by hand is enough to hold the event back, though this run never sent
    // it.
    EXPECT_EQ(sent.events().size(), 2u);
}

TEST_F(AnalyticsTest, EventsNamedByTheirValue) {
    struct Case {
        EV event;
        long long value;
        const char* name;
    };
    // The value becomes part of the name for some events only: growth_event with 30 puts it in the
    // middle, Stage_Clear with 7 at the end, and tutorial_event with 9 ignores it. The gem events
    // lose their "_event" ending.
    const Case cases[] = {
        {EV::growth_event, 30, "growth30_event"},  {EV::Stage_Clear, 7, "Stage_Clear_7"},
        {EV::Main_Tutorial, 12, "Main_Tutorial_12"}, {EV::New_User_Reward, 3, "New_User_Reward_3"},
        {EV::total_gem_event, 500, "total_gem"},   {EV::acquired_gem_event, 1, "acquired_gem"},
        {EV::use_gem_event, 1, "use_gem"},         {EV::Special_Daily_Reward, 4, "Special_Daily_Reward"},
        {EV::tutorial_event, 9, "tutorial_event"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(AnalyticsController::EventNameFor(c.event, c.value), c.name);
    }
    // sent every time, never remembered
    AnalyticsController::Instance()->SingleEventPush(EV::Stage_Clear, 7, false);
    // With false as the last argument the repeat goes out too, and no flag is left in Prefs.
    AnalyticsController::Instance()->SingleEventPush(EV::Stage_Clear, 7, false);
    EXPECT_EQ(sent.eventNames(), (Names{"Stage_Clear_7", "Stage_Clear_7"}));
    EXPECT_FALSE(engine::Prefs::HasKey("EVENTNAME_Stage_Clear"));
}

TEST_F(AnalyticsTest, PaidImpressionCarriesItsValueInMicros) {
    AnalyticsController::Instance()->AdRewardValueLog({123456789012, "KRW"});
    ASSERT_EQ(sent.events().size(), 1u);
    EXPECT_EQ(sent.events()[0].name, "paid_ad_impression");
    // The whole parameter object is compared, so the currency must not appear in it. The amount is
    // too large for 32 bits, which shows that it is not narrowed on the way.
    EXPECT_EQ(sent.events()[0].parameters.dump(), "{\"valuemicros\":123456789012}");
}

class MilestoneTest : public testsupport::TestWorld {
protected:
    MilestoneTest() {
        auto& holder = engine::SceneObject::Create("Backend");
        backend = &holder.AddComponent<game::ServerNetworkManager>();
        // The milestone counters live on this user, so the tests can set them up and read them
        // through backend.
        backend->user = std::make_shared<game::UserModel>();
        holder.AddComponent<AnalyticsController>();
    }
    game::ServerNetworkManager* backend = nullptr;
    services::LocalAnalyticsService& sent = services::ServiceRegistry::Use<services::LocalAnalyticsService>();
};

TEST_F(MilestoneTest, SummonMilestonesAreSentInOrderOncePerPlayer) {
    auto* analytics = AnalyticsController::Instance();
    // 75 passes 10, 30, 50 and 70, and each is sent. The counter then holds the last milestone
    // passed, 70, not the count of 75, and 90 adds nothing because no further milestone lies
    // between.
    analytics->SummonEvent(75);
    EXPECT_EQ(sent.eventNames(), (Names{"Gacha_10", "Gacha_30", "Gacha_50", "Gacha_70"}));
    EXPECT_EQ(backend->user->LastSummonLogCount, 70);
    analytics->SummonEvent(90);
    EXPECT_EQ(sent.events().size(), 4u);

    backend->user->LastSummonLogCount = 250;
    // From 250 only 300 is left, however large the count. It is the last milestone, so 5000 sends
    // nothing more.
    analytics->SummonEvent(1000);
    EXPECT_EQ(sent.eventNames().back(), "Gacha_300");
    EXPECT_EQ(sent.events().size(), 5u);
    analytics->SummonEvent(5000);
    EXPECT_EQ(sent.events().size(), 5u);
}

TEST_F(MilestoneTest, AdMilestonesSkipPlayersWithABasicPackage) {
    auto* analytics = AnalyticsController::Instance();
    analytics->AdRewardEvent(12);
    EXPECT_EQ(sent.eventNames(), (Names{"Reward_5", "Reward_10"}));
    EXPECT_EQ(backend->user->LastFreeGemRewardLogCount, 10);
    // The counter stands at 10, so 150 sends the six milestones above it, up to 100, which makes
    // eight events in all.
    analytics->AdRewardEvent(150);
    EXPECT_EQ(sent.eventNames().back(), "Reward_100");
    EXPECT_EQ(sent.events().size(), 8u);

    // The marker makes silence visible: any event sent later would take its place at the back. The
    // counter goes back to 0 so that 50 would pass milestones if the package did not stop them.
    sent.LogEvent("marker");
    backend->user->LastFreeGemRewardLogCount = 0;
    backend->purchasedBasicPackageList = {"package_basic_1"};
    analytics->AdRewardEvent(50);
    EXPECT_EQ(sent.eventNames().back(), "marker");
}

TEST_F(MilestoneTest, WithoutASignedInPlayerNothingIsSent) {
    backend->user.reset();
    AnalyticsController::Instance()->SummonEvent(100);
    AnalyticsController::Instance()->AdRewardEvent(100);
    EXPECT_TRUE(sent.events().empty());
}

} // namespace
