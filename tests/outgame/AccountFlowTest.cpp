// The account flows of the main scene on the real server: deletion from the option screen to the next
// sign-in's question, the paid name change, the option screen's controls and push switches, the profile
// language, and the Windows edition's e-mail account through its screens.
#include <gtest/gtest.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/Clipboard.h"
#include "engine/Prefs.h"
#include "engine/Ref.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/InputField.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/GameScenes.h"
#include "game/backend/AccountSignInToken.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Format.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupDeleteAccount.h"
#include "game/ui/account/UIPopupEmailLogin.h"
#include "game/ui/account/UIPopupEmailMake.h"
#include "game/ui/option/UIPopupOption.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "server/Accounts.h"
#include "services/LocalRewardedAdService.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"

namespace {

using namespace game;

class AccountFlowTest : public testsupport::TestWorld {
protected:
    // The locale is fixed before a scene is loaded, because the tests expect English results, such
    // as the profile language "en" and the version label.
    void SetUp() override {
        server = &testsupport::UseTestServer();
        ::setenv("LC_ALL", "en_US.UTF-8", 1);
        RegisterScenes();
    }
    // The environment belongs to the whole process, so the variable is taken out again before
    // other tests run in it.
    void TearDown() override { ::unsetenv("LC_ALL"); }

    // Loads the main scene and waits up to ten seconds for the battle, which stands for a
    // completed sign-in. The player id is read only after that; the database query and the
    // preference keys in the tests are built from it.
    void StartSignedIn() {
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        Advance(1);
        player = ServerNetworkManager::LiveUser()->PlayerId;
    }
    // Counts 60 frames to a second, so the default of 5 allows 300 frames. The condition is tested
    // before each frame, so one that already holds costs no frame, and once more after the last
    // frame.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 5) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        return condition();
    }
    // During a scene load there may be no controller, which counts as not running, so this can be
    // polled across a reload.
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return battle && battle->IsBattleRunning();
    }
    /// The scene was built again since `before` was taken: that controller is gone and a new one stands.
    static bool Reloaded(const engine::Ref<OutgameController>& before) {
        // Both halves are needed: the old controller can be gone before the new one stands, and
        // Instance() alone would also be non-null before the reload began.
        return !before && OutgameController::Instance() != nullptr;
    }
    // Looked up again on each call, because a reload replaces the controller. There must be one at
    // the time of the call; a test that has just caused a reload waits for it first.
    static OutgameControllerAccount& Account() { return *OutgameControllerAccount::Instance(); }
    // Collects the active alerts of both popup canvases, those of the normal canvas first, so
    // index 0 is the one below the loading overlay when both have one. A canvas that does not
    // exist is passed over. An alert that is still closing can be listed too, which is why tests
    // let some time pass after pressing its button.
    static std::vector<UIPopupAlert*> Alerts() {
        std::vector<UIPopupAlert*> out;
        for (const char* canvas : {UIManager::kPopupCanvas, UIManager::kPopupCanvasOverLoading})
            if (engine::SceneObject* parent = engine::SceneObject::Find(canvas))
                for (auto& child : parent->children())
                    if (!child->IsDestroyed() && child->activeInHierarchy())
                        if (auto* alert = child->GetComponent<UIPopupAlert>()) out.push_back(alert);
        return out;
    }
    /// The text of the one alert on screen, once it has opened.
    std::string TheAlert() {
        // A missing alert becomes a text of its own, so a comparison fails with a readable message
        // instead of indexing an empty list. The list is read again after the 0.3 seconds because
        // the alert may have gone by then.
        if (!RunUntil([] { return !Alerts().empty(); })) return "(no alert)";
        Advance(0.3);
        return Alerts().empty() ? "(no alert)" : Alerts()[0]->contentText->text.get();
    }
    std::string ScriptResultOf(const std::string& function) {
        return server->Sent(function).empty() ? "" : server->Sent(function).back().dump();
    }
    // Waits until the popup is active and its opening has ended, so that controls are used on a
    // settled screen. The returned reference belongs to the current scene and must not be used
    // after a reload.
    UIPopupOption& OpenOptions() {
        Account().ShowOptionPopup();
        UIPopupOption& popup = *Account().uiPopupOption.get();
        RunUntil([&] { return popup.gameObject().activeInHierarchy() && !popup.IsOpening(); });
        return popup;
    }
    // Asks the server's own table rather than the client, so a test can tell a deletion that was
    // really registered from one that only the device believes in. A row for the player makes Step
    // true.
    bool IsDeletionPending() {
        return server->server().WithStore([&](server::Store& s) {
            auto st = s.Prepare("SELECT 1 FROM deletion_requests WHERE player_id = ?");
            st.Bind(1, player);
            return st.Step();
        });
    }

    testsupport::InlineServerBackend* server = nullptr;
    std::string player;
};

