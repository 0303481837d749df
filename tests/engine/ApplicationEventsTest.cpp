/*
 * Checks how the platform's reports on focus, visibility and background become pause, focus and
 * quit events for subscribers. ApplicationEvents is used through static calls, so its state and
 * its subscriptions outlast a test, and the fixture resets it before and after each one. The tests
 * subscribe lists that record events as words, send reports and compare the lists. The order of
 * the words counts, since one report can raise two events.
 */
#include <gtest/gtest.h>

#include <stdexcept>
#include <string>
#include <vector>

#include "engine/ApplicationEvents.h"

namespace {

using engine::ApplicationEvents;

class ApplicationEventsTest : public ::testing::Test {
protected:
    void SetUp() override {
        ApplicationEvents::ResetForTests();
        Listen(log);
    }
    // Drops the handlers, which still refer to lists of the test body that has just ended.
    void TearDown() override { ApplicationEvents::ResetForTests(); }

    // Returns the id that Unsubscribe takes. The list is held by reference, so it must live as
    // long as events can still reach this subscription.
    static int Listen(std::vector<std::string>& into) {
        return ApplicationEvents::Subscribe({
            .onPause = [&into](bool paused) { into.push_back(paused ? "pause" : "resume"); },
            .onFocus = [&into](bool focused) { into.push_back(focused ? "focus" : "blur"); },
            .onQuit = [&into] { into.push_back("quit"); },
        });
    }
    std::vector<std::string> log;
};

TEST_F(ApplicationEventsTest, ThePlatformsReportsBecomePauseAndFocusEventsOnlyWhenTheStateChanges) {
    enum Report { Blur, Focus, Hide, Show, Background, Foreground };
    struct Case {
        const char* name;
        bool runInBackground;
        std::vector<Report> reports;
        std::vector<std::string> events;
        bool pausedAfter;
    };
    // Being hidden, in the background, or unfocused while running in the background is off each
    // holds the pause here, and it ends when none is left. In the fourth case the focus returns
    // while the window is still hidden, so "focus" comes without "resume". Leaving tells "blur"
    // before "pause"; coming back tells "resume" before "focus".
    const Case cases[] = {
        {"minimized and restored", false, {Hide, Show}, {"pause", "resume"}, false},
        {"left and come back", false, {Blur, Focus}, {"blur", "pause", "resume", "focus"}, false},
        {"left while running in the background", true, {Blur, Focus}, {"blur", "focus"}, false},
        {"left, then minimized, focused while minimized", false, {Blur, Hide, Focus}, {"blur", "pause", "focus"}, true},
        {"sent to the background twice", false, {Background, Background}, {"pause"}, true},
        {"back from the background while hidden", false, {Background, Hide, Foreground}, {"pause"}, true},
        {"a report of what already holds", false, {Show, Focus, Foreground}, {}, false},
    };
    for (const Case& c : cases) {
        // Clears the state of the case before, along with the handler that refers to its list,
        // which no longer exists. It must come before Listen, or the new subscription would be
        // dropped too.
        ApplicationEvents::ResetForTests();
        std::vector<std::string> events;
        Listen(events);
        ApplicationEvents::SetRunInBackground(c.runInBackground);
        for (Report r : c.reports) {
            switch (r) {
            case Blur: ApplicationEvents::SetFocused(false); break;
            case Focus: ApplicationEvents::SetFocused(true); break;
            case Hide: ApplicationEvents::SetShown(false); break;
            case Show: ApplicationEvents::SetShown(true); break;
            case Background: ApplicationEvents::SetInBackground(true); break;
            case Foreground: ApplicationEvents::SetInBackground(false); break;
            }
        }
        EXPECT_EQ(events, c.events) << c.name;
        EXPECT_EQ(ApplicationEvents::isPaused(), c.pausedAfter) << c.name;
    }
}

// The pause comes from the setting, with no new focus report: the loss of focus gave only "blur"
// while running in the background was on.
TEST_F(ApplicationEventsTest, RunningInBackgroundTurnedOffWhileUnfocusedPausesAtOnce) {
    ApplicationEvents::SetRunInBackground(true);
    ApplicationEvents::SetFocused(false);
    ApplicationEvents::SetRunInBackground(false);
    EXPECT_EQ(log, (std::vector<std::string>{"blur", "pause"}));
}

TEST_F(ApplicationEventsTest, AHandlerMayEndAnotherThrowOrSubscribeWithoutBreakingTheDelivery) {
    std::vector<std::string> second, third;
    int thirdId = 0;
    ApplicationEvents::Subscribe({.onPause =
                                      [&](bool) {
                                          // The id is captured by reference because the third
                                          // listener subscribes after this handler does. The later
                                          // "resume" runs this handler again, so a second
                                          // Unsubscribe of the same id and a second throw must not
                                          // stop the delivery either.
                                          ApplicationEvents::Unsubscribe(thirdId);
                                          throw std::runtime_error("a failing handler");
                                      },
                                  .onFocus = nullptr,
                                  .onQuit = nullptr});
    Listen(second);
    thirdId = Listen(third);
    std::vector<std::string> late;
    // Adds one more listener at each pause or resume. The one added during "pause" hears "resume",
    // while the one added during "resume" does not, so the list holds that word once.
    ApplicationEvents::Subscribe({.onPause = [&](bool) { Listen(late); }, .onFocus = nullptr, .onQuit = nullptr});

    ApplicationEvents::SetShown(false);
    EXPECT_EQ(log, std::vector<std::string>{"pause"});
    EXPECT_EQ(second, std::vector<std::string>{"pause"}) << "after the handler that threw";
    EXPECT_TRUE(third.empty()) << "ended by an earlier handler";
    EXPECT_TRUE(late.empty()) << "subscribed during the event: waits for the next";
    ApplicationEvents::SetShown(true);
    EXPECT_EQ(late, std::vector<std::string>{"resume"});
}

TEST_F(ApplicationEventsTest, TheQuitIsToldOnceAndNotToThoseGone) {
    std::vector<std::string> gone;
    ApplicationEvents::Unsubscribe(Listen(gone));
    ApplicationEvents::RaiseQuit();
    ApplicationEvents::RaiseQuit();
    EXPECT_EQ(log, std::vector<std::string>{"quit"});
    EXPECT_TRUE(gone.empty());
}

} // namespace
