#include "engine/Prefs.h"

#include "engine/Log.h"
#include "engine/SetAside.h"

#include <sqlite3.h>

#include <bit>
#include <cmath>
#include <limits>
#include <system_error>
#include <unordered_map>
#include <unordered_set>
#include <variant>

namespace engine {
namespace {

using Value = std::variant<int, float, std::string>;

// The file is written in WAL mode with synchronous=NORMAL: every save is one transaction, so a crash or a
// kill of the process leaves either the previous or the new values and never a damaged file; only a power
// loss can roll back the last few commits (still consistent). FULL would add an fsync to every save, and
// the frame loop saves at the end of any frame that changed something.
constexpr const char* kSchema =
    "CREATE TABLE prefs(\"key\" TEXT PRIMARY KEY NOT NULL, \"type\" TEXT NOT NULL, \"value\") WITHOUT ROWID";

struct Store {
    std::unordered_map<std::string, Value> values;
    std::unordered_set<std::string> dirty; // keys changed or deleted since the last save
    bool wipe = false;                     // DeleteAll is pending: the table is emptied before the dirty keys
    sqlite3* db = nullptr;
    sqlite3_stmt* upsert = nullptr;
    sqlite3_stmt* erase = nullptr;
    std::filesystem::path file;
    bool saveFailing = false; // log a failing save once, not every frame
};

Store& store() {
    static Store s;
    return s;
}

std::uint64_t& commits() {
    static std::uint64_t n = 0;
    return n;
}

void logError(const std::string& message) { Log::Write(LogType::Error, "Prefs: " + message); }

std::string describe(sqlite3* db, int rc) {
    std::string text = sqlite3_errstr(rc);
    if (db) {
        const char* msg = sqlite3_errmsg(db);
        if (msg && text != msg) text += std::string(" (") + msg + ")";
    }
    return text;
}

// A file that is not a store, or a damaged one, is set aside; other failures (locked, no permission, disk)
// leave the file alone.
bool isDamage(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT || primary == SQLITE_FORMAT;
}

struct OpenFailure {
    std::string reason;
    bool damaged = false;
};

void closeDb(Store& s) {
    sqlite3_finalize(s.upsert);
    sqlite3_finalize(s.erase);
    s.upsert = s.erase = nullptr;
    if (s.db) sqlite3_close(s.db);
    s.db = nullptr;
}

int exec(sqlite3* db, const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

// Reads one stored row into a typed value; false for a row no build of ours writes.
bool readRow(sqlite3_stmt* st, Value& out) {
    const unsigned char* typeText = sqlite3_column_text(st, 1);
    std::string type = typeText ? reinterpret_cast<const char*>(typeText) : "";
    int col = sqlite3_column_type(st, 2);
    if (type == "int") {
        if (col != SQLITE_INTEGER) return false;
        sqlite3_int64 v = sqlite3_column_int64(st, 2);
        if (v < std::numeric_limits<int>::min() || v > std::numeric_limits<int>::max()) return false;
        out = static_cast<int>(v);
        return true;
    }
    if (type == "float") {
        if (col == SQLITE_NULL) { // SQLite stores NaN as NULL
            out = std::numeric_limits<float>::quiet_NaN();
            return true;
        }
        if (col != SQLITE_FLOAT && col != SQLITE_INTEGER) return false;
        double d = sqlite3_column_double(st, 2);
        if (std::isfinite(d) && std::fabs(d) > std::numeric_limits<float>::max()) return false;
        out = static_cast<float>(d);
        return true;
    }
    if (type == "string") {
        if (col != SQLITE_TEXT && col != SQLITE_BLOB) return false;
        const void* data = col == SQLITE_TEXT ? static_cast<const void*>(sqlite3_column_text(st, 2))
                                              : sqlite3_column_blob(st, 2);
        int n = sqlite3_column_bytes(st, 2);
        out = std::string(static_cast<const char*>(data ? data : ""), static_cast<size_t>(n));
        return true;
    }
    return false;
}

// Opens the file into s; on failure s holds no database.
bool tryOpen(const std::filesystem::path& file, Store& s, OpenFailure& failure) {
    auto fail = [&](int rc, std::string what) {
        failure.reason = what + ": " + describe(s.db, rc);
        failure.damaged = isDamage(rc);
        closeDb(s);
        return false;
    };
    auto wrongSchema = [&](std::string what) {
        failure.reason = "schema: " + what;
        failure.damaged = true;
        closeDb(s);
        return false;
    };
    int rc = sqlite3_open_v2(file.c_str(), &s.db, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr);
    if (rc != SQLITE_OK) return fail(rc, "open");
    sqlite3_extended_result_codes(s.db, 1);

    // The schema: exactly our one table, or an empty database to create it in. It is read before anything
    // writes, so a file that is not ours is set aside exactly as it was; a non-database fails on this first read.
    std::unordered_set<std::string> columns;
    sqlite3_stmt* st = nullptr;
    if ((rc = sqlite3_prepare_v2(s.db, "SELECT name FROM pragma_table_info('prefs')", -1, &st, nullptr)) != SQLITE_OK)
        return fail(rc, "schema");
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        columns.insert(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) return fail(rc, "schema");
    const bool createTable = columns.empty();
    if (createTable) {
        if ((rc = sqlite3_prepare_v2(s.db, "SELECT count(*) FROM sqlite_master", -1, &st, nullptr)) != SQLITE_OK)
            return fail(rc, "schema");
        rc = sqlite3_step(st);
        sqlite3_int64 objects = rc == SQLITE_ROW ? sqlite3_column_int64(st, 0) : -1;
        sqlite3_finalize(st);
        if (rc != SQLITE_ROW) return fail(rc, "schema");
        if (objects != 0) return wrongSchema("other tables and no preference table");
    } else if (columns != std::unordered_set<std::string>{"key", "type", "value"}) {
        return wrongSchema("unexpected columns in the preference table");
    }
    if ((rc = exec(s.db, "PRAGMA journal_mode=WAL")) != SQLITE_OK) return fail(rc, "journal mode");
    if ((rc = exec(s.db, "PRAGMA synchronous=NORMAL")) != SQLITE_OK) return fail(rc, "synchronous");
    if (createTable && (rc = exec(s.db, kSchema)) != SQLITE_OK) return fail(rc, "create table");

    if ((rc = sqlite3_prepare_v2(s.db, "SELECT \"key\", \"type\", \"value\" FROM prefs", -1, &st, nullptr)) != SQLITE_OK)
        return fail(rc, "read");
    int badRows = 0;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        const char* key = reinterpret_cast<const char*>(sqlite3_column_text(st, 0));
        Value v;
        if (key && readRow(st, v))
            s.values[std::string(key, static_cast<size_t>(sqlite3_column_bytes(st, 0)))] = std::move(v);
        else
            ++badRows;
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE) {
        s.values.clear();
        return fail(rc, "read");
    }
    // A row with an unknown type or a value out of range is skipped rather than losing every other key.
    if (badRows) logError(std::to_string(badRows) + " unreadable rows skipped in " + file.string());

    if ((rc = sqlite3_prepare_v3(s.db, "INSERT OR REPLACE INTO prefs(\"key\", \"type\", \"value\") VALUES(?1, ?2, ?3)",
                                 -1, SQLITE_PREPARE_PERSISTENT, &s.upsert, nullptr)) != SQLITE_OK)
        return fail(rc, "prepare");
    if ((rc = sqlite3_prepare_v3(s.db, "DELETE FROM prefs WHERE \"key\" = ?1", -1, SQLITE_PREPARE_PERSISTENT,
                                 &s.erase, nullptr)) != SQLITE_OK)
        return fail(rc, "prepare");
    s.file = file;
    return true;
}

// Renames the file (and the journal files beside it) out of the way; false when it could not be moved.
bool setAside(const std::filesystem::path& file) {
    const std::filesystem::path target = SetAsideFile(file);
    if (target.empty()) return false;
    logError("the store " + file.string() + " was unusable and was set aside as " + target.string());
    return true;
}

bool sameValue(const Value& a, const Value& b) {
    if (a.index() != b.index()) return false;
    if (auto* f = std::get_if<float>(&a)) return std::bit_cast<std::uint32_t>(*f) == std::bit_cast<std::uint32_t>(std::get<float>(b));
    return a == b;
}

void set(const std::string& key, Value v) {
    Store& s = store();
    auto it = s.values.find(key);
    if (it != s.values.end()) {
        if (sameValue(it->second, v)) return; // the frame loop would otherwise rewrite unchanged keys
        it->second = std::move(v);
    } else {
        s.values.emplace(key, std::move(v));
    }
    s.dirty.insert(key);
}

template <class T>
T get(const std::string& key, const T& fallback) {
    Store& s = store();
    auto it = s.values.find(key);
    if (it == s.values.end()) return fallback;
    const T* v = std::get_if<T>(&it->second);
    return v ? *v : fallback;
}

bool bindValue(sqlite3_stmt* st, const Value& v) {
    int rc = SQLITE_OK;
    if (auto* i = std::get_if<int>(&v)) {
        rc = sqlite3_bind_text(st, 2, "int", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_int(st, 3, *i);
    } else if (auto* f = std::get_if<float>(&v)) {
        rc = sqlite3_bind_text(st, 2, "float", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_double(st, 3, static_cast<double>(*f));
    } else {
        const std::string& text = std::get<std::string>(v);
        rc = sqlite3_bind_text(st, 2, "string", -1, SQLITE_STATIC);
        if (rc == SQLITE_OK) rc = sqlite3_bind_text64(st, 3, text.data(), text.size(), SQLITE_STATIC, SQLITE_UTF8);
    }
    return rc == SQLITE_OK;
}

int bindKey(sqlite3_stmt* st, const std::string& key) {
    return sqlite3_bind_text64(st, 1, key.data(), key.size(), SQLITE_STATIC, SQLITE_UTF8);
}

// Runs one statement; returns its result code (SQLITE_DONE on success).
int runStatement(sqlite3_stmt* st) {
    int rc = sqlite3_step(st);
    sqlite3_reset(st);
    sqlite3_clear_bindings(st);
    return rc;
}

// Writes the pending changes in one transaction; returns an empty text or the reason of the failure.
std::string writePending(Store& s) {
    int rc = exec(s.db, "BEGIN IMMEDIATE");
    if (rc != SQLITE_OK) return "begin: " + describe(s.db, rc);
    auto abort = [&](const char* what, int code) {
        std::string reason = std::string(what) + ": " + describe(s.db, code);
        if (!sqlite3_get_autocommit(s.db)) exec(s.db, "ROLLBACK");
        return reason;
    };
    if (s.wipe && (rc = exec(s.db, "DELETE FROM prefs")) != SQLITE_OK) return abort("delete all", rc);
    for (const std::string& key : s.dirty) {
        auto it = s.values.find(key);
        if (it == s.values.end()) {
            if ((rc = bindKey(s.erase, key)) != SQLITE_OK) return abort("bind", rc);
            if ((rc = runStatement(s.erase)) != SQLITE_DONE) return abort("delete", rc);
        } else {
            if ((rc = bindKey(s.upsert, key)) != SQLITE_OK || !bindValue(s.upsert, it->second)) {
                sqlite3_reset(s.upsert);
                return abort("bind", rc == SQLITE_OK ? SQLITE_TOOBIG : rc);
            }
            if ((rc = runStatement(s.upsert)) != SQLITE_DONE) return abort("write", rc);
        }
    }
    if ((rc = exec(s.db, "COMMIT")) != SQLITE_OK) return abort("commit", rc);
    return {};
}

} // namespace

void Prefs::OpenFile(const std::filesystem::path& file) {
    Close();
    Store& s = store();
    std::error_code ec;
    if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
    OpenFailure failure;
    if (tryOpen(file, s, failure)) return;
    if (failure.damaged) {
        logError("cannot read " + file.string() + ": " + failure.reason);
        if (setAside(file)) {
            OpenFailure again;
            if (tryOpen(file, s, again)) return;
            failure = again;
        }
    }
    // The file is left as it is; this run keeps its preferences in memory only.
    logError("cannot use " + file.string() + " (" + failure.reason + "); preferences stay in memory for this run");
}

void Prefs::OpenInMemory() { Close(); }

void Prefs::Close() {
    Store& s = store();
    if (s.db) Save();
    closeDb(s);
    s = Store{};
}

void Prefs::SetInt(const std::string& key, int value) { set(key, value); }
void Prefs::SetFloat(const std::string& key, float value) { set(key, value); }
void Prefs::SetString(const std::string& key, const std::string& value) { set(key, value); }
int Prefs::GetInt(const std::string& key, int defaultValue) { return get(key, defaultValue); }
float Prefs::GetFloat(const std::string& key, float defaultValue) { return get(key, defaultValue); }
std::string Prefs::GetString(const std::string& key, const std::string& defaultValue) { return get(key, defaultValue); }
bool Prefs::HasKey(const std::string& key) { return store().values.count(key) != 0; }

void Prefs::DeleteKey(const std::string& key) {
    Store& s = store();
    if (s.values.erase(key)) s.dirty.insert(key);
}

void Prefs::DeleteAll() {
    Store& s = store();
    s.values.clear();
    s.dirty.clear(); // the wipe covers every earlier change
    s.wipe = true;
}

void Prefs::Save() {
    Store& s = store();
    if (!Dirty()) return;
    if (!s.db) { // in memory: nothing to write to
        s.dirty.clear();
        s.wipe = false;
        return;
    }
    std::string failure = writePending(s);
    if (!failure.empty()) {
        if (!s.saveFailing) logError("save to " + s.file.string() + " failed, will retry: " + failure);
        s.saveFailing = true;
        return;
    }
    if (s.saveFailing) Log::Write(LogType::Warning, "Prefs: saving to " + s.file.string() + " works again");
    s.saveFailing = false;
    s.dirty.clear();
    s.wipe = false;
    ++commits();
}

void Prefs::Flush() {
    Save();
    Store& s = store();
    if (!s.db) return;
    // A checkpoint syncs the log and then the database file: every commit so far is on storage.
    int rc = sqlite3_wal_checkpoint_v2(s.db, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK && rc != SQLITE_BUSY) logError("flush of " + s.file.string() + " failed: " + describe(s.db, rc));
}

bool Prefs::Dirty() {
    const Store& s = store();
    return s.wipe || !s.dirty.empty();
}

void Prefs::SaveIfDirty() {
    if (Dirty()) Save();
}

std::filesystem::path Prefs::File() { return store().file; }
std::uint64_t Prefs::CommitCount() { return commits(); }

} // namespace engine
