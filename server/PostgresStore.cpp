// The store's PostgreSQL engine (libpq): statements prepared once per connection by their text, values
// sent as texts whose types the server infers from the statement, every writing transaction
// serializable, the schema's version kept in a table of the world.
#include <libpq-fe.h>

#include <chrono>
#include <cstdlib>
#include <map>
#include <optional>
#include <vector>

#include "server/SqlDialect.h"
#include "server/Store.h"
#include "server/StoreSchema.h"

namespace server {

namespace {

// Where the connection goes, for messages: never its password.
std::string Where(PGconn* conn) {
    const char* host = PQhost(conn);
    const char* port = PQport(conn);
    const char* db = PQdb(conn);
    return std::string("postgresql://") + (host && *host ? host : "localhost") + ":" + (port && *port ? port : "5432") +
           "/" + (db ? db : "");
}

[[noreturn]] void Fail(PGconn* conn, const PGresult* result, std::string_view what) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    std::string message = result ? PQresultErrorMessage(result) : PQerrorMessage(conn);
    while (!message.empty() && (message.back() == '\n' || message.back() == ' ')) message.pop_back();
    const std::string text = std::string(what) + ": " + message;
    // a serialization failure or a deadlock: another transaction won, this one may run again
    if (state && (std::string_view(state) == "40001" || std::string_view(state) == "40P01")) throw StoreConflict(text);
    // disk_full: the database server has no room left where it keeps the world
    if (state && std::string_view(state) == "53100")
        throw StoreFull(Where(conn) + ": no space is left on the database server's disk (" + text + ")");
    throw StoreError(text);
}

struct ResultDeleter {
    void operator()(PGresult* r) const { PQclear(r); }
};
using Result = std::unique_ptr<PGresult, ResultDeleter>;

class PostgresEngine;

class PostgresStatement final : public StatementEngine {
public:
    PostgresStatement(PostgresEngine& engine, std::string sql, int parameters)
        : engine_(engine), sql_(std::move(sql)), values_(static_cast<size_t>(parameters)) {}

    void Bind(int index, std::int64_t value) override { Slot(index) = std::to_string(value); }
    void Bind(int index, double value) override {
        char text[40];
        std::snprintf(text, sizeof text, "%.17g", value);
        Slot(index) = text;
    }
    void Bind(int index, std::string_view text) override { Slot(index) = std::string(text); }
    void BindNull(int index) override { Slot(index).reset(); }
    bool Step() override;
    void Reset() override {
        result_.reset();
        row_ = -1;
        for (auto& value : values_) value.reset();
    }
    std::int64_t Int(int column) const override;
    double Real(int column) const override {
        const char* text = Value(column);
        return text ? std::strtod(text, nullptr) : 0.0;
    }
    std::string Text(int column) const override {
        const char* text = Value(column);
        return text ? std::string(text, static_cast<size_t>(PQgetlength(result_.get(), row_, column))) : std::string();
    }
    bool IsNull(int column) const override { return Value(column) == nullptr; }

private:
    std::optional<std::string>& Slot(int index) {
        if (index < 1 || static_cast<size_t>(index) > values_.size()) throw StoreError("bind: column index out of range");
        return values_[static_cast<size_t>(index - 1)];
    }
    const char* Value(int column) const {
        if (!result_ || row_ < 0 || row_ >= PQntuples(result_.get()) || column < 0 || column >= PQnfields(result_.get()))
            return nullptr;
        if (PQgetisnull(result_.get(), row_, column)) return nullptr;
        return PQgetvalue(result_.get(), row_, column);
    }

    PostgresEngine& engine_;
    std::string sql_; // by its text: a connection made again prepares it anew
    std::vector<std::optional<std::string>> values_;
    Result result_;
    int row_ = -1;
};

class PostgresEngine final : public StoreEngine {
public:
    PostgresEngine(const std::string& uri, bool readOnly);
    ~PostgresEngine() override { PQfinish(conn_); }

    StatementHandle Prepare(std::string_view sql) override;
    void Exec(std::string_view sql) override;
    void Begin() override;
    void Commit() override;
    void Rollback() override;
    int Changes() const override { return changes_; }
    int SchemaVersion() const override { return version_; }
    std::vector<std::string> TablesWithColumn(std::string_view column) override {
        // the world's own schema, the first the connection searches
        auto st = Prepare("SELECT c.table_name FROM information_schema.columns c JOIN information_schema.tables t "
                          "ON t.table_schema = c.table_schema AND t.table_name = c.table_name "
                          "WHERE c.table_schema = current_schema() AND c.column_name = ? AND t.table_type = 'BASE TABLE' "
                          "ORDER BY (quote_ident(c.table_schema) || '.' || quote_ident(c.table_name))::regclass::oid");
        st->Bind(1, column);
        std::vector<std::string> tables;
        while (st->Step()) tables.push_back(st->Text(0));
        return tables;
    }

