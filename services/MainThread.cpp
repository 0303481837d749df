/*
 * A single process-wide queue carries callbacks from any thread to whichever thread calls Pump.
 * Posting appends under the mutex, and Pump moves the due items out under it, then runs them
 * unlocked. The atomic count mirrors the list's size and must be updated with every change to it,
 * or Pump would skip waiting work.
 */
#include "services/MainThread.h"

#include <algorithm>
#include <atomic>
#include <condition_variable>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

#include "engine/Engine.h"
#include "engine/Time.h"

namespace services {

namespace {

struct Pending {
    double due;
    unsigned long long order;
    std::function<void()> fn;
};

struct Queue {
    std::mutex mutex;
    std::condition_variable posted;
    std::vector<Pending> items;
    // items' size, set under the lock: a pump with nothing posted (most frames) takes no lock
    std::atomic<size_t> count{0};
    unsigned long long nextOrder = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

void Add(double due, std::function<void()> fn) {
    Queue& q = queue();
    {
        std::lock_guard lock(q.mutex);
        q.items.push_back({due, q.nextOrder++, std::move(fn)});
        q.count.store(q.items.size(), std::memory_order_release);
    }
    q.posted.notify_one(); // no system call while nobody waits
}

} // namespace

// Minus infinity is due at any clock value, so the engine's time need not be read on the posting
// thread.
void MainThread::Post(std::function<void()> fn) { Add(-std::numeric_limits<double>::infinity(), std::move(fn)); }

void MainThread::PostAfter(double seconds, std::function<void()> fn) {
    Add(engine::Time::unscaledTime() + (seconds > 0 ? seconds : 0), std::move(fn));
}

void MainThread::Pump() {
    Queue& q = queue();
    // A post that lands just after this check is picked up by the next pump.
    if (q.count.load(std::memory_order_acquire) == 0) return;
    std::vector<Pending> due;
    {
        std::lock_guard lock(q.mutex);
        if (q.items.empty()) return;
        double now = engine::Time::unscaledTime();
        // a callback posted during this pump has a later order and waits for the next one
        if (std::all_of(q.items.begin(), q.items.end(), [now](const Pending& item) { return item.due <= now; })) {
            due.swap(q.items);
        } else {
            std::vector<Pending> keep;
            // Both lists keep posting order, and due items run in that order, not by due time: one
            // due at 5.0 posted before one due at 4.0 runs first in a pump at 6.0.
            for (auto& item : q.items) (item.due <= now ? due : keep).push_back(std::move(item));
            q.items = std::move(keep);
        }
        q.count.store(q.items.size(), std::memory_order_relaxed);
    }
    // The lock is released by now, so callbacks may post or call Clear; Clear no longer reaches
    // the items already taken out here.
    for (auto& item : due) engine::Guarded("service callback", item.fn);
}

size_t MainThread::PendingCount() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

bool MainThread::WaitForPost(std::chrono::microseconds limit) {
    Queue& q = queue();
    std::unique_lock lock(q.mutex);
    // The predicate covers items posted before the wait and spurious wake-ups. A timed item counts
    // as pending even if it is not yet due.
    return q.posted.wait_for(lock, limit, [&q] { return !q.items.empty(); });
}

void MainThread::Clear() {
    Queue& q = queue();
    // Declared outside the locked block so the callbacks, and whatever they captured, are
    // destroyed after the mutex is released.
    std::vector<Pending> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
        q.count.store(0, std::memory_order_relaxed);
    }
}

} // namespace services
