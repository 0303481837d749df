/*
 * Checks how the outgame controller keeps its stack of open popups and answers the back key, along
 * with the state tied to it: multi-touch, the back blocker, the loading overlay, network
 * cooldowns, error alerts and the screen set-up at start. Opening a popup puts it on the stack,
 * and beginning to close it takes it off, before the closing animation ends. The tests therefore
 * move time by hand with Advance, since a key press can mean something different during an
 * animation. Results are read from the stack, the popups' own state and the alerts found under a
 * canvas.
 */
#include <gtest/gtest.h>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "engine/ui/Screen.h"
#include "game/shell/ApplicationEx.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/popup/UIPopupToast.h"
#include "support/PopupWorld.h"
#include "support/UiScene.h"

namespace popup_test {
// Only the class name matters to the stack.
struct UIPopupChat : game::UIPopup {};
// Has the same empty body as UIPopupChat and stands for any popup that is not the chat. Renaming
// either class could change how the controller treats it.
struct UIPopupPlain : game::UIPopup {};
} // namespace popup_test

namespace {

using game::OutgameController;
using popup_test::UIPopupChat;
using popup_test::UIPopupPlain;

// The popup world supplies the controller, the UI manager and the clock; this empty class only
// gives the tests their suite name.
class OutgameControllerTest : public testsupport::PopupWorld {};

// Pushes directly instead of calling Open, so the result depends on the stack's own check for
// duplicates.
TEST_F(OutgameControllerTest, TheSameOpenPopupIsStackedOnce) {
    auto& a = MakePopup<UIPopupPlain>("A Popup");
    controller->PushPopupInStack(&a);
    controller->PushPopupInStack(&a);
    EXPECT_EQ(controller->OpenedPopupStackCount(), 1);
}

// Multi-touch depends on whether some popup other than the chat is still open, not on which event
// came last. Closing the upper of two such popups must therefore leave it off.
TEST_F(OutgameControllerTest, EveryPopupButTheChatSwitchesMultiTouchOffUntilTheLastCloses) {
    auto& chat = MakePopup<UIPopupChat>("Chat Popup");
    auto& other = MakePopup<UIPopupPlain>("Other Popup");

    chat.Open();
    Advance(0.2);
    EXPECT_TRUE(engine::Input::multiTouchEnabled()) << "the chat leaves multi-touch on";
    EXPECT_FALSE(controller->IsNotUseMultiPopupView());

    other.Open();
    Advance(0.2);
    EXPECT_FALSE(engine::Input::multiTouchEnabled());
    EXPECT_TRUE(controller->IsNotUseMultiPopupView());

    auto& above = MakePopup<UIPopupPlain>("Above Popup");
    above.Open();
    Advance(0.2);
    above.Close();
    Advance(0.2);
    EXPECT_FALSE(engine::Input::multiTouchEnabled()) << "another such popup is still open";

    // No time passes before the checks: multi-touch returns when the close begins, not when its
    // animation ends.
    other.Close();
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
    EXPECT_FALSE(controller->IsNotUseMultiPopupView());
}

TEST_F(OutgameControllerTest, PoppingAPopupNotInTheStackStillSwitchesMultiTouchOn) {
    auto& stray = MakePopup<UIPopupPlain>("Stray Popup");
    // The stray popup was never opened, so multi-touch is switched off by hand to give the pop
    // something to restore.
    engine::Input::SetMultiTouchEnabled(false);
    controller->PopPopupInStack(&stray);
    EXPECT_EQ(controller->OpenedPopupStackCount(), 0);
    EXPECT_TRUE(engine::Input::multiTouchEnabled());
}

TEST_F(OutgameControllerTest, BackKeyClosesTheNewestPopupFirstEvenWhileTheOtherAnimates) {
    auto& first = MakePopup<UIPopupPlain>("First Popup");
    auto& second = MakePopup<UIPopupPlain>("Second Popup");
    first.Open();
    Advance(0.2);
    second.Open();
    Advance(0.2);

    // The press takes the second popup off the stack at once, though its object stays active while
    // it animates. The first is then on top, and the next press reaches it.
    PressBack();
    EXPECT_TRUE(second.IsClosing());
    EXPECT_FALSE(first.IsClosing());
    EXPECT_EQ(controller->TopPopup(), &first);

    PressBack(); // the second is still animating its close
    EXPECT_TRUE(second.IsClosing());
    EXPECT_TRUE(first.IsClosing());
    Advance(0.2);
    EXPECT_FALSE(first.gameObject().activeSelf());
    EXPECT_FALSE(second.gameObject().activeSelf());
    EXPECT_EQ(controller->OpenedPopupStackCount(), 0);
}

// No time passes between Open and the key press, so the popup is still opening. The press is
// dropped, not kept for later: after the animation the popup is still open and on top.
TEST_F(OutgameControllerTest, BackKeyDuringTheOpeningAnimationLeavesThePopupOpen) {
    auto& popup = MakePopup<UIPopupPlain>("Opening Popup");
    popup.Open();
    PressBack();
    EXPECT_TRUE(popup.IsOpening());
    Advance(0.2);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(controller->TopPopup(), &popup);
}

TEST_F(OutgameControllerTest, BackKeyWithAnEmptyStackAsksToQuitAndYesQuits) {
    PressBack();
    auto alerts = AlertsUnder(game::UIManager::kPopupCanvas);
    ASSERT_EQ(alerts.size(), 1u);
    // The object's name tells the kinds of alert apart; the one-button kind in the network error
    // test carries "Alert 1 Popup".
    EXPECT_NE(alerts[0]->name().find("Alert 2 Popup"), std::string::npos);
    auto* alert = alerts[0]->GetComponent<game::UIPopupAlert>();
    // Lets the alert finish opening before its button is used.
    Advance(0.2);
    alert->OnAcceptButton();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    EXPECT_TRUE(controller->IsClosing());

    // Lets the accepted alert finish closing, so that an empty list afterwards means the key press
    // raised no new one.
    Advance(0.2);
    PressBack(); // quitting: the back key is ignored
    EXPECT_TRUE(AlertsUnder(game::UIManager::kPopupCanvas).empty());
}

// An open more menu takes the back key ahead of the quit question that an empty stack would
// otherwise bring up.
TEST_F(OutgameControllerTest, BackKeyWithTheMoreMenuOpenClosesItAndAsksNothing) {
    // The main screen reads its tap guard from a device clock of its own, so Advance would not
    // move it. The test supplies that clock and steps it by hand.
    double clockMs = 1'000'000;
    game::UIViewMain::SetDeviceClock([&clockMs] { return clockMs; });
    game::UIViewMain& main = game::BuildUIViewMain(testsupport::MakeCanvas());
    Frame();
    main.OnMoreMenuButtonClicked();
    ASSERT_TRUE(main.moreMenuGroup->activeSelf());
    clockMs += 200; // past the main screen's shared guard
    PressBack();
    EXPECT_TRUE(AlertsUnder(game::UIManager::kPopupCanvas).empty());
    EXPECT_FALSE(main.moreMenuGroup->activeSelf());
    EXPECT_TRUE(main.moreButton->activeSelf());
    // The clock function captures a local variable by reference, so it has to be replaced before
    // the test returns.
    game::UIViewMain::SetDeviceClock({});
}

TEST_F(OutgameControllerTest, APopupThatAsksForTheBackBlockerShowsItWhileItIsOpenAndNoOtherDoes) {
    game::UIViewMain& main = game::BuildUIViewMain(testsupport::MakeCanvas());
    Frame();
    auto& plain = MakePopup<UIPopupPlain>("Some Popup");
    plain.Open();
    EXPECT_FALSE(main.backBlocker->activeSelf()) << "the main screen stays usable beside a side panel";
    Advance(0.5);
    plain.Close();
    Advance(0.5);
    auto& blocking = MakePopup<UIPopupPlain>("Blocking Popup");
    // The flag is set before Open because the blocker appears within that call: the check after it
    // runs without a frame in between. The blocker goes away just as directly when Close is
    // called.
    blocking.addBackBlocker = true;
    blocking.Open();
    EXPECT_TRUE(main.backBlocker->activeSelf());
    Advance(0.5);
    blocking.Close();
    EXPECT_FALSE(main.backBlocker->activeSelf());
}

// The popup has finished opening, so the loading overlay is all that keeps this press from closing
// it. The press must not fall through to the quit question either.
TEST_F(OutgameControllerTest, BackKeyDoesNothingWhileLoadingShows) {
    auto& popup = MakePopup<UIPopupPlain>("Some Popup");
    popup.Open();
    Advance(0.2);
    controller->ShowLoading();
    PressBack();
    EXPECT_FALSE(popup.IsClosing());
    EXPECT_TRUE(AlertsUnder(game::UIManager::kPopupCanvas).empty());
}

// Goes through three cases under the same fade: an alert closes, the sign-in popup stays while a
// question appears on the canvas over the loading, and any other popup ignores the key.
TEST_F(OutgameControllerTest, BackKeyOverTheFadeClosesAlertsAndAsksOverTheFadeOnSignInPopups) {
    ui->ShowCanvas("Fade Canvas");
    ui->ShowAlert("hello");
    Advance(0.2);
    PressBack();
    auto alerts = AlertsUnder(game::UIManager::kPopupCanvas);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_TRUE(alerts[0]->GetComponent<game::UIPopupAlert>()->IsClosing());
    Advance(0.2);

    // The object's name makes the difference here: this popup has the same class as the "Other
    // Popup" below, yet the back key is answered differently.
    auto& signIn = MakePopup<UIPopupPlain>("Select Auth Method Popup");
    signIn.Open();
    Advance(0.2);
    PressBack();
    EXPECT_FALSE(signIn.IsClosing());
    EXPECT_EQ(AlertsUnder(game::UIManager::kPopupCanvasOverLoading).size(), 1u);

    // any other popup over the fade: nothing
    Advance(0.2);
    auto& other = MakePopup<UIPopupPlain>("Other Popup");
    other.Open();
    Advance(0.2);
    PressBack();
    EXPECT_FALSE(other.IsClosing());
}

TEST_F(OutgameControllerTest, RemoveAllClosesOnlyThePopupsAboveTheChat) {
    auto& under = MakePopup<UIPopupPlain>("Under Popup");
    auto& chat = MakePopup<UIPopupChat>("Chat Popup");
    auto& above1 = MakePopup<UIPopupPlain>("Above 1 Popup");
    auto& above2 = MakePopup<UIPopupPlain>("Above 2 Popup");
    // No real chat screen is built in this test, so the controller's reference to it is filled in
    // by hand.
    controller->uiPopupChat = engine::Ref<game::UIPopup>(chat);
    // Opening them one after another fixes the stack from bottom to top as under, chat, above 1,
    // above 2. Removing the two above the chat leaves 4 - 2 = 2.
    for (game::UIPopup* p : std::initializer_list<game::UIPopup*>{&under, &chat, &above1, &above2}) {
        p->Open();
        Advance(0.2);
    }
    controller->RemoveAllPopupInStack();
    EXPECT_TRUE(above1.IsClosing());
    EXPECT_TRUE(above2.IsClosing());
    EXPECT_FALSE(chat.IsClosing());
    EXPECT_FALSE(under.IsClosing());
    EXPECT_EQ(controller->OpenedPopupStackCount(), 2);
}

// The overlay behaves as a switch and not as a counter, so a single hide ends any number of shows.
TEST_F(OutgameControllerTest, LoadingOverlayCallsDoNotNest) {
    controller->ShowLoading();
    controller->ShowLoading();
    EXPECT_TRUE(controller->IsShowLoading());
    controller->HideLoading();
    EXPECT_FALSE(controller->IsShowLoading());
}

TEST_F(OutgameControllerTest, NetworkCooldownRefusesForTwoSecondsAfterASuccess) {
    // Moves the clock off its starting point, so the stamp checked below is a distinct 10.
    engine->manualClock()->Advance(10);
    Frame();
    OutgameController::StampNetworkSuccess(controller->TimeGuildFunction);
    EXPECT_EQ(controller->TimeGuildFunction, 10);

    Advance(1.0);
    // At second 11 only one second has passed since the stamp, so the call is refused, and asking
    // also shows the toast. At second 12 the full two seconds have passed and it is allowed, so
    // the limit itself is already outside the cooldown.
    EXPECT_TRUE(controller->IsNetworkCooldown(controller->TimeGuildFunction));
    auto* toast = controller->uiPopupToast.get();
    ASSERT_NE(toast, nullptr);
    EXPECT_TRUE(toast->isToastShowing);

    Advance(1.0);
    EXPECT_FALSE(controller->IsNetworkCooldown(controller->TimeGuildFunction));
}

struct NetErrorCase {
    int code;
    const char* text;
};

// A code without a text of its own falls back to NET_ERROR with the number in brackets, zero and
// negative codes included.
TEST_F(OutgameControllerTest, NetErrorTextsByCode) {
    // the language tables answer with the keys themselves
    const NetErrorCase cases[] = {
        {0, "NET_ERROR(0)"},
        {-10008, "message_coming_soon"},
        {-10201, "message_arena_start_fail_NotResetSeason"},
        {-10011, "NOT_ENOUGH_COST"},
        {10601, "ALREADY_MAX_LEVEL"},
        {-10206, "NET_ERROR(-10206)"},
        {12345, "NET_ERROR(12345)"},
    };
    for (const auto& c : cases) EXPECT_EQ(OutgameController::NetErrorMessage(c.code), c.text) << c.code;
}

// The overlay has to go before the player can answer the alert with the back key, which is ignored
// while loading shows. The code used here is one without its own text.
TEST_F(OutgameControllerTest, MessageBoxNetErrorHidesLoadingAndShowsAOneButtonAlert) {
    controller->ShowLoading();
    controller->MessageBoxNetError(-10206);
    EXPECT_FALSE(controller->IsShowLoading());
    auto alerts = AlertsUnder(game::UIManager::kPopupCanvas);
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_NE(alerts[0]->name().find("Alert 1 Popup"), std::string::npos);
}


// Starts from a 1280 by 800 screen in each case. A window keeps that shape at the new width, 1920
// * 800 / 1280 = 1200, while the full screen takes 1920 by 1080 whatever the shape was before.
TEST_F(OutgameControllerTest, ThePcEditionStartsOnTheFullScreenAtTheReferenceWidth) {
    using engine::ui::Screen;
    struct Case {
        const char* what;
        game::PlatformType platform;
        bool windowedBeforeStart; // the player left the full screen before the first frame
        int width, height;
        bool fullScreen;
    };
    const Case cases[] = {
        {"the PC edition", game::PlatformType::MS, false, 1920, 1080, true},
        {"the PC edition in a window keeps its shape", game::PlatformType::MS, true, 1920, 1200, false},
        {"the phone edition keeps its screen", game::PlatformType::DEFAULT, false, 1280, 800, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        // The screen's state is static and outlives a case, so it is reset before each one.
        Screen::Reset();
        Screen::SetSize(1280, 800);
        // The platform must be in place before the controller's first frame, because the set-up at
        // start depends on it.
        game::ApplicationEx::EditorControllerData().PlatformType = c.platform;
        // Each case needs a new controller, since the set-up under test happens when one starts.
        // Creating it does not start it yet, which leaves room to go windowed before the frame
        // below.
        auto& other = engine::SceneObject::Create("Outgame Controller " + std::string(c.what)).AddComponent<OutgameController>();
        if (c.windowedBeforeStart) Screen::SetFullScreen(false);
        Frame(); // the controller starts
        EXPECT_EQ(Screen::width(), c.width);
        EXPECT_EQ(Screen::height(), c.height);
        EXPECT_EQ(Screen::fullScreen(), c.fullScreen);
        EXPECT_EQ(Screen::orientation(), engine::ui::ScreenOrientation::AutoRotation);
        EXPECT_FALSE(Screen::autorotateToPortrait || Screen::autorotateToPortraitUpsideDown) << "landscape only";
        EXPECT_TRUE(Screen::autorotateToLandscapeLeft && Screen::autorotateToLandscapeRight);
        // The controller is destroyed and a frame run, so it is gone before the next case sets up
        // its own screen.
        engine::Destroy(other.gameObject());
        Frame();
    }
}

} // namespace