    /// Runs a statement, prepared on this connection first where it was not; the rows come whole.
    Result Run(const std::string& sql, const std::vector<std::optional<std::string>>& values);

private:
    struct Prepared {
        std::string name;
        int parameters = 0;
    };
    const Prepared& Ready(std::string_view sql);
    template <class F> auto Connected(F&& f);
    void Reconnect();
    void Migrate();
    void Counted(const PGresult* result);
    std::int64_t Number(std::string_view sql);

    PGconn* conn_ = nullptr;
    bool readOnly_ = false;
    int version_ = 0;
    int changes_ = 0;
    bool inTransaction_ = false;
    std::uint64_t names_ = 0; // never reused, so that no name of a lost connection means another statement
    std::map<std::string, Prepared, std::less<>> prepared_;
};

bool PostgresStatement::Step() {
    if (!result_) {
        result_ = engine_.Run(sql_, values_);
        row_ = -1;
    }
    ++row_;
    return row_ < PQntuples(result_.get());
}

std::int64_t PostgresStatement::Int(int column) const {
    const char* text = Value(column);
    if (!text) return 0;
    // a truth value reads as SQLite's 1 or 0, a decimal (an average, a sum of numerics) as its whole part
    if (text[0] == 't' && text[1] == 0) return 1;
    if (text[0] == 'f' && text[1] == 0) return 0;
    char* end = nullptr;
    const long long value = std::strtoll(text, &end, 10);
    if (end && *end == '.') return static_cast<std::int64_t>(std::strtod(text, nullptr));
    return value;
}

PostgresEngine::PostgresEngine(const std::string& uri, bool readOnly) : readOnly_(readOnly) {
    conn_ = PQconnectdb(uri.c_str());
    if (!conn_) throw StoreError("postgresql: out of memory");
    try {
        if (PQstatus(conn_) != CONNECTION_OK) Fail(conn_, nullptr, Where(conn_) + ": cannot connect");
        // notices (a table that exists already) are no news to the log
        PQsetNoticeProcessor(conn_, [](void*, const char*) {}, nullptr);
        Exec("SET client_min_messages = warning");
        if (readOnly_) Exec("SET default_transaction_read_only = on");
        if (readOnly_)
            version_ = static_cast<int>(Number("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
        else
            Migrate();
    } catch (const StoreError& e) {
        const std::string where = Where(conn_);
        PQfinish(conn_);
        conn_ = nullptr;
        const std::string text = e.what();
        if (text.starts_with("postgresql://")) throw;
        throw StoreError(where + ": " + text);
    }
}

std::int64_t PostgresEngine::Number(std::string_view sql) {
    auto st = Prepare(sql);
    return st->Step() ? st->Int(0) : 0;
}

// Servers starting at once on one world migrate it one after another: the first brings it up to date,
// the others find it so.
void PostgresEngine::Migrate() {
    Exec("SELECT pg_advisory_lock(hashtext('halberd schema ' || COALESCE(current_schema(), '')))");
    struct Unlock {
        PostgresEngine* self;
        ~Unlock() {
            PQclear(PQexec(self->conn_, "SELECT pg_advisory_unlock(hashtext('halberd schema ' || "
                                        "COALESCE(current_schema(), '')))"));
        }
    } unlock{this};
    Exec("CREATE TABLE IF NOT EXISTS schema_migrations (version BIGINT PRIMARY KEY, applied_at BIGINT NOT NULL)");
    // the SQLite functions the statements use that PostgreSQL names otherwise
    Exec("CREATE OR REPLACE FUNCTION instr(text, text) RETURNS bigint LANGUAGE sql IMMUTABLE AS "
         "'SELECT strpos($1, $2)::bigint'");
    version_ = static_cast<int>(Number("SELECT COALESCE(MAX(version), 0) FROM schema_migrations"));
    MigrateSchema(*this, version_, [this](std::string_view migration, int next) {
        Exec(ToPostgresSchema(migration));
        auto record = Prepare("INSERT INTO schema_migrations (version, applied_at) VALUES (?, ?)");
        record->Bind(1, static_cast<std::int64_t>(next));
        record->Bind(2, static_cast<std::int64_t>(std::chrono::duration_cast<std::chrono::seconds>(
                            std::chrono::system_clock::now().time_since_epoch())
                            .count()));
        record->Step();
    });
}

const PostgresEngine::Prepared& PostgresEngine::Ready(std::string_view sql) {
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) return it->second;
    const PostgresSql mapped = ToPostgres(sql);
    Prepared prepared{"s" + std::to_string(++names_), mapped.parameters};
    // the server infers each named value's type from the statement; one the text leaves out is a text
    constexpr Oid kText = 25;
    std::vector<Oid> types(static_cast<size_t>(mapped.parameters), 0);
    for (size_t i = 0; i < types.size(); ++i)
        if (!mapped.used[i]) types[i] = kText;
    Result result(PQprepare(conn_, prepared.name.c_str(), mapped.text.c_str(), mapped.parameters, types.data()));
    if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK)
        Fail(conn_, result.get(), "prepare \"" + std::string(sql.substr(0, 160)) + "\"");
    return prepared_.emplace(std::string(sql), std::move(prepared)).first->second;
}

// Outside a transaction a connection the server dropped (a restart of PostgreSQL) is made again, its
// statements with it: before a statement when it is known lost, and once more for a statement that
// found it lost. Inside one the transaction went with the connection, and the request with it.
template <class F> auto PostgresEngine::Connected(F&& f) {
    if (!inTransaction_ && PQstatus(conn_) != CONNECTION_OK) Reconnect();
    try {
        return f();
    } catch (const StoreError&) {
        if (inTransaction_ || PQstatus(conn_) == CONNECTION_OK) throw;
    }
    Reconnect();
    return f();
}

void PostgresEngine::Reconnect() {
    PQreset(conn_);
    if (PQstatus(conn_) != CONNECTION_OK) Fail(conn_, nullptr, Where(conn_) + ": connection lost");
    prepared_.clear();
    // sent as they stand: a connection lost again here is not made a third time
    auto set = [this](const char* setting) {
        Result result(PQexec(conn_, setting));
        if (!result || PQresultStatus(result.get()) != PGRES_COMMAND_OK) Fail(conn_, result.get(), "exec");
    };
    set("SET client_min_messages = warning");
    if (readOnly_) set("SET default_transaction_read_only = on");
}

StatementHandle PostgresEngine::Prepare(std::string_view sql) {
    const int parameters = Connected([&] { return Ready(sql).parameters; });
    return StatementHandle(new PostgresStatement(*this, std::string(sql), parameters));
}

void PostgresEngine::Counted(const PGresult* result) {
    // as SQLite counts: only the rows a write changed
    const std::string_view status = PQcmdStatus(const_cast<PGresult*>(result));
    if (status.starts_with("INSERT") || status.starts_with("UPDATE") || status.starts_with("DELETE"))
        changes_ = std::atoi(PQcmdTuples(const_cast<PGresult*>(result)));
}

namespace {

void Check(PGconn* conn, const Result& result, std::string_view what) {
    if (!result) Fail(conn, nullptr, what);
    const auto status = PQresultStatus(result.get());
    if (status != PGRES_COMMAND_OK && status != PGRES_TUPLES_OK) Fail(conn, result.get(), what);
}

} // namespace

Result PostgresEngine::Run(const std::string& sql, const std::vector<std::optional<std::string>>& values) {
    std::vector<const char*> texts;
    texts.reserve(values.size());
    for (const auto& value : values) texts.push_back(value ? value->c_str() : nullptr);
    Result result = Connected([&] {
        const Prepared& prepared = Ready(sql);
        Result sent(PQexecPrepared(conn_, prepared.name.c_str(), static_cast<int>(texts.size()), texts.data(), nullptr,
                                   nullptr, 0));
        Check(conn_, sent, "step");
        return sent;
    });
    Counted(result.get());
    return result;
}

void PostgresEngine::Exec(std::string_view sql) {
    const std::string text(sql);
    Result result = Connected([&] {
        Result sent(PQexec(conn_, text.c_str()));
        Check(conn_, sent, "exec");
        return sent;
    });
    Counted(result.get());
}

void PostgresEngine::Begin() {
    Exec(readOnly_ ? "BEGIN ISOLATION LEVEL REPEATABLE READ READ ONLY" : "BEGIN ISOLATION LEVEL SERIALIZABLE");
    inTransaction_ = true;
}

// A commit is never sent again: on a connection lost under it the transaction may or may not have been kept.
void PostgresEngine::Commit() {
    struct Ended {
        bool& in;
        ~Ended() { in = false; }
    } ended{inTransaction_};
    Exec("COMMIT");
}

void PostgresEngine::Rollback() {
    inTransaction_ = false;
    // a lost connection took its transaction with it
    if (PQstatus(conn_) == CONNECTION_OK && PQtransactionStatus(conn_) != PQTRANS_IDLE) Exec("ROLLBACK");
}

} // namespace

std::unique_ptr<StoreEngine> OpenPostgresEngine(const std::string& uri, bool readOnly) {
    return std::make_unique<PostgresEngine>(uri, readOnly);
}

} // namespace server
