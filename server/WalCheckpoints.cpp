#include "server/WalCheckpoints.h"

#include <sqlite3.h>

#include <chrono>
#include <string>

#include "engine/Log.h"
#include "server/Store.h"

namespace server {

WalCheckpoints::WalCheckpoints(sqlite3* writer, const std::filesystem::path& file) : writer_(writer) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError(file.string() + ": cannot open a connection for the log's copies: " + message);
    }
    // A connection finds the file's log at its first read: until then a copy silently copies nothing.
    char* error = nullptr;
    if (sqlite3_exec(db_, "SELECT count(*) FROM sqlite_master", nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(db_);
        sqlite3_free(error);
        sqlite3_close(db_);
        throw StoreError(file.string() + ": cannot read the file for the log's copies: " + message);
    }
    // started over, the log is written again over the file it has, no longer than this
    const std::string limit = "PRAGMA journal_size_limit = " + std::to_string(kLogBytesKept);
    if (sqlite3_exec(writer_, limit.c_str(), nullptr, nullptr, &error) != SQLITE_OK) {
        const std::string message = error ? error : sqlite3_errmsg(writer_);
        sqlite3_free(error);
        sqlite3_close(db_);
        throw StoreError(file.string() + ": cannot bound the log's file: " + message);
    }
    thread_ = std::thread([this] { Loop(); });
    // the hook takes the place of the writer's own copies
    sqlite3_wal_hook(writer_, &WalCheckpoints::Committed, this);
}

WalCheckpoints::~WalCheckpoints() {
    sqlite3_wal_autocheckpoint(writer_, kPagesPerCopy);
    {
        std::lock_guard lock(mutex_);
        stop_ = true;
    }
    wake_.notify_one();
    thread_.join();
    sqlite3_close(db_);
}

// On the writer's thread, after each commit, with the write lock released.
int WalCheckpoints::Committed(void* self, sqlite3* db, const char*, int pages) {
    if (pages < kPagesPerCopy) return SQLITE_OK;
    auto& copies = *static_cast<WalCheckpoints*>(self);
    std::unique_lock lock(copies.mutex_);
    if (copies.restartDue_) {
        // The copies' thread is between passes and most of the log is in the file: the writer copies
        // the rest and waits a moment for the readers still on the log, so that its next commit starts
        // it over.
        lock.unlock();
        sqlite3_busy_handler(db, &WalCheckpoints::RestartWait, nullptr);
        const int rc = sqlite3_wal_checkpoint_v2(db, nullptr, SQLITE_CHECKPOINT_RESTART, nullptr, nullptr);
        sqlite3_busy_timeout(db, kSqliteBusyMs);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            engine::Log::Write(engine::LogType::Warning, std::string("starting the write-ahead log over: ") + sqlite3_errmsg(db));
        lock.lock();
        copies.restartDue_ = false;
        if (rc == SQLITE_OK) {
            copies.copyAt_ = kPagesPerCopy;
            return SQLITE_OK;
        }
    }
    // a pass per copy's worth of new pages, not per commit: each pass flushes the log and the file
    if (pages < copies.copyAt_ - kPagesPerCopy) copies.copyAt_ = kPagesPerCopy; // the log started over
    if (pages < copies.copyAt_) return SQLITE_OK;
    copies.copyAt_ = pages + kPagesPerCopy;
    copies.due_ = true;
    lock.unlock();
    copies.wake_.notify_one();
    return SQLITE_OK;
}

int WalCheckpoints::RestartWait(void*, int waited) {
    if (waited >= kRestartWaitSteps) return 0;
    std::this_thread::sleep_for(std::chrono::microseconds(kRestartWaitStepUs));
    return 1;
}

void WalCheckpoints::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || (due_ && !restartDue_); });
        if (stop_) return;
        due_ = false;
        lock.unlock();
        // passive: copies what no reader still needs and leaves the rest for the next time
        int logged = 0, copied = 0;
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, &logged, &copied);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            engine::Log::Write(engine::LogType::Warning, std::string("copying the write-ahead log: ") + sqlite3_errmsg(db_));
        lock.lock();
        // the writer is left a few pages to copy, not the pages a reader held back
        if (rc == SQLITE_OK && logged >= kPagesToRestart && copied >= logged - kPagesPerCopy) restartDue_ = true;
    }
}

} // namespace server