TEST_F(AccountFlowTest, ADeletionFromTheOptionScreenIsAskedAboutAtEverySignInUntilCancelled) {
    StartSignedIn();
    UIPopupOption& options = OpenOptions();
    options.OnDeleteAccountButton();
    UIPopupDeleteAccount* confirm = options.deleteAccountPopup.get();
    ASSERT_TRUE(confirm);
    Advance(0.3);
    // The button starts disabled and follows the text field: a near miss such as "delete" keeps it
    // off, and only the localized phrase turns it on.
    EXPECT_FALSE(confirm->confirmButton->interactable());
    confirm->inputField->SetText("delete");
    EXPECT_FALSE(confirm->confirmButton->interactable()) << "only the exact phrase";
    confirm->inputField->SetText(UiText("Account_Delete_TypingText"));
    ASSERT_TRUE(confirm->confirmButton->interactable());
    confirm->OnConfirmButtonClicked();
    EXPECT_EQ(TheAlert(), UiText("Account_Delete_NotiPopupText"));
    EXPECT_TRUE(IsDeletionPending());
    EXPECT_FALSE(engine::Prefs::HasKey(player + "_regist_delete_account")) << "set by the alert's button";

    // held weakly: a new controller may take the old one's address
    engine::Ref<OutgameController> before(OutgameController::Instance());
    // Accepting the notice sets the device's marker and reloads the scene. The weak reference had
    // to be taken before this press, since afterwards the old controller is gone.
    Alerts()[0]->OnAcceptButton();
    ASSERT_TRUE(RunUntil([&] { return Reloaded(before) && !Alerts().empty(); }, 10));
    EXPECT_TRUE(engine::Prefs::GetInt(player + "_regist_delete_account") == 1);
    // registered today with the whole week left: the day and 8 days, counting today
    const std::string question = OutgameControllerAccount::DeletionPendingText(7 * 86400, 1798333200);
    EXPECT_EQ(TheAlert(), question);
    EXPECT_NE(question.find("2026-12-27"), std::string::npos);
    EXPECT_NE(question.find("8"), std::string::npos);
    // The open question holds up the sign-in, so no battle may start behind it.
    EXPECT_FALSE(BattleRunning());

    // The reference went empty with the last reload, so it must point at the present controller
    // again before the next one is awaited.
    before = OutgameController::Instance();
    Alerts()[0]->OnCancelButton(); // keep the deletion: the scene reloads and asks again
    ASSERT_TRUE(RunUntil([&] { return Reloaded(before) && !Alerts().empty(); }, 10));
    EXPECT_EQ(TheAlert(), question);
    Alerts()[0]->OnAcceptButton(); // cancel the deletion: the sign-in goes on
    ASSERT_TRUE(RunUntil(BattleRunning, 10));
    // Cancelling has to clear both sides: the server's request and the marker on the device.
    EXPECT_FALSE(IsDeletionPending());
    EXPECT_FALSE(engine::Prefs::HasKey(player + "_regist_delete_account"));
}

