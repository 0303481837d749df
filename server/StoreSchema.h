// How the store's engines bring a world's schema up to date: one list of migrations, run in order.
#pragma once

#include <functional>
#include <string_view>

#include "server/Store.h"

namespace server {

/// Brings an engine's schema from `version` to the latest: a newer one is refused, then each migration
/// runs through `apply` (its text and the version it brings the schema to), one transaction each, which
/// `engine` begins, commits or rolls back.
void MigrateSchema(StoreEngine& engine, int& version, const std::function<void(std::string_view migration, int next)>& apply);

} // namespace server
