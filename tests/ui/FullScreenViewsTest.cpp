/*
 * Drives the fade cover, the loading screen and the power-saving screen, mostly through the
 * controller, and checks what they leave in their images, labels and canvases and in the camera
 * and mixer. The fixture adds options, language and sound to the popup world, and its short
 * helpers look the views up through the controller. The tests step time with Frame and Advance, so
 * an expected alpha or label follows from the seconds passed so far in that test. Steps within a
 * test build on each other: counts, icons and volumes set early are what later checks expect to
 * find kept, added to or restored.
 */
#include <gtest/gtest.h>

#include <chrono>

#include "engine/Application.h"
#include "engine/Camera.h"
#include "engine/PostEffectVolume.h"
#include "engine/SceneObject.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "game/ui/UiText.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SoundManager.h"
#include "game/shell/Timer.h"
#include "game/shell/UIManager.h"
#include "game/ui/view/ItemAlarm.h"
#include "game/ui/view/UIViewFade.h"
#include "game/ui/view/UIViewLoadingInitial.h"
#include "game/ui/view/UIViewPowerSaving.h"
#include "support/PopupWorld.h"
#include "support/UiTouch.h"

namespace {

using engine::SceneObject;
using game::GameItemType;
using game::UIViewPowerSaving;

// The main scene's frame with its language tables (English), options and sound.
class FullScreenViewsTest : public testsupport::PopupWorld {
protected:
    // The timer is reset here and again in TearDown, so a time set by one test, as the clock test
    // does, does not carry over into the next.
    void SetUp() override {
        SceneObject& managers = SceneObject::Create("Managers");
        options = &managers.AddComponent<game::OptionManager>();
        managers.AddComponent<game::LanguageManager>();
        sound = &game::SoundManager::CreateOn(managers);
        game::Timer::Reset();
        Frame();
    }
    void TearDown() override { game::Timer::Reset(); }

    game::UIViewFade& Fade() { return *controller->uiViewFade.get(); }
    UIViewPowerSaving& Saving() { return *controller->uiViewPowerSaving.get(); }
    // Black and White read only the alpha of the two cover images, 0 for clear and 1 for opaque.
    // Whether the canvas itself is up is a separate matter that FadeShown answers.
    float Black() { return Fade().fadeImage->color.a; }
    float White() { return Fade().fadeImageWhite->color.a; }
    bool FadeShown() { return ui->IsShowCanvas(game::UIViewFade::kCanvas); }
    // Gives null when no row has the type. Most callers dereference the result at once, so they
    // may ask only for types that have a row.
    game::ItemAlarm* Alarm(GameItemType type) {
        for (auto& a : Saving()._itemAlarms)
            if (a && a->itemType == type) return a.get();
        return nullptr;
    }
    /// The active summary rows in their order.
    std::vector<game::ItemAlarm*> ActiveAlarms() {
        // Keeps the order of the row list, which lets the tests compare positions on screen by
        // index.
        std::vector<game::ItemAlarm*> out;
        for (auto& a : Saving()._itemAlarms)
            if (a && a->gameObject().activeSelf()) out.push_back(a.get());
        return out;
    }
    float X(game::ItemAlarm* a) { return a->gameObject().GetComponent<engine::ui::RectTransform>()->anchoredPosition.x; }
    // This is the level written to the mixer in decibels, not the 0 to 1 volume that the setters
    // take.
    float BgmDecibels() { return sound->mixerParamDict[game::SoundManager::kBGMParameter]; }
    // Sends one touch to the backdrop of the power-saving canvas. Both the canvas and its Backdrop
    // child must exist, since each result is dereferenced.
    void TouchPowerSaving() {
        testsupport::Tap(*SceneObject::Find(UIViewPowerSaving::kCanvas)->FindChild("Backdrop"));
    }

