/*
 * Walks through the sign-in screens as a player would: choice of sign-in method, terms, GDPR,
 * opening story and nicknames. The fixture sets up the managers the popups rely on, and the tests
 * replace the popups' outgoing actions with lambdas that count or record calls. Input goes through
 * simulated taps, so an animation has to finish and an alert on top has to be dismissed before the
 * next control reacts. The edition and environment are shared settings, read when a popup opens,
 * and so are set before opening it.
 */
#include <gtest/gtest.h>

#include <regex>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/account/UIPopupGDPR.h"
#include "game/ui/account/UIPopupNicknameChange.h"
#include "game/ui/account/UIPopupNicknameCreate.h"
#include "game/ui/account/UIPopupOpening.h"
#include "game/ui/account/UIPopupSelectAuthMethod.h"
#include "game/ui/account/UIPopupTermsAndPrivacy.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "game/ui/UiText.h"
#include "support/PopupWorld.h"
#include "support/UiTouch.h"

namespace {

using engine::SceneObject;
using game::OptionManager;
using game::UIManager;

// The main scene's frame with the language tables (English), the options and the scene changer.
class SignInScreensTest : public testsupport::PopupWorld {
protected:
    void SetUp() override {
        SceneObject& managers = SceneObject::Create("Managers");
        options = &managers.AddComponent<OptionManager>();
        managers.AddComponent<game::LanguageManager>();
        // the scene changer survives the reloads the sign-in choices make, as on "Managers" in the game
        SceneObject& changer = SceneObject::Create("Scene Changer");
        engine::DontDestroyOnLoad(changer);
        scenes = &changer.AddComponent<game::SceneChangeManager>();
        // One frame lets the managers start before a test touches a popup.
        Frame();
    }
    /// Lets the open animation finish so the buttons take taps.
    void Opened() { Advance(0.2); }
    // Taps the object on screen instead of calling its handler, so a disabled button ignores it
    // just as it would for the player.
    void Tap(const engine::ui::Selectable* widget) { testsupport::Tap(widget->gameObject()); }
    bool Active(const engine::Ref<engine::ui::Button>& button) { return button->gameObject().activeSelf(); }
    bool Interactable(const engine::Ref<engine::ui::Button>& button) { return button->interactable(); }
    /// The newest alert over the loading screen, or null.
    game::UIPopupAlert* AlertOverLoading() {
        // The last alert in the list is taken as the newest. Tests check for null before using the
        // result.
        auto alerts = AlertsUnder(UIManager::kPopupCanvasOverLoading);
        return alerts.empty() ? nullptr : alerts.back()->GetComponent<game::UIPopupAlert>();
    }
    /// Presses OK on the newest alert under the canvas, as the player must before touching what lies below.
    void DismissAlert(const char* canvas) {
        // The alert must finish opening before it takes a tap, and finish closing before what lies
        // below can be tapped. A failed assertion in here ends this helper alone, not the test
        // that called it.
        Opened();
        auto alerts = AlertsUnder(canvas);
        ASSERT_FALSE(alerts.empty());
        testsupport::Tap(alerts.back()->GetComponent<game::UIPopupAlert>()->acceptButtonText->gameObject());
        Opened();
    }
    /// Focuses the field with a tap and types the text in place of what it held.
    void Type(engine::ui::InputField& field, const std::string& text) {
        testsupport::Tap(field.gameObject());
        EXPECT_TRUE(field.isFocused());
        // Clears the old content first, because typed input adds to what the field holds. Typing
        // an empty string therefore just empties the field.
        field.SetText("");
        field.OnTextInput(text);
    }

