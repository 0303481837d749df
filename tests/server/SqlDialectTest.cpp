// The statements written in SQLite's dialect as PostgreSQL's engine sends them.
#include <gtest/gtest.h>

#include "server/SqlDialect.h"
#include "server/Store.h"

namespace {

TEST(SqlDialect, PlaceholdersAndConflictClausesTakePostgresForms) {
    struct Case {
        const char* sqlite;
        const char* postgres;
        int parameters;
    } cases[] = {
        {"SELECT a FROM t WHERE b = ? AND c = ?", "SELECT a FROM t WHERE b = $1 AND c = $2", 2},
        // numbered ones keep their number, a bare one after them takes the next
        {"UPDATE t SET a = ?2, b = ?1 WHERE c = ?2 AND d = ?", "UPDATE t SET a = $2, b = $1 WHERE c = $2 AND d = $3", 3},
        {"SELECT ?12", "SELECT $12", 12},
        // a question mark inside a text or a quoted name is no placeholder
        {"SELECT 'what?', \"odd?name\" FROM t WHERE a = ?", "SELECT 'what?', \"odd?name\" FROM t WHERE a = $1", 1},
        {"SELECT 'it''s ?' WHERE a = ?", "SELECT 'it''s ?' WHERE a = $1", 1},
        {"INSERT OR IGNORE INTO tags (p, t) VALUES (?, ?)", "INSERT INTO tags (p, t) VALUES ($1, $2) ON CONFLICT DO NOTHING", 2},
        {"insert or ignore into tags (p) values (?);", "insert into tags (p) values ($1) ON CONFLICT DO NOTHING;", 1},
        {"INSERT INTO t (a) VALUES (?) ON CONFLICT (a) DO UPDATE SET b = excluded.b",
         "INSERT INTO t (a) VALUES ($1) ON CONFLICT (a) DO UPDATE SET b = excluded.b", 1},
        {"BEGIN IMMEDIATE", "BEGIN", 0},
    };
    for (const auto& c : cases) {
        const server::PostgresSql out = server::ToPostgres(c.sqlite);
        EXPECT_EQ(out.text, c.postgres) << c.sqlite;
        EXPECT_EQ(out.parameters, c.parameters) << c.sqlite;
    }
    // a value bound but never named (SQLite takes it) is known as such, to be given a type
    EXPECT_EQ(server::ToPostgres("SELECT a FROM t WHERE b = ?1 OR c = ?3").used, (std::vector<bool>{true, false, true}));
}

TEST(SqlDialect, StatementsWithNoPostgresFormAreRefusedRatherThanRunDifferently) {
    for (const char* sql : {"INSERT OR REPLACE INTO t (a) VALUES (?)", "SELECT a FROM t WHERE b = ? COLLATE NOCASE"})
        EXPECT_THROW(server::ToPostgres(sql), server::StoreError) << sql;
}

TEST(SqlDialect, TheSchemaTakesSixtyFourBitIntegersAndARowOrderOnEveryTable) {
    const std::string out = server::ToPostgresSchema(
        "CREATE TABLE log (\n    id INTEGER PRIMARY KEY AUTOINCREMENT,\n    n INTEGER NOT NULL DEFAULT 0,\n"
        "    x REAL NOT NULL,\n    note TEXT NOT NULL DEFAULT 'INTEGER'\n);\n"
        "CREATE TABLE claims (id INTEGER PRIMARY KEY, at INTEGER NOT NULL);\n"
        "ALTER TABLE log ADD COLUMN k INTEGER NOT NULL DEFAULT 0;\n"
        "CREATE INDEX log_n ON log(n DESC);");
    EXPECT_EQ(out, "CREATE TABLE log (\n    id BIGSERIAL PRIMARY KEY,\n    n BIGINT NOT NULL DEFAULT 0,\n"
                   "    x DOUBLE PRECISION NOT NULL,\n    note TEXT NOT NULL DEFAULT 'INTEGER',\n    rowid BIGSERIAL\n);\n"
                   "CREATE TABLE claims (id BIGSERIAL PRIMARY KEY, at BIGINT NOT NULL,\n    rowid BIGSERIAL);\n"
                   "ALTER TABLE log ADD COLUMN k BIGINT NOT NULL DEFAULT 0;\n"
                   "CREATE INDEX log_n ON log(n DESC);");
}

} // namespace
