// The server's SQLite database: one file (or memory for tests), write-ahead log, the schema brought up
// to date by ordered migrations, and statements that take their values only as bound parameters. One
// connection writes; further read-only connections read the last committed state beside it.
#pragma once

#include <cstdint>
#include <filesystem>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace server {

/// A database failure; the request that met it is rolled back.
class StoreError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

using StoreValue = std::variant<std::nullptr_t, std::int64_t, double, std::string>;

/// One prepared statement. Values are bound by position (1-based), never written into the SQL.
class Statement {
public:
    Statement(sqlite3* db, std::string_view sql);
    /// Borrows a statement the store keeps prepared; it is reset, not finalised, when this ends.
    Statement(sqlite3* db, sqlite3_stmt* kept, bool* inUse);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    Statement& Bind(int index, std::int64_t value);
    Statement& Bind(int index, int value) { return Bind(index, static_cast<std::int64_t>(value)); }
    Statement& Bind(int index, double value);
    Statement& Bind(int index, std::string_view text);
    Statement& Bind(int index, const char* text) { return Bind(index, std::string_view(text)); }
    Statement& Bind(int index, const std::string& text) { return Bind(index, std::string_view(text)); }
    Statement& BindNull(int index);

    /// Runs to the next row; false when there is none.
    bool Step();
    /// Runs a statement that returns no rows.
    void Run();
    void Reset();

    std::int64_t Int(int column) const;
    double Real(int column) const;
    std::string Text(int column) const;
    bool IsNull(int column) const;

private:
    sqlite3* db_;
    sqlite3_stmt* st_ = nullptr;
    bool* inUse_ = nullptr; // set for a borrowed statement
};

class Store {
public:
    /// Opens (creating when absent) the database file and migrates it; ":memory:" for a private one.
    /// A file that is no database, comes from a newer schema, is read-only or damaged is refused with a
    /// StoreError naming the file.
    explicit Store(const std::filesystem::path& file);
    /// A read-only connection to a file a writing Store has opened, checked and migrated: a write through
    /// it fails. Reads in its transactions see one committed state.
    struct ReadOnly {};
    Store(const std::filesystem::path& file, ReadOnly);
    ~Store();
    Store(const Store&) = delete;
    Store& operator=(const Store&) = delete;

    /// The schema version the file is at after opening (the number of migrations applied).
    int SchemaVersion() const { return version_; }
    static int LatestSchemaVersion();

    /// A statement of one SQL command. Statements are kept prepared by their text and reused.
    Statement Prepare(std::string_view sql);
    void Exec(std::string_view sql);

    /// Begins a transaction: a writing connection takes the database's write lock at once, a read-only
    /// one reads from its first statement on.
    void Begin();
    void Commit();
    void Rollback();

    /// Rows changed by the last statement.
    int Changes() const;

private:
    void Migrate();
    struct Kept {
        sqlite3_stmt* statement = nullptr;
        bool inUse = false;
    };

    void Open(const std::filesystem::path& file, int flags);

    sqlite3* db_ = nullptr;
    bool readOnly_ = false;
    int version_ = 0;
    std::map<std::string, std::unique_ptr<Kept>, std::less<>> kept_;
};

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

/// One server at a time on a database file: a second one would split the players' chat and live state
/// between two processes. Held from construction (a StoreError naming the file when another holds it)
/// until destruction, or the end of the process; nothing for ":memory:".
class DatabaseLock {
public:
    explicit DatabaseLock(const std::filesystem::path& file);
    ~DatabaseLock();
    DatabaseLock(const DatabaseLock&) = delete;
    DatabaseLock& operator=(const DatabaseLock&) = delete;

private:
    int fd_ = -1;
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

private:
    Store& store_;
    bool done_ = false;
};

} // namespace server
