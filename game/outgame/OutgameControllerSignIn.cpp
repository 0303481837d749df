// The sign-in chain of the main scene and what happens around the signed-in time: consents, the sign-in
// key, the opening story, the backend login, the server choice, the last-device check, the login
// completion; pause, resume and quit, the server alarm and the two timed endings.
#include <algorithm>
#include <array>
#include <chrono>
#include <ctime>

#include "engine/Application.h"
#include "engine/ApplicationEvents.h"
#include "engine/Prefs.h"
#include "engine/Time.h"
#include "game/live/GuideMissionController.h"
#include "game/backend/BackendClient.h"
#include "game/backend/BackendSignIn.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/chat/ChatManager.h"
#include "game/model/SettingModel.h"
#include "game/outgame/OutgameAlerts.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/InterSceneManager.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/CommunityLoungeManager.h"
#include "game/shell/DateText.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/InterstitialRewardedManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/shell/SupportTools.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"
#include "game/ui/account/UIPopupGDPR.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/account/UIPopupNicknameCreate.h"
#include "game/ui/account/UIPopupOpening.h"
#include "game/ui/account/UIPopupSelectAuthMethod.h"
#include "game/ui/account/UIPopupTermsAndPrivacy.h"
#include "game/ui/view/UIViewLoadingInitial.h"
#include "game/shell/SignInOffer.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

using LoginMode = OptionManager::LoginModeType;

// Carries the player from scene start to a running game as a chain of callbacks, where each step
// starts the next or stops at a popup whose answer resumes it. GameStart settles the project, the
// policies and the sign-in mode follow, OnRetrieveAuthkey stores the key, and Login leads through
// the last-device check to OnLogInComplete. Choices that must survive a reload or restart live in
// Prefs and OptionManager. Dead ends reload the main scene or quit. Callbacks hold a Ref to the
// controller and check it, since a reload can destroy it before an answer comes.
constexpr const char* kExplicitSignOut = "explicit_sign_out";
constexpr const char* kTermsAgreed = "is_agree_terms_and_privacy";
constexpr const char* kPushAgreed = "is_agree_push_notice";
constexpr const char* kNightPushAgreed = "is_agree_push_notice_night";
constexpr const char* kGdprAgreed = "is_agree_gdpr";
constexpr const char* kWindowsKey = "WINTP";
constexpr const char* kTryEmailLogin = "Try_Email_Login";
constexpr const char* kOpeningSeen = "is_opening_seen";
constexpr const char* kStatLockList = "stat_lock_list_";
constexpr const char* kFadeCanvas = "Fade Canvas";
constexpr const char* kLoadingCanvas = "Loading Canvas";

// The 27 European Union members and GB, then IS, LI and NO from the wider economic area. Codes are
// upper case and compared exactly, so "de" would not match.
constexpr std::array<std::string_view, 31> kGdprCountries = {
    "AT", "BE", "BG", "CY", "CZ", "DE", "DK", "EE", "ES", "FI", "FR", "GB", "GR", "HR", "HU", "IE",
    "IT", "LT", "LU", "LV", "MT", "NL", "PL", "PT", "RO", "SE", "SI", "SK", "IS", "LI", "NO"};

// The best basic package first.
constexpr std::array<std::pair<std::string_view, BuffTier>, 5> kBasicPackageTiers = {{
    {"bundle_package_basic_05", BuffTier::BUFF_TIER_5},
    {"bundle_package_basic_04", BuffTier::BUFF_TIER_4},
    {"bundle_package_basic_03", BuffTier::BUFF_TIER_3},
    {"bundle_package_basic_02", BuffTier::BUFF_TIER_2},
    {"bundle_package_basic_01", BuffTier::BUFF_TIER_1},
}};

// Without an OptionManager the mode reads as UNSET, which sends RetrieveAuthKey down the road for
// a player who has not chosen yet.
OptionManager::LoginModeType CurrentLoginMode() {
    OptionManager* options = OptionManager::Instance();
    return options ? options->LoginMode() : LoginMode::UNSET;
}

void SetLoginMode(LoginMode mode) {
    if (OptionManager* options = OptionManager::Instance()) options->SetLoginMode(mode);
}

// Read afresh on each call, because LoginStateCheckToLogin can switch the project to Qa during
// sign-in. Steps after that, such as the server choice in Login, must see the new value.
bool IsLiveProject() { return ApplicationEx::EditorControllerData().ProjectType == ProjectType::LiveServer_Live; }

// "yyyy.MM.dd HH:mm:ss" in the device's time zone.
std::string LocalDateTimeText(UtcTime moment) {
    // Rounded down to whole seconds, since time_t carries no fraction here.
    const std::time_t seconds =
        static_cast<std::time_t>(std::chrono::floor<std::chrono::seconds>(moment.time_since_epoch()).count());
    std::tm fields{};
    // A moment the C library can't convert gives an empty text rather than one made from blank
    // fields.
    if (!localtime_r(&seconds, &fields)) return {};
    // The pattern needs 19 characters and the terminator for a four-digit year, so 32 leaves room.
    char text[32];
    std::strftime(text, sizeof text, "%Y.%m.%d %H:%M:%S", &fields);
    return text;
}

// The application must sign in again: this version is below the platform's minimum, or the login code
// below the minimum one.
bool NeedsNewLogin(const ServerNetworkManager* live, const SettingModel* setting) {
    // Missing data doesn't force a new login. Otherwise a client whose settings have not arrived
    // would be told to update.
    if (!live || !setting) return false;
    return !live->CheckVersionCode(engine::Application::version()) || setting->LoginCode < setting->MinLoginCode;
}

