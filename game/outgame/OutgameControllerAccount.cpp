// How the player's account is held: the platform link, the e-mail sign-in, the explicit sign-out, the push
// choices, the account deletion with the check every sign-in makes, the profile language, the paid name
// change, and the openers of the option screen and its small screens.
#include <chrono>
#include <ctime>

#include "engine/Prefs.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/PlayerName.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameAlerts.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/SyncGemsFirst.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/MoreManager.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupCoupon.h"
#include "game/ui/account/UIPopupEmailLogin.h"
#include "game/ui/account/UIPopupMoreGame.h"
#include "game/ui/account/UIPopupNicknameChange.h"
#include "game/ui/account/UIPopupSelectAuthMethod.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/option/UIPopupOption.h"
#include "game/ui/view/UIViewLoadingInitial.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

using LoginMode = OptionManager::LoginModeType;
using Language = OptionManager::LanguageModeType;

// These strings are the keys of values kept on the device, so changing one orphans what is already
// stored under it.
constexpr const char* kTryEmailLogin = "Try_Email_Login";
constexpr const char* kPushRegistered = "push_registered";
constexpr const char* kExplicitSignOut = "explicit_sign_out";
// The spelling is part of the stored key. With a different one, a device that has already sent its
// language would look as if it hadn't, and CheckServerLanguage would send it again.
constexpr const char* kServerLanguageSet = "is_server_lanugage_set";
constexpr const char* kGdprAgreed = "is_agree_gdpr";
constexpr const char* kTermsAgreed = "is_agree_terms_and_privacy";
// This and the next are suffixes, put after a player id so that each player on the device has
// separate marks: player "P1" gets "P1_regist_delete_account".
constexpr const char* kRegistDelete = "_regist_delete_account";
constexpr const char* kDeleteLocalData = "_delete_local_data";
// The one refusal of a deletion request that gets its own text; other codes go to the general
// network alert.
constexpr int32_t kDeleteAccountErrorGuild = -10401;

void SetLoginMode(LoginMode mode) {
    if (OptionManager* options = OptionManager::Instance()) options->SetLoginMode(mode);
}

// Without a UIManager the text is dropped and neither action runs, so nothing that must happen may
// depend on onOk or onCancel alone.
void Alert(const std::string& text, UIManager::Action onOk = {}, UIManager::Action onCancel = {}, bool overFade = false) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(text, std::move(onOk), std::move(onCancel), overFade);
}

void ErrorAlert(int code) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, code);
}

void ReloadMainGame(bool forceIncrementNumberOfChanges) {
    if (SceneChangeManager* scenes = SceneChangeManager::Instance())
        scenes->LoadMainGame(true, forceIncrementNumberOfChanges);
}

// Empty when there is no live user; a preference key built from it is then just the suffix.
std::string PlayerIdOrEmpty() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user ? user->PlayerId : std::string();
}

// "yyyy-MM-dd" of the device's own calendar.
std::string TodayOnDevice() {
    // The date fills the push messages. localtime_r writes into the local struct instead of a
    // shared one, and if it fails the text is empty.
    const std::time_t now = std::time(nullptr);
    std::tm fields{};
    if (!localtime_r(&now, &fields)) return {};
    // Ten characters and the terminator take 11 of the 16 bytes.
    char text[16];
    std::strftime(text, sizeof text, "%Y-%m-%d", &fields);
    return text;
}

// A missing OptionManager counts as push being on, here and for the night choice below.
bool PushIsOff() {
    const OptionManager* options = OptionManager::Instance();
    return options && options->isPushOff;
}
bool NightPushIsOff() {
    const OptionManager* options = OptionManager::Instance();
    return options && options->isPushNightOff;
}

} // namespace

// ---- the controller's frame ----------------------------------------------------------------------------

void OutgameControllerAccount::Awake() { instance_ = engine::Ref<OutgameControllerAccount>(*this); }

// The shared reference is cleared only while it still points here. If another instance has already
// run Awake, its registration must survive this one's end.
void OutgameControllerAccount::OnDestroy() {
    if (instance_.get() == this) instance_ = {};
}

OutgameController* OutgameControllerAccount::Controller() { return OutgameController::Instance(); }

