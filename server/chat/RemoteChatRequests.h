// The chat's requests as JSON, as both remote ways of reaching the chat send them: the long poll's
// POSTs ("/Chat/Open", "/Chat/Subscribe" ...) and the frames of a chat socket ({"op": "open"} ...).
#pragma once

#include <cstddef>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

#include "server/chat/ChatEventQueue.h"
#include "server/chat/ChatHub.h"

namespace server {

/// Larger chat requests are refused unread.
inline constexpr size_t kMaxChatRequestBytes = 64 * 1024;

/// A request's body: an object (empty for an empty text), or null when it is too large, nested too
/// deep or no object.
nlohmann::json ParseChatRequest(std::string_view text);

/// A string member of the body, empty when it is missing or no string.
std::string ChatRequestText(const nlohmann::json& body, const char* key);

/// Opens a connection for {"applicationId", "appVersion", "region", "userId", "parameters"}, its events
/// queued for the remote client: the connection, or none (the refusal's events in the queue) when the
/// hub refused it.
std::optional<std::string> OpenQueuedChat(ChatHub& hub, const nlohmann::json& body, const std::shared_ptr<ChatEventQueue>& queue);

/// Runs "subscribe" {"channels", "publishSubscribers"}, "unsubscribe" {"channels"} or "publish"
/// {"channel", "text"} on the connection: the publish's result name for a publish, empty for the
/// others, none for an operation of another name.
std::optional<std::string> RunChatOperation(ChatHub& hub, std::string_view operation, const std::string& connection,
                                            const nlohmann::json& body);

} // namespace server
