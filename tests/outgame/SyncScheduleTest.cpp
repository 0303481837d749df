// The controller's player-data sync schedule and the periodic routines of the signed-in time.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/LocalServerCache.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/SupportLinkSender.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "support/SignedInWorld.h"

namespace {

using game::OutgameController;

// One sync the controller handed to the backend client, answered by the test.
struct SentSync {
    // The hook below fills these members by position, so their order must match its braces. The
    // defaults differ from what the tests expect of a normal sync: false, and a delay of 0 or
    // more.
    bool localCacheLost = true;
    std::string origin;
    float delay = -1;
    std::function<void()> succeed;
    std::function<void(const std::string&)> fail;
};

// Puts a recorder in place of the controller's static sync hook. A request stays pending in sent
// until the test calls its succeed or fail, so a test can look at the state while a sync is under
// way.
class SyncScheduleTest : public testsupport::SignedInWorld {
protected:
    SyncScheduleTest() {
        OutgameController::playerDataSync = [this](bool lost, const std::string& origin, std::function<void()> ok,
                                                   std::function<void(const std::string&)> fail, float delay) {
            sent.push_back({lost, origin, delay, std::move(ok), std::move(fail)});
        };
    }
    // The hook is static and its lambda holds this fixture's this pointer, so it must be cleared
    // before the fixture goes.
    ~SyncScheduleTest() override { OutgameController::playerDataSync = nullptr; }

    /// Asks for a sync and counts what comes back.
    void Sync(bool force, const std::string& origin = "Test", bool dontBlock = false, float delay = 0) {
        controller->SyncPlayerData(
            force, origin, [this] { ++completed; }, dontBlock, [this] { ++failed; }, delay);
    }

