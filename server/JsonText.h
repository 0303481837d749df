// JSON texts that come from outside (request bodies, texts inside requests, kept records): every
// reader, writer and copy of a JSON value walks it recursively, so a text is parsed only when it nests
// no deeper than they can walk.
#pragma once

#include <string_view>

#include <nlohmann/json.hpp>

#include "game/model/JsonDepth.h"

namespace server {

/// Request bodies nest no deeper than this; texts inside them and kept records no deeper than
/// game::kMaxJsonTextNesting.
inline constexpr int kMaxRequestNesting = 64;

/// The parsed text, or a discarded value when it is no JSON or nests deeper than `maxDepth`.
nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth = game::kMaxJsonTextNesting);

} // namespace server
