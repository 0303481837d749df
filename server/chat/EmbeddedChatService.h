// The chat service in the game's process: the chat hub of a world shared with the embedded backend,
// which connections reach directly. The hub's events wait in each client's queue for its next pump.
#pragma once

#include <memory>

#include "server/chat/ChatHub.h"
#include "services/chat/ChatService.h"

namespace server {

class Server;

class EmbeddedChatService final : public services::ChatService {
public:
    explicit EmbeddedChatService(std::shared_ptr<Server> server, ChatLimits limits = {});
    std::unique_ptr<services::ChatLink> Open(const services::ChatCredentials& credentials, services::ChatSink sink) override;
    ChatHub& hub();

    struct State;

private:
    std::shared_ptr<State> state_;
};

} // namespace server
