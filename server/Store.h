// The server's world store: one interface over two engines. SQLite is the default, one file (or memory
// for tests) with a write-ahead log, served by one process; PostgreSQL ("postgresql://…") lets several
// server processes serve one world. Both bring the schema up to date by the same ordered migrations, and
// statements take their values only as bound parameters, written in SQLite's dialect with `?`
// placeholders (PostgreSQL's engine maps them). One connection writes; further read-only connections
// read the last committed state beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace server {

/// A database failure; the request that met it is rolled back.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

/// A transaction the database gave up because a concurrent one (of this or another server process)
/// touched the same rows first: nothing of it stays, and running it again from the start is safe.
class StoreConflict : public StoreError {
public:
    using StoreError::StoreError;
};

/// A SQLite file that does not read as a database, or whose pages are damaged: the world in it cannot be
/// served, though the file itself may still be worth keeping.
class StoreDamaged : public StoreError {
public:
    using StoreError::StoreError;
};

/// The disk (or the user's share of it) under a SQLite file is full: nothing more can be written there,
/// though what is stored still reads.
class StoreFull : public StoreError {
public:
    using StoreError::StoreError;
};

using StoreValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// An engine's prepared statement.
class StatementEngine {
public:
    virtual ~StatementEngine() = default;
    virtual void Bind(int index, std::int64_t value) = 0;
    virtual void Bind(int index, double value) = 0;
    virtual void Bind(int index, std::string_view text) = 0;
    virtual void BindNull(int index) = 0;
    virtual bool Step() = 0;
    virtual void Reset() = 0;
    virtual std::int64_t Int(int column) const = 0;
    virtual double Real(int column) const = 0;
    virtual std::string Text(int column) const = 0;
    /// Whether the column's text is `text` (a null one is ""), without a copy where the engine can.
    virtual bool TextIs(int column, std::string_view text) const { return Text(column) == text; }
    virtual bool IsNull(int column) const = 0;
    /// Whether the statement changes nothing in the database (a transaction's control changes its
    /// timing, and counts as a change). Unknown: false.
    virtual bool OnlyReads() const { return false; }
    /// Ends this use of the statement: one its connection keeps goes back to it, any other is deleted.
    virtual void Release() { delete this; }
};

struct ReleaseStatement {
    void operator()(StatementEngine* engine) const { engine->Release(); }
};
using StatementHandle = std::unique_ptr<StatementEngine, ReleaseStatement>;

/// One prepared statement. Values are bound by position (1-based), never written into the SQL.
class Statement {
public:
    explicit Statement(StatementHandle engine) : engine_(std::move(engine)) {}
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value) {
        engine_->Bind(index, value);
        return *this;
    }
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value) {
        engine_->Bind(index, value);
        return *this;
    }
    Statement& Bind(int index, std::string_view text) {
        engine_->Bind(index, text);
        return *this;
    }
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& BindNull(int index) {
        engine_->BindNull(index);
        return *this;
    }

    /// Runs to the next row; false when there is none.
    bool Step() { return engine_->Step(); }
    /// Runs a statement that returns no rows.
    void Run() {
        while (Step()) {
        }
    }
    void Reset() { engine_->Reset(); }

    std::int64_t Int(int column) const { return engine_->Int(column); }
    double Real(int column) const { return engine_->Real(column); }
    std::string Text(int column) const { return engine_->Text(column); }
    bool TextIs(int column, std::string_view text) const { return engine_->TextIs(column, text); }
    bool IsNull(int column) const { return engine_->IsNull(column); }
    bool OnlyReads() const { return engine_->OnlyReads(); }

private:
    StatementHandle engine_;
};

/// An engine's connection.
class StoreEngine {
public:
    virtual ~StoreEngine() = default;
    virtual StatementHandle Prepare(std::string_view sql) = 0;
    virtual void Exec(std::string_view sql) = 0;
    virtual void Begin() = 0;
    virtual void Commit() = 0;
    virtual void Rollback() = 0;
    virtual int Changes() const = 0;
    /// The schema version after opening; a writing connection migrates to the latest first.
    virtual int SchemaVersion() const = 0;
    virtual std::vector<std::string> TablesWithColumn(std::string_view column) = 0;
    /// A count that moves at least at every row this connection inserts into `table` or changes in it
    /// (rolled back or not), read under the writer's lock; nullptr when the engine cannot tell.
    virtual const std::uint64_t* WritesTo(std::string_view /*table*/) { return nullptr; }
};

