#include "server/Rehearsal.h"

#include <cstdint>
#include <limits>
#include <map>
#include <optional>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

namespace server {

namespace {

// What the request saw of one read: a step (1: a row came, 0: no more) or a column's value.
struct Seen {
    enum class Kind : std::uint8_t { Step, Int, Real, Text, Null } kind;
    int column;
    StoreValue value;
};

// One statement run: a write as it was bound, or a read with everything the request took of it.
struct Run {
    std::string sql;
    std::vector<std::pair<int, StoreValue>> values;
    bool write;
    std::vector<Seen> seen;
    // the rows the request took a write to change (it asked), checked when the write is replayed
    std::optional<int> changes = std::nullopt;
};

class CannotRehearse : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

} // namespace

struct Rehearsal::Log {
    explicit Log(Store& r) : reader(r) {}
    Store& reader;
    std::vector<Run> runs;
    size_t writes = 0;
    bool spoiled = false;

    // A handler that catches what it calls may swallow this: the mark stays.
    [[noreturn]] void Spoil(const char* why) {
        spoiled = true;
        throw CannotRehearse(why);
    }
};

namespace {

constexpr size_t kNoRun = std::numeric_limits<size_t>::max();

void BindTo(Statement& st, int index, const StoreValue& value) {
    if (const auto* i = std::get_if<std::int64_t>(&value)) st.Bind(index, *i);
    else if (const auto* d = std::get_if<double>(&value)) st.Bind(index, *d);
    else if (const auto* t = std::get_if<std::string>(&value)) st.Bind(index, std::string_view(*t));
    else st.BindNull(index);
}

class RehearsedStatement final : public StatementEngine {
public:
    RehearsedStatement(Rehearsal::Log& log, std::string_view sql)
        : log_(log), sql_(sql), reading_(new Statement(log.reader.Prepare(sql))), write_(!reading_->OnlyReads()) {}

    void Bind(int index, std::int64_t value) override { Keep(index, value); }
    void Bind(int index, double value) override { Keep(index, value); }
    void Bind(int index, std::string_view text) override { Keep(index, std::string(text)); }
    void BindNull(int index) override { Keep(index, nullptr); }

    bool Step() override {
        if (write_) {
            // held back: a write gives no rows (one that does fails its replay)
            log_.runs.push_back({sql_, Values(), true, {}});
            ++log_.writes;
            return false;
        }
        if (run_ == kNoRun) {
            log_.runs.push_back({sql_, Values(), false, {}});
            run_ = log_.runs.size() - 1;
            writesBefore_ = log_.writes;
        } else if (writesBefore_ != log_.writes) {
            // its rows would be read again at its start in the replay, before those writes
            log_.Spoil("a read went on across a write");
        }
        const bool row = reading_->Step();
        Note(Seen::Kind::Step, -1, std::int64_t{row});
        if (!row) run_ = kNoRun; // a step after the last starts the statement again
        return row;
    }
    void Reset() override {
        if (!write_) reading_->Reset();
        run_ = kNoRun;
        values_.clear();
    }
    std::int64_t Int(int column) const override {
        const std::int64_t value = Reading().Int(column);
        Note(Seen::Kind::Int, column, value);
        return value;
    }
    double Real(int column) const override {
        const double value = Reading().Real(column);
        Note(Seen::Kind::Real, column, value);
        return value;
    }
    std::string Text(int column) const override {
        std::string value = Reading().Text(column);
        Note(Seen::Kind::Text, column, value);
        return value;
    }
    bool IsNull(int column) const override {
        const bool value = Reading().IsNull(column);
        Note(Seen::Kind::Null, column, std::int64_t{value});
        return value;
    }
    bool OnlyReads() const override { return !write_; }

private:
    void Keep(int index, StoreValue value) {
        if (!write_) BindTo(*reading_, index, value);
        values_[index] = std::move(value);
    }
    std::vector<std::pair<int, StoreValue>> Values() const { return {values_.begin(), values_.end()}; }
    const Statement& Reading() const {
        if (write_ || run_ == kNoRun) log_.Spoil("a row taken that no step gave");
        return *reading_;
    }
    void Note(Seen::Kind kind, int column, StoreValue value) const {
        log_.runs[run_].seen.push_back({kind, column, std::move(value)});
    }

    Rehearsal::Log& log_;
    std::string sql_;
    std::unique_ptr<Statement> reading_;
    bool write_;
    std::map<int, StoreValue> values_;
    size_t run_ = kNoRun;
    size_t writesBefore_ = 0;
};

// What the rehearsal cannot hold back or answer for.
class RehearsedEngine final : public StoreEngine {
public:
    explicit RehearsedEngine(std::shared_ptr<Rehearsal::Log> log) : log_(std::move(log)) {}
    StatementHandle Prepare(std::string_view sql) override {
        return StatementHandle(new RehearsedStatement(*log_, sql));
    }
    void Exec(std::string_view) override { log_->Spoil("a statement run unprepared"); }
    void Begin() override { log_->Spoil("a transaction of its own"); }
    void Commit() override { log_->Spoil("a transaction of its own"); }
    void Rollback() override { log_->Spoil("a transaction of its own"); }
    // A write held back changed no rows as far as the request can tell: its replay checks that it
    // changes none there either (a write that does change rows runs at the writer).
    int Changes() const override {
        if (log_->runs.empty() || !log_->runs.back().write) log_->Spoil("changed rows counted after a read");
        log_->runs.back().changes = 0;
        return 0;
    }
    int SchemaVersion() const override { return log_->reader.SchemaVersion(); }
    std::vector<std::string> TablesWithColumn(std::string_view column) override {
        return log_->reader.TablesWithColumn(column);
    }

private:
    std::shared_ptr<Rehearsal::Log> log_;
};

bool Matches(const Statement& st, const Seen& seen) {
    switch (seen.kind) {
    case Seen::Kind::Int: return st.Int(seen.column) == std::get<std::int64_t>(seen.value);
    case Seen::Kind::Real: return st.Real(seen.column) == std::get<double>(seen.value);
    case Seen::Kind::Text: return st.TextIs(seen.column, std::get<std::string>(seen.value));
    case Seen::Kind::Null: return st.IsNull(seen.column) == (std::get<std::int64_t>(seen.value) != 0);
    case Seen::Kind::Step: break;
    }
    return false;
}

} // namespace

Rehearsal::Rehearsal(Store& reader)
    : log_(std::make_shared<Log>(reader)), store_(std::make_unique<Store>(std::make_unique<RehearsedEngine>(log_))) {}

Rehearsal::~Rehearsal() = default;

bool Rehearsal::spoiled() const { return log_->spoiled; }

bool Rehearsal::writes() const { return log_->writes > 0; }

bool Rehearsal::Replay(Store& writer) const {
    if (log_->spoiled) return false;
    for (const Run& run : log_->runs) {
        Statement st = writer.Prepare(run.sql);
        for (const auto& [index, value] : run.values) BindTo(st, index, value);
        if (run.write) {
            if (st.Step()) return false;
            if (run.changes && writer.Changes() != *run.changes) return false;
            continue;
        }
        for (const Seen& seen : run.seen) {
            if (seen.kind == Seen::Kind::Step) {
                if (st.Step() != (std::get<std::int64_t>(seen.value) != 0)) return false;
            } else if (!Matches(st, seen)) {
                return false;
            }
        }
    }
    return true;
}

} // namespace server