// This desktop build stands in for the phone editions' platform; a real phone runtime takes their road.
bool IsPhoneRuntime() {
    const auto runtime = engine::Application::platform();
    return runtime == engine::RuntimePlatform::Android || runtime == engine::RuntimePlatform::IPhonePlayer;
}

} // namespace

// ---- rules -----------------------------------------------------------------------------------------------

std::optional<BuffTier> OutgameController::BasicPackageBuffTier(const std::vector<std::string>& purchased) {
    // The table runs from the highest tier down, so the first hit is the best package owned,
    // whatever the order of the purchases. A player holding basic_02 and basic_04 gets
    // BUFF_TIER_4. No basic package gives nullopt, and the caller then leaves the tiers alone.
    for (const auto& [id, tier] : kBasicPackageTiers)
        if (std::find(purchased.begin(), purchased.end(), id) != purchased.end()) return tier;
    return std::nullopt;
}

bool OutgameController::IsGDPRCountry(std::string_view countryCode) {
    return std::find(kGdprCountries.begin(), kGdprCountries.end(), countryCode) != kGdprCountries.end();
}

// Splits at the dots and takes two to four parts made of digits alone. "1.20.3" gives {1, 20, 3},
// while "7", "1..2", "1.2." and "1.2b" give nullopt. Parts are compared as numbers, so "1.02" and
// "1.2" are the same version.
std::optional<std::vector<int64_t>> OutgameController::ParseVersion(std::string_view text) {
    std::vector<int64_t> parts;
    while (true) {
        const size_t dot = text.find('.');
        const std::string_view part = text.substr(0, dot);
        // The empty check catches an empty text, a leading or trailing dot and two dots in a row,
        // because all_of is true for an empty part. The digit check keeps out signs and spaces
        // before the number is parsed.
        if (part.empty() || !std::all_of(part.begin(), part.end(), [](char c) { return c >= '0' && c <= '9'; }))
            return std::nullopt;
        const auto value = ParseInt64(part);
        if (!value) return std::nullopt;
        parts.push_back(*value);
        if (dot == std::string_view::npos) break;
        // The rest may be empty after a trailing dot. The next round then sees an empty part and
        // refuses the text.
        text = text.substr(dot + 1);
    }
    if (parts.size() < 2 || parts.size() > 4) return std::nullopt;
    return parts;
}

// True when the running version equals the single reviewing version or one in the list. Unreadable
// entries are logged and skipped, so one bad entry doesn't hide a good one after it. An unreadable
// running version matches nothing.
bool OutgameController::IsReviewingVersion(std::string_view version, std::string_view reviewingVersion,
                                           const std::vector<std::string>& reviewingVersions) {
    const auto running = ParseVersion(version);
    if (!running) {
        Debug::LogWarning("LoginStateCheckToLogin: the running version is no version number");
        return false;
    }
    auto same = [&](std::string_view other) {
        const auto parsed = ParseVersion(other);
        if (!parsed) Debug::LogWarning("LoginStateCheckToLogin: a reviewing version is no version number");
        return parsed && *parsed == *running; // 1.2.3 and 1.2.3.0 differ
    };
    if (same(reviewingVersion)) return true;
    return std::any_of(reviewingVersions.begin(), reviewingVersions.end(), same);
}

// The end time is named only while it still lies ahead. With no end, or one equal to or before
// now, the plain message is used, so the player isn't shown a time already past. Callers choose
// the clock passed as now.
std::string OutgameController::MaintenanceMessage(const std::optional<UtcTime>& end, UtcTime now) {
    if (end && *end > now) return Format(UiText("message_in_maintenance_by_time"), LocalDateTimeText(*end));
    return UiText("message_in_maintenance");
}

void OutgameController::RefreshMainScreen() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

// ---- the chain ---------------------------------------------------------------------------------------

void OutgameController::ConnectSignInScreens() {
    engine::Ref<OutgameController> self(this);
    // Wraps an action so that it holds a Ref instead of a bare pointer. A popup that calls back
    // after the controller is gone then does nothing. The arguments reach the action as named
    // values, so an action taking one by value gets its own copy to move from.
    auto with = [self](auto action) {
        return [self, action](auto&&... args) {
            if (OutgameController* c = self.get()) action(*c, args...);
        };
    };
    if (UIViewLoadingInitial* view = uiViewOutgameLoadingInitial.get())
        view->loginChainPhaseText = [] {
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            return live ? live->loginChainPhaseText : std::string();
        };
    auto signOut = with([](OutgameController& c) { c.SignOutOfBackend(); });
    if (UIPopupSelectAuthMethod* popup = uiPopupSelectAuthMethod.get()) popup->signOut = signOut;
    if (UIPopupSelectAuthMethod* popup = uiPopupSelectAuthMethodRelogin.get()) popup->signOut = signOut;
    if (UIPopupTermsAndPrivacy* popup = uiPopupTermsAndPrivacy.get())
        popup->setTermsAndPrivacyAgree =
            with([](OutgameController& c, bool push, bool night) { c.SetTermsAndPrivacyAgree(push, night); });
    if (UIPopupGDPR* popup = uiPopupGDPR.get()) popup->setGDPRAgree = with([](OutgameController& c) { c.SetGDPRAgree(); });
    if (UIPopupOpening* popup = uiPopupOpening.get())
        popup->setOpeningSeen = with([](OutgameController& c) { c.SetOpeningSeen(); });
    if (UIPopupNicknameCreate* popup = uiPopupNicknameCreate.get()) {
        // Reading the flag also clears it, so the first request after it is set gets true and
        // later ones get false.
        popup->takeFirstNicknameRequest = [] {
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!live || !live->IsFirstNickname()) return false;
            live->IsFirstNickname(false);
            return true;
        };
        popup->createNickName = with([](OutgameController& c, const std::string& name, std::function<void()> onSuccess) {
            c.CreateNickName(name, std::move(onSuccess));
        });
    }
}

