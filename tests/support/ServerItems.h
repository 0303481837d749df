// An item the backend holds for a player, written straight into the server's store as a grant would
// leave it: an instance id of the test's choosing, the copies and the custom data.
#pragma once

#include <cstdint>
#include <string>

#include <nlohmann/json.hpp>

#include "server/Store.h"

namespace testsupport {

inline void InsertOwnedItem(server::Store& store, const std::string& playerId, const std::string& instanceId,
                            const std::string& itemId, const std::string& itemClass, std::int64_t uses,
                            const nlohmann::json& custom = nlohmann::json::object()) {
    store.Prepare("INSERT INTO items (instance_id, player_id, item_id, item_class, purchased_at, remaining_uses, custom_data) "
                  "VALUES (?, ?, ?, ?, 0, ?, ?)")
        .Bind(1, instanceId)
        .Bind(2, playerId)
        .Bind(3, itemId)
        .Bind(4, itemClass)
        .Bind(5, uses)
        .Bind(6, custom.dump())
        .Run();
}

} // namespace testsupport
