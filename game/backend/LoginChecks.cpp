// The checks of the sign-in that later refreshes apply again: minimum version, maintenance and the
// developer check, the relog test; and the two player-set-up requests: the comeback reward and the
// new-player defaults.
#include <chrono>

#include "engine/Application.h"
#include "game/backend/LoginData.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/outgame/OutgameAlerts.h"
#include "game/outgame/PageOpenController.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"

namespace game {

namespace {

// Dotted versions compare component by component as numbers; a missing component counts as 0.
bool VersionBelow(std::string_view version, std::string_view minimum) {
    // Cuts the first component off the front of text and returns it as a number. "1.10" gives 1
    // and leaves "10"; once the text is used up, further calls give 0.
    auto next = [](std::string_view& text) {
        const size_t dot = text.find('.');
        auto part = text.substr(0, dot);
        text = dot == std::string_view::npos ? std::string_view() : text.substr(dot + 1);
        return ParseInt64(part).value_or(0);
    };
    // Runs until both texts are used up, so the longer one decides. "1.2" against "1.2.1" compares
    // 1 with 1, 2 with 2, then 0 with 1, and is below. "1.10" against "1.9" is not, since 10 is
    // more than 9.
    while (!version.empty() || !minimum.empty()) {
        const int64_t a = next(version), b = next(minimum);
        if (a != b) return a < b;
    }
    // No component differed, so the versions are equal and the minimum is met; "1.2" and "1.2.0"
    // end here.
    return false;
}

// A two-way choice: whatever is not an iPhone player, the editor included, takes the Android
// minimum.
bool OnIPhone() { return engine::Application::platform() == engine::RuntimePlatform::IPhonePlayer; }

// Seconds since 1970 by the device's own clock, not by the server's time.
int64_t DeviceUnixSeconds() {
    return std::chrono::duration_cast<std::chrono::seconds>(std::chrono::system_clock::now().time_since_epoch())
        .count();
}

// "error" present and false: the only form a boolean-error result succeeds with.
bool ErrorIsFalse(const Json& result) {
    // An answer without "error", or with one that is text or a number, counts as failed here.
    auto error = result.find("error");
    return error != result.end() && error->is_boolean() && !error->get<bool>();
}

} // namespace

// Tests against the minimum held in the setting record. Before that record exists nothing can be
// compared, so the version passes.
bool ServerNetworkManager::CheckVersionCode(std::string_view currentVersion) const {
    if (!setting) return true;
    const std::string& minimum = OnIPhone() ? setting->MiniOSVersion : setting->MinAndroidVersion;
    Debug::Log("Version: " + std::string(currentVersion) + " minimum: " + minimum);
    return !VersionBelow(currentVersion, minimum);
}

// Tests against the minimum carried by an answer, without touching the setting record. A missing
// key or a value that is no text leaves "0.0.0", which an ordinary version number is not below.
bool ServerNetworkManager::CheckMinVersion(const Json& jsonResult) {
    const char* key = OnIPhone() ? "miniOSVersion" : "minAndroidVersion";
    std::string minimum = "0.0.0";
    if (jsonResult.is_object())
        if (auto it = jsonResult.find(key); it != jsonResult.end() && it->is_string()) minimum = it->get<std::string>();
    const std::string version = engine::Application::version();
    Debug::Log("Version: " + version + " minimum: " + minimum);
    return !VersionBelow(version, minimum);
}

// The argument is the outcome of a version check: true means the minimum is met and nothing
// happens.
void ServerNetworkManager::SetLowGameVersion(bool meetMinimumVersion) {
    if (meetMinimumVersion) return;
    StopRunningArenaSeries();
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized(
            "message_below_min_version",
            [] {
                // The market page is asked for before Quit, since the application is on its way
                // out after that.
                if (PageOpenController* pages = PageOpenController::Instance()) pages->OpenMarketPage();
                engine::Application::Quit();
            },
            {}, true);
}

// A new sign-in is needed when the version is below the minimum or the login code is. Equal codes
// pass: 3 against a minimum of 3 needs none, 2 does. Without a setting record there is no ground
// to ask for one.
bool ServerNetworkManager::CheckNeedRelogIn() const {
    if (!setting) return false;
    return !CheckVersionCode(engine::Application::version()) || setting->LoginCode < setting->MinLoginCode;
}

// Decides whether the player may go on. A developer succeeds even during maintenance; another
// player succeeds when no maintenance is set. Failed requests and unusable answers end in
// onFailure. If the manager is gone when the answer comes, neither callback runs.
void ServerNetworkManager::CheckDeveloper(std::function<void()> onSuccess, std::function<void()> onFailure) {
    engine::Ref<ServerNetworkManager> self(*this);
    auto fail = [onFailure] {
        if (onFailure) onFailure();
    };
    // Carries no QA flag and is never pinned to a revision.
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("checkDeveloper", std::nullopt, true, false),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            if (!live) return;
            if (!r.is_object()) {
                Debug::Log("ServerNetworkManager.CheckDeveloper: No json result exists");
                return fail();
            }
            // The flags below are kept in the setting record, so one is made when none has been
            // loaded yet.
            if (!live->setting) live->setting = std::make_shared<SettingModel>();
            SettingModel& setting = *live->setting;
            if (!ErrorIsFalse(r)) {
                setting.IsDeveloper = false;
                return fail();
            }
            auto developer = r.find("isDeveloper");
            if (developer != r.end() && developer->is_boolean()) {
                live->IsDeveloper = developer->get<bool>();
                setting.IsDeveloper = live->IsDeveloper;
                if (live->IsDeveloper) {
                    // Clearing the flag in the shared record lets later readers of the setting
                    // treat a developer as if no maintenance were on.
                    setting.IsMaintenance = false;
                    if (onSuccess) onSuccess();
                    return;
                }
            } else {
                setting.IsDeveloper = false;
            }
            // Reached by players who are not developers and by answers without a boolean
            // "isDeveloper"; for both, maintenance decides.
            if (setting.IsMaintenance) return fail();
            if (onSuccess) onSuccess();
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.CheckDeveloper: " + error.message);
            fail();
        });
    // A set return value is handled as a request turned down at once, so the caller still hears of
    // the failure.
    if (refused) fail();
}

