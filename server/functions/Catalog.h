// The player's balances and the grants of catalog items, shared by the purchase endpoint and the cloud
// functions that spend or grant.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Call.h"
#include "server/Server.h"

namespace server {

/// The catalog item with that id; null when the catalog has none.
const nlohmann::json* CatalogEntry(const TitleData& title, std::string_view itemId);
/// Whether the player holds an instance of the item.
bool OwnsItem(Call& c, std::string_view itemId);
/// The player's amount of a currency; 0 when none was ever held.
std::int64_t Balance(Store& store, const std::string& playerId, std::string_view code);
/// Adds delta to the balance and returns the new amount. A spend larger than the balance is refused with
/// InsufficientFunds and changes nothing; a gain stops at 2^31 - 1.
std::int64_t ChangeBalance(Store& store, const std::string& playerId, std::string_view code, std::int64_t delta);
/// One result of a drop table, rolled by weight with the random source (tables may name tables).
std::string RollDropTable(const TitleData& title, std::string_view tableId, const RandomBelow& randomBelow, int depth = 0);
/// Grants a catalog item (a drop table id is rolled first) with everything its bundle holds; returns the
/// granted item instances. A stackable consumable adds its uses to the instance the player has.
std::vector<nlohmann::json> GrantCatalogItem(Call& c, std::string_view itemId, const RandomBelow& randomBelow, int depth = 0);

/// "/Client/PurchaseItem" {"ItemId", "VirtualCurrency", "Price", "CatalogVersion"?} -> {"Items"}.
nlohmann::json PurchaseItem(Call& c);

} // namespace server
