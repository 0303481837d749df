/*
 * Measures nesting before the parser runs; too deep and malformed both come back discarded,
 * without an exception.
 */
#include "server/JsonText.h"

namespace server {

nlohmann::json ParseBoundedJson(std::string_view text, int maxDepth) {
    if (game::JsonNestingDepth(text, maxDepth + 1) > maxDepth) return nlohmann::json(nlohmann::json::value_t::discarded);
    return nlohmann::json::parse(text, nullptr, false);
}

} // namespace server
