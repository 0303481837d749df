/*
 * Routes chat lines and join or leave notices between connections that follow the same channels,
 * and keeps each channel's recent history. The maps of connections, channels, idle channels and
 * allowances change only under mutex_, and an open connection's sink is called with that lock
 * held. Questions to authority_ and calls to the relays happen outside it. Methods therefore ask
 * first, then lock and look the connection up again, as it may have closed meanwhile. Notices for
 * other processes gather in notices_ under the lock and are sent after it is released.
 */
#include "server/chat/ChatHub.h"

#include <algorithm>
#include <utility>

#include "server/Crypto.h"

namespace server {

using services::ChatEvent;

// Publish puts these names in its warning to the client. A value outside the enum falls through to
// "refused".
const char* PublishResultName(PublishResult result) {
    switch (result) {
    case PublishResult::Sent: return "sent";
    case PublishResult::NotConnected: return "not_connected";
    case PublishResult::NotSubscribed: return "not_subscribed";
    case PublishResult::Empty: return "empty";
    case PublishResult::TooLong: return "too_long";
    case PublishResult::TooFast: return "too_fast";
    case PublishResult::Banned: return "chat_banned";
    }
    return "refused";
}

namespace {

ChatEvent Event(ChatEvent::Kind kind) {
    ChatEvent e;
    e.kind = kind;
    return e;
}

// Accepts printable ASCII without the space, so control characters and the bytes of non-ASCII
// UTF-8 are refused. The length is counted in bytes.
bool ValidChannelName(const std::string& name, size_t maxBytes) {
    if (name.empty() || name.size() > maxBytes) return false;
    return std::all_of(name.begin(), name.end(), [](unsigned char ch) { return ch > 0x20 && ch < 0x7F; });
}

} // namespace

ChatHub::ChatHub(ChatAuthority& authority, ChatLimits limits, SteadyClock clock)
    : authority_(authority), limits_(limits), clock_(std::move(clock)) {
    if (!clock_) clock_ = [] { return std::chrono::steady_clock::now(); };
}

// Checks the token before anything is stored: a refused client gets the reason and a Disconnected
// event through its sink, and the hub keeps nothing of it. On success the returned id is the key
// by which the other methods find the connection.
std::optional<std::string> ChatHub::Open(const services::ChatCredentials& credentials, services::ChatSink sink) {
    auto parameter = [&](const char* key) {
        auto it = credentials.parameters.find(key);
        return it == credentials.parameters.end() ? std::string() : it->second;
    };
    const std::string username = parameter("username");
    const std::optional<std::string> holder = authority_.ChatTokenHolder(parameter("token"), credentials.applicationId);
    // a bare user id is no proof: the token must be this very player's
    if (!holder || username.empty() || *holder != username) {
        if (sink) {
            ChatEvent why = Event(ChatEvent::Kind::Debug);
            why.level = 1;
            why.text = "chat authentication refused";
            sink(why);
            sink(Event(ChatEvent::Kind::Disconnected));
        }
        return std::nullopt;
    }
    const std::string name = authority_.ChatDisplayName(*holder);
    std::string id = RandomHex(32);
    std::unique_lock lock(mutex_);
    // one token opens a bounded number of connections: the player's oldest gives way
    for (;;) {
        // The search starts afresh after each close, because CloseLocked erases the entry that the
        // iterator points to.
        auto oldest = connections_.end();
        size_t held = 0;
        for (auto it = connections_.begin(); it != connections_.end(); ++it) {
            if (it->second.user != *holder) continue;
            ++held;
            if (oldest == connections_.end() || it->second.opened < oldest->second.opened) oldest = it;
        }
        // Leaves room for the new connection: with a limit of 3 and 3 held, 3 < 3 fails and the
        // oldest is closed, then 2 < 3 ends the loop and the new one makes 3. A limit of 0 counts
        // as 1.
        if (held < std::max<size_t>(limits_.maxConnectionsPerPlayer, 1)) break;
        CloseLocked(oldest);
    }
    Connection& c = connections_[id];
    c.user = *holder;
    c.userName = name;
    c.sink = std::move(sink);
    // A running number rather than a time, so two connections cannot tie for the oldest.
    c.opened = nextOpened_++;
    ChatEvent up = Event(ChatEvent::Kind::Connected);
    up.user = c.user;
    // The sink receives Connected before the caller of Open has the id.
    if (c.sink) c.sink(up);
    // Connections closed above to make room may have queued leave notices.
    const auto notices = TakeNotices();
    lock.unlock();
    SendNotices(notices);
    return id;
}

void ChatHub::Warn(Connection& connection, const std::string& text) {
    if (!connection.sink) return;
    ChatEvent e = Event(ChatEvent::Kind::Debug);
    e.level = 2;
    e.text = text;
    connection.sink(e);
}

// Works in stages so that the lock is not held while authority_ answers: check the names, note
// which channels are missing here, read their kept lines, then lock again and join. Names refused
// in the first stage are only warned about in the last, once the connection is known to be still
// open.
void ChatHub::Subscribe(const std::string& connection, const std::vector<std::string>& channels, bool publishSubscribers) {
    std::optional<std::string> user = ConnectionUser(connection);
    if (!user) return;
    std::vector<std::string> allowed;
    for (const auto& name : channels) {
        if (!ValidChannelName(name, limits_.maxChannelNameBytes)) continue;
        if (authority_.MaySubscribe(*user, name)) allowed.push_back(name);
    }
    // a channel not held here starts from the lines kept for it (after a restart, or when it went idle)
    std::map<std::string, std::vector<services::ChatMessage>> kept;
    {
        std::lock_guard held(mutex_);
        for (const auto& name : allowed)
            if (!channels_.count(name)) kept[name];
    }
    // Another subscriber may create the channel while these lines are read. try_emplace below then
    // reports it as not created, and the lines are left unused instead of being added twice.
    for (auto& [name, lines] : kept) lines = authority_.KeptChatLines(name, limits_.historySize);
    std::unique_lock lock(mutex_);
    auto it = connections_.find(connection);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    for (const auto& name : channels)
        if (std::find(allowed.begin(), allowed.end(), name) == allowed.end()) Warn(c, "subscription refused: " + name);
    for (const auto& name : allowed) {
        // A channel already followed passes even at the limit. The check comes before the channel
        // is created, so a refusal leaves no empty channel behind.
        if (!c.channels.count(name) && c.channels.size() >= limits_.maxChannelsPerConnection) {
            Warn(c, "subscription refused: too many channels");
            continue;
        }
        auto [entry, created] = channels_.try_emplace(name);
        Channel& channel = entry->second;
        if (created) {
            // Set by whoever creates the channel; a later subscriber's flag changes nothing while
            // the channel is held.
            channel.publishSubscribers = publishSubscribers;
            if (auto lines = kept.find(name); lines != kept.end())
                for (auto& line : lines->second) {
                    // Kept lines get fresh ids from this hub's counter, so they stand in order
                    // before the lines sent later.
                    line.id = nextMessageId_++;
                    channel.history.push_back(std::move(line));
                }
            while (channel.history.size() > limits_.historySize) channel.history.pop_front();
        }
        // Zero means the channel is not in idle_. Both places are cleared together, or Idle could
        // later drop a channel that has followers again.
        if (channel.idleOrder != 0) {
            idle_.erase(channel.idleOrder);
            channel.idleOrder = 0;
        }
        // False when the connection followed the channel already: it gets Subscribed and the
        // history again, but the others are not told of a second join.
        const bool joined = channel.connections.insert(connection).second;
        c.channels.insert(name);
        ChatEvent done = Event(ChatEvent::Kind::Subscribed);
        done.channel = name;
        done.messages.assign(channel.history.begin(), channel.history.end());
        if (c.sink) c.sink(done);
        if (joined) Announce(channel, name, c.user, true, connection);
    }
    const auto notices = TakeNotices();
    lock.unlock();
    SendNotices(notices);
}

// Tells the channel's other followers, with the lock held. `except` is the connection that joined
// or left; when it is empty the notice came through DeliverNotice, so every follower here hears it
// and nothing is queued for the relay.
void ChatHub::Announce(Channel& channel, const std::string& name, const std::string& user, bool joined,
                       const std::string& except) {
    if (!channel.publishSubscribers) return;
    ChatEvent notice = Event(joined ? ChatEvent::Kind::UserSubscribed : ChatEvent::Kind::UserUnsubscribed);
    notice.channel = name;
    notice.user = user;
    for (const auto& other : channel.connections) {
        if (other == except) continue;
        auto o = connections_.find(other);
        if (o != connections_.end() && o->second.sink) o->second.sink(notice);
    }
    // a notice from another process (no connection of its own here) is not sent back
    if (noticeRelay_ && !except.empty()) notices_.push_back({name, user, joined});
}

// Call it with the lock held. The relay is copied along with the notices, so SendNotices can run
// unlocked even if SetNoticeRelay replaces it meanwhile. With no notices the pair holds an empty
// relay, and SendNotices returns at once.
std::pair<std::vector<ChatHub::Notice>, ChatHub::NoticeRelay> ChatHub::TakeNotices() {
    if (notices_.empty()) return {};
    return {std::exchange(notices_, {}), noticeRelay_};
}

void ChatHub::SendNotices(const std::pair<std::vector<Notice>, NoticeRelay>& notices) {
    if (!notices.second) return;
    for (const Notice& n : notices.first) notices.second(n.channel, n.user, n.joined);
}

// Removes the link from both sides, the connection's set and the channel's. The caller must hold
// the lock and must not pass a `name` that lives in c.channels, since the first line erases it
// there.
void ChatHub::Leave(Connection& c, const std::string& id, const std::string& name) {
    c.channels.erase(name);
    auto it = channels_.find(name);
    if (it == channels_.end()) return;
    Channel& channel = it->second;
    if (!channel.connections.erase(id)) return;
    Announce(channel, name, c.user, false, id);
    // Idle may erase the channel, so neither `it` nor `channel` may be used after this.
    if (channel.connections.empty()) Idle(it);
}

void ChatHub::Idle(std::map<std::string, Channel>::iterator it) {
    const std::string& name = it->first;
    Channel& channel = it->second;
    // the raid rooms' system channels end with their room; others keep their history for the next
    // follower, within the bound
    const bool roomChannel = name.rfind("system_raid_", 0) == 0 && name.rfind("system_raid_list_", 0) != 0;
    if (roomChannel || channel.history.empty() || limits_.maxIdleChannels == 0) {
        channels_.erase(it);
        return;
    }
    channel.idleOrder = nextIdle_++;
    idle_.emplace(channel.idleOrder, name);
    while (idle_.size() > limits_.maxIdleChannels) {
        // The lowest order went idle first. With a bound of 2 and orders 4 and 5 held, adding 6
        // drops the channel of 4. The channel goes before the idle_ entry, because its name is
        // stored in that entry.
        channels_.erase(idle_.begin()->second);
        idle_.erase(idle_.begin());
    }
}

// Includes idle channels that are held only for their history.
size_t ChatHub::ChannelCount() {
    std::lock_guard lock(mutex_);
    return channels_.size();
}

// Names the connection does not follow are skipped. One event lists the channels actually left,
// and it is sent even when that list is empty.
void ChatHub::Unsubscribe(const std::string& connection, const std::vector<std::string>& channels) {
    std::unique_lock lock(mutex_);
    auto it = connections_.find(connection);
    if (it == connections_.end()) return;
    Connection& c = it->second;
    ChatEvent done = Event(ChatEvent::Kind::Unsubscribed);
    for (const auto& name : channels) {
        if (!c.channels.count(name)) continue;
        Leave(c, connection, name);
        done.channels.push_back(name);
    }
    if (c.sink) c.sink(done);
    const auto notices = TakeNotices();
    lock.unlock();
    SendNotices(notices);
}

// Gathers the authority's answers first, then decides under the lock, and relays and stores the
// line after releasing it.
PublishResult ChatHub::Publish(const std::string& connection, const std::string& channelName, const std::string& text) {
    std::optional<std::string> user = ConnectionUser(connection);
    if (!user) return PublishResult::NotConnected;
    const bool mayPublish = authority_.MayPublish(*user);
    // the right to a channel is asked again: a player who left a raid room no longer speaks in it
    const bool mayFollow = authority_.MaySubscribe(*user, channelName);
    const std::int32_t rank = authority_.ChatRankingPosition(*user);
    // the name the player has now: one chosen after the connection opened stands on its next line
    const std::string name = authority_.ChatDisplayName(*user);
    PublishResult result = PublishResult::Sent;
    services::ChatMessage message;
    Relay relay;
    {
        std::lock_guard lock(mutex_);
        auto it = connections_.find(connection);
        if (it == connections_.end()) return PublishResult::NotConnected;
        Connection& c = it->second;
        Allowance& allowance = Refill(c.user);
        auto channel = channels_.find(channelName);
        // The first check that fails names the result: an empty text to a channel not followed
        // gives NotSubscribed, not Empty.
        if (channel == channels_.end() || !c.channels.count(channelName) || !mayFollow)
            result = PublishResult::NotSubscribed;
        else if (text.empty()) result = PublishResult::Empty;
        else if (text.size() > limits_.maxMessageBytes) result = PublishResult::TooLong;
        else if (!mayPublish) result = PublishResult::Banned;
        else if (allowance.tokens < 1) result = PublishResult::TooFast;
        if (result != PublishResult::Sent) {
            Warn(c, std::string("publish refused: ") + PublishResultName(result));
            // Returns before the allowance is charged, so a refused line costs no token.
            return result;
        }
        allowance.tokens -= 1;
        if (!name.empty()) c.userName = name;
        message = {nextMessageId_++, c.user, c.userName, text, rank};
        // The publisher follows the channel too, so its own line comes back to it through its
        // sink.
        Send(channel->second, channelName, message);
        // Copied under the lock, as SetRelay may replace it before the call below.
        relay = relay_;
    }
    if (relay) relay(channelName, message);
    // system channels carry the raid rooms' traffic, not what players say
    if (channelName.rfind("system", 0) != 0) authority_.RecordChat(*user, channelName, text);
    // System channels are kept as well, unlike in the record above, so a new subscriber can start
    // from their lines.
    authority_.KeepChatLine(channelName, message, limits_.historySize);
    return result;
}

// The caller holds the lock. The event carries its own copy of the message, so delivery works even
// with a history size of 0, where the line is trimmed away at once.
void ChatHub::Send(Channel& ch, const std::string& name, const services::ChatMessage& message) {
    ch.history.push_back(message);
    while (ch.history.size() > limits_.historySize) ch.history.pop_front();
    ChatEvent delivery = Event(ChatEvent::Kind::Messages);
    delivery.channel = name;
    delivery.messages.push_back(message);
    for (const auto& other : ch.connections) {
        auto o = connections_.find(other);
        if (o != connections_.end() && o->second.sink) o->second.sink(delivery);
    }
}

// A Publish that has already copied the old relay may still call it after this returns.
void ChatHub::SetRelay(Relay relay) {
    std::lock_guard lock(mutex_);
    relay_ = std::move(relay);
}

void ChatHub::SetNoticeRelay(NoticeRelay relay) {
    std::lock_guard lock(mutex_);
    noticeRelay_ = std::move(relay);
    // Notices not yet taken are dropped, not handed to the new relay.
    notices_.clear();
}

void ChatHub::DeliverNotice(const std::string& channelName, const std::string& user, bool joined) {
    std::lock_guard lock(mutex_);
    auto channel = channels_.find(channelName);
    if (channel != channels_.end()) Announce(channel->second, channelName, user, joined, {});
}

// Adds a line from elsewhere to the history and sends it to the followers here, under an id of
// this hub's own. Unlike Publish it neither relays nor stores the line, so it does not circulate.
// An idle channel still gains the line in its history.
void ChatHub::Deliver(const std::string& channelName, services::ChatMessage message) {
    std::lock_guard lock(mutex_);
    auto channel = channels_.find(channelName);
    if (channel == channels_.end()) return;
    message.id = nextMessageId_++;
    Send(channel->second, channelName, message);
}

// Must run under the lock. A player starts with a full burst and gains one token per
// refillSeconds, fractions included: with 0.5 tokens, 3 seconds passed and refillSeconds 2, the
// result is 0.5 + 1.5 = 2, capped at the burst.
ChatHub::Allowance& ChatHub::Refill(const std::string& user) {
    const auto now = clock_();
    auto [it, created] = allowances_.try_emplace(user);
    Allowance& a = it->second;
    if (created) {
        a.tokens = limits_.burst;
    } else {
        const double elapsed = std::chrono::duration<double>(now - a.refilled).count();
        a.tokens = std::min(limits_.burst, a.tokens + elapsed / limits_.refillSeconds);
    }
    a.refilled = now;
    return a;
}

// An unknown or already closed id changes nothing, so closing twice does no harm.
void ChatHub::Close(const std::string& connection) {
    std::unique_lock lock(mutex_);
    auto it = connections_.find(connection);
    if (it != connections_.end()) CloseLocked(it);
    const auto notices = TakeNotices();
    lock.unlock();
    SendNotices(notices);
}

void ChatHub::CloseLocked(std::map<std::string, Connection>::iterator it) {
    Connection& c = it->second;
    const std::string id = it->first;
    // Copied because the allowance check below needs the user after the connection is erased.
    const std::string user = c.user;
    // Copied because Leave erases from c.channels, which would break a loop over the set itself.
    const std::set<std::string> channels = c.channels;
    for (const auto& name : channels) Leave(c, id, name);
    if (c.sink) c.sink(Event(ChatEvent::Kind::Disconnected));
    connections_.erase(it);
    // a full allowance of a player gone is forgotten; one still spent stays, so that reconnecting refills nothing
    const bool online = std::any_of(connections_.begin(), connections_.end(),
                                    [&](const auto& entry) { return entry.second.user == user; });
    // Refill brings the tokens up to date first. For a player who never published it creates a
    // full allowance, which is erased right here.
    if (!online && Refill(user).tokens >= limits_.burst) allowances_.erase(user);
}

// Returns a copy, usable after the lock is released. The connection may close right afterwards, so
// Subscribe and Publish look it up again before changing anything.
std::optional<std::string> ChatHub::ConnectionUser(const std::string& connection) {
    std::lock_guard lock(mutex_);
    auto it = connections_.find(connection);
    if (it == connections_.end()) return std::nullopt;
    return it->second.user;
}

size_t ChatHub::ConnectionCount() {
    std::lock_guard lock(mutex_);
    return connections_.size();
}

} // namespace server
