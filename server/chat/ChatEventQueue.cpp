/*
 * Holds chat events between the threads that push them and the client that takes them, with the
 * changing state under mutex_. A taker calls TakeNow, or leaves a callback with OnReady, which
 * Push or Wake clears under the lock and calls after releasing it. taking_ stays set from OnReady
 * until a take or CancelReady, and IdleSince counts a client in that span as alive.
 */
#include "server/chat/ChatEventQueue.h"

#include <string>
#include <utility>

#include "services/chat/ChatService.h"

namespace server {

void ChatEventQueue::Push(nlohmann::json event) {
    std::function<void()> ready;
    {
        std::lock_guard lock(mutex_);
        while (events_.size() >= capacity_) {
            events_.pop_front();
            ++dropped_;
        }
        events_.push_back(std::move(event));
        ready = std::exchange(ready_, nullptr);
    }
    // Called with the lock released: the callback may call TakeNow, and mutex_ cannot be locked
    // twice by one thread.
    if (ready) ready();
}

void ChatEventQueue::OnReady(std::function<void()> ready) {
    {
        std::lock_guard lock(mutex_);
        taking_ = true;
        if (events_.empty() && dropped_ == 0) {
            ready_ = std::move(ready);
            return;
        }
    }
    if (ready) ready();
}

void ChatEventQueue::CancelReady() {
    std::lock_guard lock(mutex_);
    ready_ = nullptr;
    taking_ = false;
}

nlohmann::json ChatEventQueue::TakeLocked() {
    taking_ = false;
    nlohmann::json out = nlohmann::json::array();
    if (dropped_ > 0) {
        services::ChatEvent notice;
        notice.kind = services::ChatEvent::Kind::Debug;
        notice.level = 2;
        notice.text = std::to_string(dropped_) + " chat events were dropped: the connection fell behind";
        out.push_back(notice.ToJson());
        // Starts the count over, so a dropped event is reported in one batch only.
        dropped_ = 0;
    }
    while (!events_.empty()) {
        out.push_back(std::move(events_.front()));
        events_.pop_front();
    }
    lastTaken_ = std::chrono::steady_clock::now();
    return out;
}

nlohmann::json ChatEventQueue::TakeNow() {
    std::lock_guard lock(mutex_);
    return TakeLocked();
}

void ChatEventQueue::Wake() {
    std::function<void()> ready;
    {
        std::lock_guard lock(mutex_);
        ready = std::exchange(ready_, nullptr);
    }
    if (ready) ready();
}

bool ChatEventQueue::IdleSince(std::chrono::steady_clock::time_point before) {
    std::lock_guard lock(mutex_);
    return !taking_ && lastTaken_ < before;
}

size_t ChatEventQueue::size() {
    std::lock_guard lock(mutex_);
    return events_.size();
}

} // namespace server
