// One chat connection's events on their way to a remote client: they wait here until the client takes
// them (a long poll, a socket write). Bounded: a client that falls behind loses its oldest events and
// is told how many in the next batch it takes.
#pragma once

#include <chrono>
#include <cstddef>
#include <deque>
#include <functional>
#include <mutex>

#include <nlohmann/json.hpp>

namespace server {

class ChatEventQueue {
public:
    static constexpr size_t kDefaultCapacity = 256;
    explicit ChatEventQueue(size_t capacity = kDefaultCapacity) : capacity_(capacity ? capacity : 1) {}

    /// Queues one event (its JSON form) and wakes a waiting taker; drops the oldest when full.
    void Push(nlohmann::json event);
    /// Takes everything queued: a warning of the events dropped first, if any. Counts as the client's
    /// last sign of life.
    nlohmann::json TakeNow();
    /// Calls `ready` once, from whichever thread queues the next event (at once when one waits already),
    /// or from Wake; until then the client counts as taking. Replaces an earlier one.
    void OnReady(std::function<void()> ready);
    /// Forgets the `ready` of OnReady.
    void CancelReady();
    /// Calls a `ready` waiting (the server stops).
    void Wake();
    /// When the client last took events, or is taking them now.
    bool IdleSince(std::chrono::steady_clock::time_point before);
    size_t size();

private:
    nlohmann::json TakeLocked();
    size_t capacity_;
    std::mutex mutex_;
    std::deque<nlohmann::json> events_;
    size_t dropped_ = 0;
    bool taking_ = false;
    std::function<void()> ready_;
    std::chrono::steady_clock::time_point lastTaken_ = std::chrono::steady_clock::now();
};

} // namespace server