// The project check comes first, because a switch to Qa has to happen before a key is made or a
// login sent. A player still signed in skips consents, key and login and goes straight to
// completion.
void OutgameController::GameStart() {
    engine::Ref<OutgameController> self(this);
    LoginStateCheckToLogin([self] {
        OutgameController* c = self.get();
        if (!c) return;
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        if (live && live->isLoggedIn) {
            // back from a battle scene: still signed in
            c->RefreshLastDeviceForLogin(true);
            return;
        }
        // The presence of the key is what counts, not its value.
        if (engine::Prefs::HasKey(kExplicitSignOut)) c->explicitSocialSignout = true;
        c->AskPolicyAgree();
    });
}

// Asks for the remote settings before sign-in and moves a build under review from the live project
// to Qa. Projects other than live skip the request. A failed request, a missing setting_json or
// one that can't be parsed is logged and sign-in goes on with the project unchanged, so this check
// can't block the game.
void OutgameController::LoginStateCheckToLogin(std::function<void()> callback) {
    if (!IsLiveProject()) {
        if (callback) callback();
        return;
    }
    // The two answer handlers share one callback through this pointer. It is swapped for null
    // before it runs, so a second finish, even one made from inside the callback, does nothing and
    // the chain can't start twice.
    auto once = std::make_shared<std::function<void()>>(std::move(callback));
    auto finish = [once] {
        if (auto run = std::exchange(*once, nullptr)) run();
    };
    BackendClient::GetTitleData(
        {"setting_json"},
        [finish](const Json& answer) {
            const Json* data = answer.is_object() && answer.contains("Data") ? &answer["Data"] : nullptr;
            // setting_json is expected as a string that itself holds JSON, so it is checked as a
            // string here and parsed in a second step below.
            if (!data || !data->is_object() || !data->contains("setting_json") || !(*data)["setting_json"].is_string()) {
                Debug::LogWarning("LoginStateCheckToLogin: no setting_json in the title data");
                return finish();
            }
            SettingModel remote;
            if (auto status = FromJson(remote, (*data)["setting_json"].get<std::string>()); !status) {
                Debug::LogWarning("LoginStateCheckToLogin: setting_json: " + status.error);
                return finish();
            }
            if (IsReviewingVersion(engine::Application::version(), remote.ReviewingVersion, remote.ReviewingVersions)) {
                // Set before finish runs, so the rest of the chain already works with the Qa
                // project.
                ApplicationEx::EditorControllerData().ProjectType = ProjectType::LiveServer_Qa;
                Debug::LogWarning("ServerChange LiveServer_Live ====> LiveServer_QA");
            }
            finish();
        },
        [finish](const BackendError& error) {
            Debug::LogWarning("LoginStateCheckToLogin: " + error.message);
            finish();
        });
}

// Stops the chain at the first consent still owed, and the popup's answer resumes it through
// SetTermsAndPrivacyAgree or SetGDPRAgree. The terms go by the game's language, the GDPR question
// by the country of the device's locale. A popup missing from the scene halts sign-in with an
// error, so the game doesn't go on without the consent.
void OutgameController::AskPolicyAgree() {
    OptionManager* options = OptionManager::Instance();
    const bool korean = options && options->Language() == OptionManager::LanguageModeType::ko;
    if (korean && !engine::Prefs::HasKey(kTermsAgreed)) {
        if (UIPopupTermsAndPrivacy* popup = uiPopupTermsAndPrivacy.get()) return popup->Open();
        Debug::LogError("OutgameController: no terms popup in the scene");
        return;
    }
    // the country part of the device's locale ("de_AT" -> "AT")
    const std::string code = SupportTools::GetLanguageCode();
    const size_t sep = code.find('_');
    // A locale without an underscore gives an empty country, which isn't in the list, so the GDPR
    // question is passed over.
    const std::string country = sep == std::string::npos ? std::string() : code.substr(sep + 1, 2);
    if (IsGDPRCountry(country) && !engine::Prefs::HasKey(kGdprAgreed)) {
        if (UIPopupGDPR* popup = uiPopupGDPR.get()) return popup->Open();
        Debug::LogError("OutgameController: no GDPR popup in the scene");
        return;
    }
    RetrieveAuthKey();
}

// Stored and saved before the chain goes on, since later steps may reload the scene and
// AskPolicyAgree would then ask again.
void OutgameController::SetGDPRAgree() {
    engine::Prefs::SetInt(kGdprAgreed, 1);
    engine::Prefs::Save();
    RetrieveAuthKey();
}

// The two push answers are kept as 0 or 1, because a refusal is an answer too. The terms key is
// different: its presence alone tells AskPolicyAgree that the question is done.
void OutgameController::SetTermsAndPrivacyAgree(bool pushNotice, bool pushNoticeNight) {
    engine::Prefs::SetInt(kPushAgreed, pushNotice ? 1 : 0);
    engine::Prefs::SetInt(kNightPushAgreed, pushNoticeNight ? 1 : 0);
    engine::Prefs::SetInt(kTermsAgreed, 1);
    engine::Prefs::Save();
    RetrieveAuthKey();
}

void OutgameController::OpenAuthMethodSelect() {
    if (UIPopupSelectAuthMethod* popup = uiPopupSelectAuthMethod.get())
        popup->OpenWithValues(1);
    else
        Debug::LogError("OutgameController: no sign-in method popup in the scene");
}

