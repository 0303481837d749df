// The push switches the backend sends notifications by.
#include "game/backend/ServerNetworkManager.h"
#include "game/shell/OptionManager.h"

namespace game {

void ServerNetworkManager::SetPushNotificationOff(bool isPushOff, bool isPushNightOff, std::function<void()> onSuccess,
                                                  std::function<void()> onFailure) {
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

} // namespace game
