// How deep a JSON text nests: every reader, writer and copy of a JSON value walks it recursively, so a
// text from outside is parsed only when it nests no deeper than they can walk (game::ParseJsonText
// refuses deeper ones).
#pragma once

#include <string_view>

namespace game {

/// Texts nest no deeper than this.
inline constexpr int kMaxJsonTextNesting = 128;
/// The deepest nesting of brackets and braces outside strings, counted up to `stopAt` at most.
int JsonNestingDepth(std::string_view text, int stopAt);

} // namespace game