    OptionManager* options = nullptr;
    game::SceneChangeManager* scenes = nullptr;
};

// ---- sign-in method -------------------------------------------------------------------------------------

TEST_F(SignInScreensTest, TheSignInMethodShowsTheButtonsOfTheEditionAndEnvironment) {
    struct Case {
        game::PlatformType edition;
        game::ProjectType environment;
        bool android, email, guest;
    };
    using P = game::PlatformType;
    using E = game::ProjectType;
    game::UIPopupSelectAuthMethod& popup = *controller->uiPopupSelectAuthMethod.get();
    // The PC edition offers e-mail where the others offer the Android button. Guest sign-in is
    // open on the development servers and on the live QA environment, and closed on the live one
    // for both kinds of edition.
    for (Case c : {Case{P::DEFAULT, E::DevServer_Dev, true, false, true}, Case{P::GPG, E::DevServer_QA, true, false, true},
                   Case{P::DEFAULT, E::LiveServer_Qa, true, false, true}, Case{P::DEFAULT, E::LiveServer_Live, true, false, false},
                   Case{P::MS, E::LiveServer_Live, false, true, false}, Case{P::MS, E::DevServer_Dev, false, true, true}}) {
        game::ApplicationEx::EditorControllerData().PlatformType = c.edition;
        game::ApplicationEx::EditorControllerData().ProjectType = c.environment;
        popup.OpenWithValues(1);
        EXPECT_EQ(Active(popup.socialLoginButtonAndroid), c.android);
        EXPECT_FALSE(Active(popup.socialLoginButtoniOS));
        EXPECT_EQ(Active(popup.emailButton), c.email);
        EXPECT_EQ(Active(popup.guestButton), c.guest) << static_cast<int>(c.environment);
        EXPECT_TRUE(Interactable(popup.socialLoginButtonAndroid)); // at start-up every choice is open
        EXPECT_TRUE(Interactable(popup.guestButton));
        Opened();
        // Each round closes the popup and waits, so that the next one opens it afresh and sets the
        // buttons for its own edition.
        popup.Close();
        Opened();
    }
}

TEST_F(SignInScreensTest, AReloginDisablesTheModeInUseAndTheWarningOnlyOpenOpensNothing) {
    game::UIPopupSelectAuthMethod& popup = *controller->uiPopupSelectAuthMethodRelogin.get();
    // Opening without a value logs a warning and leaves the popup inactive, since it would not
    // know which kind of choice to offer.
    popup.Open();
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_TRUE(Logged("UIPopupSelectAuthMethod shouldn't be open without parameters"));

    options->SetLoginMode(OptionManager::LoginModeType::PLATFORM_DEFAULT);
    // Opened with 0, the popup is a change of method and locks the one in use; with 1, as at
    // start-up, every choice stays open. The platform mode locks both social buttons, whichever of
    // them is shown.
    popup.OpenWithValues(0);
    EXPECT_FALSE(Interactable(popup.socialLoginButtonAndroid));
    EXPECT_FALSE(Interactable(popup.socialLoginButtoniOS));
    EXPECT_TRUE(Interactable(popup.guestButton));
    options->SetLoginMode(OptionManager::LoginModeType::GUEST);
    // Sets the buttons again while the popup stays open, so a changed mode shows without reopening
    // it.
    popup.LoginButtonSetting(false);
    EXPECT_TRUE(Interactable(popup.socialLoginButtonAndroid));
    EXPECT_FALSE(Interactable(popup.guestButton));
}

TEST_F(SignInScreensTest, TheStartUpSocialChoiceStoresItsModeSignsOutAndReloadsUncounted) {
    int loads = 0;
    // Registers a scene builder that merely counts, so the reload can be observed without building
    // the game scene.
    engine::SceneManager::Register(game::SceneChangeManager::MainGame, [&](engine::Scene&) { ++loads; });
    game::UIPopupSelectAuthMethod& popup = *controller->uiPopupSelectAuthMethod.get();
    int signedOut = 0;
    popup.signOut = [&] { ++signedOut; };
    // Compared as a difference, since the count may not start at zero.
    const int changes = scenes->NumberOfSceneChanges();
    popup.OpenWithValues(1);
    Opened();
    Tap(popup.socialLoginButtonAndroid.get());
    EXPECT_EQ(engine::Prefs::GetInt(OptionManager::kLoginModeKey), 2); // PLATFORM_DEFAULT
    EXPECT_EQ(signedOut, 1);
    EXPECT_EQ(scenes->NumberOfSceneChanges(), changes); // a forced reload is no scene change
    // The load takes place in the next frame; the stored mode and the sign-out are already done
    // when the tap returns.
    Frame();
    EXPECT_EQ(loads, 1);
}

TEST_F(SignInScreensTest, TheGuestChoiceOfTheReloginIsCountedAsASceneChange) {
    int loads = 0;
    engine::SceneManager::Register(game::SceneChangeManager::MainGame, [&](engine::Scene&) { ++loads; });
    // The guest button is hidden in the live environment, so a development one is chosen for it to
    // be tapped.
    game::ApplicationEx::EditorControllerData().ProjectType = game::ProjectType::DevServer_Dev;
    options->SetLoginMode(OptionManager::LoginModeType::PLATFORM_DEFAULT);
    game::UIPopupSelectAuthMethod& popup = *controller->uiPopupSelectAuthMethodRelogin.get();
    int signedOut = 0;
    popup.signOut = [&] { ++signedOut; };
    const int changes = scenes->NumberOfSceneChanges();
    popup.OpenWithValues(0);
    Opened();
    Tap(popup.socialLoginButtonAndroid.get()); // the mode in use: disabled
    EXPECT_EQ(signedOut, 0);
    Tap(popup.guestButton.get());
    EXPECT_EQ(engine::Prefs::GetInt(OptionManager::kLoginModeKey), 1); // GUEST
    EXPECT_EQ(signedOut, 1);
    // Unlike the start-up choice, which forces its reload, this one goes through the counted path,
    // although both load the main scene once.
    EXPECT_EQ(scenes->NumberOfSceneChanges(), changes + 1);
    Frame();
    EXPECT_EQ(loads, 1);
}

// ---- terms ----------------------------------------------------------------------------------------------

class TermsTest : public SignInScreensTest {
protected:
    void SetUp() override {
        // The base set-up comes first, because the terms popup needs the language tables and the
        // managers.
        SignInScreensTest::SetUp();
        popup = controller->uiPopupTermsAndPrivacy.get();
        // Stores each consent as a pair of push and night, so the tests can check both the answer
        // and how often it was given.
        popup->setTermsAndPrivacyAgree = [this](bool push, bool night) { agreed.push_back({push, night}); };
        popup->Open();
        Opened();
        base = popup->baseTermsBlock.get();
    }
    // Looks in the base block, so these two boxes serve every edition but the PC one, which has a
    // block of its own.
    engine::ui::Toggle& Required(int i) {
        return *base->FindChild(i == 0 ? "Terms Check Box" : "Privacy Check Box")->GetComponent<engine::ui::Toggle>();
    }
    void TickBoth() {
        Tap(&Required(0));
        Tap(&Required(1));
    }
    std::string Dated(const std::string& english) {
        // The braces are escaped because a regular expression would otherwise read {0} as a repeat
        // count.
        return std::regex_replace(english, std::regex("\\{0\\}"), game::UIPopupTermsAndPrivacy::TodayText());
    }

