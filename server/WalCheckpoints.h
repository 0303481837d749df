// Copies a database file's write-ahead log back into the file on a thread and connection of its own, so
// that no writing request waits for the bulk of it: left to the writer, the commit that passed a thousand
// pages of log copied them all and flushed the file twice while every other write waited. What the copy
// has not reached yet stays safe in the log. Under writes that never pause the log would only grow (it
// starts over only once all of it is copied, and the writer always adds more), and every read would
// search it: once it is long, the writer itself copies the last few pages its commits added since the
// copies' last pass and starts the log over, a short wait at one commit. Started over, the log is
// written again from its start over the file it has (cut back to kLogBytesKept): a log cut to nothing
// makes each later commit grow the file, which costs the file system far more than writing over it.
#pragma once

#include <condition_variable>
#include <filesystem>
#include <mutex>
#include <thread>

struct sqlite3;

namespace server {

/// How long a connection to a file waits for another's lock before its statement fails.
constexpr int kSqliteBusyMs = 5000;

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
    /// The log's pages after which the writer starts it over once the copies have caught up: each start
    /// holds every write for a few milliseconds (the last pages copied, the log and the file flushed).
    static constexpr int kPagesToRestart = 16 * kPagesPerCopy;
    /// The log's file kept when it is started over (the writer's journal_size_limit): what it reaches
    /// between two starts under steady writes, so that it is written over rather than grown.
    static constexpr long long kLogBytesKept = static_cast<long long>(kPagesToRestart + kPagesPerCopy) * (4096 + 24);
    /// How long the writer waits, at most, for the readers still on the log before it starts it over
    /// (else it goes on and tries again after the next pass), in steps of kRestartWaitStepUs: a reader
    /// holds its snapshot for one request's reads, far less than SQLite's own first waits of 1, 2, 5 and
    /// 10 ms, which every request behind the writer would wait out.
    static constexpr int kRestartWaitSteps = 40;
    static constexpr int kRestartWaitStepUs = 100;

private:
    static int Committed(void* self, sqlite3* db, const char* schema, int pages);
    static int RestartWait(void* self, int waited);
    void Loop();

    sqlite3* writer_;
    sqlite3* db_ = nullptr;
    std::mutex mutex_;
    std::condition_variable wake_;
    bool due_ = false;
    bool restartDue_ = false; // a pass ended on a long log: the writer's next commit starts it over
    int copyAt_ = kPagesPerCopy; // the log's pages at which the next pass is due
    bool stop_ = false;
    std::thread thread_;
};

} // namespace server
