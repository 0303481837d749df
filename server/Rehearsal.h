// A writing request rehearsed beside the database's one writer, so that its own work (reading the
// records it was sent, its checks, building the rows it keeps) holds no one else's turn at the writer.
// It runs on a reading connection with its writes held back and every read noted: which statement, its
// values, and each step and column it took. In the writer's batch the same statements run again in the
// same order, the writes for real; when every read gives what the rehearsal saw, the request run there
// would have made exactly these writes and this answer, so the rehearsed answer stands. When a read
// differs (another request changed the rows since, or the request reads rows it wrote itself), the
// replay is rolled back and the request runs in the batch as before. A request that counts the rows a
// write changed is told none, and its replay checks that the write changes none at the writer either.
// A rehearsal that did what cannot be held back (opened its own transaction, ran a statement
// unprepared) is spoiled and not replayed.
#pragma once

#include <memory>

#include "server/Store.h"

namespace server {

class Rehearsal {
public:
    /// Rehearses on `reader`, a read-only connection in an open transaction, for the rehearsal's life.
    explicit Rehearsal(Store& reader);
    ~Rehearsal();
    Rehearsal(const Rehearsal&) = delete;
    Rehearsal& operator=(const Rehearsal&) = delete;

    /// The store the request runs on: its reads come from `reader`, its writes are held back.
    Store& store() { return *store_; }
    /// The request did what a rehearsal cannot hold back; what it answered must not be used.
    bool spoiled() const;
    /// Whether the request wrote anything (a control of its transaction counts).
    bool writes() const;
    /// Runs the request's statements again on the writer, in a transaction or savepoint the caller
    /// rolls back when this returns false: false as soon as a read gives what the rehearsal did not see
    /// or a write answers rows. What the database throws is thrown.
    bool Replay(Store& writer) const;

    struct Log;

private:
    std::shared_ptr<Log> log_;
    std::unique_ptr<Store> store_;
};

} // namespace server
