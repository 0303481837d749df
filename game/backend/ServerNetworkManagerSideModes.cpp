// The backend client's component of the rune dungeon, purgatory and fallen-angel requests, and the road
// they share.
#include "game/backend/ServerNetworkManagerSideModes.h"

#include <cmath>

#include "game/backend/BackendClient.h"
#include "game/backend/FeatureReply.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/SideModeCall.h"
#include "game/shell/Debug.h"
#include "game/shell/Numbers.h"

namespace game {

ServerNetworkManager_SideModes* ServerNetworkManager_SideModes::Instance() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return nullptr;
    // The component is looked up on the client's own object and added there when missing, which is
    // what lets client() find the client beside it.
    if (auto* modes = live->gameObject().GetComponent<ServerNetworkManager_SideModes>()) return modes;
    return &live->gameObject().AddComponent<ServerNetworkManager_SideModes>();
}

ServerNetworkManager& ServerNetworkManager_SideModes::client() const {
    // made beside the client by Instance, and destroyed with its object
    return *gameObject().GetComponent<ServerNetworkManager>();
}

namespace sidemodes {

// Accepts a number or a number in text, so 7 and "7" both give 7. An absent key, null, a boolean
// or text that does not parse gives no value, and callers choose between a default and keeping the
// old copy.
std::optional<int32_t> Int(const Json& reply, const char* key) {
    if (!reply.is_object()) return std::nullopt;
    auto it = reply.find(key);
    if (it == reply.end()) return std::nullopt;
    if (it->is_number_integer()) {
        const auto wide = it->get<int64_t>();
        // An integer outside 32 bits gives no value instead of wrapping: 3000000000 is treated
        // like a missing field.
        if (wide < INT32_MIN || wide > INT32_MAX) return std::nullopt;
        return static_cast<int32_t>(wide);
    }
    if (it->is_number_float()) {
        const double d = it->get<double>();
        if (!std::isfinite(d)) return std::nullopt;
        return TruncateToInt32(d);
    }
    if (it->is_string()) return ParseInt32(it->get<std::string>());
    return std::nullopt;
}

// Numbers and booleans come back as their JSON text, so 500 reads as "500". Null, arrays and
// objects count as missing.
std::optional<std::string> Text(const Json& reply, const char* key) {
    if (!reply.is_object()) return std::nullopt;
    auto it = reply.find(key);
    if (it == reply.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number() || it->is_boolean()) return it->dump();
    return std::nullopt;
}

// onResult is called without a test and must not be empty; onMissing may be. Error fields inside a
// reply are left to onResult.
void Send(ServerNetworkManager_SideModes& requests, const char* function, Json argument, float delay, std::string tag,
          std::string resultLine, std::function<void(const Json&)> onResult, std::function<void(bool replied)> onMissing) {
    // Writing by key needs an object, so callers without fields pass Json::object().
    argument["QA"] = ServerNetworkManager::isQA();
    auto request = requests.client().MakeRequest(function, std::move(argument), true, true);
    engine::Ref<ServerNetworkManager_SideModes> self(requests);
    auto missing = [onMissing](bool replied) {
        if (onMissing) onMissing(replied);
    };
    const auto refused = BackendClient::ExecuteCloudScript(
        std::move(request),
        [self, tag, resultLine, onResult, missing](const ExecuteCloudScriptResult& result) {
            const Json& r = result.FunctionResult;
            // A destroyed component takes this road too, with the flag true, so an onMissing that
            // uses the component must check its own Ref first.
            if (!self.get() || !r.is_object()) {
                Debug::Log(tag + ": No json result exists");
                return missing(true);
            }
            Debug::Log(resultLine + r.dump());
            // Runs before onResult, so it also covers replies that the handler then rejects for
            // their error.
            FeatureReply::ApplyServerTime(r);
            onResult(r);
        },
        [missing](const BackendError& error) {
            Debug::LogWarning(error.message);
            missing(false);
        },
        delay);
    // A request refused at once reports through onMissing before Send returns, so callers must
    // finish their own preparations before calling.
    if (refused) {
        Debug::LogWarning(refused->message);
        missing(false);
    }
}

} // namespace sidemodes
} // namespace game
