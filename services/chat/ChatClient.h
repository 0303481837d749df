// The chat service's client library as the game uses it: one connection, the channels it subscribed
// with their messages (history included, oldest first), and a listener told of everything that
// happens, only from inside Service, which the game calls once per frame on its own thread.
#pragma once

#include <cstdint>
#include <deque>
#include <map>
#include <memory>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "services/chat/ChatService.h"

namespace services {

class ChatListener {
public:
    virtual ~ChatListener() = default;
    /// 1 error, 2 warning, anything else information.
    virtual void DebugReturn(int level, const std::string& message) = 0;
    virtual void OnConnected() = 0;
    virtual void OnDisconnected() = 0;
    virtual void OnSubscribed(const std::vector<std::string>& channels) = 0;
    virtual void OnUnsubscribed(const std::vector<std::string>& channels) = 0;
    virtual void OnGetMessages(const std::string& channel, const std::vector<ChatMessage>& messages) = 0;
    virtual void OnUserSubscribed(const std::string& channel, const std::string& user) = 0;
    virtual void OnUserUnsubscribed(const std::string& channel, const std::string& user) = 0;
};

/// A subscribed channel as this client knows it.
struct ChatChannel {
    std::string Name;
    std::vector<ChatMessage> Messages;
    std::set<std::string> Subscribers;
};

enum class ChatDisconnectCause { None, ClientLogic };

class ChatClient {
public:
    explicit ChatClient(ChatListener& listener);
    ~ChatClient();
    ChatClient(const ChatClient&) = delete;
    ChatClient& operator=(const ChatClient&) = delete;

    /// The user id and the custom authentication's parameters ("username", "token").
    void SetAuthValues(std::string userId, std::map<std::string, std::string> parameters);
    void SetChatRegion(std::string region) { region_ = std::move(region); }
    const std::string& ChatRegion() const { return region_; }
    /// Opens the connection through the process's chat service (ChatServices); a non-empty fixed region overrides
    /// the region set before. False when a connection is open already.
    bool ConnectUsingSettings(const std::string& applicationId, const std::string& appVersion,
                              const std::string& fixedRegion);
    /// Delivers the queued events to the listener, on the calling thread.
    void Service();
    bool Subscribe(const std::vector<std::string>& channels, bool publishSubscribers);
    bool Unsubscribe(const std::vector<std::string>& channels);
    bool PublishMessage(const std::string& channel, const std::string& text);
    /// The channel, or null when this client has none of that name.
    const ChatChannel* TryGetChannel(const std::string& name) const;
    /// The user id the service confirmed (empty before the connection is up).
    const std::string& UserId() const { return userId_; }
    bool CanChat() const { return connected_; }
    void Disconnect(ChatDisconnectCause cause = ChatDisconnectCause::ClientLogic);

    /// Messages kept per channel on the client (the oldest go first).
    static constexpr size_t kMaxMessagesPerChannel = 200;

private:
    struct Inbox {
        std::mutex mutex;
        std::deque<ChatEvent> events;
        bool open = true;
    };
    void Handle(ChatEvent& event);

    ChatListener& listener_;
    std::string region_ = "EU";
    std::string authUserId_;
    std::map<std::string, std::string> authParameters_;
    std::shared_ptr<Inbox> inbox_;
    std::unique_ptr<ChatLink> link_;
    std::map<std::string, ChatChannel> channels_;
    std::string userId_;
    bool connected_ = false;
};

} // namespace services
