#include "server/EmbeddedBackend.h"

#include <utility>

namespace server {

EmbeddedBackend::EmbeddedBackend(ServerOptions options)
    : EmbeddedBackend(std::make_shared<Server>(std::move(options))) {}

EmbeddedBackend::EmbeddedBackend(std::shared_ptr<Server> server)
    : server_(std::move(server)), worker_([this] { Run(); }) {}

EmbeddedBackend::~EmbeddedBackend() {
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
        jobs_.clear();
    }
    wake_.notify_all();
    worker_.join();
}

void EmbeddedBackend::Call(const std::string& endpoint, nlohmann::json request, const std::string& sessionTicket,
                           std::function<void(services::BackendReply)> onReply) {
    {
        std::lock_guard lock(mutex_);
        jobs_.push_back({endpoint, std::move(request), sessionTicket, std::move(onReply)});
    }
    wake_.notify_one();
}

void EmbeddedBackend::WaitIdle() {
    std::unique_lock lock(mutex_);
    idle_.wait(lock, [this] { return jobs_.empty() && !busy_; });
}

void EmbeddedBackend::Run() {
    std::unique_lock lock(mutex_);
    for (;;) {
        wake_.wait(lock, [this] { return stop_ || !jobs_.empty(); });
        if (stop_) return;
        {
            Job job = std::move(jobs_.front());
            jobs_.pop_front();
            busy_ = true;
            lock.unlock();
            services::BackendReply reply = server_->Handle(job.endpoint, job.request, job.ticket);
            if (job.onReply) {
                // the reply waits for the next pump, which hands it over whole (a sign-in's may carry the
                // title's documents); once this transport is gone it is dropped
                services::MainThread::Post([alive = std::weak_ptr<const int>(alive_), onReply = std::move(job.onReply),
                                            reply = std::move(reply)]() mutable {
                    if (alive.lock()) onReply(std::move(reply));
                });
            }
        } // the job's texts and request go before the lock is taken again
        lock.lock();
        busy_ = false;
        if (jobs_.empty()) idle_.notify_all();
    }
}

} // namespace server