    std::vector<SentSync> sent;
    int completed = 0, failed = 0;
};

TEST_F(SyncScheduleTest, NotSignedInNothingRunsNotEvenTheCompletion) {
    client->isLoggedIn = false;
    Sync(true);
    Sync(false);
    EXPECT_TRUE(sent.empty());
    // Unlike a sync skipped as too recent, which still completes, one asked for while signed out
    // gives the caller no completion to wait for.
    EXPECT_EQ(completed, 0);
}

TEST_F(SyncScheduleTest, AnUnforcedSyncWaitsSixtySecondsAfterTheLastSuccessAForcedOneNever) {
    Advance(30);
    Sync(false);
    EXPECT_TRUE(sent.empty()) << "the first 60 s after start count as too recent";
    EXPECT_EQ(completed, 1) << "a skipped sync still completes";

    // Still at 30 s, inside the window that held back the unforced sync a moment ago.
    Sync(true, "UIPopupUpgrade", false, 5);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_FALSE(sent[0].localCacheLost);
    EXPECT_EQ(sent[0].origin, "UIPopupUpgrade");
    EXPECT_FLOAT_EQ(sent[0].delay, 5);
    EXPECT_TRUE(controller->IsShowLoading());
    sent[0].succeed();
    EXPECT_FALSE(controller->IsShowLoading());
    EXPECT_EQ(completed, 2);
    // The stamp is the time of the success in whole seconds, so the next unforced sync has to wait
    // until 90.
    EXPECT_EQ(controller->TimeSyncPlayerData, 30);

    Advance(30);
    Sync(false);
    EXPECT_EQ(sent.size(), 1u) << "30 s after a success: skipped";
    EXPECT_EQ(completed, 3);
    // Now at 30 + 30 + 30.1 = 90.1 s, which is 60.1 s after the stamp of 30.
    Advance(30.1);
    Sync(false);
    EXPECT_EQ(sent.size(), 2u) << "60 s after: sent";
}

TEST_F(SyncScheduleTest, EachFailureReasonHasItsOwnOutcome) {
    struct Case {
        std::string reason;
        bool dontBlock;
        std::string alertPart; // empty: no alert
        int completed, failed;
    };
    // The cases share one controller and its alerts, so the ban must stay last: accepting its
    // alert opens another, which a later case would count as its own.
    const Case cases[] = {
        {"data_collision", false, "another device", 0, 1},
        {"unknown", false, "CODE: 121", 0, 1},
        {"data_collision", true, "", 1, 0}, // a background sync fails silently, as if it had gone through
        {"ban", true, "suspended", 0, 1},   // but a ban always shows
    };
    for (const Case& c : cases) {
        sent.clear();
        completed = failed = 0;
        const int32_t stamp = controller->TimeSyncPlayerData;
        Sync(true, "Case", c.dontBlock);
        ASSERT_EQ(sent.size(), 1u);
        sent[0].fail(c.reason);
        EXPECT_FALSE(controller->IsShowLoading()) << c.reason << ": the alert must be reachable";
        EXPECT_EQ(completed, c.completed) << c.reason;
        EXPECT_EQ(failed, c.failed) << c.reason;
        EXPECT_EQ(controller->TimeSyncPlayerData, stamp) << c.reason << ": only a success moves the stamp";
        Advance(0.5);
        const auto alerts = AlertTexts();
        if (c.alertPart.empty()) {
            EXPECT_TRUE(alerts.empty()) << c.reason;
        } else {
            ASSERT_EQ(alerts.size(), 1u) << c.reason;
            EXPECT_NE(alerts[0].find(c.alertPart), std::string::npos) << alerts[0];
            auto* alert = AlertsUnder(game::UIManager::kPopupCanvas)[0]->GetComponent<game::UIPopupAlert>();
            // Accepting closes the alert, so the next case starts with none on screen.
            alert->OnAcceptButton();
            Advance(0.5);
        }
    }
    // the ban's button asks for the support portal first; with no help desk in this edition it says so,
    // and its button ends the game
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    const auto portal = AlertTexts();
    ASSERT_EQ(portal.size(), 1u);
    EXPECT_EQ(portal[0], game::UiText(game::SupportLinkSender::kNoPortalMessage));
    // Both canvases are searched, so the portal alert is accepted whichever of the two it was
    // opened under.
    for (const char* canvas : {game::UIManager::kPopupCanvas, game::UIManager::kPopupCanvasOverLoading})
        for (auto* shown : AlertsUnder(canvas)) shown->GetComponent<game::UIPopupAlert>()->OnAcceptButton();
    EXPECT_TRUE(engine::Application::IsQuitRequested()) << "the ban alert's button quits";
}

TEST_F(SyncScheduleTest, TheOneSecondRoutineSavesTheCacheEveryThirdSecondAndEveryTenthWhilePowerSaving) {
    controller->StartLoginRoutines();
    const auto saves = [] { return OutgameController::LocalCacheSaveCount(); };
    // The save count is static and keeps growing, so the checks compare it with a starting value.
    const uint64_t start = saves();
    Advance(2.5);
    EXPECT_EQ(saves(), start) << "2 s is not more than 2 s";
    // At 3.1 s the third one-second pass has run, the first to find more than 2 s gone since the
    // mark.
    Advance(0.6);
    EXPECT_EQ(saves(), start + 1);
    EXPECT_TRUE(game::LocalServerCache::Exists("PLAYER1"));
    Advance(3);
    EXPECT_EQ(saves(), start + 2);

    // a frame that covers 3 s at once is one pass and one save
    Frame(3.0);
    Frame();
    EXPECT_EQ(saves(), start + 3);

    controller->ShowPowerSavingCanvas();
    // Taken just after a save, so the ten seconds of power saving count from here: nothing at 9.5
    // s, one save by 10.5 s.
    const uint64_t saving = saves();
    Advance(9.5);
    EXPECT_EQ(saves(), saving);
    Advance(1);
    EXPECT_EQ(saves(), saving + 1);
}

TEST_F(SyncScheduleTest, TheIdleSyncRunsOnlyInPowerSavingModeAndItsMarkMovesEitherWay) {
    // With a period of 20 s the idle mark moves at 20, 40 and 60 s, even though power saving is
    // off and nothing is sent.
    client->setting->IdleAutoSyncPeriod = 20;
    controller->StartLoginRoutines();
    Advance(61); // past the 60 s after start, so an unforced sync can go
    EXPECT_TRUE(sent.empty()) << "power saving off: nothing is sent";

    controller->ShowPowerSavingCanvas();
    // Now at 71 s. Had the mark stood still while power saving was off, a sync would already have
    // gone out here.
    Advance(10); // the idle mark moved at 60: the next chance is at 80
    EXPECT_TRUE(sent.empty());
    Advance(10);
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_EQ(sent[0].origin, "LogicOnEverySomeMinutesCoroutine");
    // The same reason raises an alert with a code when the sync is a blocking one.
    sent[0].fail("unknown");
    Advance(0.5);
    EXPECT_TRUE(AlertTexts().empty()) << "a background sync that fails shows nothing";
}

} // namespace
