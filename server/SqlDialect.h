// The store's statements are written once, in SQLite's dialect; PostgreSQL's engine runs them through
// this mapping: `?` and `?N` placeholders become `$N`, INSERT OR IGNORE becomes ON CONFLICT DO NOTHING, and
// the schema's types take PostgreSQL's names (64-bit integers, doubles, a `rowid` column of insertion
// order on every table, as SQLite has).
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace server {

struct PostgresSql {
    std::string text;
    int parameters = 0;      // the highest placeholder number
    std::vector<bool> used;  // by number less one: whether the text names it (SQLite binds unnamed ones too)
};

/// A statement (or several, for the schema) in PostgreSQL's dialect. Texts inside quotes stay as they
/// are. A statement no mapping can carry over (INSERT OR REPLACE, COLLATE NOCASE) gives a StoreError.
PostgresSql ToPostgres(std::string_view sqlite);
/// A migration of the schema: the statement mapping and the table definitions' types.
std::string ToPostgresSchema(std::string_view sqlite);

} // namespace server