    game::UIPopupTermsAndPrivacy* popup = nullptr;
    SceneObject* base = nullptr;
    std::vector<std::pair<bool, bool>> agreed;
};

TEST_F(TermsTest, OkOpensExactlyWhenBothRequiredBoxesAreTicked) {
    EXPECT_FALSE(popup->okButton->interactable());
    EXPECT_TRUE(base->activeSelf());
    EXPECT_FALSE(popup->windowsTermsBlock->activeSelf());
    Tap(&Required(0));
    EXPECT_FALSE(popup->okButton->interactable());
    Tap(&Required(1));
    EXPECT_TRUE(popup->okButton->interactable());
    // Unticking a box must close the button again, so the state follows both boxes and does not
    // stay open once reached.
    Tap(&Required(0));
    EXPECT_FALSE(popup->okButton->interactable());
    Tap(popup->okButton.get());
    EXPECT_TRUE(agreed.empty());
}

TEST_F(TermsTest, TheNightBoxTurnsPushOnWithTheAgreeAlertDatedToday) {
    EXPECT_TRUE(std::regex_match(game::UIPopupTermsAndPrivacy::TodayText(), std::regex("\\d{4}-\\d{2}-\\d{2}")));
    Tap(popup->pushNoticeNightCheckBox.get());
    EXPECT_TRUE(popup->pushNoticeCheckBox->isOn());
    EXPECT_TRUE(popup->pushNoticeNightCheckBox->isOn());
    game::UIPopupAlert* alert = AlertOverLoading();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentText->text, Dated("On {0} you agreed to receive notifications."));
    // Night notices need push, so one tap turns on two boxes. The box turned on along the way must
    // not bring up an alert of its own.
    EXPECT_EQ(AlertsUnder(UIManager::kPopupCanvasOverLoading).size(), 1u);
}

