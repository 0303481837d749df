// The client's end of a halberd-server's chat socket (ws://HOST:PORT/Chat/Socket): connected and
// upgraded first, then run on one thread of the caller's, which it hands every frame the server sends.
// Frames to send and the close may come from any thread; they go out in order.
#pragma once

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace services {

class ChatSocketTransport {
public:
    /// base: "http://HOST:PORT" (another scheme, or no port and host, reaches no socket).
    explicit ChatSocketTransport(const std::string& base);
    ~ChatSocketTransport();
    ChatSocketTransport(const ChatSocketTransport&) = delete;
    ChatSocketTransport& operator=(const ChatSocketTransport&) = delete;

    enum class Upgrade { Upgraded, Declined, Unreachable };
    /// Connects and asks for the upgrade, waiting at most `timeout`: Declined when the server answered
    /// with no socket (an older server, or one that has them off), Unreachable when nothing answered.
    Upgrade Connect(std::chrono::milliseconds timeout);
    /// Runs the connection until it ends (closed by either side, or silent past `idle` with the
    /// ping sent at half of it unanswered); each frame heard goes to `heard`.
    void Run(std::chrono::milliseconds idle, const std::function<void(std::string_view frame)>& heard);
    void Send(std::string frame);
    /// Ends the connection with a close handshake, once what was sent before has gone.
    void Close();

private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
};

} // namespace services
