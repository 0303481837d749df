/*
 * Keeps a player's item amounts as fields of one JSON text, parsed anew on every read and stored
 * back whole on every change.
 */
#include "server/functions/ImportantItems.h"

#include <algorithm>

#include <nlohmann/json.hpp>

#include "server/Accounts.h"
#include "server/JsonText.h"

namespace server {

namespace {

constexpr const char* kRecord = "important_item_inventory";

nlohmann::json Record(Call& c) {
    // Anything but an object becomes an empty one: setting a named field on an array would throw.
    nlohmann::json record = ParseBoundedJson(ReadOnlyValue(c.store, c.playerId, kRecord).value_or("{}"));
    return record.is_object() ? record : nlohmann::json::object();
}

} // namespace

std::int64_t ImportantItem(Call& c, const char* field) {
    const nlohmann::json record = Record(c);
    auto it = record.find(field);
    return it != record.end() && it->is_number_integer() ? std::max<std::int64_t>(it->get<std::int64_t>(), 0) : 0;
}

void SetImportantItem(Call& c, const char* field, std::int64_t amount) {
    nlohmann::json record = Record(c);
    // Clamped, not refused: -5 is kept as 0, 3000000000 as 2147483647.
    record[field] = std::clamp<std::int64_t>(amount, 0, INT32_MAX);
    SetReadOnlyValue(c.store, c.playerId, kRecord, record.dump(), c.nowSeconds());
}

} // namespace server
