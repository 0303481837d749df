// A backend stand-in for the client's tests: records every call with the game time it was made, and
// answers each after a latency the test sets, with the reply the test's answer function gives (by default
// an empty success). Replies arrive through services::MainThread like a real transport's.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "services/MainThread.h"
#include "services/backend/BackendService.h"

namespace testsupport {

class FakeBackend final : public services::BackendService {
public:
    struct Sent {
        std::string endpoint;
        nlohmann::json request;
        std::string sessionTicket;
        double sentAt = 0;      // unscaled game seconds
        double answeredAt = -1; // when its reply was handed to the game; -1 while outstanding
    };
    using Answer = std::function<services::BackendReply(const Sent&)>;

    /// Seconds of game time from a call to its reply.
    double latency = 0;
    Answer answer;

    void Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
              std::function<void(services::BackendReply)> onReply) override;

    const std::vector<Sent>& sent() const { return sent_; }
    /// The calls of one cloud function, in order.
    std::vector<Sent> Function(const std::string& name) const;
    /// Calls made and not answered yet.
    int Outstanding() const;
    /// Most calls outstanding at one moment.
    int maxOutstanding() const { return maxOutstanding_; }

    static services::BackendReply Ok(nlohmann::json data);
    static services::BackendReply Fail(int code, std::string name, std::string message);
    /// A cloud-function reply whose "FunctionResult" is the value.
    static services::BackendReply Script(nlohmann::json functionResult);

private:
    services::Lifetime lifetime_;
    std::vector<Sent> sent_;
    int maxOutstanding_ = 0;
};

} // namespace testsupport
