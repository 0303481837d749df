// Group commit for the database's one writer: the writing requests that wait while another batch runs
// go in together as the next batch, each in a savepoint of one transaction, and are answered once that
// transaction has committed. One commit then writes the pages several requests changed, and the writer
// is taken and the log written once for all of them; a request is still answered only after the commit
// that keeps its writes, and a request that fails leaves nothing of its own behind. A batch that fails as
// a whole runs its requests again one by one. Not grouped (PostgreSQL, where a conflict aborts the whole
// transaction and the request is run again from its start), each request is a transaction of its own.
#pragma once

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <exception>
#include <functional>
#include <mutex>
#include <span>

#include "server/Store.h"

namespace server {

class WriteBatches {
public:
    /// `writer` guards `store` for everyone who writes; `onBatch` runs at the start of each batch, before
    /// the requests' savepoints, so what it writes stays whatever they do. It returns whether it wrote
    /// anything.
    WriteBatches(std::mutex& writer, Store& store, bool grouped, std::function<bool(Store&)> onBatch = {});
    WriteBatches(const WriteBatches&) = delete;
    WriteBatches& operator=(const WriteBatches&) = delete;

    /// Runs `work` inside the next batch and returns once that batch has committed. `work` returns
    /// whether its writes stay; when it returns false or throws, they are rolled back, and what it threw
    /// is thrown here. When the batch as a whole fails (its commit, a rollback), nothing of it stays and
    /// its requests run again one at a time; what a request alone meets then is thrown here.
    void Run(const std::function<bool(Store&)>& work);

    /// Inside `work`: undoes what the request wrote so far, and only that, so it can run again.
    void RollBackRequest(Store& store);

    /// The requests waiting for the next batch.
    size_t waiting();
    /// Whether a request now would wait: a batch runs, requests wait for the next, or another holds the
    /// writer.
    bool busy();

    /// The most requests one batch takes.
    static constexpr size_t kMaxBatch = 64;

private:
    struct Item {
        const std::function<bool(Store&)>* work = nullptr;
        std::exception_ptr error;
        bool done = false;
        // woken alone: when its batch has committed, or when it is first in line for the next batch
        std::condition_variable wake;
    };
    void RunBatch(std::span<Item* const> batch);
    /// One transaction of the batch's requests; false when it failed as a whole (each item then holds why).
    bool RunTogether(std::span<Item* const> batch);

    std::mutex& writer_;
    Store& store_;
    bool grouped_;
    std::function<bool(Store&)> onBatch_;
    std::mutex mutex_;
    std::deque<Item*> waiting_;
    bool leading_ = false; // a thread runs a batch
    bool savepoint_ = false; // the request running has a savepoint of its own (the writer's holder only)
};

} // namespace server