// This and the helpers below are static, so a late callback can still take the overlay down after
// the controller object has gone.
void OutgameControllerAccount::ShowLoading() {
    if (OutgameController* c = Controller()) c->ShowLoading();
}
void OutgameControllerAccount::HideLoading() {
    if (OutgameController* c = Controller()) c->HideLoading();
}
// With no controller the sync doesn't start and onComplete never runs, so the steps chained behind
// it, such as a sign-out, don't happen either.
void OutgameControllerAccount::SyncPlayerData(const std::string& syncOrigin, std::function<void()> onComplete) {
    if (OutgameController* c = Controller()) c->SyncPlayerData(true, syncOrigin, std::move(onComplete));
}
void OutgameControllerAccount::SignOutOfBackend() {
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->Logout();
}
void OutgameControllerAccount::DisconnectChat() {
    // the next player on this device meets none of this one's chat partners
    if (ChatManager* chat = ChatManager::Instance()) {
        chat->Disconnect();
        chat->RecentPlayers.clear();
    }
}
void OutgameControllerAccount::RefreshMainScreen() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}
void OutgameControllerAccount::ShowNetErrorAlert(int32_t code) {
    // The game:: prefix is needed: without it the name would find this method itself and recurse
    // without end.
    game::ShowNetErrorAlert(code);
}

// ---- the sign-in method --------------------------------------------------------------------------------

void OutgameControllerAccount::ShowReloginPopup() {
    // Callbacks in this class hold a Ref and ask it for the object when they run, since a popup or
    // a reply can outlast the scene. A bare this would dangle there.
    engine::Ref<OutgameControllerAccount> self(*this);
    auto open = [self] {
        OutgameController* c = self.get() ? Controller() : nullptr;
        if (!c) return;
        if (UIPopupSelectAuthMethod* popup = c->uiPopupSelectAuthMethodRelogin.get()) popup->OpenWithValues(0);
    };
    OptionManager* options = OptionManager::Instance();
    const SocialPlatformManager* social = SocialPlatformManager::Instance();
    const bool guest = options && options->LoginMode() == LoginMode::GUEST;
    // Only a guest without a proper platform sign-in gets the warning first, and the popup then
    // opens on OK. Others, and a device with no OptionManager, go straight to the popup.
    if (!guest || (social && social->IsSocialAuthenticatedProperly())) return open();
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(UiText("message_guest_mode"), open, [] {});
}

// Starts the chain that ties a guest account to the platform: platform sign-in, then the link
// request, then a reload. The overlay raised here stays up through the chain, so each of its end
// points has to call HideLoading.
void OutgameControllerAccount::BindAuthToExistingGuestAccount() {
    SocialPlatformManager* social = SocialPlatformManager::Instance();
    if (!social) return;
    ShowLoading();
    engine::Ref<OutgameControllerAccount> self(*this);
    social->LoginSocialService(
        [self] {
            if (OutgameControllerAccount* c = self.get()) c->OnRetrieveAuthkeyForBinding();
        },
        [self] {
            if (OutgameControllerAccount* c = self.get()) c->OnFailedRetrieveAuthkeyForBinding();
        });
}

void OutgameControllerAccount::OnRetrieveAuthkeyForBinding() {
    const SocialPlatformManager* social = SocialPlatformManager::Instance();
    if (social && social->IsSocialAuthenticatedProperly()) return LinkAccountWithCurrentAuthKey();
    // the platform says yes but holds no proper sign-in: the player is told rather than left waiting
    OnFailedRetrieveAuthkeyForBinding();
}

// The platform user's id serves as the key the backend account is linked to. It is read now, so
// the platform sign-in must be complete before this is called.
void OutgameControllerAccount::LinkAccountWithCurrentAuthKey() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return OnLinkAccountWithCurrentAuthKeyFailed();
    engine::Ref<OutgameControllerAccount> self(*this);
    game::LinkAccountWithCustomAuthkey(
        *live, services::ServiceRegistry::SignIn().localUser().id,
        [self] {
            if (OutgameControllerAccount* c = self.get()) c->OnLinkAccountWithCurrentAuthKey();
        },
        [self] {
            if (OutgameControllerAccount* c = self.get()) c->OnLinkAccountWithCurrentAuthKeyFailed();
        });
}