TEST_F(TermsTest, OkWithPushOffWarnsOnceThenTheWarningsOkAgreesWithoutPush) {
    TickBoth();
    Tap(popup->okButton.get());
    game::UIPopupAlert* alert = AlertOverLoading();
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->contentText->text,
              Dated("On {0} you declined notifications. You can change this in the options at any time."));
    // The first OK merely warns. The consent is given, and the popup closed, by the OK of the
    // warning, so a player who never saw the text has not agreed yet.
    EXPECT_TRUE(agreed.empty());
    EXPECT_TRUE(popup->gameObject().activeSelf());
    Opened();
    testsupport::Tap(alert->acceptButtonText->gameObject());
    ASSERT_EQ(agreed.size(), 1u);
    EXPECT_EQ(agreed[0], std::make_pair(false, false));
    // The default of -1 tells a stored refusal of 0 from a key that was never written.
    EXPECT_EQ(engine::Prefs::GetInt(game::UIPopupTermsAndPrivacy::kPushNoticeKey, -1), 0);
    Opened();
    EXPECT_FALSE(popup->gameObject().activeSelf());
    EXPECT_EQ(AlertsUnder(UIManager::kPopupCanvasOverLoading).size(), 0u);
}

TEST_F(TermsTest, UntickingPushTurnsNightOffAndLetsOkAgreeAtOnce) {
    Tap(popup->pushNoticeNightCheckBox.get()); // push and night on
    // The alert lies over the terms and has to go before the next box can be tapped.
    DismissAlert(UIManager::kPopupCanvasOverLoading);
    Tap(popup->pushNoticeCheckBox.get()); // push off: night goes with it
    DismissAlert(UIManager::kPopupCanvasOverLoading);
    EXPECT_FALSE(popup->pushNoticeNightCheckBox->isOn());
    // Turning push off has already shown the player the refusal text, and this flag remembers it,
    // so OK can skip the warning.
    EXPECT_TRUE(popup->isShowMessage_push_disagree);
    const size_t alerts = AlertsUnder(UIManager::kPopupCanvasOverLoading).size();
    TickBoth();
    Tap(popup->okButton.get());
    EXPECT_EQ(AlertsUnder(UIManager::kPopupCanvasOverLoading).size(), alerts); // no second warning
    ASSERT_EQ(agreed.size(), 1u);
    EXPECT_EQ(agreed[0], std::make_pair(false, false));
    // The popup still takes up the screen while it closes, so a second tap could otherwise send
    // the consent twice.
    Tap(popup->okButton.get()); // closing: no second consent
    EXPECT_EQ(agreed.size(), 1u);
}

TEST_F(TermsTest, OkWithPushOnAgreesWithTheNightChoice) {
    Tap(popup->pushNoticeCheckBox.get());
    DismissAlert(UIManager::kPopupCanvasOverLoading);
    TickBoth();
    Tap(popup->okButton.get());
    ASSERT_EQ(agreed.size(), 1u);
    // The night choice is passed on as it stands: push alone does not switch it on.
    EXPECT_EQ(agreed[0], std::make_pair(true, false));
}