// Starts sign-in over by loading the main scene again. This controller may be gone afterwards, so
// callers set modes and flags first and make this their last step.
void OutgameController::ReloadForSignIn(bool forceIncrementNumberOfChanges) {
    if (SceneChangeManager* scenes = SceneChangeManager::Instance())
        scenes->LoadMainGame(true, forceIncrementNumberOfChanges);
    else
        Debug::LogError("OutgameController: no scene change manager to reload the main scene");
}

// Chat is disconnected before the backend logout, so it doesn't stay connected for a player who is
// signed out.
void OutgameController::SignOutOfBackend() {
    if (ChatManager* chat = ChatManager::Instance()) chat->Disconnect();
    if (ServerNetworkManager* live = ServerNetworkManager::Instance()) live->Logout();
}

// Picks the road to a sign-in key from the stored mode. A platform account already authenticated
// signs in at once, otherwise the sign-in is started and awaited. A guest goes straight to the
// key. With no mode, Windows makes a guest or shows the e-mail sign-in, a phone waits for its
// platform, an unattended run becomes a guest, and what remains gets the method popup.
void OutgameController::RetrieveAuthKey() {
    SocialPlatformManager* social = SocialPlatformManager::Instance();
    // a platform mode stored against a backend that turns platform accounts away: the player chooses again
    if (CurrentLoginMode() == LoginMode::PLATFORM_DEFAULT && !PlatformSignInOffered())
        SetLoginMode(LoginMode::UNSET);
    // The mode is read again, since the lines above may just have reset it to UNSET.
    switch (CurrentLoginMode()) {
    case LoginMode::PLATFORM_DEFAULT:
        ShowLoading();
        // The overlay stays up on this road. OnRetrieveAuthkey takes it down, or the retry does
        // when it gives up.
        if (social && services::ServiceRegistry::SignIn().localUser().authenticated) return SignInWithPlatform();
        if (social) social->ManuallyAuthenticate();
        StartCoroutine(GooglePlayLoginV2Proccess());
        return;
    case LoginMode::GUEST:
        OnRetrieveAuthkey();
        return;
    case LoginMode::UNSET:
        break;
    }
    HideLoading();
    switch (ApplicationEx::platform()) {
    case APP_PLATFORM::Windows:
        // The key is made once and then kept. It must be stored before guest mode is set, because
        // after the reload the guest road goes straight to OnRetrieveAuthkey, which reads this
        // entry on Windows.
        if (engine::Prefs::GetString(kWindowsKey).empty()) {
            engine::Prefs::SetString(kWindowsKey, engine::Application::deviceUniqueIdentifier());
            engine::Prefs::Save();
        }
        // A missing flag reads as 0, so a first start becomes a guest sign-in and reloads. After
        // the reload the stored mode is GUEST and this branch isn't reached.
        if (engine::Prefs::GetInt(kTryEmailLogin) == 0) {
            SetLoginMode(LoginMode::GUEST);
            ReloadForSignIn(false);
        } else {
            // The flag is good for one try. It is removed before the e-mail sign-in is shown, so
            // leaving that screen and starting again leads to the guest road.
            engine::Prefs::DeleteKey(kTryEmailLogin);
            engine::Prefs::Save();
            if (OutgameControllerAccount* account = OutgameControllerAccount::Instance())
                account->ShowEmailLoginForSignIn();
            else
                Debug::LogError("OutgameController: no e-mail sign-in in the scene");
        }
        return;
    default:
        break;
    }
    if (IsPhoneRuntime()) {
        StartCoroutine(GooglePlayLoginV2Proccess());
        return;
    }
    if (unattendedSignIn) {
        // nobody is there to choose: the device signs in
        SetLoginMode(LoginMode::GUEST);
        OnRetrieveAuthkey();
        return;
    }
    OpenAuthMethodSelect();
}

// Success leads to the key and failure to the timed retry. Without a platform manager nothing is
// started.
void OutgameController::SignInWithPlatform() {
    SocialPlatformManager* social = SocialPlatformManager::Instance();
    if (!social) return;
    engine::Ref<OutgameController> self(this);
    social->LoginSocialService(
        [self] {
            if (OutgameController* c = self.get()) c->OnRetrieveAuthkey();
        },
        [self] {
            if (OutgameController* c = self.get()) c->OnFailedRetrieveAuthkey();
        });
}

// Waits frame by frame until the platform says its sign-in attempt is over, with either result.
// There is no time limit here. An authenticated user goes on with the platform, and otherwise the
// player chooses a method.
engine::Routine OutgameController::GooglePlayLoginV2Proccess() {
    ShowLoading();
    while (true) {
        // Looked up on each frame rather than kept, so the loop ends if the manager goes away
        // while waiting.
        SocialPlatformManager* social = SocialPlatformManager::Instance();
        if (!social || social->IsSocialAuthenticatedComplete) break;
        co_await engine::NextFrame();
    }
    HideLoading();
    SocialPlatformManager* social = SocialPlatformManager::Instance();
    if (social && services::ServiceRegistry::SignIn().localUser().authenticated) {
        // The mode must be set before signing in, because OnRetrieveAuthkey uses the platform
        // user's id only in PLATFORM_DEFAULT.
        SetLoginMode(LoginMode::PLATFORM_DEFAULT);
        SignInWithPlatform();
    } else {
        OpenAuthMethodSelect();
    }
}

void OutgameController::OnFailedRetrieveAuthkey() { StartCoroutine(RetryRetriveAuthKey()); }