// The login mode is changed only once the backend has confirmed the link, and before the reload,
// so the reloaded game already sees the platform mode. A failed link leaves the guest mode in
// place.
void OutgameControllerAccount::OnLinkAccountWithCurrentAuthKey() {
    HideLoading();
    SetLoginMode(LoginMode::PLATFORM_DEFAULT);
    ReloadMainGame(true);
}

void OutgameControllerAccount::OnLinkAccountWithCurrentAuthKeyFailed() {
    HideLoading();
    Alert(UiText("message_link_fail"));
}

void OutgameControllerAccount::OnFailedRetrieveAuthkeyForBinding() {
    HideLoading();
    Alert(UiText("message_social_login_fail"));
}

// Leaves the current session so that the game comes back ready for an e-mail sign-in. Everything
// waits for the sync, because the progress has to reach the backend while this player is still
// signed in.
void OutgameControllerAccount::OnBindingEmail() {
    engine::Ref<OutgameControllerAccount> self(*this);
    SyncPlayerData("OnBindingEmail", [self] {
        OutgameControllerAccount* c = self.get();
        if (!c) return;
        // The mark is saved before the sign-out and reload so that it is on disk when the game
        // starts over. The platform sign-in is left alone here, unlike in ExplicitSignOutSocial.
        engine::Prefs::SetInt(kTryEmailLogin, 1);
        engine::Prefs::Save();
        SetLoginMode(LoginMode::UNSET);
        SignOutOfBackend();
        DisconnectChat();
        ReloadMainGame(true);
    });
}

// Syncs first and then ends every sign-in the player has: the platform, the remembered e-mail and
// the backend session. The reload comes last, so that it finds none of them.
void OutgameControllerAccount::ExplicitSignOutSocial() {
    engine::Ref<OutgameControllerAccount> self(*this);
    SyncPlayerData("ExplicitSignOutSocial", [self] {
        OutgameControllerAccount* c = self.get();
        if (!c) return;
        if (SocialPlatformManager* social = SocialPlatformManager::Instance()) social->LogoutSocialService();
        // a remembered e-mail sign-in ends with the sign-out
        ForgetEmailSignIn();
        engine::Prefs::SetInt(kPushRegistered, 0);
        // The sign-out is noted twice: this preference outlasts the process, and the controller's
        // flag below tells the running game.
        engine::Prefs::SetInt(kExplicitSignOut, 1);
        engine::Prefs::Save();
        if (OutgameController* controller = Controller()) controller->explicitSocialSignout = true;
        SetLoginMode(LoginMode::UNSET);
        SignOutOfBackend();
        DisconnectChat();
        ReloadMainGame(true);
    });
}

void OutgameControllerAccount::ShowEmailLoginForSignIn() {
    UIPopupEmailLogin* popup = uiPopupEmailLogin.get();
    if (!popup) {
        Debug::LogError("OutgameController: no e-mail sign-in popup in the scene");
        return;
    }
    // A finished e-mail sign-in is recorded as GUEST, so the login mode alone doesn't tell it from
    // a plain guest. ShowReloginPopup will warn such a player too unless a platform sign-in is
    // present.
    popup->OpenWithValues([] {
        SetLoginMode(LoginMode::GUEST);
        ReloadMainGame(false);
    });
}

// ---- push notices --------------------------------------------------------------------------------------

void OutgameControllerAccount::SetPushNotificationOn(bool isPushOff, bool isPushNightOff, std::function<void()> callback) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    // The old state has to be read before the request, because the success callback compares it
    // with the state OptionManager holds by then.
    const bool wasOff = PushIsOff();
    ShowLoading();
    engine::Ref<OutgameControllerAccount> self(*this);
    live->SetPushNotificationOff(
        isPushOff, isPushNightOff,
        [self, wasOff, callback] {
            HideLoading();
            const bool nowOff = PushIsOff();
            // Only a change of the main switch is announced. Going from on to off shows the
            // disagree text with today's date; changing just the night choice shows nothing.
            if (nowOff != wasOff)
                Alert(Format(UiText(nowOff ? "message_push_disagree" : "message_push_agree"), TodayOnDevice()));
            if (callback) callback();
        },
        [self, callback] {
            HideLoading();
            ErrorAlert(118);
            if (callback) callback();
        });
}

// Does nothing when push is already on, so no request or message goes out for an unchanged switch.
// The codes 119 here and 120 below show which direction failed.
void OutgameControllerAccount::SetPushNotificationOn() {
    if (PushIsOff()) SwitchPush(false, 119);
}