    game::OptionManager* options = nullptr;
    game::SoundManager* sound = nullptr;
};

TEST_F(FullScreenViewsTest, TheMainSceneStartsUncoveredAndAFadeOutThenInLeavesItClear) {
    EXPECT_FALSE(FadeShown());
    // False picks the black cover, and 0.75 is the length of the fade in seconds.
    Fade().FadeOut(false, 0.75f);
    EXPECT_TRUE(FadeShown());
    EXPECT_FLOAT_EQ(Black(), 0);
    // Half of 0.75 s gives an alpha of 0.5. The tolerance of 0.05 is worth a little under 0.04 s
    // of fading.
    Advance(0.375);
    EXPECT_NEAR(Black(), 0.5f, 0.05f);
    EXPECT_FLOAT_EQ(White(), 0);
    // 0.775 s have now passed, beyond the end of the fade, so the alpha must stop at exactly 1.
    Advance(0.4);
    EXPECT_FLOAT_EQ(Black(), 1);
    EXPECT_TRUE(FadeShown()); // an opaque cover stays up

    Fade().FadeIn(false, 0.75f);
    // 0.4 of 0.75 s is 0.53 of the way, which leaves black at about 0.47, between the two bounds
    // below.
    Advance(0.4);
    EXPECT_TRUE(FadeShown());
    EXPECT_LT(Black(), 0.6f);
    EXPECT_GT(Black(), 0.4f);
    // At 0.8 s the fade in is over, and a clear cover must also take its canvas down.
    Advance(0.4);
    EXPECT_FALSE(FadeShown());
    EXPECT_FLOAT_EQ(Black(), 0);
    EXPECT_FLOAT_EQ(White(), 0);
}

TEST_F(FullScreenViewsTest, FadeOutInHoldsFromTheStartOfTheFadeOutThenClears) {
    // White cover, one second until the fade in begins, half a second for each fade. The cover is
    // full at 0.5 s, starts clearing at 1.0 s and is gone at 1.5 s; the checks fall at 0.52, 0.97,
    // 1.27 and 1.57 s.
    Fade().FadeOutIn(true, 1, 0.5f, 0.5f);
    Advance(0.52);
    EXPECT_FLOAT_EQ(White(), 1);
    EXPECT_FLOAT_EQ(Black(), 0);
    Advance(0.45); // held until one second after the start
    EXPECT_FLOAT_EQ(White(), 1);
    // At 1.27 s white is at about 0.46. Were the hold counted from the end of the fade out, it
    // would last until 1.5 s and white would still be 1 here.
    Advance(0.3);
    EXPECT_GT(White(), 0);
    EXPECT_LT(White(), 1);
    Advance(0.3);
    EXPECT_FLOAT_EQ(White(), 0);
    EXPECT_FALSE(FadeShown());
}

TEST_F(FullScreenViewsTest, AViewThatCoversWhenOpenWakesBlackAndTheCoversSwap) {
    // The canvas is hidden first, so the FadeShown check below can pass only if building the view
    // brings it up again.
    ui->HideCanvas(game::UIViewFade::kCanvas);
    game::UIViewFade& view = game::BuildUIViewFade(*SceneObject::Find(game::UIViewFade::kCanvas));
    EXPECT_TRUE(FadeShown());
    EXPECT_FLOAT_EQ(view.fadeImage->color.a, 1);
    EXPECT_FLOAT_EQ(view.fadeImageWhite->color.a, 0);
    // No frame passes before the checks, so the swap has to take effect within the call.
    view.CoverWhite();
    EXPECT_FLOAT_EQ(view.fadeImage->color.a, 0);
    EXPECT_FLOAT_EQ(view.fadeImageWhite->color.a, 1);
    EXPECT_EQ(view.fadeImageWhite->color.r, 1); // colours kept, only alpha changes
}

TEST_F(FullScreenViewsTest, TheLoadingScreenShowsTheLogoOfTheLanguageAndFollowsThePhase) {
    struct Case {
        game::OptionManager::LanguageModeType language;
        const char* logo;
        const char* loading; // null: the table has no text of the language
    };
    using L = game::OptionManager::LanguageModeType;
    // Korean and Japanese have a logo of their own, while German stands for the languages that
    // share the global one.
    for (Case c : {Case{L::ko, "Logo/logo_ko", "로딩 중"}, Case{L::ja, "Logo/logo_ja", nullptr},
                   Case{L::de, "Logo/logo_global", "Loading"}}) {
        options->SetLanguage(c.language);
        SceneObject& canvas = engine::ui::CreateUiObject("Test Loading Canvas").gameObject();
        canvas.AddComponent<engine::ui::Canvas>();
        game::UIViewLoadingInitial& view = game::BuildUIViewLoadingInitial(canvas);
        view.logoList = {"Logo/logo_ko", "Logo/logo_global", "Logo/logo_ja"};
        engine::ui::Sprites::Register(c.logo);
        Frame();
        ASSERT_TRUE(view.logo2->sprite) << c.logo;
        EXPECT_EQ(view.logo2->sprite->name, c.logo);
        EXPECT_TRUE(view.loadingMenu->activeSelf());
        // Without an expected text the label is left unchecked, but the loading menu must be
        // active all the same.
        if (c.loading) {
            EXPECT_EQ(view.loadingText->text, c.loading);
        }
        // The next pass creates a canvas of the same name, so this one is destroyed and given a
        // frame to go first.
        engine::Destroy(canvas);
        Frame();
    }
    options->SetLanguage(L::en);

    game::UIViewLoadingInitial& view = *controller->uiViewOutgameLoadingInitial.get();
    std::string phase = "Requesting Title Data";
    // The lambda holds the local string by reference, so assigning to phase is enough to change
    // what the view reads at its next frame. The string has to outlive every frame in which the
    // view may call it.
    view.loginChainPhaseText = [&] { return phase; };
    Frame();
    EXPECT_EQ(view.stateText->text, ""); // hidden: not followed
    view.Show();
    EXPECT_TRUE(ui->IsShowCanvas(game::UIViewLoadingInitial::kCanvas));
    Frame();
    EXPECT_EQ(view.stateText->text, "Requesting Title Data");
    phase = "Requesting Catalog";
    Frame();
    EXPECT_EQ(view.stateString, "Requesting Catalog");
    EXPECT_EQ(view.stateText->text, "Requesting Catalog");
    view.Hide();
    EXPECT_FALSE(ui->IsShowCanvas(game::UIViewLoadingInitial::kCanvas));
}

TEST_F(FullScreenViewsTest, PowerSavingMutesHidesTheWorldAndThreeTouchesBringItBack) {
    SceneObject& cameraObject = SceneObject::Create("Main Camera");
    engine::Camera& camera = cameraObject.AddComponent<engine::Camera>();
    // A mask that is neither empty nor full, so the check at the end proves that the old value
    // came back and not some default.
    camera.cullingMask = 0x5;
    auto& post = SceneObject::Create("Post").AddComponent<engine::PostEffectVolume>();
    // Option and sound manager get the same volume, so the level kept in before is right whichever
    // of the two the return takes it from.
    options->SetBGMVolume(0.8f);
    sound->SetBGMVolume(0.8f);
    const float before = BgmDecibels();

    controller->ShowPowerSavingCanvas();
    EXPECT_TRUE(controller->IsPowerSaving());
    EXPECT_TRUE(ui->IsShowCanvas(UIViewPowerSaving::kCanvas));
    EXPECT_FALSE(ui->IsShowCanvas(UIViewPowerSaving::kMainCanvas));
    EXPECT_EQ(camera.cullingMask, 0);
    EXPECT_FALSE(post.enabled());
    EXPECT_FLOAT_EQ(BgmDecibels(), game::SoundManager::VolumeToDecibel(0));
    EXPECT_EQ(Saving().closeInfoText->text, "TOUCH THE SCREEN 3 MORE TIMES TO LEAVE POWER SAVING");

    TouchPowerSaving();
    // A second call while the screen is on must not start over: one touch of three is spent, so
    // two remain, where a fresh opening would show three.
    controller->ShowPowerSavingCanvas(); // already on: the count goes on
    EXPECT_EQ(Saving().offCount, 2);
    EXPECT_EQ(Saving().closeInfoText->text, "TOUCH THE SCREEN 2 MORE TIMES TO LEAVE POWER SAVING");
    TouchPowerSaving();
    // After two touches the screen is still on. The third one alone restores canvases, camera,
    // post effect and music together.
    EXPECT_TRUE(Saving().IsOn());
    TouchPowerSaving();
    EXPECT_FALSE(Saving().IsOn());
    EXPECT_FALSE(ui->IsShowCanvas(UIViewPowerSaving::kCanvas));
    EXPECT_TRUE(ui->IsShowCanvas(UIViewPowerSaving::kMainCanvas));
    EXPECT_EQ(camera.cullingMask, 0x5);
    EXPECT_TRUE(post.enabled());
    EXPECT_FLOAT_EQ(BgmDecibels(), before);
}

TEST_F(FullScreenViewsTest, OnTheWindowsBuildTheReleaseTextAsksForClicks) {
    // The platform is set before the screen opens, as the text is checked right after the call
    // with no frame between.
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    controller->ShowPowerSavingCanvas();
    EXPECT_EQ(Saving().closeInfoText->text, "CLICK THE SCREEN 3 MORE TIMES TO LEAVE POWER SAVING");
}

TEST_F(FullScreenViewsTest, TheClockShowsLocalTimeAndItsSeparatorsBlink) {
    using namespace std::chrono;
    game::Timer::Setting(game::LocalTime{local_days{2026y / December / 27} + hours{7} + minutes{5} + seconds{9}});
    controller->ShowPowerSavingCanvas();
    // The even entries are hours, minutes and seconds, padded to two digits; entries 1 and 3 are
    // the separators, which must blink in step.
    EXPECT_EQ(Saving()._timer[0]->text, "07");
    EXPECT_EQ(Saving()._timer[2]->text, "05");
    EXPECT_EQ(Saving()._timer[4]->text, "09");
    Advance(0.25);
    const float a = Saving()._timer[1]->color.a;
    EXPECT_NEAR(a, 0.25f, 0.03f); // v = 0.5 after a quarter second, alpha v / 2
    EXPECT_FLOAT_EQ(Saving()._timer[3]->color.a, a);
    // At 0.6 s v has reached 1 at the half second and fallen for 0.1 s at 2 per second, so v is
    // 0.8 and the alpha 0.4.
    Advance(0.35); // up to 1 in another quarter second, then down again
    EXPECT_NEAR(Saving()._timer[1]->color.a, 0.4f, 0.03f);
}

TEST_F(FullScreenViewsTest, BatteryAndNetworkIndicators) {
    struct Case {
        float level;
        engine::BatteryStatus status;
        const char* icon;
        const char* label;
    };
    using S = engine::BatteryStatus;
    UIViewPowerSaving& view = Saving();
    // The names are registered up front because the checks below read the name of the sprite each
    // icon shows.
    for (const std::string& name : view.batterySpriteList) engine::ui::Sprites::Register(name);
    for (const std::string& name : view.wifiSignalSpriteList) engine::ui::Sprites::Register(name);
    // The order of the cases matters. The last one, a full battery at 30%, has no icon of its own
    // and is expected to keep the middle one set by the case before it. While charging, the
    // charging icon is shown whatever the level.
    for (Case c : {Case{0.19f, S::Discharging, "PowerSaving/battery_low", "19%"},
                   Case{0.90f, S::Discharging, "PowerSaving/battery_full", "90%"},
                   Case{0.50f, S::Charging, "PowerSaving/battery_charging", "50%"},
                   Case{0.55f, S::Discharging, "PowerSaving/battery_middle", "55%"},
                   Case{0.30f, S::Full, "PowerSaving/battery_middle", "30%"}}) { // kept from before
        engine::Application::SetBatteryLevel(c.level);
        engine::Application::SetBatteryStatus(c.status);
        view.UpdateBatteryInfo();
        ASSERT_TRUE(view.batteryInfoIcon->sprite);
        EXPECT_EQ(view.batteryInfoIcon->sprite->name, c.icon) << c.level;
        EXPECT_EQ(view.batteryInfoText->text, c.label);
    }
    engine::Application::SetBatteryLevel(-1); // no battery: no level shown, the icon kept
    engine::Application::SetBatteryStatus(S::Unknown);
    view.UpdateBatteryInfo();
    EXPECT_EQ(view.batteryInfoText->text, "");
    EXPECT_EQ(view.batteryInfoIcon->sprite->name, "PowerSaving/battery_middle");

    using R = engine::NetworkReachability;
    // The Wi-Fi icon and the mobile data text take turns: a local network shows the icon alone, a
    // carrier network the text alone, and no network has its own icon.
    engine::Application::SetInternetReachability(R::ReachableViaLocalAreaNetwork);
    view.UpdateWifiInfo();
    EXPECT_TRUE(view.wifiSignalInfoIcon->gameObject().activeSelf());
    EXPECT_EQ(view.wifiSignalInfoIcon->sprite->name, "PowerSaving/wifi_on");
    EXPECT_FALSE(view.mobileDataText->activeSelf());
    engine::Application::SetInternetReachability(R::NotReachable);
    view.UpdateWifiInfo();
    EXPECT_EQ(view.wifiSignalInfoIcon->sprite->name, "PowerSaving/wifi_none");
    engine::Application::SetInternetReachability(R::ReachableViaCarrierDataNetwork);
    view.UpdateWifiInfo();
    EXPECT_FALSE(view.wifiSignalInfoIcon->gameObject().activeSelf());
    EXPECT_TRUE(view.mobileDataText->activeSelf());

    // while the screen is on, the controller's one-second routine of the signed-in time keeps them current
    controller->StartLoginRoutines();
    controller->ShowPowerSavingCanvas();
    // The level changes only after the screen has opened, so the 42% below can come from the
    // routine alone and not from the opening.
    engine::Application::SetBatteryLevel(0.42f);
    engine::Application::SetBatteryStatus(S::Discharging);
    Advance(1.1);
    EXPECT_EQ(view.batteryInfoText->text, "42%");
}

TEST_F(FullScreenViewsTest, DropsCollectInOneCentredRowOnlyWhileOnAndAreEmptiedOnLeaving) {
    controller->PowerSavingUpdateItemAlarm(GameItemType::PET, 1, "pet_05"); // off: ignored
    EXPECT_TRUE(ActiveAlarms().empty());

    controller->ShowPowerSavingCanvas();
    controller->PowerSavingUpdateItemAlarm(GameItemType::PET, 1, "pet_05");
    controller->PowerSavingUpdateItemAlarm(GameItemType::PET, 1, "pet_05");
    // This pointer is used up to the end of the test, across leaving and reopening, so the rows
    // must be emptied and reused, not rebuilt.
    game::ItemAlarm* pet = Alarm(GameItemType::PET);
    EXPECT_EQ(pet->countText->text, "x2");
    EXPECT_EQ(pet->rankText->text, "Rank 8");
    EXPECT_EQ(pet->spritePath, "Pets/Thumbnails/pet_05");
    ASSERT_EQ(ActiveAlarms().size(), 1u);
    EXPECT_FLOAT_EQ(X(pet), 0);

    controller->PowerSavingUpdateItemAlarm(GameItemType::GOLD, game::BigInteger(1200));
    // The distance between the centres of two neighbouring rows: the gap, as a share of the screen
    // width, plus the width of one row. Row i of n stands at (i - (n - 1) / 2) * w, which gives
    // -w/2 and w/2 for two rows and -w, 0 and w for three.
    const float w = Saving()._ratioBetweenAlarms * static_cast<float>(engine::ui::Screen::width()) +
                    pet->gameObject().GetComponent<engine::ui::RectTransform>()->rect().width;
    // rows stand in item-type order: gold before pets
    std::vector<game::ItemAlarm*> two = ActiveAlarms();
    ASSERT_EQ(two.size(), 2u);
    EXPECT_EQ(two[0]->itemType, GameItemType::GOLD);
    EXPECT_FLOAT_EQ(X(two[0]), -w / 2);
    EXPECT_FLOAT_EQ(X(two[1]), w / 2);

    controller->PowerSavingUpdateItemAlarm(GameItemType::WEAPON, 1, "weapon_12");
    std::vector<game::ItemAlarm*> three = ActiveAlarms();
    ASSERT_EQ(three.size(), 3u);
    EXPECT_FLOAT_EQ(X(three[0]), -w);
    EXPECT_FLOAT_EQ(X(three[1]), 0);
    EXPECT_FLOAT_EQ(X(three[2]), w);
    EXPECT_EQ(Alarm(GameItemType::WEAPON)->spritePath, "Thumbnails/weapon_12");

    // 1200 and 800 add up to 2000 in the amount. The label shortens large numbers, so only its
    // leading x is checked.
    controller->PowerSavingUpdateItemAlarm(GameItemType::GOLD, game::BigInteger(800));
    game::ItemAlarm* gold = Alarm(GameItemType::GOLD);
    EXPECT_EQ(gold->amount, game::BigInteger(2000));
    EXPECT_EQ(gold->spritePath, "Currency/bundle_gold_01");
    EXPECT_EQ(gold->countText->text.substr(0, 1), "x");

    controller->PowerSavingUpdateItemAlarm(GameItemType::RUNE, 1, "rune_1_1"); // no row: ignored
    controller->PowerSavingUpdateItemAlarm(GameItemType::CLASS, 1, "x"); // no number: no rank
    EXPECT_EQ(Alarm(GameItemType::CLASS)->rankText->text, "");
    // Gold, pet, weapon and class; the rune added none.
    EXPECT_EQ(ActiveAlarms().size(), 4u);
    // each row says what it counts: "x2.00K" or "x1" alone under a placeholder says nothing
    const std::pair<GameItemType, const char*> kinds[] = {{GameItemType::GOLD, "item_gold"}, {GameItemType::PET, "stateInfo_Detail_Pet"},
                                                          {GameItemType::WEAPON, "tab_weapon"}, {GameItemType::CLASS, "tab_class"}};
    for (const auto& [type, key] : kinds) {
        SceneObject* kind = Alarm(type)->gameObject().FindChild("Kind");
        ASSERT_NE(kind, nullptr) << key;
        // Checked on its own because an empty label would equal an empty table text and pass the
        // comparison below.
        EXPECT_FALSE(game::UiText(key).empty()) << key;
        EXPECT_EQ(kind->GetComponent<engine::ui::Text>()->text, game::UiText(key)) << key;
    }

    for (int i = 0; i < 3; ++i) TouchPowerSaving();
    EXPECT_TRUE(ActiveAlarms().empty());
    EXPECT_EQ(pet->count, 0);
    EXPECT_EQ(pet->countText->text, "");
    EXPECT_EQ(gold->amount, game::BigInteger(0));

    controller->ShowPowerSavingCanvas();
    // A count left over from the two pets before would make this x3.
    controller->PowerSavingUpdateItemAlarm(GameItemType::PET, 1, "pet_05");
    EXPECT_EQ(pet->countText->text, "x1"); // the next opening starts empty
}

TEST_F(FullScreenViewsTest, LargeItemCountsTakeThousandsSeparators) {
    controller->ShowPowerSavingCanvas();
    controller->PowerSavingUpdateItemAlarm(GameItemType::WEAPON, 1, "weapon_01");
    // 1 + 12344 makes 12345, so the separator must be applied to the sum and not to the amount
    // just added.
    controller->PowerSavingUpdateItemAlarm(GameItemType::WEAPON, 12344, "weapon_01");
    EXPECT_EQ(Alarm(GameItemType::WEAPON)->countText->text, "x12,345");
}

} // namespace