// Gives a failed platform sign-in about five more seconds to come through, looking once a frame.
// If it does, the chain goes on as if nothing had failed. If not, iOS asks the player to sign in
// to Game Center, and other platforms forget the mode and reload so that a method can be chosen
// again.
engine::Routine OutgameController::RetryRetriveAuthKey() {
    double elapsed = 0;
    while (true) {
        co_await engine::NextFrame();
        // Frame times are added up, so the wait ends on the first frame that brings the total to 5
        // seconds.
        elapsed += engine::Time::deltaTime();
        SocialPlatformManager* social = SocialPlatformManager::Instance();
        if (social && social->IsSocialAuthenticatedProperly()) {
            OnRetrieveAuthkey();
            co_return;
        }
        if (elapsed >= 5.0) break;
    }
    HideLoading();
    if (ApplicationEx::platform() == APP_PLATFORM::iOS) {
        engine::Ref<OutgameController> self(this);
        if (UIManager* ui = UIManager::Instance())
            ui->ShowAlertLocalized(
                "message_game_center_login",
                [self] {
                    if (OutgameController* c = self.get()) {
                        c->ShowLoading();
                        // Confirming starts another round of the same wait, so on iOS this repeats
                        // until the sign-in comes through.
                        c->OnFailedRetrieveAuthkey();
                    }
                },
                {}, true);
        co_return;
    }
    SetLoginMode(LoginMode::UNSET);
    ReloadForSignIn(false);
}

// Chooses the key that identifies the player to the backend. Windows uses its stored key whatever
// the mode, a properly authenticated platform mode uses the platform user's id, and the rest use
// the device's identifier. A change in these rules would make returning players look like new
// ones.
void OutgameController::OnRetrieveAuthkey() {
    HideLoading();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) {
        Debug::LogError("OutgameController: no backend client in the scene");
        return;
    }
    SocialPlatformManager* social = SocialPlatformManager::Instance();
    std::string key;
    if (ApplicationEx::platform() == APP_PLATFORM::Windows)
        key = engine::Prefs::GetString(kWindowsKey);
    else if (CurrentLoginMode() == LoginMode::PLATFORM_DEFAULT && social && social->IsSocialAuthenticatedProperly())
        key = services::ServiceRegistry::SignIn().localUser().id;
    else
        key = engine::Application::deviceUniqueIdentifier();
    // The suffix keeps a QA sign-in apart from the same device's other account: "abc" becomes
    // "abc_qa". Login also looks for it when it decides whether to pick a server.
    if (ServerNetworkManager::isQA()) key += "_qa";
    // Must be set before the opening is shown, since ShowOpening may go straight on to Login.
    live->AuthKey = std::move(key); // a sign-in key: never logged
    ShowOpening();
}

// An opening already seen or an unattended run goes straight to the login. Otherwise the popup
// takes over and the chain waits for SetOpeningSeen.
void OutgameController::ShowOpening() {
    if (engine::Prefs::HasKey(kOpeningSeen) || unattendedSignIn) return Login();
    if (UIPopupOpening* popup = uiPopupOpening.get()) return popup->Open();
    Debug::LogError("OutgameController: no opening popup in the scene");
}

void OutgameController::SetOpeningSeen() {
    engine::Prefs::SetInt(kOpeningSeen, 1);
    engine::Prefs::Save();
    Login();
}

// Sends the backend login with the key set before. On success a new player of the live project is
// first given a server and the others go directly to the last-device check. On failure
// OnLogInFailure turns the reason into a message.
void OutgameController::Login() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) {
        Debug::LogError("OutgameController: no backend client in the scene");
        return;
    }
    if (UIViewLoadingInitial* view = uiViewOutgameLoadingInitial.get()) view->Show();
    // The sound is skipped when the music volume is 0 or there are no options to read it from.
    if (OptionManager* options = OptionManager::Instance(); options && options->BGMVolume() != 0)
        if (engine::AudioSource* source = audioSource.get(); source && loadingSound) source->PlayOneShot(loadingSound);
    engine::Ref<OutgameController> self(this);
    live->Login(
        [self] {
            OutgameController* c = self.get();
            ServerNetworkManager* live = ServerNetworkManager::Instance();
            if (!c || !live) return;
            // Empty server id, live project and a key without the QA suffix together mean a server
            // has still to be picked. The project is read now, so a build moved to Qa during
            // LoginStateCheckToLogin isn't counted.
            const bool newLivePlayer = IsLiveProject() && live->user && live->user->ServerId.empty() &&
                                       live->AuthKey.find("_qa") == std::string::npos;
            if (newLivePlayer) {
                const auto language = OptionManager::Instance() ? OptionManager::Instance()->Language()
                                                                : OptionManager::LanguageModeType::en;
                // The language picks the server: Korean gives 3, Japanese 4 and the rest 2.
                // Without an OptionManager the language falls back to English, so 2.
                const int index = language == OptionManager::LanguageModeType::ko   ? 3
                                  : language == OptionManager::LanguageModeType::ja ? 4
                                                                                     : 2;
                c->SelectServer(index, [self] {
                    if (OutgameController* c = self.get()) c->RefreshLastDeviceForLogin(false);
                });
            } else {
                c->RefreshLastDeviceForLogin(false);
            }
            // Runs as soon as the next step has been started, without waiting for its answer.
            // OnLogInComplete refreshes the screen again.
            c->RefreshMainScreen();
        },
        [self](const std::string& reason) {
            if (OutgameController* c = self.get()) c->OnLogInFailure(reason);
        });
}

// Moves the player to a server and calls onComplete whether or not the move worked, so a failed
// move doesn't stop the login. The overlay covers the time in between.
void OutgameController::SelectServer(int serverIndex, std::function<void()> onComplete) {
    ShowLoading();
    // Index 1 is written as an empty id and the others as two digits, so 3 becomes "03".
    const std::string serverId = serverIndex == 1 ? std::string() : Format("{0:00}", serverIndex);
    engine::Ref<OutgameController> self(this);
    auto done = [self, onComplete] {
        if (OutgameController* c = self.get()) c->HideLoading();
        if (onComplete) onComplete();
    };
    if (!joinVirtualServer) {
        Debug::LogWarning("OutgameController.SelectServer: no server move connected; the player goes on without one");
        return done();
    }
    joinVirtualServer(
        serverId,
        [done](const std::string& resultServerId) {
            // The id the backend answered is stored, not the one asked for, and it is stored
            // before done so that the next step already sees it.
            if (ServerNetworkManager* live = ServerNetworkManager::Instance(); live && live->user)
                live->user->ServerId = resultServerId;
            done();
        },
        done);
}

