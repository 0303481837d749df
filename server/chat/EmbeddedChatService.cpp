#include "server/chat/EmbeddedChatService.h"

#include <utility>

#include "server/Server.h"

namespace server {

namespace {

class Link final : public services::ChatLink {
public:
    Link(std::shared_ptr<Server> server, std::string connection) : server_(std::move(server)), connection_(std::move(connection)) {}
    ~Link() override { Close(); }
    void Subscribe(const std::vector<std::string>& channels, bool publishSubscribers) override {
        if (!connection_.empty()) server_->chat().Subscribe(connection_, channels, publishSubscribers);
    }
    void Unsubscribe(const std::vector<std::string>& channels) override {
        if (!connection_.empty()) server_->chat().Unsubscribe(connection_, channels);
    }
    void Publish(const std::string& channel, const std::string& text) override {
        if (!connection_.empty()) server_->chat().Publish(connection_, channel, text);
    }
    void Close() override {
        if (connection_.empty()) return;
        server_->chat().Close(connection_);
        connection_.clear();
    }

private:
    std::shared_ptr<Server> server_;
    std::string connection_;
};

} // namespace

EmbeddedChatService::EmbeddedChatService(std::shared_ptr<Server> server) : server_(std::move(server)) {}

std::unique_ptr<services::ChatLink> EmbeddedChatService::Open(const services::ChatCredentials& credentials,
                                                             services::ChatSink sink) {
    std::optional<std::string> connection = server_->chat().Open(credentials, std::move(sink));
    return std::make_unique<Link>(server_, connection.value_or(""));
}

} // namespace server
