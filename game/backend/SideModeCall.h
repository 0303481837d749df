// The request road shared by the rune dungeon, purgatory and fallen-angel requests: the QA flag, the
// reply log with its tag, the server time of the result, then the request's own convention.
#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "game/model/RecordJson.h"

namespace game {

class ServerNetworkManager_SideModes;

namespace sidemodes {

/// A reply's integer under key: numbers (a decimal one truncated) or a number in text; none otherwise.
std::optional<int32_t> Int(const Json& reply, const char* key);
/// A reply's text under key: texts as they are, numbers in their JSON form; none otherwise.
std::optional<std::string> Text(const Json& reply, const char* key);

/// Sends the function with "QA" added. onResult gets an object result; onMissing(true) runs for a reply
/// without a result (after the log line "<tag>: No json result exists"), onMissing(false) for a transport
/// failure (after the backend's message as a warning) and a request the queue refused.
void Send(ServerNetworkManager_SideModes& requests, const char* function, Json argument, float delay, std::string tag,
          std::string resultLine, std::function<void(const Json&)> onResult, std::function<void(bool replied)> onMissing);

} // namespace sidemodes
} // namespace game