// Asks whether another device holds this account, then completes, waits or ends. With neither
// willOtherClose nor needClose set the login completes. With needClose alone this device gives way
// and quits. With willOtherClose the other device gives way, and this one either waits and signs
// in again or completes at once. A player coming back from a battle was checked earlier and isn't
// asked again.
void OutgameController::RefreshLastDeviceForLogin(bool wasAlreadyLoggedIn) {
    if (wasAlreadyLoggedIn) return OnLogInComplete(true);
    if (!refreshLastDevice) {
        Debug::LogWarning("OutgameController: no last-device check connected; the login completes without it");
        return OnLogInComplete(false);
    }
    engine::Ref<OutgameController> self(this);
    auto forgetStatLock = [] {
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        if (!live || !live->user) return;
        // The entry is kept per player, so the id has to be read while the user is still loaded.
        const std::string key = kStatLockList + live->user->PlayerId;
        if (engine::Prefs::HasKey(key)) engine::Prefs::DeleteKey(key);
    };
    refreshLastDevice(
        true,
        [self, forgetStatLock](bool willOtherClose, bool needWaitForOtherClose, bool needClose) {
            OutgameController* c = self.get();
            UIManager* ui = UIManager::Instance();
            if (!c) return;
            if (!willOtherClose && !needClose) return c->OnLogInComplete(false);
            // Reached in the cases where one of the two devices has to give way, so a running
            // arena series is stopped before the alert or the quit.
            StopRunningArenaSeries();
            if (!willOtherClose) {
                if (UIViewLoadingInitial* view = c->uiViewOutgameLoadingInitial.get()) view->Hide();
                if (ui) ui->ShowAlertLocalized("message_other_device_login", {}, {}, true);
                // The quit comes after 5 seconds, whether or not the alert has been confirmed.
                c->StartCoroutine(c->ApplicationEndAfter());
                return;
            }
            if (needWaitForOtherClose) {
                if (UIViewLoadingInitial* view = c->uiViewOutgameLoadingInitial.get()) view->Hide();
                if (ui)
                    ui->ShowAlertLocalized(
                        "message_new_device",
                        [self] {
                            OutgameController* c = self.get();
                            if (!c) return;
                            if (UIManager* ui = UIManager::Instance())
                                ui->ShowAlertLocalized("message_new_device_3", {}, {}, true);
                            // The 30 seconds start when the player confirms, not when the alert
                            // appears. They give the other device time to close before this one
                            // signs in again.
                            c->StartCoroutine(c->ReloginAfter(30));
                        },
                        {}, true);
                // Runs as soon as the alert is up. Leaving it until after the new sign-in would be
                // too late, as the logout comes first and the key needs the loaded player's id.
                forgetStatLock();
                return;
            }
            // The other device closes without a wait, so the login completes first and the alert
            // then appears over the running game.
            c->OnLogInComplete(false);
            if (ui)
                ui->ShowAlertLocalized("message_new_device", [] {
                    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_new_device_2");
                });
            forgetStatLock();
        },
        [self](bool isBanned) {
            OutgameController* c = self.get();
            if (!c) return;
            UIManager* ui = UIManager::Instance();
            if (isBanned) {
                Debug::Log("OutgameController.SyncPlayerData: Account is banned");
                ShowBannedAlert(*c);
                return;
            }
            // The check did not answer: rather than leave the player on the loading screen, sign out and
            // offer the sign-in again.
            if (UIViewLoadingInitial* view = c->uiViewOutgameLoadingInitial.get()) view->Hide();
            // Signed out before the alert, so the reload that follows its confirmation starts a
            // full sign-in and doesn't take the road of a player still logged in.
            c->SignOutOfBackend();
            if (ui)
                ui->ShowAlertLocalized(
                    "message_etc",
                    [self] {
                        if (OutgameController* c = self.get()) c->ReloadForSignIn(false);
                    },
                    {}, true, false, 107);
        });
}

// Ends a failed login by its reason. An account not found clears the mode and starts over without
// a message. The known reasons have their own texts, and an unknown one is shown in brackets under
// the general message. Confirming quits the game, for an old version after opening the store page
// and for a ban by way of the customer centre.
void OutgameController::OnLogInFailure(const std::string& reason) {
    Debug::LogWarning("OutgameController.OnLogInFailure: " + reason);
    HideLoading();
    if (UIViewLoadingInitial* view = uiViewOutgameLoadingInitial.get()) view->Hide();
    UIManager* ui = UIManager::Instance();
    engine::Ref<OutgameController> self(this);
    auto quit = [self] {
        if (OutgameController* c = self.get()) c->OnQuit();
    };
    // Handled before the UIManager check, because it needs no alert and must work without one.
    if (reason == "notFound") {
        SetLoginMode(LoginMode::UNSET);
        ReloadForSignIn(false);
        return;
    }
    if (!ui) return;
    if (reason == "below_min_version") {
        ui->ShowAlert(
            UiText("message_" + reason),
            [quit] {
                if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenMarketPage();
                quit();
            },
            {}, true);
    } else if (reason == "in_maintenance") {
        const SettingModel* setting = ServerNetworkManager::LiveSetting();
        const std::optional<UtcTime> end = setting ? setting->MaintenanceEndUtc() : std::nullopt;
        // The device's clock is used here, while ShowServerAlramMessage takes Timer's time once
        // the player is signed in. The cast brings the system clock to the microseconds that the
        // message function takes.
        const auto deviceNow = std::chrono::time_point_cast<std::chrono::microseconds>(std::chrono::system_clock::now());
        ui->ShowAlert(MaintenanceMessage(end, deviceNow), quit, {}, true);
    } else if (reason == "banned") {
        ui->ShowAlert(UiText("message_banned"), [quit] { UrlList::OpenCustomerCenter(quit); }, {}, true);
    } else if (reason == "delete") {
        ui->ShowAlert(NetErrorText("ACCOUNT_DELETE_PROGRESSING_ERROR"), quit, {}, true);
    } else {
        ui->ShowAlert(UiText("message_etc") + " CODE : 107\n(" + reason + ")", quit, {}, true);
    }
}

