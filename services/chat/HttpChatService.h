// The chat service of a halberd-server over HTTP: each connection has a worker that sends its
// operations in order and follows its events by long polling ("/Chat/Poll"), apart from the game's
// HTTP queue so that a waiting poll never holds up a backend call. Events go to the connection's sink.
#pragma once

#include <string>

#include "services/chat/ChatService.h"

namespace services {

class HttpChatService final : public ChatService {
public:
    /// base: "http://127.0.0.1:8765" (a trailing "/" is dropped).
    explicit HttpChatService(std::string base);
    std::unique_ptr<ChatLink> Open(const ChatCredentials& credentials, ChatSink sink) override;

private:
    std::string base_;
};

} // namespace services
