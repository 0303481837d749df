/*
 * Drives the press-and-hold helper with simulated 1 ms frames and records when each action fires,
 * measured from the latest press. A press starts a repeat on the host behaviour, whose first wait
 * is 0.15 s and whose later waits shrink; a release acts itself only if no repeat has fired yet.
 * The tests share one helper and one list of times, so the expected counts run on through a whole
 * test.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/Component.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "game/ui/common/PointUpContinue.h"
#include "support/TestWorld.h"
#include "support/UiScene.h"
#include "support/UiTouch.h"

namespace {

using game::PointUpContinue;

class PointUpContinueTest : public testsupport::TestWorld {
protected:
    PointUpContinueTest() : host(engine::SceneObject::Create("Upgrade Row").AddComponent<engine::Behaviour>()) {}

    // The start time is stored in a member because the action runs in later frames. A second press
    // overwrites it, so later times count from that press.
    void Press() {
        pressedAt = engine::Time::realtimeSinceStartup();
        hold.OnPointerDown(host, [this] { acts.push_back(engine::Time::realtimeSinceStartup() - pressedAt); });
    }
    /// Frames of 1 ms, so that each repeat lands within a millisecond of its time.
    void Hold(double seconds) { engine->RunFor(seconds, 0.001); }

    engine::Behaviour& host;
    PointUpContinue hold;
    double pressedAt = 0;
    std::vector<double> acts;
};

TEST_F(PointUpContinueTest, AShortTapActsOnceOnRelease) {
    Press();
    Hold(0.1);
    EXPECT_TRUE(acts.empty());
    hold.OnPointerUp();
    EXPECT_EQ(acts.size(), 1u);
    Hold(1.0);
    EXPECT_EQ(acts.size(), 1u);
}

TEST_F(PointUpContinueTest, AHoldRepeatsFasterAndTheReleaseDoesNotActAgain) {
    Press();
    Hold(0.5);
    ASSERT_EQ(acts.size(), 3u);
    // Each wait is 5 ms shorter than the last: 0.15, then 0.15 + 0.145 = 0.295, then 0.295 + 0.14
    // = 0.435. The fourth would come at 0.57, after the half second held.
    const double expected[] = {0.15, 0.295, 0.435};
    for (size_t i = 0; i < 3; ++i) EXPECT_NEAR(acts[i], expected[i], 0.004) << i;
    hold.OnPointerUp();
    EXPECT_EQ(acts.size(), 3u);
}

TEST_F(PointUpContinueTest, TheGapShrinksToFiveMillisecondsByTheThirtiethAction) {
    Press();
    Hold(2.4);
    ASSERT_GE(acts.size(), 31u);
    // 0.15 + 0.145 + ... + 0.005 = 2.325 s, each wait ending on the next 1 ms frame
    EXPECT_GE(acts[29], 2.324);
    // Thirty waits, each up to 1 ms late, can add 0.03 s to 2.325, which gives 2.355 and fits
    // under this bound.
    EXPECT_LE(acts[29], 2.36);
    EXPECT_NEAR(acts[30] - acts[29], 0.005, 0.0015);
    hold.OnPointerUp();
}

TEST_F(PointUpContinueTest, RepeatsRunOnRealTimeWhileTheGameIsPaused) {
    engine::Time::SetTimeScale(0);
    Press();
    Hold(0.5);
    engine::Time::SetTimeScale(1);
    EXPECT_EQ(acts.size(), 3u);
    hold.OnPointerUp();
}

TEST_F(PointUpContinueTest, ClearingAvailabilityStopsTheRepeatsAndTheReleaseTap) {
    Press();
    Hold(0.2);
    ASSERT_EQ(acts.size(), 1u);
    hold.isAvailableUpgrade = false;
    Hold(0.5);
    hold.OnPointerUp();
    EXPECT_EQ(acts.size(), 1u);

    // A press does not switch the flag back on. The 0.05 s hold ends before the first repeat is
    // due, so it is the release tap that is shown to be blocked here.
    hold.isAvailableUpgrade = false;
    Press();
    Hold(0.05);
    hold.OnPointerUp();
    EXPECT_EQ(acts.size(), 1u);
}

TEST_F(PointUpContinueTest, ASecondPressReplacesTheRunningRepeat) {
    Press();
    Hold(0.1);
    // The second press comes at 0.1 s, so its first action falls at 0.25 s and its next at 0.395
    // s, after the hold ends at 0.3 s. Had the first repeat lived on, it would have added actions
    // at 0.15 s and 0.295 s.
    Press();
    Hold(0.2);
    EXPECT_EQ(acts.size(), 1u); // one repeat running, not two
    hold.OnPointerUp();
    Hold(0.5);
    EXPECT_EQ(acts.size(), 1u);
}

} // namespace