TEST_F(AccountFlowTest, TheDaysLeftOfADeletionCountTodayToo) {
    const struct {
        int remaining;
        const char* days;
    } cases[] = {{10 * 86400, "11"}, {10 * 86400 - 1, "10"}, {3 * 86400 + 5, "4"}, {0, "1"}};
    // registered ten days before 2026-12-27
    const int registered = 1798333200 - 10 * 86400;
    for (const auto& c : cases) {
        const std::string text = OutgameControllerAccount::DeletionPendingText(c.remaining, registered);
        EXPECT_EQ(text, Format(UiText("Account_Delete_CanclePopupText"), "2026-12-17", c.days)) << c.remaining;
    }
}

TEST_F(AccountFlowTest, ADeletionRefusedForAGuildMemberChangesNothing) {
    StartSignedIn();
    // The hook sees the requests before the server does. An empty optional lets the server answer
    // as usual, so the sign-in state stays real and only this one script call gets a made-up
    // reply.
    server->answerInstead = [](const std::string& endpoint, const Json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "registDeletePlayerAccount")
            return std::nullopt;
        services::BackendReply reply;
        // The call itself succeeds and the refusal sits inside FunctionResult, so the client must
        // look at the script's error and not only at ok.
        reply.ok = true;
        reply.data = {{"FunctionName", "registDeletePlayerAccount"}, {"FunctionResult", {{"error", -10401}}}, {"Logs", Json::array()}};
        return reply;
    };
    Account().RegistDeletePlayerAccount();
    EXPECT_EQ(TheAlert(), UiText("Account_Delete_ErrorText"));
    // After a refusal there must be no marker for a deletion that was never registered, and the
    // player must still be signed in.
    EXPECT_FALSE(engine::Prefs::HasKey(player + "_regist_delete_account"));
    EXPECT_TRUE(ServerNetworkManager::Instance()->isLoggedIn);
}

TEST_F(AccountFlowTest, AFailedCancellationOfAPendingDeletionTakesTheLoadingOverlayAway) {
    StartSignedIn();
    // Here the script that withdraws a deletion reports an error in its result, while other
    // requests still reach the server.
    server->answerInstead = [](const std::string& endpoint, const Json& request) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "cancelDeletePlayerAccount")
            return std::nullopt;
        services::BackendReply reply;
        reply.ok = true;
        reply.data = {{"FunctionName", "cancelDeletePlayerAccount"}, {"FunctionResult", {{"error", 7}}}, {"Logs", Json::array()}};
        return reply;
    };
    bool continued = false;
    Account().CancelDeletePlayerAccount([&] { continued = true; });
    // Any alert will do here; the point is that the overlay is gone, since it would otherwise stay
    // over the screen, and that the callback which continues the sign-in was not run.
    EXPECT_NE(TheAlert(), "(no alert)");
    EXPECT_FALSE(OutgameController::Instance()->IsShowLoading());
    EXPECT_FALSE(continued);
}

// A deletion carried out elsewhere and a sign-out each forget the chat's recent players, so the next
// player on the device meets none of them.
TEST_F(AccountFlowTest, ASignOutForgetsTheChatsRecentPlayers) {
    StartSignedIn();
    ChatManager* chat = ChatManager::Instance();
    ASSERT_TRUE(chat);
    chat->RecentPlayers["someone"] = "Someone";
    Account().ExplicitSignOutSocial();
    // The chat manager is fetched anew on each poll because the sign-out may replace it; the
    // pointer taken above is not used again.
    EXPECT_TRUE(RunUntil([] { return ChatManager::Instance() && ChatManager::Instance()->RecentPlayers.empty(); }));

    // The second half needs an account controller, which may be missing for a while after the
    // sign-out.
    ASSERT_TRUE(RunUntil([] { return OutgameControllerAccount::Instance() != nullptr; }));
    ChatManager::Instance()->RecentPlayers["someone"] = "Someone";
    Account().RefreshDeleteAccountLocalData();
    // Clearing the local data works at once, so unlike the sign-out this is checked without
    // running a frame.
    EXPECT_TRUE(ChatManager::Instance()->RecentPlayers.empty());
}

