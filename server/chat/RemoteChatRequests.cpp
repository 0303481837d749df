/*
 * Turns a remote client's JSON text into calls on the ChatHub. ParseChatRequest bounds and parses
 * the text, and the object it yields feeds OpenQueuedChat, whose returned connection
 * RunChatOperation then takes. Members of the wrong type are read as absent rather than raising an
 * error.
 */
#include "server/chat/RemoteChatRequests.h"

#include <vector>

#include "server/JsonText.h"

namespace server {

namespace {

std::vector<std::string> ChannelList(const nlohmann::json& body) {
    std::vector<std::string> out;
    if (!body.contains("channels") || !body["channels"].is_array()) return out;
    // Skips entries that are no strings: ["a", 7, "b"] gives "a" and "b".
    for (const auto& c : body["channels"])
        if (c.is_string()) out.push_back(c.get<std::string>());
    return out;
}

} // namespace

nlohmann::json ParseChatRequest(std::string_view text) {
    // Checked before parsing, so an oversized text costs no parse; exactly 65536 bytes still pass.
    if (text.size() > kMaxChatRequestBytes) return nullptr;
    nlohmann::json body = text.empty() ? nlohmann::json::object() : ParseBoundedJson(text, kMaxRequestNesting);
    return body.is_object() ? body : nlohmann::json();
}

std::string ChatRequestText(const nlohmann::json& body, const char* key) {
    return body.contains(key) && body[key].is_string() ? body[key].get<std::string>() : std::string();
}

std::optional<std::string> OpenQueuedChat(ChatHub& hub, const nlohmann::json& body, const std::shared_ptr<ChatEventQueue>& queue) {
    services::ChatCredentials credentials;
    credentials.applicationId = ChatRequestText(body, "applicationId");
    credentials.appVersion = ChatRequestText(body, "appVersion");
    credentials.region = ChatRequestText(body, "region");
    credentials.userId = ChatRequestText(body, "userId");
    if (body.contains("parameters") && body["parameters"].is_object())
        for (const auto& [key, value] : body["parameters"].items())
            if (value.is_string()) credentials.parameters[key] = value.get<std::string>();
    // The sink holds the queue weakly, so it does not keep it alive; events arriving after its
    // last owner lets go are dropped.
    services::ChatSink sink = [weak = std::weak_ptr<ChatEventQueue>(queue)](services::ChatEvent event) {
        if (auto q = weak.lock()) q->Push(event.ToJson());
    };
    return hub.Open(credentials, sink);
}

std::optional<std::string> RunChatOperation(ChatHub& hub, std::string_view operation, const std::string& connection,
                                            const nlohmann::json& body) {
    if (operation == "subscribe") {
        auto announced = body.find("publishSubscribers");
        // The type is tested first because get<bool>() throws on a non-boolean; the text "true"
        // counts as false.
        hub.Subscribe(connection, ChannelList(body), announced != body.end() && announced->is_boolean() && announced->get<bool>());
    } else if (operation == "unsubscribe") {
        hub.Unsubscribe(connection, ChannelList(body));
    } else if (operation == "publish") {
        return PublishResultName(hub.Publish(connection, ChatRequestText(body, "channel"), ChatRequestText(body, "text")));
    } else {
        return std::nullopt;
    }
    // Empty but present: the operation ran, unlike the nullopt of an unknown name.
    return std::string();
}

} // namespace server