// Turns a signed-in player into a running game: loading screen off, main screen, ads, package
// buffs, login routines, chat and rewards, then the battle. It also runs on the return from a
// battle scene, with wasAlreadyLoggedIn true, so what is started here has to bear being started
// again.
void OutgameController::OnLogInComplete(bool wasAlreadyLoggedIn) {
    if (UIViewLoadingInitial* view = uiViewOutgameLoadingInitial.get()) view->Hide();
    RefreshMainScreen();
    if (UIViewMain* view = UIViewMain::Instance()) view->StartUpdateTime();
    if (ApplicationEx::platform() == APP_PLATFORM::Windows) {
        if (VideoAdsManager* ads = VideoAdsManager::Instance()) ads->Init();
    } else if (InterstitialRewardedManager* ads = InterstitialRewardedManager::Instance()) {
        ads->Init();
    }
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (live)
        if (auto tier = BasicPackageBuffTier(live->purchasedBasicPackageList)) ApplyPackageBuffValue(*tier);
    StartLoginRoutines();
    if (ChatManager* chat = ChatManager::Instance()) {
        // After a return from battle the chat may still be connected. It is then only switched on
        // instead of being connected a second time.
        if (chat->IsConnected()) OutgameChat::ChatOn(*this);
        else OutgameChat::ConnectChatService(*this);
    }
    if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->OnLogInComplete(wasAlreadyLoggedIn);
    if (OutgameControllerAccount* account = OutgameControllerAccount::Instance()) {
        account->CheckServerLanguage();
        // each sign-in counts as an opening of the game for the more-games offer, until it was offered
        const InterSceneManager* scenes = InterSceneManager::Instance();
        if (!wasAlreadyLoggedIn && !(scenes && scenes->IsMoreGameShown)) account->OpenMoreGame();
    }

    UserModel* user = live ? live->user.get() : nullptr;
    // A player without a name goes no further here. The popup starts the battle once a name is
    // made, and Windows and unattended runs get an automatic one. The return also skips the end
    // report and the store review question, which belong to players who already have a name.
    if (user && user->NickName.empty()) {
        if (ApplicationEx::platform() == APP_PLATFORM::Windows || unattendedSignIn) {
            CreateAutoNickName();
        } else if (UIPopupNicknameCreate* popup = uiPopupNicknameCreate.get()) {
            engine::Ref<OutgameController> self(this);
            popup->OpenWithValues([self] {
                if (OutgameController* c = self.get()) c->StartBattle();
            });
        }
        return;
    }
    StartBattle();
    // back from a battle scene: the mode just left reports its end
    OutgameControllerModes::Of(*this).ReportBattleModeEnd();
    // good pulls since the last sign-in ask for a store review
    if (InterSceneManager* scene = InterSceneManager::Instance(); scene && scene->GoodSummonCount > 0) {
        // Cleared before the popup opens, so the same pulls don't ask again at the next
        // completion.
        scene->GoodSummonCount = 0;
        CheckEnjoyingPopup();
    }
}

void OutgameController::StartBattle() {
    BackendSignIn::StartBattle();
    GuideMissionController::Instance()->InitGuideMission();
    // the Korean community's lounge greets the player once a run
    if (OptionManager* options = OptionManager::Instance(); options && options->Language() == OptionManager::LanguageModeType::ko)
        if (CommunityLoungeManager* lounge = CommunityLoungeManager::Instance()) lounge->DayFirstOpenHomeMenu();
}

// Writes one tier into the four buff fields, replacing what was there. Owning basic_03 sets auto,
// attack, gold and speed to the value of BUFF_TIER_3.
void OutgameController::ApplyPackageBuffValue(BuffTier buffTier) {
    UserModel* user = ServerNetworkManager::LiveUser();
    if (!user) return;
    const auto tier = static_cast<int32_t>(buffTier);
    user->AutoEnabledTier = tier;
    user->AttackBuffTier = tier;
    user->GoldBuffTier = tier;
    user->SpeedBuffTier = tier;
}

// ---- around the signed-in time ---------------------------------------------------------------------

void OutgameController::StorePlaytime() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !live->user) return;
    const std::string& id = live->user->PlayerId;
    if (live->dailyPlaytimeInfo)
        engine::Prefs::SetInt(id + "_local_playtime", live->dailyPlaytimeInfo->PlaytimeSecond);
    engine::Prefs::SetString(id + "_local_lastTimeDay",
                             datetext::FormatDate(std::chrono::floor<std::chrono::days>(Timer::NowUTC())));
    engine::Prefs::Save();
}