void OutgameControllerAccount::SetPushNotificationOff() {
    if (!PushIsOff()) SwitchPush(true, 120);
}

// Sends the main switch with the night choice as it stands, so flipping one doesn't reset the
// other. The message needs no comparison because both callers have already checked that the state
// differs.
void OutgameControllerAccount::SwitchPush(bool off, int failureCode) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    ShowLoading();
    live->SetPushNotificationOff(
        off, NightPushIsOff(),
        [off] {
            HideLoading();
            Alert(Format(UiText(off ? "message_push_disagree" : "message_push_agree"), TodayOnDevice()));
        },
        [failureCode] {
            HideLoading();
            ErrorAlert(failureCode);
        });
}

// ---- account deletion ----------------------------------------------------------------------------------

std::string OutgameControllerAccount::DeletionPendingText(int32_t remainingTime, int32_t deleteRigistTime) {
    using namespace std::chrono;
    // The time is in seconds since the epoch and is cut down to its UTC day: 176400 becomes day 2,
    // the same as 172800.
    const auto registered = floor<days>(sys_seconds{seconds{deleteRigistTime}});
    // A started day counts as a whole one: 3600 seconds left gives 0 + 1 = 1 day, and 601200 gives
    // 6 + 1 = 7.
    return Format(UiText("Account_Delete_CanclePopupText"), datetext::FormatDate(registered),
                  remainingTime / 86400 + 1);
}

// Asks the backend to register the deletion. The device's own mark, the sign-out and the reload
// wait until the player confirms the notice.
void OutgameControllerAccount::RegistDeletePlayerAccount() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerAccount> self(*this);
    game::RegistDeletePlayerAccount(
        *live,
        [self] {
            OutgameControllerAccount* c = self.get();
            if (!c) return;
            HideLoading();
            Alert(UiText("Account_Delete_NotiPopupText"), [self] {
                OutgameControllerAccount* c = self.get();
                if (!c) return;
                // The key is built before the sign-out because the id comes from the live user.
                // JoinToCheckDeletePlayerAccount looks for this mark at a later sign-in.
                engine::Prefs::SetInt(PlayerIdOrEmpty() + kRegistDelete, 1);
                engine::Prefs::Save();
                SignOutOfBackend();
                ReloadMainGame(false);
            });
        },
        [self](int32_t code) {
            OutgameControllerAccount* c = self.get();
            if (!c) return;
            HideLoading();
            if (code == kDeleteAccountErrorGuild) return Alert(UiText("Account_Delete_ErrorText"));
            ShowNetErrorAlert(code);
        });
}

// Run at sign-in, with three outcomes on a good answer. A pending deletion asks the player whether
// to cancel it, a deletion already carried out clears the device and reloads, and otherwise
// onSuccess lets the sign-in go on.
void OutgameControllerAccount::JoinToCheckDeletePlayerAccount(std::function<void()> onSuccess,
                                                       std::function<void(const std::string&)> onFailure,
                                                       const std::string& playerId) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) {
        if (onFailure) onFailure("network");
        return;
    }
    engine::Ref<OutgameControllerAccount> self(*this);
    game::JoinToCheckDeletePlayerAccount(
        *live,
        [self, onSuccess, playerId](bool isDelete, int32_t remainingTime, int32_t deleteRigistTime) {
            OutgameControllerAccount* c = self.get();
            if (!c) return;
            if (isDelete) {
                // The loading view is taken down first, as the sign-in now waits for the player's
                // answer.
                if (OutgameController* controller = Controller())
                    if (UIViewLoadingInitial* view = controller->uiViewOutgameLoadingInitial.get()) view->Hide();
                // OK withdraws the deletion and then continues with onSuccess. Cancel keeps it
                // pending and reloads, so the player doesn't get into the game with an account due
                // for deletion.
                Alert(
                    DeletionPendingText(remainingTime, deleteRigistTime),
                    [self, onSuccess] {
                        if (OutgameControllerAccount* c = self.get()) c->CancelDeletePlayerAccount(onSuccess);
                    },
                    [] { ReloadMainGame(false); }, true);
                return;
            }
            // Only the key's presence counts, not its value. Nothing is pending, yet this device
            // has asked for a deletion, so it is taken as done. The key is removed before the
            // reload; left in place, it would bring each later sign-in of this id back here.
            if (engine::Prefs::HasKey(playerId + kRegistDelete)) {
                // this device asked for a deletion the backend has carried out: a fresh start
                engine::Prefs::DeleteKey(playerId + kRegistDelete);
                engine::Prefs::SetInt(playerId + kDeleteLocalData, 1);
                engine::Prefs::Save();
                c->RefreshDeleteAccountLocalData();
                ReloadMainGame(false);
                return;
            }
            if (onSuccess) onSuccess();
        },
        [onFailure](int32_t) {
            // The backend's code is dropped; callers get the same "network" text as when there is
            // no manager at all.
            if (onFailure) onFailure("network");
        });
}