TEST_F(AccountFlowTest, TheIdCopyButtonPutsThePlayerIdOnTheClipboard) {
    StartSignedIn();
    UIPopupOption& options = OpenOptions();
    ASSERT_TRUE(options.idCopyButton.get());
    options.idCopyButton->Press();
    // The player id is compared with the one read at sign-in, so the button has to copy the full
    // id, and an alert confirms it.
    EXPECT_EQ(engine::Clipboard::GetText(), player);
    EXPECT_EQ(TheAlert(), UiText("message_copy_id"));
}

TEST_F(AccountFlowTest, OnlyDevelopersSeeAndUseTheAdCheck) {
    StartSignedIn();
    // The count of inspector openings exists only on the local ad service, hence the cast; with
    // another service registered the test stops here.
    auto* ads = dynamic_cast<services::LocalRewardedAdService*>(&services::ServiceRegistry::Ads());
    ASSERT_TRUE(ads);
    // The order matters because the count adds up over both rounds: 0 after the ordinary player,
    // then 1 after the developer.
    for (const bool developer : {false, true}) {
        ServerNetworkManager::LiveSetting()->IsDeveloper = developer;
        UIPopupOption& options = OpenOptions();
        EXPECT_EQ(options.adCheckButton->gameObject().activeSelf(), developer);
        // The handler is called directly even while its button is hidden, so it must refuse an
        // ordinary player by itself.
        options.OnAdCheckButton();
        Frame();
        EXPECT_EQ(ads->inspectorOpenCount(), developer ? 1 : 0);
        options.Close();
        Advance(0.5);
    }
}

TEST_F(AccountFlowTest, ANameChangeCostsFiveHundredGemsAndIsRefusedWhenTakenFilteredOrUnaffordable) {
    StartSignedIn();
    // another player holds "Taken"
    auto other = server->server().Handle("/Client/LoginWithCustomID", {{"CustomId", "other"}, {"CreateAccount", true}}, "");
    server->server().Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Taken"}},
                            other.data["SessionTicket"].get<std::string>());
    ServerNetworkManager& live = *ServerNetworkManager::Instance();
    // Sets the server's balance and the client's copy to the same amount and drops unsynced gems,
    // so TotalGem starts out equal to what the server would charge against.
    auto seed = [&](int gems) {
        server->server().WithStore([&](server::Store& s) {
            server::SetCurrencyAmount(s, player, "GE", gems);
            return 0;
        });
        live.inventory->Gem(gems);
        live.UnsyncedGem = 0;
    };
    auto nameRequests = [&] { return server->Sent("/Client/UpdateUserTitleDisplayName").size(); };
    const std::string name = live.user->NickName;

    // One gem below the price of 500, so the refusal is tested right at its edge.
    seed(499);
    Account().ChangeNickName("Sir Lancelot");
    EXPECT_EQ(TheAlert(), UiText("message_not_enough_gem"));
    Alerts()[0]->OnAcceptButton();
    // Gives the dismissed alert time to leave, or a later look at the first alert could still find
    // this one.
    Advance(0.5);
    seed(1000);
    // The number of requests so far is kept, because a request that is never sent can only be
    // shown by a count that does not move.
    const size_t asked = nameRequests();
    Account().ChangeNickName("x admin y");
    Advance(0.5);
    EXPECT_EQ(nameRequests(), asked) << "a filtered name never reaches the backend";

    Account().ShowNicknameChangePopup();
    Advance(0.5);
    // Differs from the other player's "Taken" only in case, so names are held to be equal
    // regardless of case.
    Account().ChangeNickName("TAKEN");
    EXPECT_EQ(TheAlert(), UiText("message_nickname_duplicated"));
    Alerts()[0]->OnAcceptButton();
    // The refusal costs nothing: the old name and all 1000 gems are still there.
    EXPECT_EQ(live.user->NickName, name);
    EXPECT_EQ(live.TotalGem(), 1000);

    Account().ChangeNickName("Sir Lancelot");
    // The name and the loading overlay are both waited for, so the balances are read after the
    // whole exchange has ended: 1000 - 500 = 500 on each side.
    ASSERT_TRUE(RunUntil([&] { return live.user->NickName == "Sir Lancelot" && !OutgameController::Instance()->IsShowLoading(); }));
    EXPECT_EQ(live.TotalGem(), 500);
    EXPECT_EQ(server->server().WithStore([&](server::Store& s) { return server::CurrencyAmount(s, player, "GE"); }), 500)
        << "the server took the price from its balance";

    // 300 gems confirmed and 200 earned on the device since the last sync (the server counted them earned):
    // the sync carries them to the balance before the server prices the change
    seed(300);
    server->server().WithStore([&](server::Store& s) {
        // The server's record of unsettled earnings has to match the 200 the client claims as
        // unsynced below.
        server::SetReadOnlyValue(s, player, "gem_earnings", R"({"guideMissionsCounted":0,"unsettled":200})", 0);
        return 0;
    });
    live.UnsyncedGem = 200;
    live.user->UnsyncedGemChangeCount += 1;
    Account().ChangeNickName("Sir Percival");
    ASSERT_TRUE(RunUntil([&] { return live.user->NickName == "Sir Percival" && !OutgameController::Instance()->IsShowLoading(); }));
    // 300 + 200 = 500 is exactly the price, so both balances end at 0. Without the sync coming
    // first the server would price the change against 300.
    EXPECT_EQ(server->server().WithStore([&](server::Store& s) { return server::CurrencyAmount(s, player, "GE"); }), 0);
    EXPECT_EQ(live.TotalGem(), 0);
}

