/*
 * Follows toasts over simulated game time by logging each change of the shown text with its time,
 * then comparing the gaps between entries. A toast requested while another is up waits in a queue
 * and shortens the stay of the one on screen, while an important toast empties the queue. The log
 * sees changes only when Note runs, so tests call it right after ShowToast to stamp the start.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/Time.h"
#include "game/outgame/OutgameController.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "game/ui/popup/UIPopupToast.h"
#include "support/PopupWorld.h"

namespace {

using game::UIPopupToast;

// What the toast showed, and from when (seconds of game time).
struct Shown {
    std::string text;
    double at;
};

class UIPopupToastTest : public testsupport::PopupWorld {
protected:
    void SetUp() override {
        toast = controller->uiPopupToast.get();
        ASSERT_NE(toast, nullptr);
    }
    /// Runs frames until `seconds` have passed, noting each text change and the hide.
    void Watch(double seconds) {
        double end = engine::Time::time() + seconds;
        // The small slack keeps rounding in the summed frame times from adding one more frame.
        while (engine::Time::time() < end - 1e-9) {
            Frame();
            Note();
        }
    }
    void Note() {
        std::string now = toast->gameObject().activeSelf() ? toast->toastText->text.get() : "(hidden)";
        // Two equal texts in a row become one entry, so toasts that follow each other in a test
        // need different texts.
        if (log.empty() || log.back().text != now) log.push_back({now, engine::Time::time()});
    }
    double Alpha() const { return toast->canvasGroup->alpha; }

    UIPopupToast* toast = nullptr;
    std::vector<Shown> log;
};

TEST_F(UIPopupToastTest, ALoneToastHoldsThenFadesAndHides) {
    EXPECT_FALSE(toast->gameObject().activeSelf());
    toast->ShowToast("one", false);
    Note();
    // Checked at 1.2 s (full alpha), 1.8 s (below half) and 2.8 s, by when the toast has hidden
    // itself at about 2.5 s.
    Watch(1.2);
    EXPECT_EQ(Alpha(), 1.0f);
    Watch(0.6);
    EXPECT_GT(Alpha(), 0.0f);
    EXPECT_LT(Alpha(), 0.5f);
    Watch(1.0);
    ASSERT_EQ(log.size(), 2u);
    EXPECT_EQ(log[1].text, "(hidden)");
    EXPECT_NEAR(log[1].at - log[0].at, 2.5, 0.05);
    EXPECT_FALSE(toast->isToastShowing);
}

TEST_F(UIPopupToastTest, ThreeToastsInOneFrameLastOneOneAndTwoAndAHalfSeconds) {
    toast->ShowToast("a", false);
    toast->ShowToast("b", false);
    toast->ShowToast("c", false);
    Note();
    // The toasts need 1 + 1 + 2.5 = 4.5 s. The last one gets the full time because nothing waits
    // behind it.
    Watch(5.0);
    ASSERT_EQ(log.size(), 4u);
    EXPECT_EQ(log[0].text, "a");
    EXPECT_EQ(log[1].text, "b");
    EXPECT_EQ(log[2].text, "c");
    EXPECT_EQ(log[3].text, "(hidden)");
    EXPECT_NEAR(log[1].at - log[0].at, 1.0, 0.05);
    EXPECT_NEAR(log[2].at - log[1].at, 1.0, 0.05);
    EXPECT_NEAR(log[3].at - log[2].at, 2.5, 0.05);
}

TEST_F(UIPopupToastTest, AToastArrivingLateEndsTheOneOnScreenAtTheNextFrame) {
    toast->ShowToast("first", false);
    Note();
    // By now "first" has outstayed the one second it gets when another toast waits, so the new
    // arrival ends it within a single frame of 1/60 s.
    Watch(2.0);
    double arrived = engine::Time::time();
    toast->ShowToast("second", false);
    Watch(3.0);
    ASSERT_GE(log.size(), 3u);
    EXPECT_EQ(log[1].text, "second");
    EXPECT_LE(log[1].at - arrived, 1.0 / 60 + 1e-6);
    EXPECT_NEAR(log[2].at - log[1].at, 2.5, 0.05);
}

TEST_F(UIPopupToastTest, AnImportantToastDropsTheWaitingOnesAndShowsAtOnce) {
    toast->ShowToast("a", false);
    toast->ShowToast("b", false);
    Watch(0.3);
    toast->ShowToast("urgent", true);
    Note();
    EXPECT_EQ(toast->toastText->text, "urgent");
    EXPECT_TRUE(toast->textQueue.empty());
    Watch(4.0);
    // The entries are "a", "urgent" and "(hidden)"; "b" was still waiting and never appears.
    ASSERT_EQ(log.size(), 3u);
    EXPECT_EQ(log[1].text, "urgent");
    EXPECT_NEAR(log[2].at - log[1].at, 2.5, 0.05);
}

TEST_F(UIPopupToastTest, TheTimerStopsWhileTheGameIsPaused) {
    toast->ShowToast("paused", false);
    engine::Time::SetTimeScale(0);
    // Watch would never return here, since it waits for game time to move.
    Advance(5.0);
    EXPECT_TRUE(toast->isToastShowing);
    engine::Time::SetTimeScale(1);
    Advance(3.0);
    EXPECT_FALSE(toast->isToastShowing);
}

TEST_F(UIPopupToastTest, ToastsNeverEnterThePopupStack) {
    toast->ShowToast("x", false);
    // Even a direct Open, the call that stacks ordinary popups, must leave the count at zero.
    toast->Open();
    EXPECT_EQ(controller->OpenedPopupStackCount(), 0);
}

TEST_F(UIPopupToastTest, TheOverFadeLayerIsASeparateToast) {
    controller->ShowToastInOverFade("over", false);
    auto* over = controller->uiPopupToastInOverFade.get();
    ASSERT_NE(over, nullptr);
    EXPECT_TRUE(over->isToastShowing);
    EXPECT_FALSE(toast->isToastShowing);
}

} // namespace
