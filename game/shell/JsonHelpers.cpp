/*
 * Pretty-prints JSON in one pass over the characters, tracking nesting depth and whether it is
 * inside a string, without parsing or validating the text.
 */
#include "game/shell/JsonHelpers.h"

namespace game {

std::string JsonFormatter::FormatJson(std::string_view json) {
    std::string out;
    out.reserve(json.size() * 2);
    int level = 0;
    bool inString = false;
    auto indent = [&out](int times) {
        for (int i = 0; i < times; ++i) out += INDENT_STRING;
    };
    for (size_t i = 0; i < json.size(); ++i) {
        char c = json[i];
        switch (c) {
        case '{':
        case '[':
            out += c;
            if (!inString) {
                out += '\n';
                indent(++level);
            }
            break;
        case '}':
        case ']':
            if (!inString) {
                out += '\n';
                // The level drops before indenting, so the closing bracket lines up with the line
                // of its opener.
                indent(--level);
            }
            out += c;
            break;
        case '"': {
            out += c;
            size_t backslashes = 0;
            // An odd run of backslashes escapes the quote: after one the string goes on, while
            // after two, an escaped backslash, the quote ends it.
            for (size_t j = i; j > 0 && json[j - 1] == '\\'; --j) ++backslashes;
            if (backslashes % 2 == 0) inString = !inString;
            break;
        }
        case ',':
            out += c;
            if (!inString) {
                out += '\n';
                indent(level);
            }
            break;
        case ':':
            out += c;
            if (!inString) out += ' ';
            break;
        default: out += c;
        }
    }
    return out;
}

} // namespace game