// Sets the controls, closes the screen, makes the option manager load again and then opens the
// screen once more, so both the stored values and the way they are shown are checked.
TEST_F(AccountFlowTest, TheOptionScreensControlsChangeTheOptionsAndSurviveARestart) {
    StartSignedIn();
    UIPopupOption& options = OpenOptions();
    options.soundFXSilder->SetValue(0.25f);
    options.bgmSlider->SetValue(0.5f);
    options.vibrationToggle->SetIsOn(false);
    options.postEffectToggle->SetIsOn(false);
    options.damageInfoToggle->SetIsOn(true);
    options.touchMoveToggle->SetIsOn(false);
    options.autoSkillToggle->SetIsOn(false);
    // This is an index into the list, not a rate: entry 2 stands for 60 frames a second, as the
    // stored value shows below.
    options.frameRateDropDown->SetValue(2);
    options.Close();
    Advance(0.5);

    // the next start reads them from the store
    OptionManager& stored = *OptionManager::Instance();
    // Clearing the flag makes LoadData read the store again within the same process; the values
    // still in memory would otherwise prove nothing about a restart.
    stored.isValueLoaded = false;
    stored.LoadData();
    EXPECT_FLOAT_EQ(stored.SoundVolume(), 0.25f);
    EXPECT_FLOAT_EQ(stored.BGMVolume(), 0.5f);
    EXPECT_FALSE(stored.IsVibrationOn());
    EXPECT_FALSE(stored.IsPostEffectOn());
    // The stored option has the opposite sense to what the toggle's name suggests: the toggle
    // switched on means that damage info is off.
    EXPECT_TRUE(stored.IsDamageInfoOff());
    EXPECT_FALSE(stored.IsTouchMoveOn());
    EXPECT_FALSE(stored.IsAutoSkillOn());
    EXPECT_EQ(stored.TargetFrameRate(), 60);

    UIPopupOption& again = OpenOptions();
    EXPECT_FLOAT_EQ(again.soundFXSilder->value(), 0.25f);
    EXPECT_FALSE(again.postEffectToggle->isOn());
    EXPECT_TRUE(again.damageInfoToggle->isOn());
    EXPECT_FALSE(again.autoSkillToggle->isOn());
    EXPECT_EQ(again.frameRateDropDown->value(), 2);
    EXPECT_EQ(again.idValueText->text, player);
    EXPECT_TRUE(again.versionInfoText->text.starts_with("Version: ")) << again.versionInfoText->text;
    EXPECT_EQ(again.versionInfoText->text.find("Build"), std::string::npos) << "no manifest, no build number";
    // the languages with texts of their own, and those whose screens read English
    const auto& languages = again.langugateDropDown->options;
    // The position in the list is what picks a language, so the count and the entries at fixed
    // places are checked.
    ASSERT_EQ(languages.size(), 13u) << "every language still picks its chat";
    EXPECT_EQ(languages[0].text, "English");
    EXPECT_EQ(languages[1].text, "한국어");
    EXPECT_EQ(languages[5].text, "Deutsch (English)");
}

