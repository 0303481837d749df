// One account plays on one device at a time: the login's check of the device that played last (and the
// wipe of a local cache left from before another device played), the device refresh that tells the
// backend this device now plays, the maintenance state its answers carry, and the move to a virtual server.
#include <array>

#include "engine/Application.h"
#include "engine/Prefs.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameAlerts.h"
#include "services/backend/BackendErrors.h"

namespace game {

namespace {

// Keeps the local state in step with the device the backend saw last. At login the stored tag is
// compared with this device's own, and a full local cache is wiped if another device played or a
// delete mark is set. The refresh sends the same tag, applies the settings and the maintenance
// state from the answer, and tells the caller which side has to close. Answers are read through
// small typed readers that give nothing for a missing or mistyped member, so a damaged answer
// falls back to defaults instead of throwing.
constexpr std::array<const char*, 4> kLocalCacheKeys{"dt_us_1", "dt_iv_1", "dt_iv_2", "dt_es_1"};
constexpr const char* kRecentlyReset = "is_recently_reset_by_device_change";

// The pointer leads into `object` and is valid only as long as that lives unchanged. A member
// holding JSON null is still found; only an absent one, or a parent that is no object, gives
// nullptr.
const Json* MemberOf(const Json& object, const char* key) {
    if (!object.is_object()) return nullptr;
    auto it = object.find(key);
    return it == object.end() ? nullptr : &*it;
}

// Strict about the type: the text "true" or the number 1 gives none, and the caller's default
// applies.
std::optional<bool> BoolOf(const Json& object, const char* key) {
    const Json* v = MemberOf(object, key);
    if (!v || !v->is_boolean()) return std::nullopt;
    return v->get<bool>();
}

std::optional<int32_t> IntOf(const Json& object, const char* key) {
    const Json* v = MemberOf(object, key);
    if (!v || !v->is_number_integer()) return std::nullopt;
    const auto n = v->get<int64_t>();
    // A number outside 32 bits counts as missing, so it cannot wrap into a wrong setting.
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

std::optional<std::string> TextOf(const Json& object, const char* key) {
    const Json* v = MemberOf(object, key);
    if (!v || !v->is_string()) return std::nullopt;
    return v->get<std::string>();
}

} // namespace

// This text is both sent by the refresh and compared at login. If its form changes, tags stored
// earlier no longer match, and the login check would take this device for another one and wipe the
// cache.
std::string ServerNetworkManager::DeviceTag() {
    return engine::Application::deviceModel() + "_" + engine::Application::deviceUniqueIdentifier();
}

ServerNetworkManager::LoginDeviceCheck ServerNetworkManager::CheckLoginLastDevice(const Json& loginResult) const {
    Debug::LogStack("ServerNetworkManager.CheckLoginLastDevice");
    LoginDeviceCheck check;
    const Json* payload = MemberOf(loginResult, "InfoResultPayload");
    const Json* entry = payload ? MemberOf(*payload, "UserReadOnlyData") : nullptr;
    entry = entry ? MemberOf(*entry, "last_device_tag") : nullptr;
    if (entry) {
        // the value of a read-only entry; a damaged entry names no device and so no other one
        const std::optional<std::string> tag = entry->is_object() ? TextOf(*entry, "Value") : std::nullopt;
        // Without an entry or a readable tag, wasLastDeviceThis keeps the default of
        // LoginDeviceCheck.
        if (tag) check.wasLastDeviceThis = *tag == DeviceTag();
    }

    std::string playerId = user ? user->PlayerId : std::string();
    // The cache keys end in the player id, so the login result supplies it when the user record is
    // missing or has none yet.
    if (playerId.empty()) playerId = TextOf(loginResult, "PlayerId").value_or("");
    check.localCacheExist = true;
    // The cache exists only if all four keys are there. With three of them the result is false,
    // and the wipe below is skipped.
    for (const char* key : kLocalCacheKeys) check.localCacheExist &= engine::Prefs::HasKey(key + playerId);

    // Must come before the wipe, which sets the same mark again. A wipe in this call is therefore
    // reported by the next check, once, as reading the mark removes it.
    check.recentlyResetLocalCacheByDeviceChange = engine::Prefs::HasKey(kRecentlyReset);
    if (check.recentlyResetLocalCacheByDeviceChange) engine::Prefs::DeleteKey(kRecentlyReset);

    const std::string deleteMark = playerId + "_delete_local_data";
    // `check` keeps localCacheExist as it was found, so it still says true after the keys are
    // deleted here. The delete mark goes only together with the cache.
    if (check.localCacheExist && (!check.wasLastDeviceThis || engine::Prefs::HasKey(deleteMark))) {
        for (const char* key : kLocalCacheKeys) engine::Prefs::DeleteKey(key + playerId);
        engine::Prefs::SetInt(kRecentlyReset, 1);
        engine::Prefs::DeleteKey(deleteMark);
    }
    return check;
}

bool ServerNetworkManager::SetMaintenance(const Json& jsonResult) {
    const std::optional<bool> on = BoolOf(jsonResult, "IsMaintenance");
    // Tests for presence apart from type: an answer without the member says nothing about
    // maintenance and leaves the settings untouched, while a member of the wrong type switches it
    // off.
    if (!MemberOf(jsonResult, "IsMaintenance")) return false;
    if (!setting) setting = std::make_shared<SettingModel>();
    // a member that is no boolean reads as no maintenance
    setting->IsMaintenance = on.value_or(false);
    // A missing or empty end time keeps the one already stored.
    if (auto end = TextOf(jsonResult, "MaintenanceEndTime"); end && !end->empty()) setting->MaintenanceEndTime(*end);
    // Has to stand before the test below, so that a developer's running arena series is not
    // stopped.
    if (IsDeveloper) setting->IsMaintenance = false;
    if (setting->IsMaintenance)
        StopRunningArenaSeries();
    return setting->IsMaintenance;
}

// Reports this device to the backend. onSuccess gets at most one of willOtherClose and needClose
// as true; onFailure gets true only for a banned account.
void ServerNetworkManager::RefreshLastDevice(bool isForLogin,
                                             std::function<void(bool willOtherClose, bool needWaitForOtherClose,
                                                                bool needClose)> onSuccess,
                                             std::function<void(bool isBanned)> onFailure) {
    const Json argument{{"isForLogin", isForLogin}, {"deviceTag", DeviceTag()}};
    auto request = MakeRequest(isQA() ? "refreshLastDeviceQA" : "refreshLastDevice", argument, false, true);
    engine::Ref<ServerNetworkManager> self(*this);
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            ServerNetworkManager* live = self.get();
            const Json& r = result.FunctionResult;
            // A manager that is gone and an answer that is no object are handled alike: nothing is
            // applied, and the failure is reported without a ban.
            if (!live || !r.is_object()) {
                Debug::Log("ServerNetworkManager.RefreshLastDevice: No json result exists");
                if (onFailure) onFailure(false);
                return;
            }
            if (BoolOf(r, "error").value_or(false)) {
                if (onFailure) onFailure(false);
                return;
            }
            // Time, settings and maintenance are applied before the device question is looked at,
            // so they also take effect when one of the devices has to close.
            FeatureReply::ApplyServerTime(r);
            live->ApplyDeviceRefreshSettings(r);
            live->SetMaintenance(r);
            // Tested before needClose and so wins if both are true. needWaitForOtherClose is
            // passed on only in this case.
            if (BoolOf(r, "willOtherClose").value_or(false)) {
                if (onSuccess) onSuccess(true, BoolOf(r, "otherWasPlayingRecently").value_or(false), false);
                return;
            }
            if (BoolOf(r, "needClose").value_or(false)) {
                if (onSuccess) onSuccess(false, false, true);
                return;
            }
            // Reached only when no device has to close; an answer without the member keeps the
            // known chat state.
            if (auto banned = BoolOf(r, "isChatBanned")) live->isChatBanned = *banned;
            if (onSuccess) onSuccess(false, false, false);
        },
        [onFailure](const BackendError& error) {
            Debug::Log(error.message);
            // The one path that can report a ban: the backend turns the call down with its
            // AccountBanned code.
            if (onFailure) onFailure(error.code == static_cast<int>(services::BackendErrorCode::AccountBanned));
        });
    if (refused) {
        Debug::Log("ServerNetworkManager.RefreshLastDevice: " + refused->message);
        if (onFailure) onFailure(false);
    }
}

