/*
 * Drives the main scene's sign-in from the first question to the running battle, with real
 * controllers and popups talking to a server that runs inside the test. SignInChainTest sets up an
 * attended start and holds the helpers, SignedInTest goes on from there to a running battle, and
 * ServerSignInTest adds access to what the server has stored. A test presses popup buttons or
 * calls the controller, lets frames pass, then reads preferences, alerts, the live user or the
 * quit flag. Loading the main scene replaces the OutgameController and its popups, so pointers to
 * them have to be fetched again after a reload. Sign-in questions are answered through preferences
 * set before StartGame, or through the popups after it.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/Audio.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameScenes.h"
#include "engine/Log.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/LocalServerCache.h"
#include "server/Accounts.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/SupportLinkSender.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupGDPR.h"
#include "game/ui/account/UIPopupNicknameCreate.h"
#include "game/ui/account/UIPopupOpening.h"
#include "game/ui/account/UIPopupSelectAuthMethod.h"
#include "game/ui/account/UIPopupTermsAndPrivacy.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/view/UIViewLoadingInitial.h"
#include "services/LocalCommunityService.h"
#include "services/LocalSignInService.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace {

using namespace game;
using LoginMode = OptionManager::LoginModeType;

// The main scene as the game builds it, on the real server, with nobody having answered anything yet.
class SignInChainTest : public testsupport::TestWorld {
protected:
    // Runs before the scene exists, because the sign-in chain reads these values while it starts.
    // unattendedSignIn is static and keeps the value an earlier test gave it, so it is put back to
    // false here. The locale is process-wide too, and decides whether the European consent is
    // asked, so a test about another country overrides it after this and before StartGame.
    void SetUp() override {
        // The fixture only borrows the server and does not delete it.
        server = &testsupport::UseTestServer();
        OutgameController::unattendedSignIn = false;
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        RegisterScenes();
    }
    // The environment outlives the test object, so the locale has to be removed here or it would
    // reach the next test in the same process.
    void TearDown() override { ::unsetenv("LC_ALL"); }

    // Leaves the scene loaded but the sign-in usually unfinished, so callers follow it with
    // RunUntil on the popup or state they need.
    void StartGame() {
        engine::SceneManager::LoadScene(MainSceneName());
        Frame();
        Frame();
    }
    /// Runs frames until the condition holds (at most `seconds` of game time).
    bool RunUntil(const std::function<bool()>& condition, double seconds = 5) {
        // Time is counted in frames at 60 a second: the default of 5 seconds gives at most 300
        // frames. The condition is tested before each frame, so a state that already holds costs
        // no frame, and a condition can also be used to sample something on the way.
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        // The last frame of the loop has not been looked at yet, so the condition gets one more
        // test after it.
        return condition();
    }
    // Dereferences the instance without a check, so it may only be called while a scene with a
    // controller stands. Conditions that run across a reload test Instance() themselves.
    static OutgameController& Controller() { return *OutgameController::Instance(); }
    static bool Shown(const engine::SceneObject& o) { return o.activeInHierarchy(); }
    // There may be no battle controller while a scene is being built, which counts as not running.
    // That makes the function usable as a RunUntil condition from the first frame on.
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return battle && battle->IsBattleRunning();
    }
    /// The ban's button asks for the support portal before the game ends; with no portal address here,
    /// the alert says no help desk is set up and its button ends the game.
    void ConfirmSupportPortalFailure() {
        // Call this straight after accepting the ban alert. The ban's button must not have ended
        // the game yet; the quit is expected only from the button of the second alert, which is
        // pressed at the end here. Callers check the quit flag afterwards.
        EXPECT_FALSE(engine::Application::IsQuitRequested()) << "quit before the support portal answered";
        Advance(0.3);
        auto alerts = Alerts();
        // A failed ASSERT returns from this helper only, and the calling test goes on; the return
        // is still needed here because alerts[0] is read next.
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_EQ(AlertText(alerts[0]), UiText(SupportLinkSender::kNoPortalMessage));
        alerts[0]->OnAcceptButton();
    }
    // Collects the visible alerts from both popup canvases, those of the ordinary canvas first.
    // Only direct children of a canvas are looked at, and hidden or destroyed ones are left out,
    // so the size of the result is the number of alerts a player would see. The pointers are
    // borrowed from the scene, so take a new list after frames have passed or a button was
    // pressed.
    static std::vector<UIPopupAlert*> Alerts() {
        std::vector<UIPopupAlert*> out;
        for (const char* canvas : {UIManager::kPopupCanvas, UIManager::kPopupCanvasOverLoading})
            if (engine::SceneObject* parent = engine::SceneObject::Find(canvas))
                for (auto& child : parent->children())
                    if (!child->IsDestroyed() && child->activeInHierarchy())
                        if (auto* alert = child->GetComponent<UIPopupAlert>()) out.push_back(alert);
        return out;
    }
    static std::string AlertText(UIPopupAlert* alert) { return alert->contentText->text; }
    static void ReadOpening() {
        UIPopupOpening* opening = Controller().uiPopupOpening.get();
        // The opening has three pages, and the press on the last one ends it and stores
        // is_opening_seen.
        for (int page = 0; page < 3; ++page) opening->OnNextButtonClicked();
    }
    // Waits until the name popup is both visible and done with its opening, then types and
    // confirms. It returns without waiting for the server's answer, so callers wait for the battle
    // before they read the name.
    void NameThePlayer(const std::string& name) {
        UIPopupNicknameCreate* popup = Controller().uiPopupNicknameCreate.get();
        ASSERT_TRUE(RunUntil([&] { return Shown(popup->gameObject()) && !popup->IsOpening(); }));
        popup->textField->SetText(name);
        popup->OnCreateButton();
    }
    /// The scene was built again since `before` was taken: that controller is gone and a new one stands.
    /// Held weakly, since a new controller may take the old one's address.
    static bool Reloaded(const engine::Ref<OutgameController>& before) {
        // The weak reference turns null once the old controller is destroyed. Comparing addresses
        // could miss a reload, and testing only the reference would report true in the gap before
        // the new controller stands.
        return !before && OutgameController::Instance() != nullptr;
    }
    // Read it before and after an action to tell whether a scene change went through the counted
    // path.
    static int SceneLoads() { return SceneChangeManager::Instance()->NumberOfSceneChanges(); }

    testsupport::InlineServerBackend* server = nullptr;
};

TEST_F(SignInChainTest, AFirstStartAsksTheMethodTellsTheOpeningShowsTheLoadingAndNamesThePlayerIntoTheBattle) {
    StartGame();
    // Belongs to the first scene. The button press below reloads that scene, so the pointer is not
    // used after it.
    UIPopupSelectAuthMethod* method = Controller().uiPopupSelectAuthMethod.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(method->gameObject()) && !method->IsOpening(); }));
    EXPECT_FALSE(BattleRunning());
    EXPECT_TRUE(Shown(method->socialLoginButtonAndroid->gameObject()));

    method->OnPlatformDefaultSocialButton(); // the platform account; the scene reloads
    EXPECT_EQ(OptionManager::Instance()->LoginMode(), LoginMode::PLATFORM_DEFAULT);
    // The reload leaves a moment with no controller, or with one whose popup is not there yet, so
    // each step is checked before it is followed.
    ASSERT_TRUE(RunUntil([] {
        OutgameController* c = OutgameController::Instance();
        return c && c->uiPopupOpening && Shown(c->uiPopupOpening->gameObject()) && !c->uiPopupOpening->IsOpening();
    }));
    EXPECT_EQ(ServerNetworkManager::Instance()->AuthKey, "local_player") << "the platform account's id is the key";
    // Showing the opening is not enough to mark it as seen; the key appears only after the last
    // page has been turned, as checked below.
    EXPECT_FALSE(engine::Prefs::HasKey("is_opening_seen"));

    ReadOpening();
    EXPECT_EQ(engine::Prefs::GetInt("is_opening_seen"), 1);
    UIViewLoadingInitial* loading = Controller().uiViewOutgameLoadingInitial.get();
    EXPECT_TRUE(loading->IsShown());
    // The loading view is already shown when the opening closes, but its phase text is read only
    // after one more frame.
    Frame();
    EXPECT_EQ(loading->stateText->text, "Signing In") << "the login's phase shows while it runs";

    NameThePlayer("Sir Lancelot");
    ASSERT_TRUE(RunUntil(BattleRunning));
    EXPECT_FALSE(loading->IsShown());
    EXPECT_EQ(ServerNetworkManager::LiveUser()->NickName, "Sir Lancelot");
    EXPECT_TRUE(ServerNetworkManager::Instance()->isLoggedIn);
}

TEST_F(SignInChainTest, ASecondStartSignsTheSamePlayerInWithNoQuestion) {
    // Storing a login method and the opening's mark beforehand takes both steps out of the chain,
    // so the start goes straight to the question for a name.
    engine::Prefs::SetInt(OptionManager::kLoginModeKey, static_cast<int>(LoginMode::GUEST));
    engine::Prefs::SetInt("is_opening_seen", 1);
    StartGame();
    NameThePlayer("Gawain");
    ASSERT_TRUE(RunUntil(BattleRunning));
    const std::string player = ServerNetworkManager::LiveUser()->PlayerId;
    // Guards the comparison after the restart: two empty ids would be equal and prove nothing.
    ASSERT_FALSE(player.empty());

    // the next start of the game: signed out, the scene built afresh
    ServerNetworkManager::Instance()->Logout();
    engine::SceneManager::LoadScene(MainSceneName());
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }));
    // The same id and name after a logout show that the guest account was found again on the
    // server and not created anew.
    EXPECT_EQ(ServerNetworkManager::LiveUser()->PlayerId, player);
    EXPECT_EQ(ServerNetworkManager::LiveUser()->NickName, "Gawain");
    EXPECT_TRUE(Alerts().empty());
    EXPECT_FALSE(Shown(Controller().uiPopupNicknameCreate->gameObject()));
    EXPECT_FALSE(Shown(Controller().uiPopupSelectAuthMethod->gameObject()));
}

TEST_F(SignInChainTest, KoreanPlayersAreAskedTheTermsAndNotTheEuropeanConsentEvenInEurope) {
    ::setenv("LC_ALL", "de_DE.UTF-8", 1);
    // The language decides here and not the country: with a German locale the European consent
    // would be due, but the Korean setting leads to the terms instead.
    engine::Prefs::SetString(OptionManager::kLanguageKey, "ko");
    engine::Prefs::SetInt(OptionManager::kLoginModeKey, static_cast<int>(LoginMode::GUEST));
    StartGame();
    UIPopupTermsAndPrivacy* terms = Controller().uiPopupTermsAndPrivacy.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(terms->gameObject()) && !terms->IsOpening(); }));
    // Both required boxes are ticked and the push notice is switched on, while the night notice is
    // left alone. That gives three stored values to tell apart: terms 1, push 1, night 0.
    terms->OnCheckBoxClicked();
    terms->OnCheckBox2Clicked();
    terms->pushNoticeCheckBox->SetIsOn(true);
    terms->OnOkButtonClicked();
    EXPECT_EQ(engine::Prefs::GetInt("is_agree_terms_and_privacy"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("is_agree_push_notice"), 1);
    EXPECT_EQ(engine::Prefs::GetInt("is_agree_push_notice_night"), 0);
    UIPopupOpening* opening = Controller().uiPopupOpening.get();
    // Reaching the opening shows that the chain has passed the point where the European consent
    // would have been asked, so the check that it is hidden means something.
    ASSERT_TRUE(RunUntil([&] { return Shown(opening->gameObject()); }));
    EXPECT_FALSE(Shown(Controller().uiPopupGDPR->gameObject()));
}

TEST_F(SignInChainTest, AKoreanPlayersLoungeGreetsOnceARunAndNotAtTheReturnFromABattle) {
    CommonUtil::_isAndroidGPG = 0; // a phone: the PC editions open the lounge only from the options
    engine::Prefs::SetString(OptionManager::kLanguageKey, "ko");
    // With the terms already agreed to, the unattended sign-in has no Korean popup to stop at.
    engine::Prefs::SetInt("is_agree_terms_and_privacy", 1);
    OutgameController::unattendedSignIn = true;
    // The registry hands out the service interface; the cast reaches the local implementation's
    // counter of shown banners. The reference is used across the scene reload, since the service
    // does not belong to the scene.
    auto& lounge = static_cast<services::LocalCommunityService&>(services::ServiceRegistry::Community());
    StartGame();
    ASSERT_TRUE(RunUntil(BattleRunning));
    EXPECT_EQ(lounge.bannersShown(), 1) << "the battle's start opens the lounge's home";
    engine::SceneManager::LoadScene(MainSceneName()); // back from a battle scene, still signed in
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }));
    EXPECT_EQ(lounge.bannersShown(), 1) << "once a run";
}

TEST_F(SignInChainTest, OnlyAKoreanPlayerIsGreetedByTheLounge) {
    CommonUtil::_isAndroidGPG = 0;
    // Differs from the Korean test above in the language alone, so the count of 0 comes from the
    // language and not from the device or the sign-in.
    engine::Prefs::SetString(OptionManager::kLanguageKey, "en");
    OutgameController::unattendedSignIn = true;
    auto& lounge = static_cast<services::LocalCommunityService&>(services::ServiceRegistry::Community());
    StartGame();
    ASSERT_TRUE(RunUntil(BattleRunning));
    EXPECT_EQ(lounge.bannersShown(), 0);
}

TEST_F(SignInChainTest, TheSignInPlaysItsSoundOnceUnlessTheMusicIsSilent) {
    OutgameController::unattendedSignIn = true;
    // The audible pass has to come first: it starts the game, while the silent pass only signs out
    // and rebuilds the scene that is already there.
    for (const bool silent : {false, true}) {
        SCOPED_TRACE(silent ? "music at 0" : "music on");
        if (silent) {
            // The volume is set before the scene is rebuilt, so the new sign-in already finds the
            // music silent when it would play its sound.
            OptionManager::Instance()->SetBGMVolume(0);
            ServerNetworkManager::Instance()->Logout(); // the next start of the game
            engine::SceneManager::LoadScene(MainSceneName());
        } else {
            StartGame();
        }
        // The sound belongs to the moment the loading view appears, so the audio source is looked
        // at as soon as that view is shown.
        ASSERT_TRUE(RunUntil([] {
            OutgameController* c = OutgameController::Instance();
            return c && c->uiViewOutgameLoadingInitial && c->uiViewOutgameLoadingInitial->IsShown();
        }));
        // Fetched in each pass, because the reload replaces the controller and its audio source.
        // The plays recorded in the first pass therefore do not show up in the second.
        const engine::AudioSource* source = Controller().audioSource.get();
        ASSERT_NE(source, nullptr);
        ASSERT_NE(Controller().loadingSound, nullptr);
        if (silent) {
            EXPECT_TRUE(source->oneShots().empty());
        } else {
            ASSERT_EQ(source->oneShots().size(), 1u) << "once";
            EXPECT_EQ(source->oneShots()[0].clip, Controller().loadingSound);
            EXPECT_FALSE(source->loop);
        }
        // Lets the sign-in finish before the next pass signs out and reloads.
        ASSERT_TRUE(RunUntil(BattleRunning));
    }
}

TEST_F(SignInChainTest, AEuropeanDeviceIsAskedTheEuropeanConsentOnce) {
    ::setenv("LC_ALL", "fr_FR.UTF-8", 1);
    // The guest method is stored, so no question about the method comes before the consent.
    engine::Prefs::SetInt(OptionManager::kLoginModeKey, static_cast<int>(LoginMode::GUEST));
    StartGame();
    UIPopupGDPR* gdpr = Controller().uiPopupGDPR.get();
    ASSERT_TRUE(RunUntil([&] { return Shown(gdpr->gameObject()) && !gdpr->IsOpening(); }));
    gdpr->OnCheckBoxClicked();
    gdpr->OnOkButtonClicked();
    EXPECT_EQ(engine::Prefs::GetInt("is_agree_gdpr"), 1);
    // The chain goes on to the opening, which this test leaves unread on purpose: it serves as the
    // visible stopping point of the next start as well.
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameController::Instance()->uiPopupOpening->gameObject()); }));

    // stored: the next start goes past it
    engine::SceneManager::LoadScene(MainSceneName());
    // The opening shows again because is_opening_seen was not stored. Since the consent comes
    // before it in the chain, seeing the opening with the consent hidden means the stored answer
    // was used.
    ASSERT_TRUE(RunUntil([] {
        OutgameController* c = OutgameController::Instance();
        return c && c->uiPopupOpening && Shown(c->uiPopupOpening->gameObject());
    }));
    EXPECT_FALSE(Shown(Controller().uiPopupGDPR->gameObject()));
}

TEST_F(SignInChainTest, TheCountriesOfTheEuropeanConsent) {
    // The list is wider than the European Union: Iceland, Liechtenstein and Norway belong to the
    // European Economic Area, and GB is included as well.
    for (const char* code : {"AT", "DE", "DK", "GB", "IS", "LI", "NO", "SE"}) EXPECT_TRUE(OutgameController::IsGDPRCountry(code)) << code;
    // Switzerland is in neither group. Codes are matched in upper case only, so "de" is refused
    // although "DE" is accepted, and an empty code counts as no country of the list.
    for (const char* code : {"US", "KR", "JP", "CH", "de", ""}) EXPECT_FALSE(OutgameController::IsGDPRCountry(code)) << code;
}

// Signed in unattended (the device's key, an automatic name), the battle running.
class SignedInTest : public SignInChainTest {
protected:
    // The base SetUp has to run first, because it sets unattendedSignIn to false; setting it to
    // true before that call would be undone and the start would stop at the first popup.
    void SetUp() override {
        SignInChainTest::SetUp();
        OutgameController::unattendedSignIn = true;
        StartGame();
        ASSERT_TRUE(RunUntil(BattleRunning));
        Advance(1); // the battle's first fade in
    }
};

TEST_F(SignedInTest, AnUnattendedFirstStartSignsInWithTheDeviceAndAnAutomaticName) {
    EXPECT_EQ(OptionManager::Instance()->LoginMode(), LoginMode::GUEST);
    EXPECT_EQ(ServerNetworkManager::Instance()->AuthKey, engine::Application::deviceUniqueIdentifier());
    const std::string& name = ServerNetworkManager::LiveUser()->NickName;
    // The automatic name is the hexadecimal time followed by six hexadecimal digits, so it has at
    // least 6 characters, all of them digits or capitals A to F.
    EXPECT_GE(name.size(), 6u);
    EXPECT_EQ(name.find_first_not_of("0123456789ABCDEF"), std::string::npos) << name;
}

TEST_F(SignedInTest, NotFoundReloadsTheSceneWithTheMethodUnsetAndOtherReasonsAlertAndQuit) {
    const int loads = SceneLoads();
    // A weak reference, because the reload triggered by the next call destroys this controller and
    // the test needs to notice that.
    engine::Ref<OutgameController> before(Controller());
    before->OnLogInFailure("notFound");
    // Unsetting the method makes the next start choose one again, as the account behind the stored
    // one does not exist. No alert is shown, since the player has nothing to confirm.
    EXPECT_EQ(OptionManager::Instance()->LoginMode(), LoginMode::UNSET);
    EXPECT_TRUE(Alerts().empty());
    Frame();
    Frame();
    EXPECT_TRUE(Reloaded(before)) << "the main scene was built again";
    EXPECT_EQ(SceneLoads(), loads) << "a forced reload that is not counted";

    struct Case {
        const char* reason;
        std::string text;
    };
    // The first four reasons have a text of their own. Any other one falls back to the general
    // message with code 107 and the reason in brackets, as the last case shows.
    const std::vector<Case> cases = {
        {"below_min_version", UiText("message_below_min_version")},
        {"in_maintenance", UiText("message_in_maintenance")},
        {"banned", UiText("message_banned")},
        {"delete", NetErrorText("ACCOUNT_DELETE_PROGRESSING_ERROR")},
        {"Login Error : 1123", UiText("message_etc") + " CODE : 107\n(Login Error : 1123)"},
    };
    for (const Case& c : cases) {
        // The quit flag stays set once raised, so without the reset the check at the end of a case
        // would pass because of the case before it.
        engine::Application::ResetQuit();
        ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() != nullptr; }));
        Controller().OnLogInFailure(c.reason);
        auto alerts = Alerts();
        ASSERT_EQ(alerts.size(), 1u) << c.reason;
        EXPECT_EQ(AlertText(alerts[0]), c.text) << c.reason;
        // Login failures can occur under the loading screen, so their alert has to be on the
        // canvas above it to be seen and pressed.
        EXPECT_EQ(alerts[0]->gameObject().parent()->name(), UIManager::kPopupCanvasOverLoading) << c.reason;
        Advance(0.3);
        // Both sides would be character pointers without the std::string, and == would then
        // compare addresses instead of text.
        const bool tooOld = c.reason == std::string("below_min_version");
        if (tooOld) {
            // the store page opens before the quit, on a platform with a store
            engine::Application::SetPlatform(engine::RuntimePlatform::Android);
            ASSERT_TRUE(PageOpenController::Instance());
            PageOpenController::Instance()->marketAndroid = "https://play.example.com/game";
        }
        alerts[0]->OnAcceptButton();
        if (c.reason == std::string("banned")) ConfirmSupportPortalFailure();
        EXPECT_TRUE(engine::Application::IsQuitRequested()) << c.reason;
        if (tooOld) {
            ASSERT_FALSE(engine::Application::openedURLs().empty());
            EXPECT_EQ(engine::Application::openedURLs().back(), "https://play.example.com/game");
            // Put back at once, so that the remaining cases run on the platform the test started
            // with.
            engine::Application::SetPlatform(engine::RuntimePlatform::LinuxPlayer);
        }
        Advance(0.3);
    }
}

TEST_F(SignedInTest, AResumeRelogsAfter120SecondsAwayTheFirstTimeAnd45Later) {
    OutgameController& c = Controller();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    c.OnApplicationPause(true);
    // The day stored at a pause is the test server's date, not that of the machine running the
    // test.
    EXPECT_EQ(engine::Prefs::GetString(live->user->PlayerId + "_local_lastTimeDay"), "2026-12-27");
    // Moving the stored time back imitates an absence without running any frames: the resume sees
    // 119 seconds gone, one short of the first limit of 120.
    c.lastLostFocusTime -= 119;
    c.OnApplicationPause(false);
    EXPECT_TRUE(live->isLoggedIn) << "119 s away";
    // The first resume lowers the limit even though it did not sign in again.
    EXPECT_EQ(c.refocusLimit, 45);

    c.OnApplicationPause(true);
    // An absence equal to the limit is enough: 45 seconds against a limit of 45 signs the player
    // out, while 119 against 120 did not.
    c.lastLostFocusTime -= 45;
    c.OnApplicationPause(false);
    EXPECT_FALSE(live->isLoggedIn) << "45 s after the first resume";
    // the reload runs the chain again: the same device signs in once more
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }));
    EXPECT_TRUE(live->isLoggedIn);
    // The limit belongs to the controller and not to the player, so the one built by the reload
    // begins with its own starting value. It has to be read through Controller(), since c refers
    // to the controller that was replaced.
    EXPECT_EQ(Controller().refocusLimit, 120) << "a fresh scene starts at 120 s";
}

TEST_F(SignedInTest, ARewardAdvertsAbsenceNeverRelogs) {
    OutgameController& c = Controller();
    // A limit of -1 switches the check off, so even 1000 seconds away do not sign the player out.
    // It holds for one absence: the resume sets the limit to 45, and the next pause is measured
    // again.
    c.refocusLimit = -1;
    c.OnApplicationPause(true);
    c.lastLostFocusTime -= 1000;
    c.OnApplicationPause(false);
    EXPECT_TRUE(ServerNetworkManager::Instance()->isLoggedIn);
    EXPECT_EQ(c.refocusLimit, 45);
}

TEST_F(SignedInTest, TheServerAlarmShowsOnceAndQuitsFiveSecondsLater) {
    OutgameController& c = Controller();
    EXPECT_FALSE(c.ShowServerAlramMessage()) << "no maintenance, no new version";
    ServerNetworkManager::LiveSetting()->IsMaintenance = true;
    EXPECT_TRUE(c.ShowServerAlramMessage());
    // A repeated call still reports that the alarm applies, but adds no second alert. The flag
    // _ShowServerAlramMessage marks the alarm as already up.
    EXPECT_TRUE(c.ShowServerAlramMessage());
    Frame();
    auto alerts = Alerts();
    ASSERT_EQ(alerts.size(), 1u);
    EXPECT_EQ(AlertText(alerts[0]), UiText("message_in_maintenance"));
    EXPECT_TRUE(c._ShowServerAlramMessage);
    // The two steps close in on the five seconds: about 4.8 seconds after the alarm the game still
    // runs, about 5.2 seconds after it has quit, without anyone pressing the button.
    Advance(4.8);
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Advance(0.4);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(SignedInTest, TheMaintenanceAlertNamesItsEndWhileItLiesAhead) {
    // The system clock may tick finer than microseconds, and chrono does not convert to a coarser
    // integer unit implicitly, so the cast is required.
    const UtcTime now = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
    // An end that has passed and an end that is not known both give the plain message; only an end
    // later than now adds a time to it.
    EXPECT_EQ(OutgameController::MaintenanceMessage(now - std::chrono::hours(1), now), UiText("message_in_maintenance"));
    EXPECT_EQ(OutgameController::MaintenanceMessage(std::nullopt, now), UiText("message_in_maintenance"));
    const std::string ahead = OutgameController::MaintenanceMessage(now + std::chrono::hours(1), now);
    EXPECT_NE(ahead, UiText("message_in_maintenance"));
    EXPECT_NE(ahead.find(std::to_string(2026)), std::string::npos) << ahead;
}

TEST_F(SignedInTest, TheBestBasicPackageBoughtGivesItsBuffTier) {
    using P = std::vector<std::string>;
    struct Case {
        P bought;
        std::optional<BuffTier> tier;
    };
    // The highest package counts, wherever it stands in the list: 02 with 04 gives tier 4, and 05
    // before 03 gives tier 5. Package 06 and a gem bundle give no tier, which is an empty optional
    // and not a tier of zero.
    const std::vector<Case> cases = {
        {{}, std::nullopt},
        {{"bundle_package_basic_01"}, BuffTier::BUFF_TIER_1},
        {{"bundle_package_basic_02", "bundle_package_basic_04"}, BuffTier::BUFF_TIER_4},
        {{"bundle_package_basic_05", "bundle_package_basic_03"}, BuffTier::BUFF_TIER_5},
        {{"bundle_package_basic_03"}, BuffTier::BUFF_TIER_3},
        {{"bundle_package_basic_06", "bundle_gem_01"}, std::nullopt},
    };
    for (const Case& c : cases) EXPECT_EQ(OutgameController::BasicPackageBuffTier(c.bought), c.tier);

    // at login completion all four tiers take it; without a package they stay
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    UserModel& user = *live->user;
    // A recognisable starting value: if it is still 2 after the first login completion, the empty
    // package list has left the tiers alone.
    user.AttackBuffTier = 2;
    live->purchasedBasicPackageList = {};
    Controller().OnLogInComplete(true);
    EXPECT_EQ(user.AttackBuffTier, 2);
    live->purchasedBasicPackageList = {"bundle_package_basic_02", "bundle_package_basic_04"};
    Controller().OnLogInComplete(true);
    const int tier4 = static_cast<int>(BuffTier::BUFF_TIER_4);
    EXPECT_EQ(user.AutoEnabledTier, tier4);
    EXPECT_EQ(user.AttackBuffTier, tier4);
    EXPECT_EQ(user.SpeedBuffTier, tier4);
    EXPECT_EQ(user.GoldBuffTier, tier4);
}

TEST_F(SignedInTest, TheLastDeviceAnswersAtLogin) {
    struct Answer {
        bool willOtherClose, needWait, needClose;
    };
    OutgameController& c = Controller();
    Answer answer{};
    std::optional<bool> failure;
    int checks = 0;
    // Stands in for the server's device check and answers at once with whatever the locals hold.
    // They are captured by reference, so changing answer between two calls is enough to script the
    // next reply.
    c.refreshLastDevice = [&](bool isForLogin, OutgameController::LastDeviceAnswer ok, OutgameController::LastDeviceFailure fail) {
        EXPECT_TRUE(isForLogin);
        ++checks;
        if (failure) fail(*failure);
        else ok(answer.willOtherClose, answer.needWait, answer.needClose);
    };
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const std::string statLock = "stat_lock_list_" + live->user->PlayerId;

    // another device closes, it was not playing: the game goes on with a notice
    answer = {true, false, false};
    // The stored lock list belongs to the state before the other device played, so taking over
    // from that device has to delete it. It is written here to show the deletion below.
    engine::Prefs::SetString(statLock, "[1]");
    c.RefreshLastDeviceForLogin(false);
    Frame();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_new_device"));
    EXPECT_EQ(Alerts()[0]->gameObject().parent()->name(), UIManager::kPopupCanvas);
    EXPECT_FALSE(engine::Prefs::HasKey(statLock));
    Advance(0.3);
    Alerts()[0]->OnAcceptButton();
    Advance(0.3);
    // Accepting the first notice opens a second one in its place. Which one depends on the answer:
    // without a wait it is message_new_device_2, with a wait it is message_new_device_3.
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_new_device_2"));
    // The second notice has to be closed as well, or it would be counted with the alert of the
    // next part, which expects exactly one.
    Alerts()[0]->OnAcceptButton();
    Advance(0.3);

    // this device must close: alert above the fade, quit 5 s later
    answer = {false, false, true};
    c.RefreshLastDeviceForLogin(false);
    Frame();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_other_device_login"));
    EXPECT_EQ(Alerts()[0]->gameObject().parent()->name(), UIManager::kPopupCanvasOverLoading);
    // Nobody presses the button here; the five-second timer alone ends the game.
    Advance(5.2);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // One check for each of the two calls, so neither a notice nor its button asks the server a
    // second time.
    EXPECT_EQ(checks, 2);
    EXPECT_FALSE(c.uiViewOutgameLoadingInitial->IsShown());
}

TEST_F(SignedInTest, WaitingForTheOtherDeviceRelogsThirtySecondsAfterTheNotice) {
    OutgameController& c = Controller();
    c.refreshLastDevice = [](bool, OutgameController::LastDeviceAnswer ok, OutgameController::LastDeviceFailure) {
        // The other device was told to close but may still be playing, so this one has to wait
        // before it can use the account.
        ok(true, true, false);
    };
    c.RefreshLastDeviceForLogin(false);
    Frame();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_new_device"));
    Advance(0.3);
    Alerts()[0]->OnAcceptButton();
    Advance(0.3);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_new_device_3"));
    // After the wait the reload destroys the controller, so c must not be used any more; this
    // reference answers whether it has gone.
    engine::Ref<OutgameController> before(c);
    // The 30 seconds run from the accepted notice: 0.3 and 29 make 29.3, still waiting with the
    // loading shown. Another 1.5 make 30.8, and by then the scene has been rebuilt.
    Advance(29);
    EXPECT_FALSE(Reloaded(before));
    EXPECT_TRUE(c.IsShowLoading());
    Advance(1.5);
    EXPECT_TRUE(Reloaded(before)) << "signed out and reloaded for a fresh sign-in";
}

TEST_F(SignedInTest, ABannedDeviceCheckQuitsThroughItsButtonAndAFailedOneOffersTheSignInAgain) {
    OutgameController& c = Controller();
    bool banned = true;
    c.refreshLastDevice = [&](bool, OutgameController::LastDeviceAnswer, OutgameController::LastDeviceFailure fail) {
        fail(banned);
    };
    c.RefreshLastDeviceForLogin(false);
    Frame();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_banned"));
    // Longer than the five seconds after which the other endings quit by themselves, so a timer on
    // this alert would have fired by now.
    Advance(6);
    EXPECT_FALSE(engine::Application::IsQuitRequested()) << "at login a ban quits only through the button";
    Alerts()[0]->OnAcceptButton();
    ConfirmSupportPortalFailure();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    engine::Application::ResetQuit();
    Advance(0.3);

    // The same callback with false means the check failed for another reason. The player is signed
    // out before the alert is answered, and its button starts the sign-in again instead of ending
    // the game.
    banned = false;
    c.RefreshLastDeviceForLogin(false);
    Frame();
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_FALSE(ServerNetworkManager::Instance()->isLoggedIn);
    Advance(0.3);
    Alerts()[0]->OnAcceptButton();
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
}

TEST_F(SignedInTest, EveryEndingAndRefusalThatStopsTheGameStopsARunningArenaSeries) {
    OutgameController& c = Controller();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    bool needClose = false;
    std::optional<bool> banned;
    // A set value of banned takes precedence and reports a failure; otherwise the check succeeds
    // and needClose decides whether this device has to stop.
    c.refreshLastDevice = [&](bool, OutgameController::LastDeviceAnswer ok, OutgameController::LastDeviceFailure fail) {
        if (banned) fail(*banned);
        else ok(false, false, needClose);
    };
    // the named cloud function answers with a failure (a ban where asked)
    std::string failing;
    bool failAsBan = false;
    server->answerInstead = [&](const std::string& endpoint, const nlohmann::json& request) -> std::optional<services::BackendReply> {
        // Returning no value leaves the call to the real server. Both the endpoint and the
        // function name have to match, so only the one function named in failing is refused and
        // everything else keeps working.
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != failing) return std::nullopt;
        services::BackendReply reply;
        reply.error = failAsBan ? services::BackendError{1002, "AccountBanned", "banned"}
                                : services::BackendError{500, "InternalServerError", "refused"};
        return reply;
    };
    struct Case {
        const char* what;
        std::function<void()> act;
    };
    // The actions only set the captured switches and start one process. The loop below does the
    // waiting, the checking and the clean-up, so a new case needs a reset there for every switch
    // it adds.
    const std::vector<Case> cases = {
        {"another device takes over at the sign-in", [&] { needClose = true; c.RefreshLastDeviceForLogin(false); }},
        {"a ban at the sign-in's device check", [&] { banned = true; c.RefreshLastDeviceForLogin(false); }},
        {"another device takes over at the periodic check", [&] { needClose = true; c.RefreshLastDeviceBackground(); }},
        {"a ban at the periodic check", [&] { banned = true; c.RefreshLastDeviceBackground(); }},
        {"maintenance found in a reply", [&] { live->SetMaintenance({{"IsMaintenance", true}}); }},
        {"the server alarm", [&] { live->setting->IsMaintenance = true; c.ShowServerAlramMessage(); }},
        {"a version below the minimum", [] { ServerNetworkManager::SetLowGameVersion(false); }},
        {"a failed sync", [&] { failing = "syncPlayerDataV2"; c.SyncPlayerData(true, "Test"); }},
        {"a banned sync", [&] { failing = "syncPlayerDataV2"; failAsBan = true; c.SyncPlayerData(true, "Test"); }},
        {"a failed playtime refresh", [&] { failing = "refreshDailyPlaytime"; OutgameRewards::Instance()->RefreshDailyPlaytime({}, {}); }},
    };
    ConstantBattleData& series = ConstantBattleData::Instance();
    for (const Case& k : cases) {
        // Switched on again for every case, because the case before it has just ended the series.
        series.IsConstantBattle = true;
        k.act();
        Advance(0.2);
        EXPECT_FALSE(series.IsConstantBattle) << k.what;
        // back to a quiet game for the next case
        needClose = false;
        banned.reset();
        failing.clear();
        failAsBan = false;
        live->setting->IsMaintenance = false;
        c._ShowServerAlramMessage = false;
        // The alerts are hidden and not accepted, since accepting them would carry out their
        // action, such as a quit or a new sign-in.
        for (UIPopupAlert* alert : Alerts()) alert->gameObject().SetActive(false);
        // Cancels the delayed quits that some endings have started. Five seconds pass over several
        // short cases, so such a timer would otherwise go off in a later one.
        c.StopAllCoroutines();
        c.HideLoading();
        engine::Application::ResetQuit();
    }
    // The counterpart to the cases: without it, a sync that ended the series every time would pass
    // unnoticed.
    series.IsConstantBattle = true;
    c.SyncPlayerData(true, "Test");
    Advance(0.2);
    EXPECT_TRUE(series.IsConstantBattle) << "a sync that succeeds leaves the series running";
    // The series data is a shared instance that outlives this test's scene, so the flag is cleared
    // at the end.
    series.IsConstantBattle = false;
}

TEST_F(SignedInTest, ABannedSyncOpensTheSupportPortalBeforeTheGameEnds) {
    // Only the sync is answered with a ban; returning no value passes the rest to the server, so
    // the game around it behaves as usual.
    server->answerInstead = [](const std::string& endpoint, const nlohmann::json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "syncPlayerDataV2")
            return std::nullopt;
        services::BackendReply reply;
        reply.error = {1002, "AccountBanned", "banned"};
        return reply;
    };
    bool failed = false;
    Controller().SyncPlayerData(true, "Test", {}, false, [&] { failed = true; });
    ASSERT_TRUE(RunUntil([] { return !Alerts().empty(); }));
    // The caller's failure callback runs in addition to the ban alert; the alert does not replace
    // it.
    EXPECT_TRUE(failed);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_banned"));
    Advance(0.3);
    Alerts()[0]->OnAcceptButton();
    ConfirmSupportPortalFailure();
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(SignedInTest, APauseStopsThePlaytimeCountAndAResumeStartsItAgain) {
    OutgameController& c = Controller();
    DailyPlaytimeInfo* playtime = ServerNetworkManager::Instance()->DailyPlaytime();
    ASSERT_NE(playtime, nullptr);
    Advance(3);
    // Copied as a number, because playtime points to the live record, which goes on changing.
    const int32_t counted = playtime->PlaytimeSecond;
    c.OnApplicationPause(true);
    Advance(5);
    EXPECT_EQ(playtime->PlaytimeSecond, counted) << "nothing counts while the game is away";
    c.OnApplicationPause(false);
    Advance(3);
    EXPECT_GT(playtime->PlaytimeSecond, counted) << "the count goes on after the resume";
}

TEST_F(SignedInTest, AResumeWhoseSignInWithThePlatformWasLostSignsOutOfIt) {
    OutgameController& c = Controller();
    OptionManager::Instance()->SetLoginMode(LoginMode::PLATFORM_DEFAULT);
    // the platform's sign-in lapses while the game is away
    auto& platform = dynamic_cast<services::LocalSignInService&>(services::ServiceRegistry::SignIn());
    platform.SetAuthenticates(false);
    // Refusing future sign-ins does not end the current one. This new attempt, which fails, is
    // what puts the platform into the signed-out state that the ASSERT below confirms.
    platform.AuthenticateLocalUser({});
    Frame();
    ASSERT_FALSE(SocialPlatformManager::Instance()->IsSocialAuthenticatedProperly());
    c.OnApplicationPause(true);
    c.OnApplicationPause(false);
    // The sign-out is noticed on the resume but finished some frames later. Its mark is stored
    // along with the method being unset, so the next start asks the player again.
    ASSERT_TRUE(RunUntil([] { return engine::Prefs::HasKey("explicit_sign_out"); }));
    EXPECT_EQ(engine::Prefs::GetInt("explicit_sign_out"), 1);
    EXPECT_EQ(OptionManager::Instance()->LoginMode(), LoginMode::UNSET);
}

TEST_F(SignedInTest, APopupOpeningUnderMaintenanceShowsTheServerAlarm) {
    ServerNetworkManager::LiveSetting()->IsMaintenance = true;
    // Any popup of the controller would do to set off the check; the options are simply one that
    // can be opened directly.
    OutgameControllerAccount::Instance()->ShowOptionPopup();
    ASSERT_TRUE(RunUntil([] { return !Alerts().empty(); }));
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_in_maintenance"));
    EXPECT_TRUE(Controller()._ShowServerAlramMessage);
    Advance(5.5);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(SignedInTest, AReturnFromABattleSceneSkipsTheLoginAndTheLoadingScreen) {
    const std::string player = ServerNetworkManager::LiveUser()->PlayerId;
    // Remembers how many calls were sent so far, so that the sign-in made by SetUp is not counted
    // against the return.
    const size_t sent = server->SentNames().size();
    engine::SceneManager::LoadScene(MainSceneName());
    bool loadingShown = false;
    // The condition is evaluated before every frame and doubles as a probe: it notes the loading
    // view even if it were visible for a single frame and gone again when the battle runs.
    ASSERT_TRUE(RunUntil([&] {
        OutgameController* c = OutgameController::Instance();
        if (c && c->uiViewOutgameLoadingInitial && c->uiViewOutgameLoadingInitial->IsShown()) loadingShown = true;
        return c && BattleRunning();
    }));
    EXPECT_FALSE(loadingShown);
    EXPECT_EQ(ServerNetworkManager::LiveUser()->PlayerId, player);
    // the return may sync, fetch the chat's token and send the login completion's own reports (free
    // gems, playtime); it never signs in again
    const std::vector<std::string> names = server->SentNames();
    for (size_t i = sent; i < names.size(); ++i) EXPECT_EQ(names[i].find("Login"), std::string::npos) << names[i];
}

TEST_F(SignedInTest, EachSignInCountsAnOpeningForTheMoreGamesOfferAndAReturnFromABattleDoesNot) {
    // The default of -1 tells a stored 0 from a missing key, so this also shows that the first
    // sign-in has written the counter.
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count", -1), 0) << "the first sign-in starts the count";
    engine::SceneManager::LoadScene(MainSceneName()); // back from a battle scene
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }));
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count", -1), 0);
    // The logout makes the difference between the two reloads: with the session kept the count
    // stays at 0, and with a new sign-in it rises to 1.
    ServerNetworkManager::Instance()->Logout(); // the next start of the game
    engine::SceneManager::LoadScene(MainSceneName());
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }));
    EXPECT_EQ(engine::Prefs::GetInt("app_open_count", -1), 1);
}

TEST_F(SignedInTest, ForbiddenWordsRefuseANameAndTheNameStaysUnset) {
    OutgameController& c = Controller();
    // the packaged list holds "admin" and "운영자"
    for (const char* refused : {"admin", "ADMIN", "x admin y", "나는운영자다"}) EXPECT_FALSE(c.CheckText(refused)) << refused;
    // These mark the limits of the rule: a longer word that contains the forbidden one passes, and
    // so does the word at the start or the end of a name with a space on one side only.
    for (const char* allowed : {"admins", "admin x", "x admin", "Sir Lancelot"}) EXPECT_TRUE(c.CheckText(allowed)) << allowed;

    const std::string before = ServerNetworkManager::LiveUser()->NickName;
    bool succeeded = false;
    // The refusal happens without the success callback, and the user keeps the automatic name
    // given at the sign-in.
    c.CreateNickName("x admin y", [&] { succeeded = true; });
    Advance(0.5);
    EXPECT_FALSE(succeeded);
    EXPECT_EQ(ServerNetworkManager::LiveUser()->NickName, before);
}

// --- against the server: another device, and the endings of a sign-in that cannot go on ---------------

/// The server's clock in these tests (UseTestServer), in Unix seconds.
int64_t ServerSeconds() {
    using namespace std::chrono;
    // One o'clock UTC on 27 December 2026, which is 1798329600 for the day plus 3600, so
    // 1798333200.
    return duration_cast<seconds>((sys_days{year{2026} / 12 / 27} + hours(1)).time_since_epoch()).count();
}

// Works on the server's own data for the signed-in player, so a test can change an account behind
// the client's back and see how the next check or sign-in reacts. Server data outlives a reload of
// the scene, which is why a test that changes it has to restore it before expecting a normal
// start.
class ServerSignInTest : public SignedInTest {
protected:
    /// Signs out and builds the main scene again, as the next start of the game does.
    static void RestartGame() {
        ServerNetworkManager::Instance()->Logout();
        engine::SceneManager::LoadScene(MainSceneName());
    }
    // Reads the record from the server's store and not from the client's copy. An empty optional
    // means that no such key is stored for the player.
    std::optional<std::string> Stored(const std::string& key) {
        return server->server().WithStore([&](server::Store& s) { return server::ReadOnlyValue(s, player, key); });
    }
    void Store(const std::string& key, const std::string& value) {
        server->server().WithStore([&](server::Store& s) { server::SetReadOnlyValue(s, player, key, value, 0); });
    }
    void SetBanned(bool banned) {
        server->server().WithStore([&](server::Store& s) {
            s.Prepare("UPDATE players SET banned = ? WHERE player_id = ?").Bind(1, banned ? 1 : 0).Bind(2, player).Run();
        });
    }
    static bool AlertShown() { return !Alerts().empty(); }

    void SetUp() override {
        SignedInTest::SetUp();
        // A failed ASSERT in the base SetUp returns only from that function, so this line can be
        // reached with nobody signed in. The id then stays empty, which the tests check before
        // they use it.
        if (const UserModel* user = ServerNetworkManager::LiveUser()) player = user->PlayerId;
    }

    std::string player;
};

TEST_F(ServerSignInTest, AnotherDeviceTakingOverClosesThisOneAtItsNextCheck) {
    ASSERT_FALSE(player.empty());
    Advance(1); // the first background check of the signed-in time
    // The other device checks in for its sign-in (on this device's session, which the rule does not read).
    const services::BackendReply other = server->server().Handle(
        "/Client/ExecuteCloudScript",
        {{"FunctionName", "refreshLastDevice"},
         {"FunctionParameter", {{"isForLogin", true}, {"deviceTag", "Tablet_other"}}}},
        BackendClient::SignedInPlayer()->SessionTicket);
    ASSERT_TRUE(other.ok);
    EXPECT_TRUE(other.data["FunctionResult"].value("willOtherClose", false));
    EXPECT_TRUE(other.data["FunctionResult"].value("otherWasPlayingRecently", false)) << "this device was seen just now";

    // The wait of 16 seconds is meant to cover one whole check period, wherever in it the other
    // device came in.
    ASSERT_TRUE(RunUntil(AlertShown, 16)) << "the next check comes within the check period";
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_other_device_login"));
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Advance(5.2);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(ServerSignInTest, ANewDeviceWaitsForTheOneThatWasPlayingThenSignsInAgain) {
    ASSERT_FALSE(player.empty());
    Advance(3.5); // the cache of this stay is written
    ASSERT_TRUE(LocalServerCache::Exists(player));
    // another device played a moment ago
    Store("last_device_tag", "Tablet_other");
    Store("last_device_timestamp", std::to_string(ServerSeconds()));
    engine::Prefs::SetString("stat_lock_list_" + player, "[1]");

    RestartGame();
    // Waits for the alert instead of the battle, because the login stops at the device check.
    ASSERT_TRUE(RunUntil(AlertShown, 10));
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_new_device"));
    EXPECT_EQ(Alerts()[0]->gameObject().parent()->name(), UIManager::kPopupCanvasOverLoading);
    EXPECT_FALSE(BattleRunning()) << "the login does not complete while the other device may still play";
    EXPECT_FALSE(LocalServerCache::Exists(player)) << "the cache from before the other device played is wiped";
    EXPECT_FALSE(engine::Prefs::HasKey("stat_lock_list_" + player));
    // The server already names this device while it is still waiting. That is why the sign-in
    // after the wait passes without another notice.
    EXPECT_EQ(Stored("last_device_tag"), ServerNetworkManager::DeviceTag()) << "this device plays now";

    Advance(0.3);
    Alerts()[0]->OnAcceptButton();
    Advance(0.3);
    ASSERT_EQ(Alerts().size(), 1u);
    EXPECT_EQ(AlertText(Alerts()[0]), UiText("message_new_device_3"));
    engine::Ref<OutgameController> waiting(Controller());
    // With the 0.3 seconds before it, this makes 30.8 seconds since the notice was accepted, just
    // past the wait of 30.
    Advance(30.5);
    ASSERT_TRUE(RunUntil([&] { return Reloaded(waiting) && BattleRunning(); }, 10));
    EXPECT_EQ(ServerNetworkManager::LiveUser()->PlayerId, player);
    EXPECT_TRUE(Alerts().empty());
    EXPECT_FALSE(engine::Prefs::HasKey("is_recently_reset_by_device_change")) << "the wipe's mark is read once";
}

TEST_F(ServerSignInTest, ASignInThatCannotGoOnShowsItsAlertSignedOutAndQuits) {
    ASSERT_FALSE(player.empty());
    // Kept so that the case with the damaged record can put the real one back; the final start
    // depends on it.
    const std::string storedUser = Stored("user_data").value_or("");
    ASSERT_FALSE(storedUser.empty());
    std::function<void(Json&)> patchSettings; // changes the remote settings the sign-in reads
    std::string refused;                      // a call the server does not answer
    server->answerInstead = [&](const std::string& endpoint,
                                const Json& request) -> std::optional<services::BackendReply> {
        // An empty text matches no endpoint, so nothing is refused until a case names a call.
        if (endpoint == refused) {
            services::BackendReply down;
            down.error = {2, "ServiceUnavailable", "down"};
            return down;
        }
        if (!patchSettings || !endpoint.starts_with("/Client/LoginWith")) return std::nullopt;
        // The login is carried out by the real server and only its reply is changed, so the
        // session and the account data in it are real. A failed login has no settings to change
        // and is passed on as it is.
        services::BackendReply reply = server->server().Handle(endpoint, request, "");
        if (!reply.ok) return reply;
        Json& titleData = reply.data["InfoResultPayload"]["TitleData"];
        // The settings are a JSON text inside the JSON reply, so they have to be parsed, changed
        // and written back as text. Changing the outer object alone would not reach them.
        Json settings = Json::parse(titleData.value("setting_json", "{}"));
        patchSettings(settings);
        titleData["setting_json"] = settings.dump();
        return reply;
    };
    // Cut off in the middle of an array, so it cannot be parsed as JSON.
    const std::string damaged = "{\"TimeStamp\": [";
    // undo has to take back exactly what set has done, because all cases share one player and one
    // server, and the start after the loop expects both to be as before.
    struct Case {
        const char* what;
        std::function<void()> set, undo;
        std::string alert;
    };
    const std::vector<Case> cases = {
        {"maintenance", [&] { patchSettings = [](Json& s) { s["IsMaintenance"] = true; }; },
         [&] { patchSettings = nullptr; }, UiText("message_in_maintenance")},
        {"too old", [&] { patchSettings = [](Json& s) { s["MinAndroidVersion"] = "99.0.0"; }; },
         [&] { patchSettings = nullptr; }, UiText("message_below_min_version")},
        {"banned", [&] { SetBanned(true); }, [&] { SetBanned(false); }, UiText("message_banned")},
        {"catalog down", [&] { refused = "/Client/GetCatalogItems"; }, [&] { refused.clear(); },
         UiText("message_etc") + " CODE : 107\n(network)"},
        {"damaged save record", [&] { Store("user_data", damaged); }, [&] { Store("user_data", storedUser); },
         UiText("message_etc") + " CODE : 107\n(damaged_data)"},
    };
    // Echoing is switched off for the loop, whose sign-ins all fail on purpose, and switched on
    // again after it.
    engine::Log::SetEcho(false);
    for (const Case& c : cases) {
        c.set();
        RestartGame();
        ASSERT_TRUE(RunUntil(AlertShown, 10)) << c.what;
        ASSERT_EQ(Alerts().size(), 1u) << c.what;
        EXPECT_EQ(AlertText(Alerts()[0]), c.alert) << c.what;
        EXPECT_FALSE(ServerNetworkManager::Instance()->isLoggedIn) << c.what << ": a stopped sign-in signs out";
        EXPECT_FALSE(BattleRunning()) << c.what;
        if (std::string(c.what) == "damaged save record") {
            // A sign-in that cannot read the save must not replace it with a fresh one, as that
            // would turn a damaged record into a lost one. The stored text therefore has to be the
            // damaged one, unchanged.
            EXPECT_EQ(Stored("user_data"), damaged) << "nothing was written over the stored record";
        }
        Advance(0.3);
        Alerts()[0]->OnAcceptButton();
        if (c.what == std::string("banned")) ConfirmSupportPortalFailure();
        EXPECT_TRUE(engine::Application::IsQuitRequested()) << c.what;
        engine::Application::ResetQuit();
        // Taken back before the next case restarts the game, so that each sign-in meets one
        // obstacle only.
        c.undo();
    }
    engine::Log::SetEcho(true);

    // Nothing was lost: the next start plays on as the same player.
    RestartGame();
    ASSERT_TRUE(RunUntil([] { return OutgameController::Instance() && BattleRunning(); }, 10));
    EXPECT_EQ(ServerNetworkManager::LiveUser()->PlayerId, player);
    EXPECT_TRUE(Alerts().empty());
}

TEST(SignInRules, VersionsUnderReviewMatchComponentByComponent) {
    const std::vector<std::string> list = {"2.4.0", "2.4.1"};
    // The version counts if it equals either the single version given second or an entry of the
    // list. This case matches through the list, and the next one through the single version with
    // an empty list.
    EXPECT_TRUE(OutgameController::IsReviewingVersion("2.4.1", "0.0.0", list));
    EXPECT_TRUE(OutgameController::IsReviewingVersion("1.2.3", "1.2.3", {}));
    EXPECT_FALSE(OutgameController::IsReviewingVersion("1.2.3", "1.2.3.0", {})) << "one more component differs";
    EXPECT_FALSE(OutgameController::IsReviewingVersion("2.4.2", "0.0.0", list));
    // Texts that cannot be read as versions match nothing and cause no error, and the shorter
    // "2.4" does not match 2.4.1 as a prefix.
    EXPECT_FALSE(OutgameController::IsReviewingVersion("2.4.1", "beta", {"2.4", "x.4.1"}));
    EXPECT_TRUE(OutgameController::IsReviewingVersion("1.02.3", "1.2.3", {})) << "numbers, not texts";
    // One component is too few and five are too many. Empty components, letters, signs and a
    // trailing dot make the whole text invalid, so the result is empty and not a partly read
    // version.
    for (const char* bad : {"", "1", "1..2", "1.2.3.4.5", "1.2a", "-1.2", "1.2."})
        EXPECT_FALSE(OutgameController::ParseVersion(bad)) << bad;
    EXPECT_EQ(OutgameController::ParseVersion("1.2.3.4"), (std::vector<int64_t>{1, 2, 3, 4}));
}

TEST(SignInRules, AutomaticNamesAreTheMillisecondsSinceTheGamesDayAndSixHexDigits) {
    using namespace std::chrono;
    // The time is 0xABC, or 2748, milliseconds after the start of 14 December 2020, so the first
    // part of the name is ABC. The second number, 0x100000, is the smallest with six hexadecimal
    // digits and is appended as 100000.
    const UtcTime at = sys_days{year{2020} / 12 / 14} + milliseconds(0xABC);
    EXPECT_EQ(OutgameController::AutoNickName(at, 0x100000), "ABC100000");
}

} // namespace
