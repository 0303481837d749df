// The sky stones and sky embers the server keeps for the player in the read-only record
// "important_item_inventory": granted by mail and the fallen-angel arena, spent by the accessories and
// the knight road. The device only reads the record, so these are the server's own balances.
#pragma once

#include <cstdint>

#include "server/Call.h"

namespace server {

inline constexpr const char* kSkyStone = "SkyStone";
inline constexpr const char* kSkyEmber = "SkyEmber";

/// The amount held under field; 0 without a record or a readable amount.
std::int64_t ImportantItem(Call& c, const char* field);
/// Sets the amount (0 to 2^31 - 1) and keeps the record's other members.
void SetImportantItem(Call& c, const char* field, std::int64_t amount);

} // namespace server