// Withdraws a pending deletion. onSuccess, which resumes the sign-in, runs only if the backend
// agrees; on failure the player sees the error and stays outside.
void OutgameControllerAccount::CancelDeletePlayerAccount(std::function<void()> onSuccess) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerAccount> self(*this);
    game::CancelDeletePlayerAccount(
        *live,
        [self, onSuccess] {
            HideLoading();
            const std::string key = PlayerIdOrEmpty() + kRegistDelete;
            // The mark must go along with the request. If it stayed, the next sign-in would find
            // no pending deletion but a mark, and would clear the device's data as if the account
            // had been deleted.
            if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
            if (onSuccess) onSuccess();
        },
        [self](int32_t code) {
            HideLoading();
            ShowNetErrorAlert(code);
        });
}

// Brings the device back to a state without a player: sign-ins, consent, login mode and chat
// partners are dropped. It doesn't reload, so the caller does that afterwards.
void OutgameControllerAccount::RefreshDeleteAccountLocalData() {
    SignOutOfBackend();
    if (SocialPlatformManager* social = SocialPlatformManager::Instance()) social->LogoutSocialService();
    // Consent belongs to the deleted account, so both records go and the next player isn't taken
    // to have agreed already.
    engine::Prefs::DeleteKey(kGdprAgreed);
    engine::Prefs::DeleteKey(kTermsAgreed);
    engine::Prefs::SetInt(PlayerIdOrEmpty() + kDeleteLocalData, 1);
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (live) {
        live->IsFirstNickname(true);
        ForgetEmailSignIn();
    }
    if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->BerserkPoint = 0;
    if (OutgameController* controller = Controller()) controller->explicitSocialSignout = true;
    SetLoginMode(LoginMode::UNSET);
    DisconnectChat();
    // Saving comes last so that the preference changes above reach the disk before the caller
    // reloads.
    engine::Prefs::Save();
}

// ---- profile language ----------------------------------------------------------------------------------

std::string OutgameControllerAccount::ProfileLanguageCode(int languageModeType) {
    // The position in the table is the number of the language mode, so the order must follow
    // LanguageModeType. A language inserted in the middle of one and not the other would send
    // wrong codes for all those after it.
    static constexpr const char* kCodes[] = {"en", "ko", "zh-Hans", "zh-Hant", "ja", "de", "es",
                                             "fr", "vi", "th",      "ru",      "it", "nl"};
    // Numbers outside the table fall back to English: 2 gives "zh-Hans", 12 gives "nl", while -1
    // and 13 give "en".
    if (languageModeType < 0 || languageModeType >= static_cast<int>(std::size(kCodes))) return "en";
    return kCodes[languageModeType];
}

// Sends the language only while the mark isn't 1, so repeated calls cost no further requests.
// ChangeServerLanguage itself doesn't look at the mark and sends each time.
void OutgameControllerAccount::CheckServerLanguage() {
    if (engine::Prefs::GetInt(kServerLanguageSet) != 1) ChangeServerLanguage();
}

void OutgameControllerAccount::ChangeServerLanguage() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    OptionManager* options = OptionManager::Instance();
    if (!live) return;
    // The same function is passed for both callbacks, so the mark is set whichever of them runs.
    // Without an OptionManager, English is sent.
    auto done = [] {
        engine::Prefs::SetInt(kServerLanguageSet, 1);
        engine::Prefs::Save();
    };
    game::SetProfileLanguage(ProfileLanguageCode(static_cast<int>(options ? options->Language() : Language::en)), done,
                             done);
}

// ---- the paid name change ------------------------------------------------------------------------------