// True while the event runs and the player has been away long enough. With a standard day of 100
// and 30 off days, a last device day of 70 qualifies and 71 does not. The end day itself is
// already outside the event.
bool ServerNetworkManager::IsValidateComebackEvent() const {
    // Without a comeback event in the title data there is nothing to claim.
    if (!comebackEventInfo) return false;
    // Whole days since 1970: 1,700,000,000 seconds divided by 86400 gives day 19675, the rest
    // dropped.
    const int64_t today = DeviceUnixSeconds() / 86400;
    const ComebackEventInfoModel& event = *comebackEventInfo;
    return today < event.EndEventTimeStampDay &&
           static_cast<int64_t>(event.StandardTimeStampDay) - event.OffDays >= lastDeviceTimestampDay;
}

// The callback tells that the request is over, not that a reward was given: it also runs after a
// refusal, an error or a bad answer.
void ServerNetworkManager::RequestComebackEventReward(std::function<void()> onCallback) {
    engine::Ref<ServerNetworkManager> self(*this);
    auto done = [onCallback] {
        if (onCallback) onCallback();
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("requestComebackEventReward", std::nullopt, true, false),
        [self, done](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (live && result.FunctionResult.is_object() && ErrorIsFalse(result.FunctionResult)) {
                PostModel mail;
                // the server's mail, which its claim pays; an answer without one keeps the fixed id
                const Json& r = result.FunctionResult;
                mail.Id = r.contains("mailId") && r["mailId"].is_number_integer() ? static_cast<int32_t>(r["mailId"].get<int64_t>()) : 9999;
                mail.AttachedItem.ItemId = "gem";
                // The amount shown comes from the event data held here, not from the answer;
                // without that data the mail shows 0.
                mail.AttachedItem.Count = live->comebackEventInfo ? live->comebackEventInfo->RewardGemAmount : 0;
                // 604800 seconds are 7 times 86400, so the mail expires seven days from now by the
                // device's clock.
                mail.ExpiredTime = static_cast<double>(DeviceUnixSeconds() + 604800);
                live->post.MailList.push_back(std::move(mail));
            }
            done();
        },
        [done](const BackendError& error) {
            Debug::Log("ServerNetworkManager.RequestComebackEventReward: " + error.message);
            done();
        });
    if (refused) done();
}

// Has the backend set up a new player, applies the records it returns and goes on to the catalog.
// Success is reported through GetCatalog, not from here.
void ServerNetworkManager::ApplyDefaultSettings(std::function<void()> onSuccess, std::function<void()> onFailure) {
    loginChainPhaseText = "Applying Default Settings";
    engine::Ref<ServerNetworkManager> self(*this);
    auto fail = [onFailure] {
        if (onFailure) onFailure();
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("defaultPlayerSetting", std::nullopt),
        [self, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            if (!live) return;
            const Json& r = result.FunctionResult;
            if (!r.is_object()) {
                Debug::Log("ServerNetworkManager.DefaultPlayerSetting: No json result exists");
                return fail();
            }
            // Looser than ErrorIsFalse: an answer without "error" goes on, and just an explicit
            // true fails.
            if (auto error = r.find("error"); error != r.end() && error->is_boolean() && error->get<bool>())
                return fail();
            const std::string playerId = live->user ? live->user->PlayerId : std::string();
            // The record is JSON text inside the JSON answer, hence the second parse. The apply
            // may still choose a newer device copy over it.
            if (auto data = r.find("userData"); data != r.end() && data->is_string() && live->user) {
                auto record = logindata::ReadRecord<ServerUserModel>(data->get<std::string>(), "userData");
                ApplyUserDataFromServer(playerId, *live->user, record);
            }
            if (auto data = r.find("inventoryData"); data != r.end() && data->is_string() && live->inventory) {
                auto record = logindata::ReadRecord<ServerInventoryModel>(data->get<std::string>(), "inventoryData");
                ApplyInventoryDataFromServer(playerId, *live->inventory, record);
            }
            // Set before the catalog is asked for, so it stays true even if that later step fails.
            live->isDefaultSettingsAppplied = true;
            live->GetCatalog(onSuccess, fail);
        },
        [fail](const BackendError& error) {
            Debug::LogError(error.message);
            fail();
        },
        0.2f);
    if (refused) fail();
}

} // namespace game
