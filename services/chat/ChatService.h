// The real-time chat service as the game's chat client reaches it: a connection authenticated with the
// backend's chat token, channels with history, publishing, and join and leave notices on the channels
// that ask for them. The service answers with events from any thread; ChatClient (ChatClient.h) queues
// them and hands them to the game inside its per-frame pump. Behind the interface runs the chat hub of
// the backend server, in this process (server::EmbeddedChatService) or over HTTP (HttpChatService).
#pragma once

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

namespace services {

/// One message as the service keeps it: the sender is the user id the service stamped from the
/// sending connection, never a name written inside the text; senderName is that user's display name
/// and senderRank its ranking position when it sent (0: none), both from the service's records.
struct ChatMessage {
    std::int64_t id = 0;
    std::string sender;
    std::string senderName;
    std::string text;
    std::int32_t senderRank = 0;
};

struct ChatEvent {
    enum class Kind { Connected, Disconnected, Subscribed, Unsubscribed, Messages, UserSubscribed, UserUnsubscribed, Debug };
    Kind kind = Kind::Debug;
    /// Subscribed, Messages, UserSubscribed, UserUnsubscribed.
    std::string channel;
    /// Unsubscribed.
    std::vector<std::string> channels;
    /// Subscribed (the channel's history, oldest first), Messages.
    std::vector<ChatMessage> messages;
    /// Connected (this connection's user id), UserSubscribed, UserUnsubscribed.
    std::string user;
    /// Debug: 1 error, 2 warning, 3 information.
    int level = 3;
    std::string text;

    nlohmann::json ToJson() const;
    /// None for anything that is not an event of this form.
    static std::optional<ChatEvent> FromJson(const nlohmann::json& value);
};

/// Who connects: the chat application and the custom authentication ("username" = the backend player
/// id, "token" = the chat token the backend issued to that player).
struct ChatCredentials {
    std::string applicationId;
    std::string appVersion;
    std::string region;
    std::string userId;
    std::map<std::string, std::string> parameters;
};

using ChatSink = std::function<void(ChatEvent)>;

/// One open connection. Operations never block on the service's answer; what it answers arrives
/// through the sink given at opening. After Close no event reaches the sink.
class ChatLink {
public:
    virtual ~ChatLink() = default;
    virtual void Subscribe(const std::vector<std::string>& channels, bool publishSubscribers) = 0;
    virtual void Unsubscribe(const std::vector<std::string>& channels) = 0;
    virtual void Publish(const std::string& channel, const std::string& text) = 0;
    /// Ends the connection; a Disconnected event follows.
    virtual void Close() = 0;
};

class ChatService {
public:
    virtual ~ChatService() = default;
    /// Starts a connection: Connected (or Disconnected when refused) arrives through the sink.
    virtual std::unique_ptr<ChatLink> Open(const ChatCredentials& credentials, ChatSink sink) = 0;
};

/// The slot's occupant until a service is put in: every connection is refused.
class NoChatService final : public ChatService {
public:
    std::unique_ptr<ChatLink> Open(const ChatCredentials& credentials, ChatSink sink) override;
};

/// The process's chat service: refuses every connection until the app or a test puts one in.
class ChatServices {
public:
    static ChatService& Current();
    static void Use(std::unique_ptr<ChatService> service);
    template <class T, class... Args> static T& Use(Args&&... args) {
        auto made = std::make_unique<T>(std::forward<Args>(args)...);
        T& ref = *made;
        Use(std::unique_ptr<ChatService>(std::move(made)));
        return ref;
    }
    /// Back to the refusing occupant (tests).
    static void Reset() { Use(std::unique_ptr<ChatService>()); }
};

} // namespace services
