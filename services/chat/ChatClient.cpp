/*
 * Queues the events of a chat connection and replays them to the listener on the thread that calls
 * Service. The sink given to the link only appends to a locked inbox; Handle then updates the
 * connection state and the channels before it tells the listener. Requests go straight to the
 * link, and their effect shows up here only when a matching event is handled.
 */
#include "services/chat/ChatClient.h"

#include <algorithm>
#include <utility>


namespace services {

ChatClient::ChatClient(ChatListener& listener) : listener_(listener) {}

// The inbox is shut first, so whatever the link reports while closing is dropped. The lock is
// released before Close, since an event raised inside it would take the same mutex.
ChatClient::~ChatClient() {
    if (inbox_) {
        std::lock_guard lock(inbox_->mutex);
        inbox_->open = false;
    }
    if (link_) link_->Close();
}

void ChatClient::SetAuthValues(std::string userId, std::map<std::string, std::string> parameters) {
    authUserId_ = std::move(userId);
    authParameters_ = std::move(parameters);
}

bool ChatClient::ConnectUsingSettings(const std::string& applicationId, const std::string& appVersion,
                                      const std::string& fixedRegion) {
    // The link stays set until a Disconnected event is handled, so connecting again right after
    // Disconnect still returns false.
    if (link_) return false;
    if (!fixedRegion.empty()) region_ = fixedRegion;
    ChatCredentials credentials{applicationId, appVersion, region_, authUserId_, authParameters_};
    // events may come from the service's threads; they wait here for the next Service
    inbox_ = std::make_shared<Inbox>();
    // The sink holds the inbox weakly: one that outlives this client finds nothing to lock and
    // drops its event.
    ChatSink sink = [inbox = std::weak_ptr<Inbox>(inbox_)](ChatEvent event) {
        if (auto box = inbox.lock()) {
            std::lock_guard lock(box->mutex);
            if (box->open) box->events.push_back(std::move(event));
        }
    };
    // The inbox must exist before Open, which may already call the sink, as NoChatService does.
    link_ = ChatServices::Current().Open(credentials, std::move(sink));
    return true;
}

void ChatClient::Service() {
    if (!inbox_) return;
    std::deque<ChatEvent> events;
    {
        // The queue is swapped out so that the lock is not held during listener calls, which may
        // themselves cause new events; those wait for the next Service.
        std::lock_guard lock(inbox_->mutex);
        events.swap(inbox_->events);
    }
    for (auto& event : events) Handle(event);
}

void ChatClient::Handle(ChatEvent& event) {
    using Kind = ChatEvent::Kind;
    switch (event.kind) {
    case Kind::Connected:
        connected_ = true;
        userId_ = event.user;
        listener_.OnConnected();
        break;
    case Kind::Disconnected:
        connected_ = false;
        if (inbox_) {
            std::lock_guard lock(inbox_->mutex);
            // A sink call that has already locked the old inbox finds it closed. The channels are
            // kept, so their messages stay readable after the connection ends.
            inbox_->open = false;
        }
        link_.reset();
        inbox_.reset();
        // the listener may connect again from here
        listener_.OnDisconnected();
        return;
    case Kind::Subscribed: {
        // Subscribing again reuses the entry, and the event's history replaces the old messages
        // instead of being added to them.
        ChatChannel& channel = channels_[event.channel];
        channel.Name = event.channel;
        channel.Messages = std::move(event.messages);
        channel.Subscribers.clear();
        listener_.OnSubscribed({event.channel});
        break;
    }
    case Kind::Unsubscribed:
        for (const auto& name : event.channels) channels_.erase(name);
        listener_.OnUnsubscribed(event.channels);
        break;
    case Kind::Messages: {
        auto it = channels_.find(event.channel);
        if (it == channels_.end()) break; // left meanwhile
        auto& kept = it->second.Messages;
        kept.insert(kept.end(), event.messages.begin(), event.messages.end());
        // With 190 messages kept and 30 new ones, the oldest 20 of the 220 go.
        if (kept.size() > kMaxMessagesPerChannel)
            kept.erase(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(kept.size() - kMaxMessagesPerChannel));
        listener_.OnGetMessages(event.channel, event.messages);
        break;
    }
    case Kind::UserSubscribed:
        // Unlike with messages, the listener hears of the user even when the channel is not held
        // here.
        if (auto it = channels_.find(event.channel); it != channels_.end()) it->second.Subscribers.insert(event.user);
        listener_.OnUserSubscribed(event.channel, event.user);
        break;
    case Kind::UserUnsubscribed:
        if (auto it = channels_.find(event.channel); it != channels_.end()) it->second.Subscribers.erase(event.user);
        listener_.OnUserUnsubscribed(event.channel, event.user);
        break;
    case Kind::Debug: listener_.DebugReturn(event.level, event.text); break;
    }
}

bool ChatClient::Subscribe(const std::vector<std::string>& channels, bool publishSubscribers) {
    if (!link_ || !connected_) return false;
    link_->Subscribe(channels, publishSubscribers);
    return true;
}

bool ChatClient::Unsubscribe(const std::vector<std::string>& channels) {
    if (!link_ || !connected_) return false;
    link_->Unsubscribe(channels);
    return true;
}

bool ChatClient::PublishMessage(const std::string& channel, const std::string& text) {
    if (!link_ || !connected_) return false;
    link_->Publish(channel, text);
    return true;
}

// The pointer survives changes to other channels, but not the removal of this one by an
// Unsubscribed event.
const ChatChannel* ChatClient::TryGetChannel(const std::string& name) const {
    auto it = channels_.find(name);
    return it == channels_.end() ? nullptr : &it->second;
}

// Only asks the link to close; CanChat stays true until Service handles the Disconnected event.
void ChatClient::Disconnect(ChatDisconnectCause) {
    if (link_) link_->Close();
}

} // namespace services
