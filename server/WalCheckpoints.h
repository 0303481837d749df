// Copies a database file's write-ahead log back into the file on a thread and connection of its own, so
// that no writing request waits for it: left to the writer, the commit that passed a thousand pages of
// log copied them all and flushed the file twice while every other write waited. The copy never waits
// for the writer or a reader, and what it has not copied yet stays safe in the log.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace server {

class WalCheckpoints {
public:
    /// Takes the copies over from `writer`, the writing connection to `file`: its commits wake the
    /// thread once the log holds kPagesPerCopy pages. Throws StoreError when the copies' connection
    /// cannot be opened.
    WalCheckpoints(sqlite3* writer, const std::filesystem::path& file);
    /// Stops the thread; the writer copies again by itself from then on.
    ~WalCheckpoints();
    WalCheckpoints(const WalCheckpoints&) = delete;
    WalCheckpoints& operator=(const WalCheckpoints&) = delete;

    /// The log's pages after which a copy is due (SQLite's own default).
    static constexpr int kPagesPerCopy = 1000;

private:
    static int Committed(void* self, sqlite3* db, const char* schema, int pages);
    void Loop();

    sqlite3* writer_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool stop_ = false;
    std::thread thread_;
};

} // namespace server
