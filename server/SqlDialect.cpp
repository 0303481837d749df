/*
 * Rewrites SQL text from SQLite's dialect to PostgreSQL's by tokens, with no parser behind it. The
 * text is first cut into words, quoted pieces and single other characters; each mapping then walks
 * that list once, copies what it does not know unchanged, and looks ahead by words to recognise a
 * phrase. The schema mapping changes types and table definitions first and passes its result
 * through the statement mapping, so both rule sets apply to a migration. Nothing is kept between
 * calls; a construct that cannot be carried over ends in a StoreError.
 */
#include "server/SqlDialect.h"

#include <cctype>
#include <initializer_list>
#include <vector>

#include "server/Store.h"

namespace server {

namespace {

// The cast matters: a negative char, such as a byte of UTF-8 text, is undefined behaviour for
// isalnum.
bool WordChar(char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == '_'; }

// The text cut into words and the rest, with quoted texts and comments kept whole.
struct Token {
    // Comments count as Quoted too, so a question mark or keyword inside one is never rewritten.
    enum Kind { Word, Quoted, Other } kind;
    std::string text;
};

// Loses nothing: the token texts joined in order give the input back, blanks included. An Other
// token is exactly one character, which lets the callers compare it with "?" or a bracket; an
// unclosed quote runs to the end of the text.
std::vector<Token> Tokens(std::string_view sql) {
    std::vector<Token> out;
    size_t i = 0;
    while (i < sql.size()) {
        const char c = sql[i];
        size_t end = i + 1;
        Token::Kind kind = Token::Other;
        if (c == '\'' || c == '"') {
            // a doubled quote inside stays inside
            while (end < sql.size()) {
                if (sql[end] == c) {
                    if (end + 1 < sql.size() && sql[end + 1] == c) {
                        end += 2;
                        continue;
                    }
                    ++end;
                    break;
                }
                ++end;
            }
            kind = Token::Quoted;
        } else if (c == '-' && i + 1 < sql.size() && sql[i + 1] == '-') {
            while (end < sql.size() && sql[end] != '\n') ++end;
            kind = Token::Quoted;
        } else if (WordChar(c)) {
            while (end < sql.size() && WordChar(sql[end])) ++end;
            kind = Token::Word;
        }
        out.push_back({kind, std::string(sql.substr(i, end - i))});
        i = end;
    }
    return out;
}

std::string Upper(std::string text) {
    for (char& c : text) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

// The index of the next word token from `from` on (blanks between), or the token count.
size_t NextWord(const std::vector<Token>& tokens, size_t from) {
    for (size_t i = from; i < tokens.size(); ++i) {
        if (tokens[i].kind == Token::Word) return i;
        for (char c : tokens[i].text)
            if (!std::isspace(static_cast<unsigned char>(c))) return tokens.size();
    }
    return tokens.size();
}

// Matches whole words in any letter case, but `words` must be given in capitals. A comment or
// punctuation between two words breaks the match. `after` is the index just past the last matched
// word and stays untouched on failure.
bool WordsAt(const std::vector<Token>& tokens, size_t at, std::initializer_list<const char*> words, size_t* after) {
    size_t i = at;
    for (const char* word : words) {
        i = NextWord(tokens, i);
        if (i >= tokens.size() || Upper(tokens[i].text) != word) return false;
        ++i;
    }
    if (after) *after = i;
    return true;
}

} // namespace

PostgresSql ToPostgres(std::string_view sqlite) {
    const auto tokens = Tokens(sqlite);
    PostgresSql out;
    bool ignoreConflicts = false;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == Token::Word) {
            const std::string word = Upper(token.text);
            size_t after = 0;
            if (word == "INSERT" && WordsAt(tokens, i + 1, {"OR", "IGNORE"}, &after)) {
                out.text += token.text;
                ignoreConflicts = true;
                // The loop's own increment then lands on the first token after IGNORE, so the
                // blank before INTO is kept.
                i = after - 1;
                continue;
            }
            if (word == "INSERT" && WordsAt(tokens, i + 1, {"OR", "REPLACE"}, nullptr))
                throw StoreError("INSERT OR REPLACE has no PostgreSQL form: write ON CONFLICT (key) DO UPDATE");
            if (word == "COLLATE") throw StoreError("COLLATE has no PostgreSQL form: compare lower() texts");
            if (word == "BEGIN" && WordsAt(tokens, i + 1, {"IMMEDIATE"}, &after)) {
                out.text += token.text;
                i = after - 1;
                continue;
            }
            out.text += token.text;
            continue;
        }
        if (token.kind == Token::Quoted) {
            out.text += token.text;
            continue;
        }
        if (token.text == "?") {
            // "?N" names its number; a bare "?" takes the one after the highest so far, as SQLite does
            int number = 0;
            if (i + 1 < tokens.size() && tokens[i + 1].kind == Token::Word &&
                std::isdigit(static_cast<unsigned char>(tokens[i + 1].text[0]))) {
                number = std::stoi(tokens[i + 1].text);
                ++i;
            } else {
                number = out.parameters + 1;
            }
            if (number > out.parameters) out.parameters = number;
            // Numbers that were skipped stay false: "a = ?2 AND b = ?" becomes $2 and $3, with
            // parameters 3 and used {false, true, true}.
            if (out.used.size() < static_cast<size_t>(number)) out.used.resize(static_cast<size_t>(number), false);
            out.used[static_cast<size_t>(number - 1)] = true;
            out.text += "$" + std::to_string(number);
            continue;
        }
        out.text += token.text;
    }
    if (ignoreConflicts) {
        // The clause must stand before a closing semicolon: "INSERT OR IGNORE INTO t VALUES (?);"
        // ends as "INSERT INTO t VALUES ($1) ON CONFLICT DO NOTHING;".
        size_t end = out.text.size();
        while (end > 0 && (std::isspace(static_cast<unsigned char>(out.text[end - 1])) || out.text[end - 1] == ';')) --end;
        out.text.insert(end, " ON CONFLICT DO NOTHING");
    }
    return out;
}

