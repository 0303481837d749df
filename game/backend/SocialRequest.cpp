/*
 * Sends one cloud function and turns its answer into a Reply with a known shape. The raw answer
 * becomes an object first, then goes through the error convention and the server time, and only
 * then to onReply. The lookups take members out of that object and answer with none when the shape
 * is unexpected.
 */
#include "game/backend/SocialRequest.h"

#include "game/backend/BackendClient.h"
#include "game/backend/FeatureReply.h"
#include "game/shell/Debug.h"

namespace game::social {

// Decimals and numerals in text give none, and so does 2147483648, one past the range.
std::optional<int32_t> Int(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || !it->is_number_integer()) return std::nullopt;
    const int64_t n = it->get<int64_t>();
    if (n < INT32_MIN || n > INT32_MAX) return std::nullopt;
    return static_cast<int32_t>(n);
}

// Only whole numbers are turned into text: 12 gives "12", while 1.5, a boolean or an object gives
// none.
std::optional<std::string> Text(const Json& object, const char* key) {
    if (!object.is_object()) return std::nullopt;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return std::nullopt;
    if (it->is_string()) return it->get<std::string>();
    if (it->is_number_integer()) return std::to_string(it->get<int64_t>());
    return std::nullopt;
}

bool Has(const Json& object, const char* key) { return object.is_object() && object.contains(key); }

void Send(ServerNetworkManager& manager, const char* function, std::optional<Json> argument, const char* title,
          std::function<void(ServerNetworkManager&, const Reply&)> onReply, std::function<void()> onTransport) {
    engine::Ref<ServerNetworkManager> self(manager);
    const std::string tag = title;
    const auto refused = BackendClient::ExecuteCloudScript(
        manager.MakeRequest(function, std::move(argument), true),
        [self, tag, onReply, onTransport](const ExecuteCloudScriptResult& answer) {
            ServerNetworkManager* live = self.get();
            // The answer is dropped when the manager is gone, since onReply takes a live one.
            if (!live) return;
            Reply reply;
            reply.result = answer.FunctionResult;
            // Parsing without exceptions marks bad text as discarded, which is no object and so
            // ends as the failure "unknown".
            if (reply.result.is_string()) reply.result = Json::parse(reply.result.get<std::string>(), nullptr, false);
            if (!reply.result.is_object()) {
                Debug::Log(tag + "no result");
                reply.result = Json::object();
                reply.failure = "unknown";
            } else {
                Debug::Log(tag + BackendClient::RedactForLog(reply.result).dump());
                reply.failure = FeatureReply::BooleanError(reply.result);
            }
            FeatureReply::ApplyServerTime(reply.result);
            if (onReply) onReply(*live, reply);
        },
        [onTransport](const BackendError& error) {
            Debug::LogError(error.message);
            if (onTransport) onTransport();
        });
    if (refused && onTransport) onTransport();
}

} // namespace game::social