TEST_F(AccountFlowTest, PushSwitchesChangedWithinTheWaitGoOutTogether) {
    StartSignedIn();
    // Set before the screen opens, because its toggles take their state from these values.
    OptionManager::Instance()->isPushOff = false; // as the backend last confirmed: both on
    OptionManager::Instance()->isPushNightOff = false;
    UIPopupOption& options = OpenOptions();
    ASSERT_TRUE(options.pushNotificationToggle->isOn() && options.pushNightNotificationToggle->isOn());
    // Counted beforehand, so that only requests caused by the switches below are judged.
    const size_t before = server->Sent("pushNotificationSetting").size();
    options.pushNotificationToggle->SetIsOn(false); // night push goes off with it
    // Half a second is still within the wait, so the second change joins the first; the 2.5
    // seconds after it are enough for the wait to run out.
    Advance(0.5);
    options.pushNotificationToggle->SetIsOn(true);
    Advance(2.5);
    const auto sent = server->Sent("pushNotificationSetting");
    ASSERT_EQ(sent.size(), before + 1);
    // Switching push off took night push with it, but switching it on again does not bring night
    // push back, so the one request carries the last state: push on, night push off.
    EXPECT_EQ(sent.back()["FunctionParameter"], (Json{{"isPushOff", false}, {"isPushNightOff", true}}));
    EXPECT_TRUE(Alerts().empty()) << "push stayed on: nothing to tell";
    EXPECT_FALSE(OutgameController::Instance()->IsShowLoading());

    options.pushNotificationToggle->SetIsOn(false);
    Advance(2.5);
    EXPECT_TRUE(OptionManager::Instance()->isPushOff);
    // Only the first three bytes of the message are looked for, so the rest of the alert's text is
    // left open.
    EXPECT_NE(TheAlert().find(UiText("message_push_disagree").substr(0, 3)), std::string::npos);
}

TEST_F(AccountFlowTest, TheProfileLanguageIsSentOncePerDeviceEvenWhenItFails) {
    StartSignedIn();
    // The sign-in has already sent the language once and set the device's flag, so the counts
    // below start from 1.
    EXPECT_EQ(server->Sent("/Client/SetProfileLanguage").size(), 1u);
    EXPECT_EQ(server->Sent("/Client/SetProfileLanguage")[0]["Language"], "en");
    EXPECT_EQ(engine::Prefs::GetInt("is_server_lanugage_set"), 1);

    engine::Prefs::SetInt("is_server_lanugage_set", 0); // as a language change leaves it
    // Only the language request fails; the others still reach the server.
    server->answerInstead = [](const std::string& endpoint, const Json&) -> std::optional<services::BackendReply> {
        if (endpoint != "/Client/SetProfileLanguage") return std::nullopt;
        services::BackendReply down;
        down.error = {2, "ConnectionError", "down"};
        return down;
    };
    Account().CheckServerLanguage();
    Advance(0.5);
    // The failed attempt counts as sent and sets the flag all the same, so the next check sends
    // nothing and the count stays at 2.
    EXPECT_EQ(server->Sent("/Client/SetProfileLanguage").size(), 2u);
    EXPECT_EQ(engine::Prefs::GetInt("is_server_lanugage_set"), 1);
    Account().CheckServerLanguage();
    Advance(0.5);
    EXPECT_EQ(server->Sent("/Client/SetProfileLanguage").size(), 2u);
}

