// The chat service of a halberd-server over HTTP, apart from the game's HTTP queue so that the chat
// never holds up a backend call. Each connection has a worker that sends its operations in order: over
// the server's chat socket (a WebSocket, "/Chat/Socket") where the server offers one, else by POSTs,
// following its events by long polling ("/Chat/Poll"). Events go to the connection's sink; which way
// a connection took is told to it as information ("chat over a WebSocket", "chat over long polling").
#pragma once

#include <atomic>
#include <memory>
#include <string>

#include "services/chat/ChatService.h"

namespace services {

enum class ChatTransport { WebSocket, LongPoll };

class HttpChatService final : public ChatService {
public:
    /// base: "http://127.0.0.1:8765" (a trailing "/" is dropped). With WebSocket preferred, a server
    /// that declines the upgrade is long-polled from then on.
    explicit HttpChatService(std::string base, ChatTransport preferred = ChatTransport::WebSocket);
    std::unique_ptr<ChatLink> Open(const ChatCredentials& credentials, ChatSink sink) override;

private:
    std::string base_;
    std::shared_ptr<std::atomic<bool>> socketsOffered_;
};

} // namespace services
