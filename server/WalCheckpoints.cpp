#include "server/WalCheckpoints.h"

#include <sqlite3.h>

#include <string>

#include "engine/Log.h"
#include "server/Store.h"

namespace server {

WalCheckpoints::WalCheckpoints(sqlite3* writer, const std::filesystem::path& file) : writer_(writer) {
    if (sqlite3_open_v2(file.c_str(), &db_, SQLITE_OPEN_READWRITE | SQLITE_OPEN_FULLMUTEX, nullptr) != SQLITE_OK) {
        const std::string message = db_ ? sqlite3_errmsg(db_) : "out of memory";
        sqlite3_close(db_);
        throw StoreError(file.string() + ": cannot open a connection for the log's copies: " + message);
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

int WalCheckpoints::Committed(void* self, sqlite3*, const char*, int pages) {
    if (pages < kPagesPerCopy) return SQLITE_OK;
    auto& copies = *static_cast<WalCheckpoints*>(self);
    {
        std::lock_guard lock(copies.mutex_);
        copies.due_ = true;
    }
    copies.wake_.notify_one();
    return SQLITE_OK;
}

void WalCheckpoints::Loop() {
    std::unique_lock lock(mutex_);
    while (true) {
        wake_.wait(lock, [this] { return stop_ || due_; });
        if (stop_) return;
        due_ = false;
        lock.unlock();
        // passive: copies what no reader still needs and leaves the rest for the next time
        const int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY)
            engine::Log::Write(engine::LogType::Warning, std::string("copying the write-ahead log: ") + sqlite3_errmsg(db_));
        lock.lock();
    }
}

} // namespace server
