#include "services/MainThread.h"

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
    std::vector<Pending> items;
    unsigned long long nextOrder = 0;
};

Queue& queue() {
    static Queue q;
    return q;
}

void Add(double due, std::function<void()> fn) {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    q.items.push_back({due, q.nextOrder++, std::move(fn)});
}

} // namespace

void MainThread::Post(std::function<void()> fn) { Add(-std::numeric_limits<double>::infinity(), std::move(fn)); }

void MainThread::PostAfter(double seconds, std::function<void()> fn) {
    Add(engine::Time::unscaledTime() + (seconds > 0 ? seconds : 0), std::move(fn));
}

void MainThread::Pump() {
    Queue& q = queue();
    std::vector<Pending> due;
    {
        std::lock_guard lock(q.mutex);
        double now = engine::Time::unscaledTime();
        // a callback posted during this pump has a later order and waits for the next one
        std::vector<Pending> keep;
        for (auto& item : q.items) (item.due <= now ? due : keep).push_back(std::move(item));
        q.items = std::move(keep);
    }
    for (auto& item : due) engine::Guarded("service callback", item.fn);
}

size_t MainThread::PendingCount() {
    Queue& q = queue();
    std::lock_guard lock(q.mutex);
    return q.items.size();
}

void MainThread::Clear() {
    Queue& q = queue();
    std::vector<Pending> dropped;
    {
        std::lock_guard lock(q.mutex);
        dropped.swap(q.items);
    }
}

} // namespace services
