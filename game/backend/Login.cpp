// The sign-in: the backend login with the combined player data, the server time, the remote settings,
// then the balance tables (they depend on the settings), the player's records and the new-player
// defaults. Steps of the full chain that need parts not built yet (deletion check, device check,
// catalog, comeback reward, first sync) are not run here.
#include <chrono>

#include "engine/Application.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GameEventController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/shell/DateText.h"
#include "game/shell/OptionManager.h"
#include "game/shell/SocialPlatformManager.h"
#include "game/shell/Timer.h"
#include "services/ServiceRegistry.h"

namespace game {

namespace {

Json CombinedPlayerData() {
    return {{"GetUserAccountInfo", true}, {"GetUserReadOnlyData", true}, {"GetUserVirtualCurrency", true},
            {"GetUserData", true},        {"GetUserInventory", true},    {"GetTitleData", true},
            {"GetPlayerProfile", true},   {"ProfileConstraints", {{"ShowTags", true}}}};
}

std::string TextAt(const Json& object, std::initializer_list<const char*> path) {
    const Json* at = &object;
    for (const char* key : path) {
        if (!at->is_object()) return {};
        auto it = at->find(key);
        if (it == at->end()) return {};
        at = &*it;
    }
    return at->is_string() ? at->get<std::string>() : std::string();
}

// The read-only data's value text under a key, if present.
std::optional<std::string> ReadOnlyValue(const Json& payload, std::string_view key) {
    auto data = payload.find("UserReadOnlyData");
    if (data == payload.end() || !data->is_object()) return std::nullopt;
    auto entry = data->find(key);
    if (entry == data->end()) return std::nullopt;
    if (entry->is_object()) {
        auto value = entry->find("Value");
        if (value != entry->end() && value->is_string()) return value->get<std::string>();
        return std::nullopt;
    }
    if (entry->is_string()) return entry->get<std::string>();
    return std::nullopt;
}

TitleDocuments TitleDataOf(const Json& payload) {
    TitleDocuments out;
    auto data = payload.find("TitleData");
    if (data == payload.end() || !data->is_object()) return out;
    for (auto it = data->begin(); it != data->end(); ++it)
        if (it->is_string()) out.emplace(it.key(), it->get<std::string>());
    return out;
}

template <class Record> Record ReadRecord(const std::optional<std::string>& text, std::string_view key) {
    Record record;
    if (!text) return record;
    if (auto status = FromJson(record, *text); !status) {
        Debug::LogError(std::string(key) + ": " + status.error);
        record = Record();
    }
    return record;
}

// Dotted versions compare component by component as numbers; a missing component counts as 0.
bool VersionBelow(std::string_view version, std::string_view minimum) {
    auto next = [](std::string_view& text) {
        const size_t dot = text.find('.');
        auto part = text.substr(0, dot);
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
        return ParseInt64(part).value_or(0);
    };
    while (!version.empty() || !minimum.empty()) {
        const int64_t a = next(version), b = next(minimum);
        if (a != b) return a < b;
    }
    return false;
}

} // namespace

std::string ServerNetworkManager::LoginFailureReason(const BackendError& error) {
    switch (error.code) {
    case 1322: return "delete";
    case 1002: return "banned";
    case 1001: return "notFound";
    default: return "Login Error : " + std::to_string(error.code);
    }
}

bool ServerNetworkManager::CheckVersionCode(std::string_view currentVersion) const {
    if (!setting) return true;
    const bool iPhone = engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer;
    const std::string& minimum = iPhone ? setting->MiniOSVersion : setting->MinAndroidVersion;
    Debug::Log("Version: " + std::string(currentVersion) + " minimum: " + minimum);
    return !VersionBelow(currentVersion, minimum);
}

void ServerNetworkManager::Login(std::function<void()> onSuccess, std::function<void(const std::string&)> onFailure) {
    if (isLoggedIn) {
        if (onSuccess) onSuccess();
        return;
    }
    loginChainPhaseText = "Signing In";
    Json request = {{"InfoRequestParameters", CombinedPlayerData()}, {"CreateAccount", true}};
    std::string endpoint;
    const APP_PLATFORM platform = ApplicationEx::platform();
    OptionManager* options = OptionManager::Instance();
    const SocialPlatformManager* social = SocialPlatformManager::Instance();
    const bool platformSignIn = options && options->LoginMode() == OptionManager::LoginModeType::PLATFORM_DEFAULT &&
                                social && social->IsSocialAuthenticatedProperly();
    if (platform == APP_PLATFORM::Windows) {
        endpoint = "/Client/LoginWithCustomID";
        request["CustomId"] = AuthKey;
        request["CreateAccount"] = AuthKey.find("_Email") == std::string::npos;
    } else if (platformSignIn || ApplicationEx::isEditor()) {
        endpoint = "/Client/LoginWithCustomID";
        request["CustomId"] = AuthKey;
        // the platform's id is a key only with the sign-in service's token for it
        if (platformSignIn) request["PlatformToken"] = services::ServiceRegistry::SignIn().localUser().token;
    } else if (platform == APP_PLATFORM::iOS) {
        endpoint = "/Client/LoginWithIOSDeviceID";
        request["DeviceId"] = AuthKey;
        request["DeviceModel"] = engine::Application::deviceModel();
        request["OS"] = engine::Application::operatingSystem();
    } else if (platform == APP_PLATFORM::Android) {
        endpoint = "/Client/LoginWithAndroidDeviceID";
        request["AndroidDeviceId"] = AuthKey;
        request["AndroidDevice"] = engine::Application::deviceModel();
        request["OS"] = engine::Application::operatingSystem();
    } else {
        Debug::LogError("ServerNetworkManager.Login: no sign-in route for this platform");
        return;
    }

    engine::Ref<ServerNetworkManager> self(*this);
    BackendClient::Login(
        endpoint, std::move(request),
        [self, onSuccess, onFailure](const Json& answer) {
            if (ServerNetworkManager* live = self.get()) live->OnLogin(answer, onSuccess, onFailure);
        },
        [onFailure](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.Login: " + error.message);
            if (onFailure) onFailure(LoginFailureReason(error));
        });
}

void ServerNetworkManager::OnLogin(const Json& answer, std::function<void()> onSuccess,
                                   std::function<void(const std::string&)> onFailure) {
    // The game clock starts from the backend's time, else from the device's UTC time.
    engine::Ref<ServerNetworkManager> self(*this);
    auto go = [self, answer, onSuccess, onFailure] {
        if (ServerNetworkManager* live = self.get()) live->OnLogin_TimerSetAfter(answer, onSuccess, onFailure);
    };
    BackendClient::GetTime(
        [go](const Json& reply) {
            Timer::SettingAtSignIn(datetext::Parse(TextAt(reply, {"Time"})));
            go();
        },
        [go](const BackendError& error) {
            Debug::Log("GetTime: " + error.message);
            Timer::SettingAtSignIn(std::nullopt);
            go();
        });
}

void ServerNetworkManager::OnLogin_TimerSetAfter(const Json& answer, std::function<void()> onSuccess,
                                                 std::function<void(const std::string&)> onFailure) {
    if (BackendClient::IsClientLoggedIn()) isLoggedIn = true;
    if (!BalanceInfoManager::Instance()) gameObject().AddComponent<BalanceInfoManager>();
    loginChainPhaseText = "Retrieving Settings and Player Data";

    const Json payload = answer.is_object() && answer.contains("InfoResultPayload") ? answer["InfoResultPayload"] : Json::object();
    const TitleDocuments titleData = TitleDataOf(payload);
    const std::string prefix = isQA() ? "qa_" : "";
    if (!setting) setting = std::make_shared<SettingModel>();
    if (auto it = titleData.find(prefix + "setting_json"); it != titleData.end()) {
        auto read = std::make_shared<SettingModel>();
        if (auto status = FromJson(*read, it->second); status) setting = std::move(read);
        else Debug::LogError("setting_json: " + status.error);
    }
    if (!CheckVersionCode(engine::Application::version())) {
        if (onFailure) onFailure("below_min_version");
        return;
    }

    // Settings first: the tables read IsStageMulti, MaxStageInWorld and the feature switches.
    if (EditorControllerData().ProjectType == ProjectType::LiveServer_Qa)
        testingCloudScriptRevision = setting->TestingCloudScriptRevision;
    if (auto status = BalanceInfoManager::Instance()->LoadLoginTitleData(titleData, *setting, isQA()); !status) {
        Debug::LogError("Title data: " + status.error);
        if (onFailure) onFailure("network");
        return;
    }
    GameEventController::OnLoginTitleData(titleData, isQA());

    user = std::make_shared<UserModel>();
    user->PlayerId = TextAt(answer, {"PlayerId"});
    user->NickName = TextAt(payload, {"AccountInfo", "TitleInfo", "DisplayName"});
    Debug::Log("PlayerId: " + user->PlayerId + " NickName: " + user->NickName);
    ServerUserModel userRecord = ReadRecord<ServerUserModel>(ReadOnlyValue(payload, "user_data"), "user_data");
    ApplyUserDataFromServer(user->PlayerId, *user, userRecord);
    inventory = std::make_shared<InventoryModel>();
    ServerInventoryModel inventoryRecord =
        ReadRecord<ServerInventoryModel>(ReadOnlyValue(payload, "inventory_data"), "inventory_data");
    ApplyInventoryDataFromServer(user->PlayerId, *inventory, inventoryRecord);
    IsSettingJsonComplete(true);

    const auto applied = ReadOnlyValue(payload, "is_default_settings_applied");
    isDefaultSettingsAppplied = applied && (*applied == "true" || *applied == "True");
    auto complete = [self = engine::Ref<ServerNetworkManager>(*this), onSuccess] {
        if (ServerNetworkManager* live = self.get()) live->IsLoginComplet(true);
        if (onSuccess) onSuccess();
    };
    if (isDefaultSettingsAppplied) return complete();
    ApplyDefaultSettings(complete, [onFailure] {
        if (onFailure) onFailure("network");
    });
}

void ServerNetworkManager::ApplyDefaultSettings(std::function<void()> onSuccess, std::function<void()> onFailure) {
    loginChainPhaseText = "Applying Default Settings";
    engine::Ref<ServerNetworkManager> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("defaultPlayerSetting", std::nullopt),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            if (!live || !r.is_object()) {
                Debug::Log("ServerNetworkManager.DefaultPlayerSetting: No json result exists");
                if (onFailure) onFailure();
                return;
            }
            if (auto error = r.find("error"); error != r.end() && error->is_boolean() && error->get<bool>()) {
                if (onFailure) onFailure();
                return;
            }
            if (auto data = r.find("userData"); data != r.end() && data->is_string() && live->user) {
                auto record = ReadRecord<ServerUserModel>(data->get<std::string>(), "userData");
                ApplyUserDataFromServer(live->user->PlayerId, *live->user, record);
            }
            if (auto data = r.find("inventoryData"); data != r.end() && data->is_string() && live->user &&
                                                      live->inventory) {
                auto record = ReadRecord<ServerInventoryModel>(data->get<std::string>(), "inventoryData");
                ApplyInventoryDataFromServer(live->user->PlayerId, *live->inventory, record);
            }
            live->isDefaultSettingsAppplied = true;
            // The catalog stage follows here once it exists.
            if (onSuccess) onSuccess();
        },
        [onFailure](const BackendError& error) {
            Debug::LogError(error.message);
            if (onFailure) onFailure();
        },
        0.2f);
    if (refused && onFailure) onFailure();
}

} // namespace game
