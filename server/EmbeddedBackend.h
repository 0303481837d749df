// The embedded transport: the server library in the game's process. Calls run in order on one worker
// thread; each reply is posted to services::MainThread, so it reaches the game on a later frame.
#pragma once

#include <condition_variable>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

#include "server/Server.h"
#include "services/MainThread.h"
#include "services/backend/BackendService.h"

namespace server {

class EmbeddedBackend final : public services::BackendService {
public:
    /// Runs its own server on the options (the game: a database file in the user's data folder).
    explicit EmbeddedBackend(ServerOptions options);
    /// Serves a server shared with others (tests: several clients in one world).
    explicit EmbeddedBackend(std::shared_ptr<Server> server);
    /// Waits for the call under way; calls not started are dropped, and no reply is delivered after this.
    ~EmbeddedBackend() override;

    void Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
              std::function<void(services::BackendReply)> onReply) override;

    Server& server() { return *server_; }
    /// Blocks until every call made so far has been answered into the main-thread queue (tests).
    void WaitIdle();

private:
    struct Job {
        std::string endpoint;
        nlohmann::json request;
        std::string ticket;
        std::function<void(services::BackendReply)> onReply;
    };
    void Run();

    std::shared_ptr<Server> server_;
    std::mutex mutex_;
    std::condition_variable wake_, idle_;
    std::deque<Job> jobs_;
    bool busy_ = false;
    bool stop_ = false;
    std::shared_ptr<const int> alive_ = std::make_shared<const int>(0); // the posted replies' check that this lives
    std::thread worker_;
};

} // namespace server
