// The sign-in chain: the backend login with the combined player data, the crash report and the deletion
// check, the server time, the remote settings with the version and maintenance checks, the player's data,
// the last-device verdict, the new-player defaults or the comeback reward, the catalog and the first sync.
// Every stage starts the next from its backend call's answer; a chain ends exactly once.
#include <chrono>

#include "engine/Application.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/AccountSignInToken.h"
#include "game/backend/BackendRequestManager.h"
#include "game/backend/LoginData.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/ClientExceptionHandler.h"
#include "game/shell/DateText.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/shell/Timer.h"
#include "services/ServiceRegistry.h"

namespace game {

// The state of one sign-in attempt, shared by pointer between the callbacks so that it lives as
// long as any of them is pending. The login answer is kept because later stages read the settings
// and the player's data from it instead of asking again.
struct ServerNetworkManager::LoginChain {
    Json answer;
    std::function<void()> onSuccess;
    FailureCallback onFailure;
    // Set by whichever ending comes first; FailLogin and CompleteLogin do nothing once it is true,
    // so a late answer cannot report a second result.
    bool ended = false;
};

namespace {

// Asks for everything the later stages need in the one login answer. Dropping a flag here leaves
// the stage that reads that part without its data: the settings, for example, come from the title
// data and the default-settings mark from the read-only data.
Json CombinedPlayerData() {
    return {{"GetUserAccountInfo", true}, {"GetUserReadOnlyData", true}, {"GetUserVirtualCurrency", true},
            {"GetUserData", true},        {"GetUserInventory", true},    {"GetTitleData", true},
            {"GetPlayerProfile", true},   {"ProfileConstraints", {{"ShowTags", true}}}};
}

} // namespace

// Turns a backend error into the reason text handed to onFailure. The three known codes give fixed
// keywords that a caller can compare; any other code is put into the text, so 1234 becomes "Login
// Error : 1234".
std::string ServerNetworkManager::LoginFailureReason(const BackendError& error) {
    switch (error.code) {
    case 1322: return "delete";
    case 1002: return "banned";
    case 1001: return "notFound";
    default: return "Login Error : " + std::to_string(error.code);
    }
}

// Chooses the sign-in route, adds that route's credentials to request and returns its endpoint.
// The order of the tests is the priority: Windows first, then a platform account, then the editor,
// then the device id. An empty result means that no route fits.
std::string AuthKeySignIn(const ServerNetworkManager& live, Json& request, bool rememberedEmailFirst) {
    const APP_PLATFORM platform = ApplicationEx::platform();
    OptionManager* options = OptionManager::Instance();
    const SocialPlatformManager* social = SocialPlatformManager::Instance();
    // All of this must hold: the option selects the platform's sign-in and the social platform
    // reports a proper authentication. Otherwise the code falls through to the editor or device
    // routes.
    const bool platformSignIn = options && options->LoginMode() == OptionManager::LoginModeType::PLATFORM_DEFAULT &&
                                social && social->IsSocialAuthenticatedProperly();
    const bool iPhone = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    if (platform == APP_PLATFORM::Windows) {
        // a remembered e-mail sign-in goes first; it never creates an account
        if (const std::string token = AccountSignInToken::Get(); rememberedEmailFirst && !token.empty()) {
            // Login puts CreateAccount into the request beforehand, so it has to be taken out
            // again for this route.
            request.erase("CreateAccount");
            request["RefreshToken"] = token;
            return "/Client/LoginWithRefreshToken";
        }
        request["CustomId"] = live.AuthKey;
        // a key kept from the old e-mail sign-in must reach an account that exists
        request["CreateAccount"] = live.AuthKey.find("_Email") == std::string::npos;
        return "/Client/LoginWithCustomID";
    }
    // the platform's id is a key only with the sign-in service's token for it
    if (platformSignIn && iPhone && !ApplicationEx::isEditor()) {
        request["PlayerId"] = live.AuthKey;
        request["PlatformToken"] = services::ServiceRegistry::SignIn().localUser().token;
        return "/Client/LoginWithGameCenter";
    }
    // Platform sign-ins that did not take the route above share the custom-id route with the
    // editor, but only they send a token. An editor session without platform sign-in is identified
    // by AuthKey alone.
    if (platformSignIn || ApplicationEx::isEditor()) {
        request["CustomId"] = live.AuthKey;
        if (platformSignIn) request["PlatformToken"] = services::ServiceRegistry::SignIn().localUser().token;
        return "/Client/LoginWithCustomID";
    }
    if (platform == APP_PLATFORM::iOS) {
        request["DeviceId"] = live.AuthKey;
        request["DeviceModel"] = engine::Application::deviceModel();
        request["OS"] = engine::Application::operatingSystem();
        return "/Client/LoginWithIOSDeviceID";
    }
    if (platform == APP_PLATFORM::Android) {
        request["AndroidDeviceId"] = live.AuthKey;
        request["AndroidDevice"] = engine::Application::deviceModel();
        request["OS"] = engine::Application::operatingSystem();
        return "/Client/LoginWithAndroidDeviceID";
    }
    return {};
}

void ServerNetworkManager::Login(std::function<void()> onSuccess, FailureCallback onFailure) {
    // A signed-in client succeeds at once, without a new request or chain, so callers may call
    // Login whenever they need a session.
    if (isLoggedIn) {
        if (onSuccess) onSuccess();
        return;
    }
    loginChainPhaseText = "Signing In";
    Json request = {{"InfoRequestParameters", CombinedPlayerData()}, {"CreateAccount", true}};
    const std::string endpoint = AuthKeySignIn(*this, request);
    // Records which route was taken, so that other code can tell a remembered e-mail sign-in from
    // one by key.
    AccountSignInToken::signedInWithToken = endpoint == "/Client/LoginWithRefreshToken";
    if (endpoint.empty()) {
        Debug::LogError("ServerNetworkManager.Login: no sign-in route for this platform");
        return;
    }

    loginChainRunning = true;
    IsLoginComplet(false); // until this chain's end
    auto chain = std::make_shared<LoginChain>();
    chain->onSuccess = std::move(onSuccess);
    chain->onFailure = std::move(onFailure);
    engine::Ref<ServerNetworkManager> self(*this);
    BackendClient::Login(
        endpoint, std::move(request),
        [self, chain](const Json& answer) {
            if (ServerNetworkManager* live = self.get()) {
                // The reference is valid only during this callback, so the answer is copied into
                // the chain before the next stage starts.
                chain->answer = answer;
                live->OnLogin(chain);
            }
        },
        [self, chain](const BackendError& error) {
            if (ServerNetworkManager* live = self.get()) live->OnFailedLogin(error, chain);
        });
}

// Handles a failure of the login call itself. Later stages have their own reasons and go to
// FailLogin directly, so the remembered token is cleared only here.
void ServerNetworkManager::OnFailedLogin(const BackendError& error, const Chain& chain) {
    Debug::LogError("ServerNetworkManager.Login: " + error.message);
    // a remembered e-mail sign-in the backend no longer knows (revoked, a new password) is forgotten, so
    // that the next chain can ask for the e-mail sign-in again
    if (error.code == 1001 && ApplicationEx::platform() == APP_PLATFORM::Windows && AccountSignInToken::Has())
        AccountSignInToken::Clear();
    FailLogin(chain, LoginFailureReason(error));
}

// The common failure exit for the stages. The flags, the session and the stored credentials are
// cleared before the callback runs, so that onFailure may start a new Login from a fresh state.
void ServerNetworkManager::FailLogin(const Chain& chain, const std::string& reason) {
    if (chain->ended) return;
    chain->ended = true;
    loginChainRunning = false;
    // A chain that stopped half-way must not count as signed in: the next Login starts over.
    Logout();
    BackendClient::ForgetAllCredentials();
    if (chain->onFailure) chain->onFailure(reason);
}

// The success exit. IsLoginComplet is set before the callback, so code run by onSuccess already
// sees the finished state.
void ServerNetworkManager::CompleteLogin(const Chain& chain) {
    if (chain->ended) return;
    chain->ended = true;
    loginChainRunning = false;
    IsLoginComplet(true);
    if (chain->onSuccess) chain->onSuccess();
}

void ServerNetworkManager::OnLogin(const Chain& chain) {
    // Sending the saved crash report is a side task: the chain does not wait for it, and its
    // result does not affect the sign-in.
    if (ClientExceptionHandler* reports = ClientExceptionHandler::Instance())
        reports->SendSaveLog([](const BackendRequestManager::ClientErrMessage& message) {
            BackendRequestManager::ClientErrorLog(message, nullptr);
        });

    engine::Ref<ServerNetworkManager> self(*this);
    // The game clock starts from the backend's time, else from the device's UTC time.
    auto timeThenSettings = [self, chain] {
        // Both answers lead on to the settings stage, since a failed time request only changes the
        // source of the clock. A reply without a readable "Time" text is treated like a failure.
        BackendClient::GetTime(
            [self, chain](const Json& reply) {
                const auto time = reply.is_object() ? reply.find("Time") : reply.end();
                Timer::SettingAtSignIn(time != reply.end() && time->is_string()
                                           ? datetext::Parse(time->get<std::string>())
                                           : std::nullopt);
                if (ServerNetworkManager* live = self.get()) live->OnLogin_TimerSetAfter(chain);
            },
            [self, chain](const BackendError& error) {
                Debug::Log("GetTime: " + error.message);
                Timer::SettingAtSignIn(std::nullopt);
                if (ServerNetworkManager* live = self.get()) live->OnLogin_TimerSetAfter(chain);
            });
    };
    // The deletion check is an optional hook. Without it the chain goes straight to the time
    // request; with it, the hook either continues the chain or ends it with its own reason.
    if (!joinToCheckDeletePlayerAccount) return timeThenSettings();
    const std::string playerId = logindata::TextAt(chain->answer, {"PlayerId"});
    joinToCheckDeletePlayerAccount(timeThenSettings,
                                              [self, chain](const std::string& reason) {
                                                  if (ServerNetworkManager* live = self.get())
                                                      live->FailLogin(chain, reason);
                                              },
                                              playerId);
}

void ServerNetworkManager::OnLogin_TimerSetAfter(const Chain& chain) {
    const std::string version = engine::Application::version();
    // From here Login counts the client as signed in, although several stages can still fail. That
    // is why FailLogin has to log out again.
    if (BackendClient::IsClientLoggedIn()) isLoggedIn = true;
    if (!BalanceInfoManager::Instance()) gameObject().AddComponent<BalanceInfoManager>();
    loginChainPhaseText = "Retrieving Settings and Player Data";

    const TitleDocuments titleData = logindata::TitleDataOf(logindata::Payload(chain->answer));
    // A QA build reads its own document: "qa_setting_json" instead of "setting_json". If it is
    // missing, the current settings stay, or the defaults on a first sign-in.
    const std::string prefix = isQA() ? "qa_" : "";
    if (!setting) setting = std::make_shared<SettingModel>();
    if (auto it = titleData.find(prefix + "setting_json"); it != titleData.end()) {
        // Parsed into a separate object, so a bad document cannot leave the settings in use half
        // overwritten.
        auto read = std::make_shared<SettingModel>();
        if (auto status = FromJson(*read, it->second); status) setting = std::move(read);
        else Debug::LogError("setting_json: " + status.error);
    }
    if (!CheckVersionCode(version)) return FailLogin(chain, "below_min_version");

    // Ordinary players pass without a further request. When either flag is set, only an account
    // accepted by CheckDeveloper goes on, and a refusal is reported as "in_maintenance" even if
    // AlwaysCheckDeveloper alone caused the check.
    if (!setting->IsMaintenance && !setting->AlwaysCheckDeveloper) return OnLogin_DatasSetting(chain);
    engine::Ref<ServerNetworkManager> self(*this);
    CheckDeveloper(
        [self, chain] {
            if (ServerNetworkManager* live = self.get()) live->OnLogin_DatasSetting(chain);
        },
        [self, chain] {
            if (ServerNetworkManager* live = self.get()) live->FailLogin(chain, "in_maintenance");
        });
}

void ServerNetworkManager::OnLogin_DatasSetting(const Chain& chain) {
    // The records must be applied before the stages below run. The flag separates unreadable
    // player data, which a retry would not cure, from the general "network" reason.
    if (!OnLogin_DataSetting(chain->answer)) return FailLogin(chain, loginRecordDamaged ? "damaged_data" : "network");
    const LoginDeviceCheck verdict = CheckLoginLastDevice(chain->answer);
    // Set as the next stage starts: its requests are still under way when the loading view reads it.
    IsSettingJsonComplete(true);
    OnLogin_DataSettingAfter(chain, verdict);
}

void ServerNetworkManager::OnLogin_DataSettingAfter(const Chain& chain, const LoginDeviceCheck& verdict) {
    engine::Ref<ServerNetworkManager> self(*this);
    auto network = [self, chain] {
        if (ServerNetworkManager* live = self.get()) live->FailLogin(chain, "network");
    };
    auto complete = [self, chain] {
        if (ServerNetworkManager* live = self.get()) live->CompleteLogin(chain);
    };
    const auto applied = logindata::ReadOnlyValue(logindata::Payload(chain->answer), "is_default_settings_applied");
    isDefaultSettingsAppplied = applied && logindata::ReadsTrue(*applied);
    // A missing mark counts as not applied, which is how a new account looks. This path ends the
    // chain through complete or network itself and skips the comeback reward, the catalog and the
    // first sync.
    if (!isDefaultSettingsAppplied) return ApplyDefaultSettings(complete, network);

    std::function<void()> next;
    if (verdict.wasLastDeviceThis) {
        // verdict is captured by value because the reference parameter is gone by the time the
        // later stages run.
        next = [self, chain, verdict] {
            if (ServerNetworkManager* live = self.get()) live->OnLogin_GetCatalogAndSyncData(chain, verdict);
        };
    } else {
        // Another device played last: its state is on the backend already, no first sync.
        next = [self, complete, network] {
            if (ServerNetworkManager* live = self.get()) live->GetCatalog(complete, network);
        };
    }
    // The reward request receives next as its only way forward, so the chain moves on only when
    // that request calls it.
    if (IsValidateComebackEvent()) return RequestComebackEventReward(next);
    next();
}

// The catalog is fetched before the sync, and a failure there ends the chain before any player
// data is sent.
void ServerNetworkManager::OnLogin_GetCatalogAndSyncData(const Chain& chain, const LoginDeviceCheck& verdict) {
    engine::Ref<ServerNetworkManager> self(*this);
    GetCatalog(
        [self, chain, verdict] {
            if (ServerNetworkManager* live = self.get()) live->OnLogin_SyncData(chain, verdict);
        },
        [self, chain] {
            if (ServerNetworkManager* live = self.get()) live->FailLogin(chain, "network");
        });
}

void ServerNetworkManager::OnLogin_SyncData(const Chain& chain, const LoginDeviceCheck& verdict) {
    // A missing cache counts as lost only if it was not cleared on purpose: without a cache and
    // without a recent reset this is true, while a reset caused by a device change makes it false.
    const bool localCacheLost = !verdict.localCacheExist && !verdict.recentlyResetLocalCacheByDeviceChange;
    engine::Ref<ServerNetworkManager> self(*this);
    SyncPlayerData(
        localCacheLost, "OnLogin",
        [self, chain] {
            if (ServerNetworkManager* live = self.get()) live->CompleteLogin(chain);
        },
        [self, chain](const std::string& reason) {
            ServerNetworkManager* live = self.get();
            // Any reason other than "ban" is reported to the caller as "network"; the sync's own
            // text is not passed on.
            if (reason != "ban") {
                if (live) live->FailLogin(chain, "network");
                return;
            }
            Debug::LogError("ServerNetworkManager.OnLogin: Account is banned");
            // A ban bypasses FailLogin: the chain is closed by hand, onFailure is not called and
            // the application quits. Forgetting the credentials and quitting do not depend on
            // live, so they happen even if the manager is already gone.
            chain->ended = true;
            if (live) {
                live->loginChainRunning = false;
                live->Logout();
            }
            BackendClient::ForgetAllCredentials();
            engine::Application::Quit();
        },
        0);
}

} // namespace game