// The Windows edition: a guest moves to a new e-mail account from the option screen and carries its data.
TEST_F(AccountFlowTest, AWindowsGuestRegistersAnEmailAccountThroughItsScreensAndKeepsItsData) {
    // The platform has to be set before the scene loads, so that the sign-in and the option screen
    // are built for Windows.
    ApplicationEx::EditorControllerData().PlatformType = PlatformType::MS;
    StartSignedIn();
    // Kept apart from the fixture's id to show at the end that the e-mail account plays on as the
    // same player.
    const std::string guest = player;
    UIPopupOption& options = OpenOptions();
    ASSERT_TRUE(options.msBindingButton->gameObject().activeSelf());
    EXPECT_FALSE(options.deleteAccountButton->gameObject().activeSelf());
    engine::Ref<OutgameController> before(OutgameController::Instance());
    Account().OnBindingEmail();
    UIPopupEmailLogin* login = nullptr;
    // Binding rebuilds the scene, so the login popup is fetched from the new controller on each
    // poll. Reloaded is asked before the popup is read, since one taken from the old controller
    // would be destroyed with it.
    ASSERT_TRUE(RunUntil([&] {
        OutgameControllerAccount* account = OutgameControllerAccount::Instance();
        login = account && Reloaded(before) ? account->uiPopupEmailLogin.get() : nullptr;
        return login && login->gameObject().activeInHierarchy() && !login->IsOpening();
    }, 10));

    login->MakeEmailButton();
    UIPopupEmailMake* make = login->makePopup.get();
    ASSERT_TRUE(RunUntil([&] { return make->gameObject().activeInHierarchy() && !make->IsOpening(); }));
    EXPECT_FALSE(login->gameObject().activeSelf()) << "hidden, not closed";
    make->emailField->SetText("guest@example.com");
    make->passwordField->SetText("password1");
    // The passwords differ first, so the form must report it and stay open; correcting the second
    // field and pressing again then succeeds.
    make->password2Field->SetText("password2");
    make->MakeEmailButton();
    EXPECT_EQ(make->errorText->text, NetErrorText("POPUP_EmailMake_NotSomePassword"));
    make->password2Field->SetText("password1");
    make->MakeEmailButton();
    // The login popup returns once the account is made, with the new address and password already
    // filled in.
    ASSERT_TRUE(RunUntil([&] { return login->gameObject().activeSelf(); }));
    EXPECT_EQ(login->emailField->text(), "guest@example.com");
    EXPECT_EQ(login->passwordField->text(), "password1");
    // One frame passes so that the login button can take up the filled fields before it is
    // checked.
    Frame();
    ASSERT_TRUE(login->loginButton->interactable());

    login->LoginButton();
    EXPECT_EQ(TheAlert(), UiText("AccountConnect_GuestDataOverwrite_Text"));
    // The earlier reference is empty since the binding reload and has to be taken again before
    // accepting, which causes another one.
    before = OutgameController::Instance();
    Alerts()[0]->OnAcceptButton(); // carry this device's data over
    ASSERT_TRUE(RunUntil([&] { return Reloaded(before) && BattleRunning(); }, 10));
    EXPECT_EQ(ServerNetworkManager::LiveUser()->PlayerId, guest) << "the e-mail account covers the guest's data";
    EXPECT_TRUE(AccountSignInToken::signedInWithToken);
    EXPECT_TRUE(ServerNetworkManager::Instance()->IsEmailLinked());
}

} // namespace
