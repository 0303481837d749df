// The push switches the backend sends notifications by, and the device's push token.
#include "engine/Prefs.h"
#include "game/backend/AccountRequests.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/OptionManager.h"

namespace game {

// Asks the backend first and changes the local switches only once it has agreed, so after a
// failure OptionManager still holds the earlier values.
void ServerNetworkManager::SetPushNotificationOff(bool isPushOff, bool isPushNightOff, std::function<void()> onSuccess,
                                                  std::function<void()> onFailure) {
    // One guarded callback serves the refused call, the bad reply and the request error.
    auto fail = [onFailure] {
        if (onFailure) onFailure();
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        MakeRequest("pushNotificationSetting", Json{{"isPushOff", isPushOff}, {"isPushNightOff", isPushNightOff}}),
        [isPushOff, isPushNightOff, onSuccess, fail](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            if (!r.is_object()) {
                Debug::Log("ServerNetworkManager.SetPushNotification: No json result exists");
                return fail();
            }
            // Only a boolean true counts as an error; "error": false goes on to success.
            if (auto error = r.find("error"); error != r.end() && error->is_boolean() && error->get<bool>())
                return fail();
            if (OptionManager* options = OptionManager::Instance()) {
                options->isPushOff = isPushOff;
                options->isPushNightOff = isPushNightOff;
            }
            if (onSuccess) onSuccess();
        },
        [fail](const BackendError& error) {
            Debug::Log("ServerNetworkManager.SetPushNotificationOff: " + error.message);
            fail();
        },
        0.3f);
    if (refused) fail();
}

// Without a token or a title id it returns and plans no retry, so it must be called again once
// both are set. Before login it hands over to RetryRegisterForPush, which calls back here every 30
// seconds until the player is logged in.
void RegisterForPush(ServerNetworkManager& live) {
    if (live.PushToken.empty() || BackendClient::Settings().TitleId.empty()) return;
    engine::Ref<ServerNetworkManager> self(live);
    if (!live.isLoggedIn) {
        live.StartCoroutine(RetryRegisterForPush(self));
        return;
    }
    BackendClient::Call(
        "/Client/AndroidDevicePushNotificationRegistration",
        Json{{"DeviceToken", live.PushToken},
             {"SendPushNotificationConfirmation", true},
             {"ConfirmationMessage", "Push notifications registered successfully"}},
        [](const Json&) {
            engine::Prefs::SetInt("push_registered", 1);
            engine::Prefs::Save();
        },
        [self](const BackendError& error) {
            Debug::LogError("ServerNetworkManager.RegisterForPush: RegisterForPush is failed. " + error.message);
            ServerNetworkManager* live = self.get();
            if (!live) return;
            // The flag is tested before it is set, so the first failed request plans one retry and
            // a second failure plans none. Waiting for the login does not use up that retry.
            if (!live->isFailedBefore) live->StartCoroutine(RetryRegisterForPush(self));
            live->isFailedBefore = true;
        });
}

// The reference is taken by value so that it lives in the coroutine across the wait; a client that
// has gone by then ends the retries.
engine::Routine RetryRegisterForPush(engine::Ref<ServerNetworkManager> live) {
    co_await engine::WaitForSeconds(30);
    if (ServerNetworkManager* client = live.get()) RegisterForPush(*client);
}

} // namespace game
