/*
 * Runs the chat hub inside the process and hands out links that call it directly. The service and
 * its links share one state object holding the world, its rights and the hub, so a link keeps
 * working after the service object is gone.
 */
#include "server/chat/EmbeddedChatService.h"

#include <utility>

#include "server/Server.h"
#include "server/chat/ChatRights.h"

namespace server {

// The world, its rights and its hub, kept alive by every open connection.
struct EmbeddedChatService::State {
    // Members are built in declaration order, which must stay server, rights, hub: each refers to
    // the one before it, and destruction runs the other way round. The rights take the member,
    // since the parameter has been moved from by then.
    State(std::shared_ptr<Server> s, ChatLimits limits) : server(std::move(s)), rights(*server), hub(rights, limits) {}
    std::shared_ptr<Server> server;
    ServerChatRights rights;
    ChatHub hub;
};

namespace {

// An empty connection id marks a link that was refused or is closed, and its calls then do
// nothing. Closing clears the id, so the destructor may close again without effect.
class Link final : public services::ChatLink {
public:
    Link(std::shared_ptr<EmbeddedChatService::State> state, std::string connection)
        : state_(std::move(state)), connection_(std::move(connection)) {}
    ~Link() override { Close(); }
    void Subscribe(const std::vector<std::string>& channels, bool publishSubscribers) override {
        if (!connection_.empty()) state_->hub.Subscribe(connection_, channels, publishSubscribers);
    }
    void Unsubscribe(const std::vector<std::string>& channels) override {
        if (!connection_.empty()) state_->hub.Unsubscribe(connection_, channels);
    }
    void Publish(const std::string& channel, const std::string& text) override {
        if (!connection_.empty()) state_->hub.Publish(connection_, channel, text);
    }
    void Close() override {
        if (connection_.empty()) return;
        state_->hub.Close(connection_);
        connection_.clear();
    }

private:
    std::shared_ptr<EmbeddedChatService::State> state_;
    std::string connection_;
};

} // namespace

EmbeddedChatService::EmbeddedChatService(std::shared_ptr<Server> server, ChatLimits limits)
    : state_(std::make_shared<State>(std::move(server), limits)) {}

ChatHub& EmbeddedChatService::hub() { return state_->hub; }

std::unique_ptr<services::ChatLink> EmbeddedChatService::Open(const services::ChatCredentials& credentials,
                                                             services::ChatSink sink) {
    std::optional<std::string> connection = state_->hub.Open(credentials, std::move(sink));
    // A refused opening still returns a link, one with an empty id; the caller learns of the
    // refusal through the sink.
    return std::make_unique<Link>(state_, connection.value_or(""));
}

} // namespace server