std::string ToPostgresSchema(std::string_view sqlite) {
    const auto tokens = Tokens(sqlite);
    std::string out;
    // inside a table's definition: how deep in its brackets (0 outside; -1 before its opening one)
    int table = 0;
    for (size_t i = 0; i < tokens.size(); ++i) {
        const Token& token = tokens[i];
        if (token.kind == Token::Other && table != 0) {
            // Nested brackets keep the definition open: in "t(a TEXT CHECK(a <> ''))" the depth
            // goes 1, 2, 1, 0, and only the last step adds the column.
            if (token.text == "(") table = table < 0 ? 1 : table + 1;
            else if (token.text == ")" && --table == 0) {
                // every table numbers its rows in insertion order, as SQLite's rowid does; last, so that a
                // statement naming no columns still fills the table's own
                size_t end = out.size();
                while (end > 0 && std::isspace(static_cast<unsigned char>(out[end - 1]))) --end;
                // The closing bracket is not in `out` yet; it is appended below, after the new
                // column.
                out.insert(end, ",\n    rowid BIGSERIAL");
            }
        }
        if (token.kind != Token::Word) {
            out += token.text;
            continue;
        }
        const std::string word = Upper(token.text);
        size_t after = 0;
        if (word == "CREATE" && WordsAt(tokens, i + 1, {"TABLE"}, nullptr)) table = -1;
        // Tested before plain INTEGER, since BIGINT PRIMARY KEY would no longer number new rows by
        // itself.
        if (word == "INTEGER" && WordsAt(tokens, i + 1, {"PRIMARY", "KEY"}, &after)) {
            out += "BIGSERIAL PRIMARY KEY";
            size_t next = after;
            if (WordsAt(tokens, after, {"AUTOINCREMENT"}, &next)) after = next;
            i = after - 1;
            continue;
        }
        if (word == "INTEGER") {
            out += "BIGINT";
            continue;
        }
        // PostgreSQL's own REAL has four bytes, SQLite's eight.
        if (word == "REAL") {
            out += "DOUBLE PRECISION";
            continue;
        }
        out += token.text;
    }
    return ToPostgres(out).text;
}

} // namespace server
