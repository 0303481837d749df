// What the backend holds for a player, written straight into the server's store as its functions would
// leave it: an item (an instance id of the test's choosing, the copies and the custom data) or a count.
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

/// One of the progress counts the server keeps for a player's achievements ("relic_upgrade_failures",
/// "summons", "rewarded_videos", ...), as its own functions would have left it.
inline void SetProgressCount(server::Store& store, const std::string& playerId, const std::string& counter,
                             std::int64_t count) {
    store.Prepare("INSERT INTO progress_counts (player_id, counter, count) VALUES (?1, ?2, ?3) "
                  "ON CONFLICT (player_id, counter) DO UPDATE SET count = ?3")
        .Bind(1, playerId)
        .Bind(2, counter)
        .Bind(3, count)
        .Run();
}

} // namespace testsupport
