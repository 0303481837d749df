#include "server/WriteBatches.h"

#include <array>
#include <utility>

namespace server {

WriteBatches::WriteBatches(std::mutex& writer, Store& store, bool grouped, std::function<bool(Store&)> onBatch)
    : writer_(writer), store_(store), grouped_(grouped), onBatch_(std::move(onBatch)) {}

void WriteBatches::Run(const std::function<bool(Store&)>& work) {
    Item item;
    item.work = &work;
    if (!grouped_) {
        std::lock_guard writer(writer_);
        Item* const alone[] = {&item};
        RunTogether(alone);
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
        std::array<Item*, kMaxBatch> taken{};
        size_t count = 0;
        while (!waiting_.empty() && count < kMaxBatch) {
            taken[count++] = waiting_.front();
            waiting_.pop_front();
        }
        const std::span<Item* const> batch(taken.data(), count);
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

void WriteBatches::RollBackRequest(Store& store) {
    if (savepoint_) {
        store.Prepare("ROLLBACK TO request").Run();
        return;
    }
    // alone, and nothing of the batch's start in it: the transaction holds only the request's writes
    store.Rollback();
    store.Begin();
}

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

void WriteBatches::RunBatch(std::span<Item* const> batch) {
    std::lock_guard lock(writer_);
    if (RunTogether(batch) || batch.size() == 1) return;
    // Nothing of the batch stays. The fault may be one request's (a check the commit makes), so each
    // runs again alone: only the one at fault fails, the others are kept and answered.
    for (Item* const& item : batch) {
        item->error = nullptr;
        RunTogether({&item, 1});
    }
}

bool WriteBatches::RunTogether(std::span<Item* const> batch) {
    try {
        Transaction transaction(store_);
        // what it writes is the transaction's own, kept whatever a request's savepoint rolls back
        const bool started = onBatch_ && onBatch_(store_);
        // a request alone, after a start that wrote nothing, is kept or rolled back with the transaction
        savepoint_ = started || batch.size() > 1;
        for (Item* item : batch) {
            if (savepoint_) store_.Prepare("SAVEPOINT request").Run();
            bool keep = false;
            try {
                keep = (*item->work)(store_);
            } catch (const StoreConflict&) {
                // the database gave the whole transaction up: the request runs again from its start
                throw;
            } catch (...) {
                item->error = std::current_exception();
            }
            if (savepoint_) {
                // a savepoint the database dropped with its whole transaction fails here, and the batch with it
                if (!keep) store_.Prepare("ROLLBACK TO request").Run();
                store_.Prepare("RELEASE request").Run();
            } else if (!keep) {
                transaction.Rollback();
                return true;
            }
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
