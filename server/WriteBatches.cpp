#include "server/WriteBatches.h"

#include <utility>

namespace server {

WriteBatches::WriteBatches(std::mutex& writer, Store& store, bool grouped, std::function<void(Store&)> onBatch)
    : writer_(writer), store_(store), grouped_(grouped), onBatch_(std::move(onBatch)) {}

void WriteBatches::Run(const std::function<bool(Store&)>& work) {
    Item item;
    item.work = &work;
    if (!grouped_) {
        std::lock_guard writer(writer_);
        RunTogether({&item});
        if (item.error) std::rethrow_exception(item.error);
        return;
    }
    std::unique_lock lock(mutex_);
    waiting_.push_back(&item);
    while (!item.done) {
        if (leading_) {
            item.wake.wait(lock);
            continue;
        }
        // the first to find no batch running takes every request waiting, its own among them
        leading_ = true;
        std::deque<Item*> batch;
        while (!waiting_.empty() && batch.size() < kMaxBatch) {
            batch.push_back(waiting_.front());
            waiting_.pop_front();
        }
        lock.unlock();
        RunBatch(batch);
        lock.lock();
        leading_ = false;
        for (Item* taken : batch) {
            taken->done = true;
            if (taken != &item) taken->wake.notify_one();
        }
        // the first of those that came meanwhile leads the next batch
        if (!waiting_.empty()) waiting_.front()->wake.notify_one();
    }
    if (item.error) std::rethrow_exception(item.error);
}

void WriteBatches::RollBackRequest(Store& store) { store.Prepare("ROLLBACK TO request").Run(); }

size_t WriteBatches::waiting() {
    std::lock_guard lock(mutex_);
    return waiting_.size();
}

bool WriteBatches::busy() {
    {
        std::lock_guard lock(mutex_);
        if (leading_ || !waiting_.empty()) return true;
    }
    if (!writer_.try_lock()) return true;
    writer_.unlock();
    return false;
}

void WriteBatches::RunBatch(const std::deque<Item*>& batch) {
    std::lock_guard lock(writer_);
    if (RunTogether(batch) || batch.size() == 1) return;
    // Nothing of the batch stays. The fault may be one request's (a check the commit makes), so each
    // runs again alone: only the one at fault fails, the others are kept and answered.
    for (Item* item : batch) {
        item->error = nullptr;
        RunTogether({item});
    }
}

bool WriteBatches::RunTogether(const std::deque<Item*>& batch) {
    try {
        Transaction transaction(store_);
        // what it writes is the transaction's own, kept whatever a request's savepoint rolls back
        if (onBatch_) onBatch_(store_);
        for (Item* item : batch) {
            store_.Prepare("SAVEPOINT request").Run();
            bool keep = false;
            try {
                keep = (*item->work)(store_);
            } catch (const StoreConflict&) {
                // the database gave the whole transaction up: the request runs again from its start
                throw;
            } catch (...) {
                item->error = std::current_exception();
            }
            // a savepoint the database dropped with its whole transaction fails here, and the batch with it
            if (!keep) store_.Prepare("ROLLBACK TO request").Run();
            store_.Prepare("RELEASE request").Run();
        }
        transaction.Commit();
        return true;
    } catch (...) {
        // the transaction is rolled back: nothing of any request stays, and each is told why
        const std::exception_ptr failed = std::current_exception();
        for (Item* item : batch) item->error = failed;
        return false;
    }
}

} // namespace server
