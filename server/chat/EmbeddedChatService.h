// The chat service in the game's process: connections go straight to the chat hub of a server shared
// with the embedded backend. The hub's events wait in each client's queue for its next pump.
#pragma once

#include <memory>

#include "services/chat/ChatService.h"

namespace server {

class Server;

class EmbeddedChatService final : public services::ChatService {
public:
    explicit EmbeddedChatService(std::shared_ptr<Server> server);
    std::unique_ptr<services::ChatLink> Open(const services::ChatCredentials& credentials, services::ChatSink sink) override;

private:
    std::shared_ptr<Server> server_;
};

} // namespace server
