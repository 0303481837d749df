// The chat service of the backend server: connections authenticated with the chat tokens the backend
// issues, channels with a bounded history, publishing with the sender stamped from the connection,
// and join and leave notices on the channels created to announce them. Thread-safe; events go to each
// connection's sink, called under the hub's lock, so a sink only queues. The rights behind it (who
// holds a token, who is banned, who may join a guild's channel) are the server's (ChatAuthority).
#pragma once

#include <chrono>
#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <mutex>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "services/chat/ChatService.h"

namespace server {

class ChatAuthority {
public:
    virtual ~ChatAuthority() = default;
    /// The player who holds this chat token for the application, or none.
    virtual std::optional<std::string> ChatTokenHolder(const std::string& token, const std::string& applicationId) = 0;
    /// The player's display name (empty when none).
    virtual std::string ChatDisplayName(const std::string& playerId) = 0;
    /// The player's stage ranking position (one-based; 0 without one), stamped on each line it sends.
    virtual std::int32_t ChatRankingPosition(const std::string& playerId) = 0;
    /// False while the player is banned from chatting.
    virtual bool MayPublish(const std::string& playerId) = 0;
    /// False for a channel the player has no right to (another guild's).
    virtual bool MaySubscribe(const std::string& playerId, const std::string& channel) = 0;
    /// Keeps a published line for the moderators' chat log.
    virtual void RecordChat(const std::string& playerId, const std::string& channel, const std::string& text) = 0;
    /// Keeps a line of a channel whose history outlives the service (its `keep` newest lines); nothing for
    /// other channels.
    virtual void KeepChatLine(const std::string& channel, const services::ChatMessage& message, size_t keep) {}
    /// The channel's kept lines, oldest first, at most `count` of the newest.
    virtual std::vector<services::ChatMessage> KeptChatLines(const std::string& channel, size_t count) { return {}; }
};

struct ChatLimits {
    /// Longer texts are refused.
    size_t maxMessageBytes = 512;
    /// Messages a channel keeps for new subscribers.
    size_t historySize = 100;
    /// A player may publish `burst` messages at once, then one per `refillSeconds`, over all their
    /// connections together.
    double burst = 10;
    double refillSeconds = 0.5;
    /// Connections one player holds at once: opening another closes their oldest.
    size_t maxConnectionsPerPlayer = 4;
    size_t maxChannelNameBytes = 128;
    size_t maxChannelsPerConnection = 32;
    /// Channels nobody follows that are kept for their history; beyond it the one left longest goes.
    /// A channel left with no history goes at once.
    size_t maxIdleChannels = 256;
};

enum class PublishResult { Sent, NotConnected, NotSubscribed, Empty, TooLong, TooFast, Banned };
const char* PublishResultName(PublishResult result);

class ChatHub {
public:
    using SteadyClock = std::function<std::chrono::steady_clock::time_point()>;
    ChatHub(ChatAuthority& authority, ChatLimits limits = {}, SteadyClock clock = {});

    /// Opens a connection for the custom authentication's "username" and "token": the token must be
    /// one the backend issued to exactly that player for the application. Returns the connection id
    /// (a secret of the holder) after sending Connected; none after sending Debug and Disconnected.
    /// A player's oldest connection beyond maxConnectionsPerPlayer is closed.
    std::optional<std::string> Open(const services::ChatCredentials& credentials, services::ChatSink sink);
    void Subscribe(const std::string& connection, const std::vector<std::string>& channels, bool publishSubscribers);
    void Unsubscribe(const std::string& connection, const std::vector<std::string>& channels);
    /// Sends the text to every subscriber of the channel, the sender included; the sender is the
    /// connection's player. A refusal is also told to the sender as a warning.
    PublishResult Publish(const std::string& connection, const std::string& channel, const std::string& text);
    /// Sees each line published here, once sent (several server processes on one world pass them on).
    using Relay = std::function<void(const std::string& channel, const services::ChatMessage& message)>;
    void SetRelay(Relay relay);
    /// A line another server process published: kept in the channel's history and sent to its
    /// subscribers here, under an id of this hub's. Nothing when nobody here holds the channel.
    void Deliver(const std::string& channel, services::ChatMessage message);
    /// Sees each join and leave notice sent here (on channels that announce them), once sent.
    using NoticeRelay = std::function<void(const std::string& channel, const std::string& user, bool joined)>;
    void SetNoticeRelay(NoticeRelay relay);
    /// A join or leave another server process announced: sent to the channel's subscribers here when
    /// the channel announces them here too.
    void DeliverNotice(const std::string& channel, const std::string& user, bool joined);
    /// Leaves every channel (with leave notices) and sends Disconnected.
    void Close(const std::string& connection);
    /// The player of a connection, or none.
    std::optional<std::string> ConnectionUser(const std::string& connection);
    size_t ConnectionCount();
    /// Channels held: those followed and the idle ones kept for their history.
    size_t ChannelCount();

private:
    struct Connection {
        std::string user;
        std::string userName;
        services::ChatSink sink;
        std::set<std::string> channels;
        std::int64_t opened = 0;
    };
    /// A player's publishing allowance, shared by their connections.
    struct Allowance {
        double tokens = 0;
        std::chrono::steady_clock::time_point refilled;
    };
    struct Channel {
        std::deque<services::ChatMessage> history;
        std::set<std::string> connections;
        bool publishSubscribers = false;
        std::int64_t idleOrder = 0; // when nobody follows it: its place among the idle ones
    };
    struct Notice {
        std::string channel, user;
        bool joined = false;
    };
    void Leave(Connection& connection, const std::string& id, const std::string& channel);
    /// Tells the channel's connections but `except` that the user joined or left, when the channel
    /// announces them; a notice of a connection here (`except` names it) is kept for the relay.
    void Announce(Channel& channel, const std::string& name, const std::string& user, bool joined, const std::string& except);
    /// Under the lock: the notices kept for the relay since the last call, and the relay to send them to.
    std::pair<std::vector<Notice>, NoticeRelay> TakeNotices();
    static void SendNotices(const std::pair<std::vector<Notice>, NoticeRelay>& notices);
    void CloseLocked(std::map<std::string, Connection>::iterator it);
    /// A channel its last follower left: dropped, or kept idle for its history within the bound.
    void Idle(std::map<std::string, Channel>::iterator it);
    /// The player's allowance refilled up to now.
    Allowance& Refill(const std::string& user);
    static void Warn(Connection& connection, const std::string& text);

    /// Keeps the line in the channel's history and sends it to the channel's connections.
    void Send(Channel& channel, const std::string& name, const services::ChatMessage& message);

    ChatAuthority& authority_;
    ChatLimits limits_;
    Relay relay_;
    NoticeRelay noticeRelay_;
    std::vector<Notice> notices_; // announced here, not yet relayed
    SteadyClock clock_;
    std::mutex mutex_;
    std::map<std::string, Connection> connections_;
    std::map<std::string, Channel> channels_;
    std::map<std::string, Allowance> allowances_;
    std::map<std::int64_t, std::string> idle_; // idle channels, the one left longest first
    std::int64_t nextIdle_ = 1;
    std::int64_t nextMessageId_ = 1;
    std::int64_t nextOpened_ = 1;
};

} // namespace server
