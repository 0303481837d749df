/*
 * Drives the game from its first scene through the consent screens to MainGame, and checks which
 * scene is open and what is stored at each step. The device locale decides whether the Korean
 * consent scene comes first, and a local consent service plays the consent form with an outcome
 * the test chooses. Locale, platform and service answers must be set before Boot, or before the
 * button that uses them. The two consent-scene fixtures start with their scene already open, while
 * the form tests call UmpManager directly without any start-up. Scene changes and form answers
 * need frames to pass, which Frame and Advance provide.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/shell/AgreeManager.h"
#include "game/shell/AgreeNotificationScene.h"
#include "game/shell/AgreeScene.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/MainController.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/SupportTools.h"
#include "game/shell/UmpManager.h"
#include "services/LocalConsentService.h"
#include "services/ServiceRegistry.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using engine::Prefs;
using game::AgreeManager;
using game::AgreeNotificationScene;
using services::ConsentStatus;
using services::LocalConsentService;

// Whole seconds since the Unix epoch, the same unit as the saved agreement time, so the two can be
// compared directly.
long long UnixNow() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

class StartupTest : public testsupport::TestWorld {
protected:
    // Scenes must be registered before one can be loaded by name, and the consent service must be
    // in the registry before start-up asks for it. Doing both here lets derived fixtures boot in
    // their own constructors.
    StartupTest() {
        game::RegisterScenes();
        consent = &services::ServiceRegistry::Use<LocalConsentService>();
    }
    // The language override is set through a static function and would outlive the test, so it is
    // cleared here for the tests that follow.
    ~StartupTest() override { game::SupportTools::SetLanguageCodeForTests(std::nullopt); }

    void Locale(const std::string& code) { game::SupportTools::SetLanguageCodeForTests(code); }
    void Boot() { engine::SceneManager::LoadScene(game::FirstSceneName()); }
    std::string Active() { return engine::SceneManager::GetActiveScene()->name(); }
    // Looks the scene up afresh on each call and gives null when another scene is open. A pointer
    // kept from an earlier call does not follow a reload.
    AgreeNotificationScene* ConsentScene() { return engine::FindObjectOfType<AgreeNotificationScene>(); }
    // The key is held for one frame and released for the next, so two presses in a row count as
    // two separate ones. Each press costs two frames.
    void Press(engine::KeyCode key) {
        engine::Input::InjectKey(key, true);
        Frame();
        engine::Input::InjectKey(key, false);
        Frame();
    }

    LocalConsentService* consent = nullptr;
};

TEST_F(StartupTest, KoreanDeviceAgreesInTheConsentSceneThenReachesMainGameAndIsNotAskedAgain) {
    Locale("ko_KR");
    Boot();
    Frame();
    ASSERT_EQ(Active(), "AgreeNotificationScene");
    AgreeNotificationScene* scene = ConsentScene();
    ASSERT_NE(scene, nullptr);
    scene->agreeService();
    scene->agreePersonal();
    scene->agreeNotification();
    // Taken before the start button, so that the saved time must lie between this moment and the
    // check below.
    long long before = UnixNow();
    scene->StartBtn();
    Advance(0.1);

    EXPECT_EQ(Active(), "MainGame");
    // The default of -1 tells a missing key from a stored 0. That matters for the night setting,
    // which was never chosen and must still be written as 0.
    EXPECT_EQ(Prefs::GetInt("is_agree_push_notice", -1), 1);
    EXPECT_EQ(Prefs::GetInt("is_agree_push_notice_night", -1), 0);
    EXPECT_EQ(Prefs::GetInt("is_agree_terms_and_privacy", -1), 1);
    long long saved = std::stoll(Prefs::GetString("QN_AGREE_SAVETIME"));
    EXPECT_GE(saved, before);
    EXPECT_LE(saved, UnixNow());
    // The first scene's controller does not live on into MainGame, while the Managers object is
    // there in its place.
    EXPECT_EQ(game::MainController::Instance(), nullptr);
    EXPECT_NE(engine::SceneObject::Find("Managers"), nullptr);

    // The saved time is now enough to skip the question at the next start.
    EXPECT_FALSE(AgreeManager::Instance()->IsAgreeSceneView());
}

TEST_F(StartupTest, ConsentPreferencesAreWrittenAFrameBeforeMainGameLoads) {
    Locale("ko_KR");
    Boot();
    Frame();
    AgreeNotificationScene* scene = ConsentScene();
    ASSERT_NE(scene, nullptr);
    scene->agreeService();
    scene->agreePersonal();
    scene->agreeNightTimeNotification();
    scene->StartBtn();
    // the form's answer comes, the preferences are written, MainGame follows one frame later
    while (!Prefs::HasKey("is_agree_terms_and_privacy")) Frame();
    // The loop stops on the very frame that wrote the key, so the consent scene must still be open
    // here. Loading MainGame in that same frame would fail this line.
    EXPECT_EQ(Active(), "AgreeNotificationScene");
    EXPECT_EQ(Prefs::GetInt("is_agree_push_notice_night"), 1);
    // Only night push was chosen, but it brings ordinary push with it, so both are stored as 1.
    EXPECT_EQ(Prefs::GetInt("is_agree_push_notice"), 1);
    Frame();
    EXPECT_EQ(Active(), "MainGame");
}

TEST_F(StartupTest, EnglishDeviceSkipsTheConsentSceneAndGoesThroughTheConsentForm) {
    Locale("en_US");
    // With consent required in the region the form has to be shown; the service's default outcome
    // then lets the game go on.
    consent->SetRegionStatus(ConsentStatus::Required);
    Boot();
    Advance(0.1);
    EXPECT_EQ(Active(), "MainGame");
    EXPECT_EQ(consent->updateCount(), 1);
    EXPECT_EQ(consent->formsShown(), 1);
    EXPECT_FALSE(consent->requests().front().tagForUnderAgeOfConsent);
    // This key belongs to the Korean agreement, and that scene never opened, so nothing may be
    // stored under it.
    EXPECT_FALSE(Prefs::HasKey("is_agree_terms_and_privacy"));
}

TEST_F(StartupTest, ARefusedOrFailedConsentFormKeepsTheFirstSceneOpen) {
    for (auto outcome : {LocalConsentService::FormOutcome::Refuse, LocalConsentService::FormOutcome::Error}) {
        SCOPED_TRACE(static_cast<int>(outcome));
        Locale("de_DE");
        // Each round installs a service of its own, so that the forms and answers of the first
        // outcome do not reach the second.
        auto& form = services::ServiceRegistry::Use<LocalConsentService>();
        form.SetRegionStatus(ConsentStatus::Required);
        form.SetFormOutcome(outcome);
        Boot();
        // A full second is far more than a successful start needs in the other tests, so a late
        // move to MainGame would show.
        Advance(1);
        EXPECT_EQ(Active(), game::MainController::FirstSceneName);
        EXPECT_NE(game::MainController::Instance(), nullptr);
        // The controller is still waiting here. If it were left in place, the one created by the
        // next Boot would find it and destroy itself, and the second outcome would not be tested.
        // The frame after this lets the destruction finish.
        engine::Destroy(game::MainController::Instance()->gameObject());
        Frame();
    }
}

TEST_F(StartupTest, ConsentInformationThatCannotBeUpdatedKeepsTheFirstSceneOpen) {
    Locale("en_GB");
    // The failure comes at the information request, before there is any form to show, and it must
    // hold the game back just like a refused form.
    consent->SetUpdateError(services::ConsentFormError{2, "offline"});
    Boot();
    Advance(1);
    EXPECT_EQ(Active(), game::MainController::FirstSceneName);
}

TEST_F(StartupTest, PcStoreEditionLoadsMainGameAtOnceWithoutTheForm) {
    Locale("en_US");
    // Set before Boot, because the first scene chooses its path from the platform. The update
    // count of 0 below shows that not even the consent information was requested.
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    Boot();
    Frame();
    EXPECT_EQ(Active(), "MainGame");
    EXPECT_EQ(consent->updateCount(), 0);
}

TEST_F(StartupTest, PcStoreEditionStillShowsTheConsentSceneToAKoreanDeviceThatHasNotAgreed) {
    Locale("ko_KR");
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    Boot();
    Frame();
    // The missing agreement is weighed before the platform, so the shortcut past the form does not
    // also skip this scene.
    EXPECT_EQ(Active(), "AgreeNotificationScene");
}

TEST_F(StartupTest, BackKeyWithNoNoticeRefusesAndQuits) {
    Locale("ko_KR");
    Boot();
    Frame();
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
    // Refusing stores nothing, so the question comes up again at the next start.
    EXPECT_FALSE(Prefs::HasKey("is_agree_terms_and_privacy"));
}

TEST_F(StartupTest, BackKeyFirstHidesAShownNoticeAndOnlyThenRefuses) {
    Locale("ko_KR");
    Boot();
    Frame();
    AgreeNotificationScene* scene = ConsentScene();
    // Changing the push choice opens the notice, which is what the first press has to close.
    scene->agreeNotification();
    ASSERT_TRUE(scene->noticeShown());
    Press(engine::KeyCode::Escape);
    EXPECT_FALSE(scene->noticeShown());
    EXPECT_FALSE(engine::Application::IsQuitRequested());
    Press(engine::KeyCode::Escape);
    EXPECT_TRUE(engine::Application::IsQuitRequested());
}

TEST_F(StartupTest, AMalformedOrMissingAgreementTimeCountsAsNotAgreed) {
    Locale("ko_KR");
    struct Case {
        const char* stored;
        bool asks;
    };
    // Only a positive number counts as an agreement time. Text that is no number, zero and a
    // negative value are treated like a missing key and do not raise an error.
    for (Case c : {Case{nullptr, true}, Case{"abc", true}, Case{"0", true}, Case{"-5", true},
                   Case{"1700000000", false}}) {
        SCOPED_TRACE(c.stored ? c.stored : "(missing)");
        // Clears the value of the round before; without this the missing-key case would depend on
        // what was already stored.
        Prefs::DeleteAll();
        if (c.stored) Prefs::SetString("QN_AGREE_SAVETIME", c.stored);
        EXPECT_EQ(AgreeManager::Instance()->IsAgreeSceneView(), c.asks);
    }
    // Outside the Korean locale the scene is not asked for, even with nothing stored.
    Locale("en_US");
    Prefs::DeleteAll();
    EXPECT_FALSE(AgreeManager::Instance()->IsAgreeSceneView());
}

TEST_F(StartupTest, ASecondMainControllerDestroysItself) {
    Locale("en_US");
    consent->SetRegionStatus(ConsentStatus::Required);
    // Holding the form keeps the first controller waiting in its scene. If the form were answered,
    // MainGame would load and there would be no first controller to compare with.
    consent->SetHoldForm(true);
    Boot();
    Advance(0.1);
    game::MainController* first = game::MainController::Instance();
    ASSERT_NE(first, nullptr);
    auto& second = engine::SceneObject::Create("SecondController");
    // This reference turns false once the object is destroyed, where a plain pointer would dangle
    // and could not be tested.
    engine::Ref<engine::SceneObject> secondRef(second);
    second.AddComponent<game::MainController>();
    Frame();
    EXPECT_FALSE(secondRef);
    EXPECT_EQ(game::MainController::Instance(), first);
}

TEST_F(StartupTest, LoadingMainGameAgainKeepsTheOneManagersObject) {
    engine::SceneManager::LoadScene("MainGame");
    // Held by reference so the test can tell that the same object survived the reload, not that a
    // new one took over its name.
    engine::Ref<engine::SceneObject> managers(engine::SceneObject::Find("Managers"));
    ASSERT_TRUE(managers);
    engine::SceneManager::LoadScene("MainGame");
    Frame();
    EXPECT_TRUE(managers);
    EXPECT_EQ(engine::SceneObject::Find("Managers"), managers.get());
    // Counts components across all objects, because a search by name would not reveal a second
    // Managers object.
    EXPECT_EQ(engine::FindObjectsOfType<game::SceneChangeManager>().size(), 1u);
}

// --- the consent scene's answers

class ConsentSceneTest : public StartupTest {
protected:
    // A fatal assertion cannot be used in a constructor, so the pointer may be null here and the
    // tests that use it check it first.
    ConsentSceneTest() {
        Locale("ko_KR");
        Boot();
        Frame();
        scene = ConsentScene();
    }
    // The path names nested children below the canvas. The result is null when the canvas or any
    // step of the path is absent.
    engine::SceneObject* Widget(const std::string& path) {
        engine::SceneObject* canvas = engine::SceneObject::Find("Agree Canvas");
        return canvas ? canvas->FindChild(path) : nullptr;
    }
    // The fatal check leaves only this helper, not the test that called it, so the test runs on
    // after a missing widget and its later checks fail as well.
    void TapWidget(const std::string& path) {
        engine::SceneObject* widget = Widget(path);
        ASSERT_NE(widget, nullptr) << path;
        testsupport::Tap(*widget);
    }
    AgreeNotificationScene* scene = nullptr;
};

TEST_F(ConsentSceneTest, TappingTheScenesButtonsAgreesAndStartsTheGame) {
    ASSERT_NE(scene, nullptr);
    TapWidget("RowService/Toggle");
    TapWidget("RowPersonal/Toggle");
    EXPECT_TRUE(Widget("RowService/Toggle/Check")->activeSelf());
    TapWidget("RowNotification/Toggle");
    ASSERT_TRUE(Widget("DetailNotification")->activeSelf());
    auto* notice = Widget("DetailNotification/NoticeText")->GetComponent<engine::ui::Text>();
    // Searched for inside the text, not compared whole, because the notice also carries the
    // current date.
    EXPECT_NE(notice->text.find("[Halberd] 광고성 푸시 알람 수신 동의"), std::string::npos);
    TapWidget("DetailNotification/OkButton");
    EXPECT_FALSE(Widget("DetailNotification")->activeSelf());
    TapWidget("StartButton");
    Advance(0.1);
    EXPECT_EQ(Active(), "MainGame");
    EXPECT_EQ(Prefs::GetInt("is_agree_push_notice", -1), 1);
}

TEST_F(ConsentSceneTest, TheDetailButtonsOpenTheKoreanPolicyPages) {
    // The scene is already open at this point, so the pages are read from the settings when a
    // button is tapped.
    game::DeploymentSettings::Set("ServicePolicyPage", "https://help.example/ko/service");
    game::DeploymentSettings::Set("PersonalPolicyPage", "https://help.example/ko/personal");
    TapWidget("RowService/Detail");
    TapWidget("RowPersonal/Detail");
    // Comparing the whole list checks the order of the pages and also that no third one was
    // opened.
    EXPECT_EQ(engine::Application::openedURLs(),
              (std::vector<std::string>{"https://help.example/ko/service", "https://help.example/ko/personal"}));
}

TEST_F(ConsentSceneTest, NightPushTurnsPushOnAndPushOffTurnsNightPushOff) {
    ASSERT_NE(scene, nullptr);
    // One call switches both on, and the notice speaks of the pair, not of night push alone.
    scene->agreeNightTimeNotification();
    EXPECT_TRUE(scene->agreedNotification());
    EXPECT_TRUE(scene->agreedNightTimeNotification());
    EXPECT_NE(scene->detailText().find("광고성 푸시 알람 수신 및 야간 푸시 알람 동의"), std::string::npos);
    EXPECT_TRUE(Widget("RowNotification/Toggle/Check")->activeSelf());
    EXPECT_TRUE(Widget("RowNightNotification/Toggle/Check")->activeSelf());

    // The call is a toggle, and push was switched on by the night choice above, so this turns it
    // off. Night push cannot stay on without it and goes off too.
    scene->agreeNotification();
    EXPECT_FALSE(scene->agreedNotification());
    EXPECT_FALSE(scene->agreedNightTimeNotification());
    EXPECT_NE(scene->detailText().find("광고성 푸시 알람 수신 및 야간 푸시 알람 거부"), std::string::npos);
}

TEST_F(ConsentSceneTest, StartNeedsBothTermsAndWithBothPushOffSavesOnlyOnConfirmation) {
    ASSERT_NE(scene, nullptr);
    scene->agreeService();
    // With one of the two required terms missing, the button does nothing at all, not even open a
    // notice.
    scene->StartBtn(); // personal data not agreed
    EXPECT_FALSE(scene->noticeShown());
    scene->agreePersonal();
    scene->StartBtn();
    EXPECT_TRUE(scene->showingAllDisagreeNotice());
    EXPECT_TRUE(scene->noticeShown());
    // The notice waits for an answer: half a second passes with no agreement time saved and no
    // consent request sent.
    Advance(0.5);
    EXPECT_FALSE(Prefs::HasKey("QN_AGREE_SAVETIME"));
    EXPECT_EQ(consent->updateCount(), 0);

    // Confirming takes up the start that was held back. Both pairs of push keys must then hold a
    // real 0, which the -1 default tells apart from a key that was never written.
    scene->OkBtn();
    Advance(0.1);
    EXPECT_EQ(Active(), "MainGame");
    EXPECT_EQ(Prefs::GetInt("KVR_AGREE_NOTIFICATION", -1), 0);
    EXPECT_EQ(Prefs::GetInt("KVR_AGREE_NIGHT_NOTIFICATION", -1), 0);
    EXPECT_EQ(Prefs::GetInt("is_agree_push_notice", -1), 0);
    EXPECT_EQ(Prefs::GetInt("is_agree_terms_and_privacy", -1), 1);
}

TEST_F(ConsentSceneTest, AFormThatDoesNotLetTheGameGoOnAsksTheConsentAnew) {
    ASSERT_NE(scene, nullptr);
    // Tracks the scene object itself, since the reopened scene has the same name and could not be
    // told from the old one by that.
    engine::Ref<AgreeNotificationScene> first(scene);
    consent->SetRegionStatus(ConsentStatus::Required);
    consent->SetFormOutcome(LocalConsentService::FormOutcome::Refuse);
    scene->agreeService();
    scene->agreePersonal();
    scene->agreeNotification();
    scene->StartBtn();
    Advance(0.1);
    EXPECT_EQ(Active(), "AgreeNotificationScene");
    EXPECT_FALSE(first); // a fresh scene, nothing agreed
    ASSERT_NE(ConsentScene(), nullptr);
    EXPECT_FALSE(ConsentScene()->agreedService());
    // An agreement whose form was refused leaves no trace, so the next start asks again as if
    // nothing had been answered.
    EXPECT_FALSE(Prefs::HasKey("QN_AGREE_SAVETIME"));
    EXPECT_FALSE(Prefs::HasKey("is_agree_terms_and_privacy"));
}

TEST(ConsentNoticeText, CarriesThePlainDateAndTheTitle) {
    // The date is passed in, so the whole text can be compared. Month and day are written without
    // leading zeros, so March 7 is 3-7.
    EXPECT_EQ(AgreeNotificationScene::NoticeText(AgreeNotificationScene::PushText::PushAgree, 2026, 3, 7, "Halberd"),
              "2026-3-7\n[Halberd] 광고성 푸시 알람 수신 동의\n처리되었습니다.");
}

// --- the consent form

class ConsentFormTest : public testsupport::TestWorld {
protected:
    // Bound while the fixture is being built, so the service is in the registry before a test body
    // first calls UmpManager.
    LocalConsentService& consent = services::ServiceRegistry::Use<LocalConsentService>();
};

TEST_F(ConsentFormTest, ObtainedConsentGoesOnWithoutAForm) {
    consent.SetRegionStatus(ConsentStatus::Required);
    consent.SetFormOutcome(LocalConsentService::FormOutcome::Consent);
    int answers = 0;
    // Adding the bool counts only positive answers; a refusal would leave the count at 0 and stop
    // the test at the check below.
    game::UmpManager::Instance()->ShowPrivacyOptions([&](bool ok) { answers += ok; });
    Advance(0.1);
    ASSERT_EQ(answers, 1);
    EXPECT_EQ(consent.consentStatus(), ConsentStatus::Obtained);
    game::UmpManager::Instance()->ShowPrivacyOptions([&](bool ok) { answers += ok; });
    Advance(0.1);
    EXPECT_EQ(answers, 2);
    // The second request was answered from the consent already obtained, so the number of forms
    // stays at one. The privacy region is remembered as well, although consent is no longer
    // outstanding.
    EXPECT_EQ(consent.formsShown(), 1);
    EXPECT_TRUE(game::UmpManager::Instance()->isEU());
}

TEST_F(ConsentFormTest, ARequiredConsentWithAFormAlreadyLoadingShowsNoSecondForm) {
    consent.SetRegionStatus(ConsentStatus::Required);
    consent.SetHoldForm(true);
    std::vector<bool> answers;
    auto* ump = game::UmpManager::Instance();
    ump->ShowPrivacyOptions([&](bool ok) { answers.push_back(ok); });
    Advance(0.1);
    // This request arrives while the first form is still open. It opens no form of its own and
    // gets no answer for now.
    ump->ShowPrivacyOptions([&](bool ok) { answers.push_back(ok); });
    Advance(0.1);
    EXPECT_EQ(consent.formsShown(), 1);
    EXPECT_TRUE(ump->isLoading());
    EXPECT_TRUE(answers.empty());
    // Completes the held form at once, with no frame in between. Two requests were made, but the
    // list ends up with a single answer.
    ASSERT_TRUE(consent.FinishForm());
    EXPECT_FALSE(ump->isLoading());
    EXPECT_EQ(answers, std::vector<bool>{true});
}

TEST_F(ConsentFormTest, NotRequiredGoesOnAndIsNotAPrivacyRegion) {
    // Starts as false, so the test passes only if the callback really runs and says yes. The
    // region status is left at its default, which needs no consent.
    bool answer = false;
    game::UmpManager::Instance()->ShowPrivacyOptions([&](bool ok) { answer = ok; });
    Advance(0.1);
    EXPECT_TRUE(answer);
    EXPECT_FALSE(game::UmpManager::Instance()->isEU());
}

TEST(SupportToolsLocale, PlatformLocalesReadAsLanguageUnderscoreCountry) {
    // The encoding after the dot and the modifier after the at sign are cut off. "C" and an empty
    // string name no language and fall back to en_US, while "ja" is kept although it has no
    // country.
    EXPECT_EQ(game::SupportTools::LanguageCodeFromLocale("ko_KR.UTF-8"), "ko_KR");
    EXPECT_EQ(game::SupportTools::LanguageCodeFromLocale("de_DE@euro"), "de_DE");
    EXPECT_EQ(game::SupportTools::LanguageCodeFromLocale("C"), "en_US");
    EXPECT_EQ(game::SupportTools::LanguageCodeFromLocale(""), "en_US");
    EXPECT_EQ(game::SupportTools::LanguageCodeFromLocale("ja"), "ja");
}

} // namespace

namespace {

class SimpleConsentSceneTest : public StartupTest {
protected:
    SimpleConsentSceneTest() {
        Locale("ko_KR");
        // Opens the scene directly, without Boot, so its outcome arrives only through these two
        // callbacks. They count instead of setting a flag, so a second call would be noticed. The
        // counters are members of the fixture and live as long as the test.
        AgreeManager::Instance()->LoadAgreeScene([this] { ++agreed; }, [this] { ++refused; }, false, "Halberd");
        Frame();
    }
    void TapWidget(const std::string& path) {
        engine::SceneObject* canvas = engine::SceneObject::Find("Agree Canvas");
        ASSERT_NE(canvas, nullptr);
        engine::SceneObject* widget = canvas->FindChild(path);
        ASSERT_NE(widget, nullptr) << path;
        testsupport::Tap(*widget);
    }
    int agreed = 0, refused = 0;
};

TEST_F(SimpleConsentSceneTest, AgreeingToBothFinishesAtTheNextOnceASecondCheck) {
    ASSERT_EQ(Active(), "AgreeScene");
    TapWidget("AgreeAllButton");
    // At 0.9 seconds the check has not come round yet; after 0.3 more, at 1.2 seconds, it has run
    // once.
    Advance(0.9);
    EXPECT_EQ(agreed, 0);
    Advance(0.3);
    EXPECT_EQ(agreed, 1);
    EXPECT_TRUE(Prefs::HasKey("QN_AGREE_SAVETIME"));
    // Three more checks would fit into this time, so a count that stays at 1 shows that the check
    // stopped after it succeeded.
    Advance(3);
    EXPECT_EQ(agreed, 1); // the check ended
}

TEST_F(SimpleConsentSceneTest, EachAnswerRestartsTheCheckAndTheBackKeyRefusesUntilBothAreAgreed) {
    TapWidget("RowService/Toggle");
    Advance(0.6);
    // Counting from the first tap, this one comes at 0.6 seconds and moves the check to 1.6. At
    // 1.2 the count is therefore still 0, where an unmoved check would have fired at 1.0, and at
    // 1.8 it is 1.
    TapWidget("RowPersonal/Toggle"); // restarts: the check comes a second from now
    Advance(0.6);
    EXPECT_EQ(agreed, 0);
    Advance(0.6);
    EXPECT_EQ(agreed, 1);

    // Both terms were agreed until this tap, and the back key refuses only while one of them is
    // missing. The tap takes one back so that the key press has something to refuse.
    TapWidget("RowService/Toggle"); // one answer withdrawn
    Press(engine::KeyCode::Escape);
    EXPECT_EQ(refused, 1);
}

} // namespace