/// The schema's ordered migrations, in SQLite's dialect: each brings the schema from its index to the
/// next version. Append only, never edit one that has shipped.
std::span<const std::string_view> StoreMigrations();

class Store {
public:
    /// Opens the world and migrates it: a PostgreSQL connection URI ("postgresql://…" or
    /// "postgres://…"), else a SQLite file, created when absent, or ":memory:" for a private one. A file
    /// that is no database, comes from a newer schema, is read-only or damaged, or a server that cannot
    /// be reached, is refused with a StoreError naming the file or the server.
    explicit Store(const std::filesystem::path& location);
    /// A read-only connection to a world a writing Store has opened, checked and migrated: a write
    /// through it fails. Reads in its transactions see one committed state.
    struct ReadOnly {};
    Store(const std::filesystem::path& location, ReadOnly);
    /// A store over an engine of the caller's own (a rehearsal's, say).
    explicit Store(std::unique_ptr<StoreEngine> engine) : engine_(std::move(engine)) {}
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// Whether the location names a PostgreSQL server rather than a SQLite file.
    static bool IsPostgres(const std::filesystem::path& location);

    /// The schema version the world is at after opening (the number of migrations applied).
    int SchemaVersion() const { return engine_->SchemaVersion(); }
    static int LatestSchemaVersion();

    /// A statement of one SQL command. Statements are kept prepared by their text and reused.
    Statement Prepare(std::string_view sql) { return Statement(engine_->Prepare(sql)); }
    void Exec(std::string_view sql) { engine_->Exec(sql); }

    /// Begins a transaction: a writing connection takes SQLite's write lock at once (PostgreSQL's runs
    /// serializable, and a conflict with another gives StoreConflict), a read-only one reads from its
    /// first statement on.
    void Begin() { engine_->Begin(); }
    void Commit() { engine_->Commit(); }
    void Rollback() { engine_->Rollback(); }

    /// Rows changed by the last statement.
    int Changes() const { return engine_->Changes(); }
    /// The world's tables that have a column of this name, in the order they were made.
    std::vector<std::string> TablesWithColumn(std::string_view column) { return engine_->TablesWithColumn(column); }
    const std::uint64_t* WritesTo(std::string_view table) { return engine_->WritesTo(table); }

private:
    std::unique_ptr<StoreEngine> engine_;
};

std::unique_ptr<StoreEngine> OpenSqliteEngine(const std::filesystem::path& file, bool readOnly);
std::unique_ptr<StoreEngine> OpenPostgresEngine(const std::string& uri, bool readOnly);

/// Read-only connections to one database file, opened as requests need them and kept for the next.
class StoreReaders {
public:
    explicit StoreReaders(std::filesystem::path file) : file_(std::move(file)) {}
    StoreReaders(const StoreReaders&) = delete;
    StoreReaders& operator=(const StoreReaders&) = delete;

    /// One connection for the lease's life.
    class Lease {
    public:
        Lease(StoreReaders& owner, std::unique_ptr<Store> store) : owner_(&owner), store_(std::move(store)) {}
        Lease(Lease&& other) noexcept = default;
        Lease& operator=(Lease&&) = delete;
        ~Lease();
        Store& store() { return *store_; }

    private:
        StoreReaders* owner_;
        std::unique_ptr<Store> store_;
    };
    Lease Take();

private:
    std::filesystem::path file_;
    std::mutex mutex_;
    std::vector<std::unique_ptr<Store>> idle_;
};

/// One server at a time on a SQLite file, by whatever path or link it is named: a second one would split
/// the players' chat and live state between two processes. Held from construction (a StoreError naming
/// the file when another holds it) until destruction, or the end of the process; nothing for ":memory:"
/// or a PostgreSQL world, which several servers share.
class DatabaseLock {
public:
    explicit DatabaseLock(const std::filesystem::path& file);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    void Release();
    std::vector<int> fds_;
};

/// Begins on construction; rolls back unless Commit was called.
class Transaction {
public:
    explicit Transaction(Store& store) : store_(store) { store_.Begin(); }
    ~Transaction() {
        if (!done_) {
            try {
                store_.Rollback();
            } catch (...) {
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit() {
        store_.Commit();
        done_ = true;
    }
    void Rollback() {
        store_.Rollback();
        done_ = true;
    }

private:
    Store& store_;
    bool done_ = false;
};

} // namespace server