// The handlers hold a Ref, so an event that arrives after the controller is gone is ignored. The
// result is kept in a member so that the subscription lives as long as the controller does.
void OutgameController::SubscribeApplicationEvents() {
    engine::Ref<OutgameController> self(this);
    applicationEvents_ = engine::ApplicationEvents::Subscribe({
        .onPause = [self](bool paused) {
            if (OutgameController* c = self.get()) c->OnApplicationPause(paused);
        },
        .onFocus = nullptr,
        .onQuit = [self] {
            if (OutgameController* c = self.get()) c->OnApplicationQuit();
        },
    });
}

// Going away stops the local play time, then stores it, saves the cache and notes the moment. This
// happens at once, since a phone may end a paused game without a further event. Coming back does
// its work for a signed-in player alone.
void OutgameController::OnApplicationPause(bool paused) {
    if (paused) {
        if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->StopLocalPlaytime();
        StorePlaytime();
        SaveLocalCache(true);
        lastLostFocusTime = engine::Time::realtimeSinceStartup();
        return;
    }
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live || !live->isLoggedIn) return;
    if (OutgameRewards* rewards = OutgameRewards::Instance()) rewards->RefreshLocalPlaytime();
    UIManager* ui = UIManager::Instance();
    // While the loading or fade canvas is up, a sign-in or a scene change may be under way. A
    // reload or sign-out now would cut into it, so the checks are left for a later resume.
    if (ui && (ui->IsShowCanvas(kLoadingCanvas) || ui->IsShowCanvas(kFadeCanvas))) return;
    RefreshForApplicationRefocused();
    // a platform sign-in lost while away signs the player out of it
    OptionManager* options = OptionManager::Instance();
    const SocialPlatformManager* social = SocialPlatformManager::Instance();
    if (options && options->LoginMode() == OptionManager::LoginModeType::PLATFORM_DEFAULT &&
        !(social && social->IsSocialAuthenticatedProperly()))
        if (OutgameControllerAccount* account = OutgameControllerAccount::Instance()) account->ExplicitSignOutSocial();
}

void OutgameController::OnApplicationQuit() {
    StorePlaytime();
    // what the player did since the last periodic save is kept too, whatever ended the game
    SaveLocalCache(true);
}

// A long absence ends in a fresh sign-in. With a limit of 45, leaving at second 100 and returning
// at 130 changes nothing, while returning at 150 signs out and reloads. A limit of -1 lets one
// return pass whatever its length, and the limit is then 45 again.
void OutgameController::RefreshForApplicationRefocused() {
    // the engine's real clock: it runs while the game is paused and does not jump with the device's date
    const double now = engine::Time::realtimeSinceStartup();
    const bool relog = refocusLimit != -1 && now - lastLostFocusTime >= refocusLimit;
    refocusLimit = 45; // set before a reload, which may end this controller at once
    if (!relog) return;
    SignOutOfBackend();
    ReloadForSignIn(true);
}

// The repeat of the last-device check during play. It is quieter than the one at login: a failed
// check is ignored unless it reports a ban, and the player goes on until the next one.
void OutgameController::RefreshLastDeviceBackground() {
    if (engine::Application::internetReachability() == engine::NetworkReachability::NotReachable) {
        // Saved before the sign-out, while the player's data is still loaded. Without a network
        // the last-device question can't be asked, so the game goes back to the sign-in.
        SaveLocalCache(true);
        SignOutOfBackend();
        ReloadForSignIn(true);
        return;
    }
    if (!refreshLastDevice) return;
    engine::Ref<OutgameController> self(this);
    refreshLastDevice(
        false,
        [self](bool, bool, bool needClose) {
            OutgameController* c = self.get();
            // An update or maintenance notice takes precedence. It brings its own alert and its
            // own quit, so the other-device alert isn't put on top of it.
            if (!c || c->ShowServerAlramMessage() || !needClose) return;
            StopRunningArenaSeries();
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_other_device_login");
            c->StartCoroutine(c->ApplicationEndAfter());
        },
        [self](bool isBanned) {
            OutgameController* c = self.get();
            if (!c || !isBanned) return;
            Debug::Log("OutgameController.SyncPlayerData: Account is banned");
            ShowBannedAlert(*c);
            c->StartCoroutine(c->ApplicationEndAfter());
        });
}

// Tells whether the game must end for an update or for maintenance, and shows the alert for it.
// The update message wins when the two apply. True means that the caller should stop, even when
// the alert was already up from an earlier call.
bool OutgameController::ShowServerAlramMessage() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    std::string message;
    if (NeedsNewLogin(live, setting))
        message = UiText("message_new_update");
    else if (setting && setting->IsMaintenance)
        message = MaintenanceMessage(setting->MaintenanceEndUtc(), Timer::NowUTC());
    if (message.empty()) return false;
    StopRunningArenaSeries();
    // Repeated checks can arrive while the alert is open. Returning here keeps them from stacking
    // alerts and starting more quit timers.
    if (_ShowServerAlramMessage) return true;
    _ShowServerAlramMessage = true;
    engine::Ref<OutgameController> self(this);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(message, [self] {
            if (OutgameController* c = self.get()) {
                c->_ShowServerAlramMessage = false;
                c->OnQuit();
            }
        });
    // The timer runs beside the alert, so the game quits after 5 seconds even if the player
    // doesn't confirm.
    StartCoroutine(ApplicationEndAfter());
    return true;
}

// The overlay goes up first to block input during the 5 seconds, which leave time to read the
// alert.
engine::Routine OutgameController::ApplicationEndAfter() {
    ShowLoading();
    co_await engine::WaitForSeconds(5);
    OnQuit();
}

// Waits under the overlay, then signs out before the reload, so the new scene goes through the
// full sign-in and asks the last-device check again.
engine::Routine OutgameController::ReloginAfter(float seconds) {
    ShowLoading();
    co_await engine::WaitForSeconds(seconds);
    SignOutOfBackend();
    ReloadForSignIn(true);
}

} // namespace game