void OutgameControllerAccount::ChangeNickName(const std::string& newNickName) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    if (live->TotalGem() < kNicknamePrice) return Alert(UiText("message_not_enough_gem"));
    OutgameController* controller = Controller();
    if (!controller) return;
    if (!controller->CheckText(newNickName))
        return controller->ShowToastInOverFade(UiText("message_nickname_change_failed"), true);
    ShowLoading();
    engine::Ref<OutgameControllerAccount> self(*this);
    // Gives the popup only while it is visible, otherwise null. It is asked again at each reply,
    // because the player may have closed the popup while the request was out.
    auto changePopupShown = [](OutgameControllerAccount& c) {
        OutgameController* controller = Controller();
        UIPopupNicknameChange* popup = controller ? controller->uiPopupNicknameChange.get() : nullptr;
        return popup && popup->gameObject().activeInHierarchy() ? popup : nullptr;
    };
    // the backend prices the change from its balance: the gems changed since the last sync reach it first
    SyncGemsThen(
        "ChangeNickName",
        [self, newNickName, changePopupShown] {
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!live) return HideLoading();
            // Reached only once the gem sync has succeeded; if it fails, the name isn't sent and
            // the overlay just goes away.
            SetPlayerName(
                *live, newNickName, false,
                [self, changePopupShown] {
                    OutgameControllerAccount* c = self.get();
                    if (!c) return;
                    // The name is already changed here. The overlay stays up through this second
                    // sync, so the option popup and the main screen are redrawn from synced data.
                    SyncPlayerData("AfterChangeNickname", [self, changePopupShown] {
                        OutgameControllerAccount* c = self.get();
                        if (!c) return;
                        HideLoading();
                        if (UIPopupOption* option = c->uiPopupOption.get()) option->Refresh();
                        RefreshMainScreen();
                        if (UIPopupNicknameChange* popup = changePopupShown(*c)) popup->Close();
                    });
                },
                [self, changePopupShown](bool isDuplicated) {
                    OutgameControllerAccount* c = self.get();
                    if (!c) return;
                    HideLoading();
                    // A refused name is explained only while the popup is still open; a taken name
                    // has its own text, and other failures share one.
                    if (changePopupShown(*c))
                        Alert(UiText(isDuplicated ? "message_nickname_duplicated"
                                                  : "message_nickname_change_failed"));
                });
        },
        [] { HideLoading(); });
}

// ---- openers -------------------------------------------------------------------------------------------

void OutgameControllerAccount::ShowOptionPopup() {
    if (UIPopupOption* popup = uiPopupOption.get()) popup->OpenWithValues(0);
}

// This popup belongs to OutgameController, while the other openers here use references held by
// this class.
void OutgameControllerAccount::ShowNicknameChangePopup() {
    if (OutgameController* c = Controller())
        if (UIPopupNicknameChange* popup = c->uiPopupNicknameChange.get()) popup->Open();
}

void OutgameControllerAccount::ShowCouponPopup() {
    if (UIPopupCoupon* popup = uiPopupCoupon.get()) popup->Open();
}

void OutgameControllerAccount::ShowMoreGame() {
    if (UIPopupMoreGame* popup = uiPopupMoreGame.get()) popup->Open();
}

// Counts its own calls and offers the other games once the stored count reaches the threshold.
void OutgameControllerAccount::OpenMoreGame() {
    constexpr const char* kAppOpenCount = "app_open_count";
    const bool counted = engine::Prefs::HasKey(kAppOpenCount);
    // The count is tested before it is raised, and the first call stores 0. With a threshold of 3,
    // calls one to four store 0, 1, 2 and 3, and the fifth is the first to open something. The
    // count isn't reset here, so later calls open it too.
    if (counted && engine::Prefs::GetInt(kAppOpenCount) >= kMoreGameOpenCount) {
        MoreManager* more = MoreManager::Instance();
        if (more && more->isMoreViewOk())
            ShowMoreGame();
        else
            MoreManager::openMoregameDeveloperPage();
        // Set for the popup and the developer page alike, since either one counts as shown.
        if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->IsMoreGameShown = true;
    }
    engine::Prefs::SetInt(kAppOpenCount, counted ? engine::Prefs::GetInt(kAppOpenCount) + 1 : 0);
    engine::Prefs::Save();
}

} // namespace game
