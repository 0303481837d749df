/*
 * Logs each call in sent_, picks its reply at once and posts the delivery for `latency` later. The
 * log entry carries the call's state: delivery stamps answeredAt, and Outstanding counts the
 * entries without a stamp.
 */
#include "support/FakeBackend.h"

#include <algorithm>

#include "engine/Time.h"

namespace testsupport {

void FakeBackend::Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
                       std::function<void(services::BackendReply)> onReply) {
    sent_.push_back({endpoint, std::move(request), sessionTicket, engine::Time::unscaledTime(), -1});
    // The posted reply keeps an index, since later calls can grow sent_ and move its entries.
    const size_t index = sent_.size() - 1;
    // Measured after the push, so this call counts: a single call gives 1.
    maxOutstanding_ = std::max(maxOutstanding_, Outstanding());
    services::BackendReply reply = answer ? answer(sent_[index]) : Ok(nlohmann::json::object());
    services::MainThread::PostAfter(latency, lifetime_.Bind([this, index, reply = std::move(reply),
                                                             onReply = std::move(onReply)]() {
        // Stamped before onReply runs, so a callback that asks Outstanding no longer finds its own
        // call there.
        sent_[index].answeredAt = engine::Time::unscaledTime();
        if (onReply) onReply(reply);
    }));
}

std::vector<FakeBackend::Sent> FakeBackend::Function(const std::string& name) const {
    std::vector<Sent> out;
    for (const auto& s : sent_)
        if (s.endpoint == "/Client/ExecuteCloudScript" && s.request.value("FunctionName", "") == name) out.push_back(s);
    return out;
}

// Game time of 0 is a valid answer time, so only a negative one means unanswered.
int FakeBackend::Outstanding() const {
    return static_cast<int>(std::count_if(sent_.begin(), sent_.end(), [](const Sent& s) { return s.answeredAt < 0; }));
}

services::BackendReply FakeBackend::Ok(nlohmann::json data) { return {true, std::move(data), {}}; }

services::BackendReply FakeBackend::Fail(int code, std::string name, std::string message) {
    return {false, nlohmann::json(), {code, std::move(name), std::move(message)}};
}

services::BackendReply FakeBackend::Script(nlohmann::json functionResult) {
    return Ok({{"FunctionName", ""}, {"FunctionResult", std::move(functionResult)}, {"Logs", nlohmann::json::array()}});
}

} // namespace testsupport
