// The main screen's gated menu buttons: each taps through its guard, then its open switch and its open
// stage, before its screen opens.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "engine/Time.h"
#include "engine/ui/Text.h"
#include "game/model/SettingModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameTitleScreens.h"
#include "game/outgame/OutgameWingScreens.h"
#include "game/ui/UiText.h"
#include "game/ui/gear/UIPopupAccessories.h"
#include "game/ui/gear/UIPopupEcho.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/gear/UIPopupWing.h"
#include "game/ui/orb/UIPopupOrb.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/titles/UIPopupNamingTitle.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;

// Plays the gated menu buttons through real taps and reads the answer off the screen, either a
// popup that became active or the newest alert. Switches, open stages and the player's progress
// are changed in place on the live model between taps, so each tap meets the gates as they stand
// at that moment. Every tap is followed by 0.6 seconds, which lets the tap guards run out before
// the next one.
class MenuButtonsTest : public testsupport::GearScreenWorld {
protected:
    // Presses More only while the group is hidden, so calls can follow one another whether or not
    // the group stayed open.
    void TapMore(const std::string& button) {
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
        TapMainScreen("More Menu Group/" + button);
        Advance(0.6); // the screens open, the tap guards pass
    }
    // A null popup counts as not shown, so a screen that was never created passes the refusal
    // checks.
    static bool Shown(const UIPopup* popup) { return popup && popup->gameObject().activeSelf(); }
    void CloseAll() {
        // Popups can be stacked, so Back is pressed once for each; the bound of four ends the loop
        // even if one stays open.
        for (int i = 0; i < 4 && OutgameController::Instance()->TopPopup(); ++i) {
            PressBack();
            Advance(0.6);
        }
    }
    static double DeviceMilliseconds() { return engine::Time::realtimeSinceStartup() * 1000; }
};

TEST_F(MenuButtonsTest, EachGatedButtonAsksItsSwitchThenItsStageBeforeItsScreen) {
    // References, so the pointers in the table below reach the live fields that the buttons
    // consult.
    SettingModel& setting = *live->setting;
    UserModel& user = *live->user;
    struct Case {
        const char* button;
        bool* open;           // the switch; none for a button without one
        int32_t* openStage;   // none for a button without one
        // Looks the popup up at each call, so the table can be built before the screen exists.
        std::function<UIPopup*()> screen;
    };
    // Enchant has no switch and Title Naming has no stage, so each skips one refusal below; the
    // other four go through both.
    const Case cases[] = {
        {"Wing Button", &setting.IsWingAndroidOpen, &setting.WingOpenStageProgress,
         [] { return static_cast<UIPopup*>(OutgameWingScreens::uiPopupWing.get()); }},
        {"Accessory Button", &setting.IsAccessoryOpen, &setting.AccessoryOpenStageProgress,
         [] { return static_cast<UIPopup*>(OutgameWingScreens::uiPopupAccessory.get()); }},
        {"Echo Button", &setting.IsEchoOpen, &setting.EchoOpenStageProgress,
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupEcho.get()); }},
        {"Enchant Button", nullptr, &setting.ScrollEnchantOpenStageProgress,
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupEnchant.get()); }},
        {"Orb Button", &setting.IsOrbOpen, &setting.OrbOpenStageProgress,
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupOrb.get()); }},
        {"Title Naming Button", &setting.IsTitleNamingOpen, nullptr,
         [] { return static_cast<UIPopup*>(OutgameTitleScreens::uiPopupNamingTitle.get()); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        // Progress equals the open stage while the switch is tested, so the refusal can only come
        // from the switch.
        if (c.openStage) *c.openStage = 30;
        user.StageProgress = 30;
        if (c.open) {
            *c.open = false;
            TapMore(c.button);
            EXPECT_FALSE(Shown(c.screen()));
            EXPECT_EQ(NewestAlert(), UiText("message_coming_soon"));
            ConfirmAlerts();
            *c.open = true;
        }
        if (c.openStage) {
            // One below the open stage of 30 must still be refused; the last tap at exactly 30
            // must pass.
            user.StageProgress = 29;
            TapMore(c.button);
            EXPECT_FALSE(Shown(c.screen()));
            EXPECT_EQ(NewestAlert(), OutgameControllerSideModes::NeedStageProgressText(30, setting.MaxStageInWorld));
            ConfirmAlerts();
            user.StageProgress = 30;
        }
        TapMore(c.button);
        ASSERT_TRUE(RunUntil([&] { return Shown(c.screen()); }, 3)) << "open to the player";
        CloseAll();
    }
}

TEST_F(MenuButtonsTest, TheOrbEchoAndTitleButtonsWaitForTheArenasStamp) {
    // Every other gate is opened, which leaves the arena's stamp as the one thing that can stop a
    // tap.
    live->setting->IsOrbOpen = live->setting->IsEchoOpen = live->setting->IsTitleNamingOpen = true;
    live->user->StageProgress = 100;
    UIViewMain* view = UIViewMain::Instance();
    TapMainScreen("More Button");
    Advance(0.6);
    for (const char* button : {"Orb Button", "Echo Button", "Title Naming Button"}) {
        SCOPED_TRACE(button);
        // Taken anew for each button, because the 0.6 seconds of the previous round already
        // outlast the 500 ms.
        const double stamp = DeviceMilliseconds();
        view->lastArenaClickTimeStampMilliseconds = stamp; // the arena button was just tapped
        TapMainScreen(std::string("More Menu Group/") + button);
        Advance(0.6);
        EXPECT_EQ(OutgameController::Instance()->TopPopup(), nullptr) << "dropped within 500 ms of the arena's tap";
        EXPECT_TRUE(Alerts().empty());
        EXPECT_EQ(view->lastArenaClickTimeStampMilliseconds, stamp) << "a dropped tap renews nothing";
    }
    // past the stamp the title button opens its screen and renews the stamp; the orb button only reads it
    const double old = view->lastArenaClickTimeStampMilliseconds;
    // The last stamp is 0.6 seconds old by now, so this tap gets through.
    TapMore("Title Naming Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameTitleScreens::uiPopupNamingTitle.get()); }, 3));
    const double renewed = view->lastArenaClickTimeStampMilliseconds;
    EXPECT_GT(renewed, old);
    CloseAll();
    TapMore("Orb Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameGearScreens::uiPopupOrb.get()); }, 3));
    // An exact comparison of doubles is right here, since an untouched stamp keeps its very value.
    EXPECT_EQ(view->lastArenaClickTimeStampMilliseconds, renewed);
    CloseAll();
}

} // namespace
