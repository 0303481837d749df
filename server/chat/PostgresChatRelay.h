// The chat of several server processes on one PostgreSQL world: each line published on one process is
// sent to the others with NOTIFY on the channel "halberd_chat", and each process delivers the lines of
// the others that it hears through LISTEN to its own subscribers; join and leave notices cross the same
// way on "halberd_chat_presence".
#pragma once

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/chat/ChatHub.h"

struct pg_conn;

namespace server {

class PostgresChatRelay {
public:
    /// Listens on the world at `uri` and relays the hub's lines; throws StoreError when it cannot connect.
    PostgresChatRelay(const std::string& uri, ChatHub& hub);
    ~PostgresChatRelay();
    PostgresChatRelay(const PostgresChatRelay&) = delete;
    PostgresChatRelay& operator=(const PostgresChatRelay&) = delete;

private:
    void Notify(const char* channel, const std::string& payload);
    void Listen();
    void Heard(const std::string& payload, bool presence);

    std::string uri_;
    ChatHub& hub_;
    std::string origin_; // this process's mark on the lines it sends
    std::mutex sendMutex_;
    pg_conn* send_ = nullptr;
    pg_conn* listen_ = nullptr;
    std::atomic<bool> stopping_{false};
    std::thread listener_;
};

} // namespace server
