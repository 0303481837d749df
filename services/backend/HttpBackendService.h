// The HTTP transport: each call is a JSON POST to <base>/<endpoint> through engine::Http, the session
// ticket in "X-Authorization". The reply reaches the game on a later frame with the engine's HTTP
// answers; none arrives once the transport is gone.
#pragma once

#include <string>

#include "services/MainThread.h"
#include "services/backend/BackendService.h"

namespace services {

class HttpBackendService final : public BackendService {
public:
    /// base: "http://127.0.0.1:8765" (a trailing "/" is dropped).
    explicit HttpBackendService(std::string base, long timeoutSeconds = 20);

    void Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
              std::function<void(BackendReply)> onReply) override;

    const std::string& base() const { return base_; }

    /// The reply an HTTP answer stands for: the server's data or error, ConnectionError without an
    /// answer, JsonParseError for an answer that is not the server's JSON.
    static BackendReply ReadAnswer(long status, const std::string& body, const std::string& transportError);

private:
    std::string base_;
    long timeout_;
    Lifetime life_;
};

} // namespace services