void ServerNetworkManager::ApplyDeviceRefreshSettings(const Json& answer) {
    if (!setting) setting = std::make_shared<SettingModel>();
    SettingModel& s = *setting;
    // the versions, the login code and the developer switch fall back to their defaults when left out;
    // the multipliers keep their values
    s.MinAndroidVersion = TextOf(answer, "minAndroidVersionCode").value_or("0.0.0");
    s.MiniOSVersion = TextOf(answer, "miniOSVersionCode").value_or("0.0.0");
    s.MinLoginCode = IntOf(answer, "minLoginCode").value_or(0);
    s.AlwaysCheckDeveloper = BoolOf(answer, "AlwaysCheckDeveloper").value_or(false);
    if (auto v = IntOf(answer, "MaxBuffMultiplier")) s.MaxBuffMultiplier = *v;
    if (auto v = IntOf(answer, "DungeonPassSpecialMultiplier")) s.DungeonPassSpecialMultiplier = *v;
    if (auto v = IntOf(answer, "DungeonPassPremiumMultiplier")) s.DungeonPassPremiumMultiplier = *v;
}

// Tells the backend which virtual server the player moves to. The answer callbacks touch no member
// of the manager, so unlike the refresh they hold no reference to it.
void ServerNetworkManager::JoinVirtualServer(const std::string& serverId,
                                             std::function<void(const std::string& serverId)> onSuccess,
                                             std::function<void()> onFailure) {
    if (user) user->ServerId = serverId;
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("updateVirtualServer", Json{{"serverId", serverId}}),
        [onSuccess, onFailure](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            if (!r.is_object()) {
                Debug::Log("ServerNetworkManager.JoinVirtualServer: No json result exists");
                if (onFailure) onFailure();
                return;
            }
            if (BoolOf(r, "error").value_or(false)) {
                if (onFailure) onFailure();
                return;
            }
            // Passes on the id named in the answer, not the one asked for; if the answer has none,
            // the caller gets an empty text and has to expect that.
            if (onSuccess) onSuccess(TextOf(r, "serverId").value_or(""));
        },
        [onFailure](const BackendError& error) {
            Debug::Log(error.message);
            if (onFailure) onFailure();
        });
    if (refused && onFailure) onFailure();
}

} // namespace game