TEST_F(TermsTest, ThePcEditionShowsOnlyItsOwnTermsAndNeedsNoPushChoice) {
    Opened();
    // The set-up has already opened the popup in the default edition. It has to close and open
    // again, because the block to show is picked on opening.
    popup->Close();
    Opened();
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    popup->Open();
    Opened();
    EXPECT_FALSE(base->activeSelf());
    EXPECT_FALSE(popup->pushNoticeRow->activeSelf());
    EXPECT_FALSE(popup->pushNoticeNightRow->activeSelf());
    EXPECT_TRUE(popup->windowsTermsBlock->activeSelf());
    EXPECT_EQ(popup->gameObject().GetComponent<engine::ui::RectTransform>()->sizeDelta, (engine::Vector2{1000, 900}));
    SceneObject* windows = popup->windowsTermsBlock.get();
    Tap(windows->FindChild("Windows Terms Check Box")->GetComponent<engine::ui::Toggle>());
    Tap(windows->FindChild("Windows Privacy Check Box")->GetComponent<engine::ui::Toggle>());
    Tap(popup->okButton.get());
    ASSERT_EQ(agreed.size(), 1u);
    // There are no push boxes here, so leaving push off must not bring up the refusal warning.
    EXPECT_TRUE(AlertsUnder(UIManager::kPopupCanvasOverLoading).empty());
}

// ---- GDPR and the opening story ------------------------------------------------------------------------

