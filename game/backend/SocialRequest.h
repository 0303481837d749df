// The request frame the guild and chat-moderation requests share: one cloud function through the
// queue (pacing 0, play-stream flag set), its result read as an object (a text holding one is parsed),
// the result line logged under the request's title, and exactly one continuation per request.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/model/RecordJson.h"

namespace game::social {

/// The reply of a request that got one: the result object (none when the result was missing or is no
/// object) and the boolean "error" convention's verdict.
struct Reply {
    Json result;
    /// Set for a failed reply: the "reasonOfError", or "unknown".
    std::optional<std::string> failure;
};

/// Runs the function; onReply gets every answer that arrived (a missing result is a failure "unknown"),
/// onTransport a transport error or a refusal before sending.
void Send(ServerNetworkManager& manager, const char* function, std::optional<Json> argument, const char* title,
          std::function<void(ServerNetworkManager&, const Reply&)> onReply, std::function<void()> onTransport);

/// A 32-bit integer member; none when absent or no such integer.
std::optional<int32_t> Int(const Json& object, const char* key);
/// A text member (a number is written as its decimal text); none when absent.
std::optional<std::string> Text(const Json& object, const char* key);
/// Reads a member that is a record's object, or a text holding one; false (the record untouched) when
/// absent or unreadable (logged).
template <class R> bool ReadRecord(const Json& object, const char* key, R& record) {
    if (!object.is_object()) return false;
    auto it = object.find(key);
    if (it == object.end() || it->is_null()) return false;
    R read;
    RecordStatus status = it->is_string() ? FromJson(read, it->template get<std::string>()) : FromJsonValue(read, *it);
    if (!status) {
        Debug::LogError(std::string(key) + ": " + status.error);
        return false;
    }
    record = std::move(read);
    return true;
}
bool Has(const Json& object, const char* key);

} // namespace game::social