TEST_F(SignInScreensTest, GdprAgreesOnceTheBoxIsTickedAndLinksToThePrivacyPage) {
    game::UIPopupGDPR& popup = *controller->uiPopupGDPR.get();
    int agreed = 0;
    popup.setGDPRAgree = [&] { ++agreed; };
    popup.Open();
    Opened();
    EXPECT_FALSE(popup.okButton->interactable());
    Tap(popup.okButton.get());
    EXPECT_EQ(agreed, 0);
    auto* box = popup.gameObject().FindChild("Agree Check Box")->GetComponent<engine::ui::Toggle>();
    Tap(box);
    // Two taps leave the box as it began, which shows that OK follows its state and not the mere
    // fact of a tap.
    Tap(box);
    EXPECT_FALSE(popup.okButton->interactable());
    Tap(box);
    EXPECT_TRUE(popup.okButton->interactable());

    // Both language variants are set, and the expected address is asked of the link list itself,
    // so the test does not fix which of the two is used.
    game::DeploymentSettings::Set("PrivacyPolicy", "https://help.example.com/privacy-ko");
    game::DeploymentSettings::Set("PrivacyPolicyEN", "https://help.example.com/privacy");
    const size_t opened = engine::Application::openedURLs().size();
    testsupport::Tap(*popup.gameObject().FindChild("Privacy Link Button"));
    ASSERT_EQ(engine::Application::openedURLs().size(), opened + 1);
    EXPECT_EQ(engine::Application::openedURLs().back(),
              *game::UrlList::GetLinkByEnum(game::UrlList::ProbabilityType::PrivacyPolicy));

    Tap(popup.okButton.get());
    // Falls while the popup is closing and must not report the consent again.
    Tap(popup.okButton.get());
    EXPECT_EQ(agreed, 1);
    Opened();
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(SignInScreensTest, TheOpeningTellsThreePagesThenStartsTheLoginOnce) {
    game::UIPopupOpening& popup = *controller->uiPopupOpening.get();
    int started = 0;
    popup.setOpeningSeen = [&] { ++started; };
    popup.Open();
    Opened();
    const std::string page1 = "The last knight of the kingdom wakes from a long sleep.";
    const std::string page2 = "Beyond the walls an endless tide of monsters is rising.";
    const std::string page3 = "Take up the sword. The fight never stops.";
    EXPECT_EQ(popup.openingText->text, page1);
    SceneObject& next = *popup.gameObject().FindChild("Next Button");
    testsupport::Tap(next);
    // Each page is added below the ones before it, so the earlier text stays readable.
    EXPECT_EQ(popup.openingText->text, page1 + "\n" + page2);
    testsupport::Tap(next);
    EXPECT_EQ(popup.openingText->text, page1 + "\n" + page2 + "\n" + page3);
    // Showing the last page is not the end of the story; it takes one more tap to start the login.
    EXPECT_EQ(started, 0);
    testsupport::Tap(next);
    testsupport::Tap(next); // closing: the login starts once
    EXPECT_EQ(started, 1);
    Opened();
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

// ---- nicknames ------------------------------------------------------------------------------------------

TEST_F(SignInScreensTest, TheNameRuleWantsThreeLettersDigitsOrBlanksAndNamesTheRuleBroken) {
    struct Case {
        const char* text;
        bool allowed;
        const char* broken; // the rule's text key, empty for none
    };
    const char* shortName = "message_nickname_too_short";
    const char* badCharacter = "message_nickname_bad_character";
    // Length is counted in characters, not bytes, so three Hangul syllables pass though they take
    // nine bytes. A bad character is named before a short length: "기!" breaks both rules and
    // reports the character. Broken UTF-8 counts as a bad character, a tab as a blank. An empty
    // name is refused without naming a rule, so an untouched field shows no complaint.
    for (Case c : {Case{"", false, ""}, Case{"ab", false, shortName}, Case{"abc", true, ""}, Case{"a b", true, ""},
                   Case{"ab!", false, badCharacter}, Case{"Knight7", true, ""}, Case{"기사님", true, ""},
                   Case{"騎士です", true, ""}, Case{"ab_c", false, badCharacter}, Case{"ab\xff", false, badCharacter},
                   Case{"\xed\x95", false, badCharacter}, Case{"ab\t", true, ""}, Case{"Ω1ß", true, ""},
                   Case{"기!", false, badCharacter}}) {
        EXPECT_EQ(game::UIPopupNicknameCreate::IsAllowedNickname(c.text), c.allowed) << c.text;
        EXPECT_EQ(game::UIPopupNicknameCreate::BrokenNicknameRule(c.text), c.broken) << c.text;
    }
}

TEST_F(SignInScreensTest, TheFirstNameScreenSaysWhichRuleTheTypedNameBreaks) {
    game::UIPopupNicknameCreate& popup = *controller->uiPopupNicknameCreate.get();
    // Calls the change handler directly, so the popup need not be open and no animation has to
    // pass.
    popup.OnValueChange("ab");
    EXPECT_EQ(popup.ruleText->text, game::UiText("message_nickname_too_short"));
    EXPECT_FALSE(popup.createButton->IsInteractable());
    popup.OnValueChange("ab!");
    EXPECT_EQ(popup.ruleText->text, game::UiText("message_nickname_bad_character"));
    popup.OnValueChange("Knight");
    // A valid name has to clear the message of the name before it, not just leave it standing.
    EXPECT_EQ(popup.ruleText->text, "");
    EXPECT_TRUE(popup.createButton->IsInteractable());
    // Shows that the comparisons above matched real texts and not the keys returned unchanged.
    EXPECT_NE(game::UiText("message_nickname_too_short"), "message_nickname_too_short") << "the language table has it";
}

TEST_F(SignInScreensTest, TheFirstNameScreenOpensOncePerRequestAndCreatesTheTypedName) {
    game::UIPopupNicknameCreate& popup = *controller->uiPopupNicknameCreate.get();
    bool requested = false;
    // Reading the request also clears it, so one request opens the screen once.
    popup.takeFirstNicknameRequest = [&] { return std::exchange(requested, false); };
    std::vector<std::string> asked;
    game::UIPopupNicknameCreate::Action finish;
    popup.createNickName = [&](const std::string& name, game::UIPopupNicknameCreate::Action done) {
        asked.push_back(name);
        // The completion is kept back and not run, so the test can look at the time between asking
        // for a name and its being accepted.
        finish = std::move(done);
    };
    int succeeded = 0;
    popup.OpenWithValues([&] { ++succeeded; });
    EXPECT_FALSE(popup.gameObject().activeSelf()); // no name was asked for

    requested = true;
    popup.OpenWithValues([&] { ++succeeded; });
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_FALSE(requested);
    EXPECT_EQ(popup.placeHolderText->text, "3 or more letters or digits");
    EXPECT_FALSE(popup.createButton->interactable());
    Opened();

    engine::ui::InputField& field = *popup.textField.get();
    Type(field, "ab");
    EXPECT_FALSE(popup.placeHolderText->gameObject().activeSelf());
    EXPECT_FALSE(popup.createButton->interactable());
    Tap(popup.createButton.get());
    EXPECT_TRUE(asked.empty());
    // Three characters long, so it is the full stop alone that keeps the button closed.
    Type(field, "ab.");
    EXPECT_FALSE(popup.createButton->interactable());
    Type(field, "a b");
    EXPECT_TRUE(popup.createButton->interactable());
    Tap(popup.createButton.get());
    ASSERT_EQ(asked, std::vector<std::string>{"a b"});
    // Asking is not success: the caller's action waits until the completion runs.
    EXPECT_EQ(succeeded, 0);
    finish();
    EXPECT_EQ(succeeded, 1);

    Type(field, "");
    // The hint comes back once the field is both empty and without focus; it was hidden while the
    // player was typing.
    field.DeactivateInputField();
    EXPECT_TRUE(popup.placeHolderText->gameObject().activeSelf());
}

TEST_F(SignInScreensTest, TheNameChangeStartsFromTheCurrentNameAndRefusesItAgain) {
    auto& network = SceneObject::Create("Network").AddComponent<game::ServerNetworkManager>();
    // The popup takes the current name from this user, so it must be filled in before opening.
    network.user = std::make_shared<game::UserModel>();
    network.user->NickName = "Knight";
    game::UIPopupNicknameChange& popup = *controller->uiPopupNicknameChange.get();
    std::vector<std::string> asked;
    popup.changeNickName = [&](const std::string& name) { asked.push_back(name); };
    popup.Open();
    Opened();
    EXPECT_EQ(popup.textField->text(), "Knight");
    EXPECT_EQ(popup.changePriceText->text, "500");
    // The unchanged name satisfies the naming rule, so the button is open; that it is the same
    // name is noticed on the tap, and answered with an alert before anything is asked of the
    // server.
    EXPECT_TRUE(popup.changeButton->interactable());

    Tap(popup.changeButton.get());
    EXPECT_TRUE(asked.empty());
    auto alerts = AlertsUnder(UIManager::kPopupCanvas);
    ASSERT_FALSE(alerts.empty());
    EXPECT_EQ(alerts.back()->GetComponent<game::UIPopupAlert>()->contentText->text, "That is already your name.");
    // The alert sits on the same canvas as the popup and would take the taps meant for the field.
    DismissAlert(UIManager::kPopupCanvas);

    Type(*popup.textField.get(), "Paladin");
    Tap(popup.changeButton.get());
    EXPECT_EQ(asked, std::vector<std::string>{"Paladin"});
}

TEST_F(SignInScreensTest, OnThePcEditionHangulAndKanaLeaveTheNameAsItIsTyped) {
    // Checked before the edition is switched, as the filter works on the PC edition alone.
    EXPECT_EQ(game::OutgameController::KJCFillter("기사abc"), "기사abc"); // elsewhere unchanged
    game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS;
    struct Case {
        const char* text;
        const char* kept;
    };
    // Hangul syllables and single letters, kana and Chinese characters are removed, while Greek
    // letters and a stray byte stay. A text of blanks alone becomes empty. The last literal is
    // split in two because the hex escape would otherwise take in the b as a further digit.
    for (Case c : {Case{"기사abc", "abc"}, Case{"ab騎士です", "ab"}, Case{"ㄱㅏKnight", "Knight"}, Case{"   ", ""},
                   Case{"Ωmega", "Ωmega"}, Case{"a\xff" "b", "a\xff" "b"}})
        EXPECT_EQ(game::OutgameController::KJCFillter(c.text), c.kept) << c.text;

    game::UIPopupNicknameChange& popup = *controller->uiPopupNicknameChange.get();
    popup.Open();
    Opened();
    Type(*popup.textField.get(), "ab가나");
    // The field itself is rewritten, so the naming rule sees two characters left of four and keeps
    // the button closed. With "abc가" three remain and it opens.
    EXPECT_EQ(popup.textField->text(), "ab");
    EXPECT_FALSE(popup.changeButton->interactable()); // two characters left
    Type(*popup.textField.get(), "abc가");
    EXPECT_EQ(popup.textField->text(), "abc");
    EXPECT_TRUE(popup.changeButton->interactable());
}

} // namespace
