// What the growth functions share: strict reading of their arguments (a bad one refuses the call, which
// rolls every write back), the rows of the title documents they check against (TitleRules.h reads the
// documents), and the player's owned items.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "game/model/SettingModel.h"
#include "server/Call.h"
#include "server/TitleData.h"
#include "server/functions/TitleRules.h"

namespace server::args {

/// Refuses the call as a script error of InvalidParams.
[[noreturn]] void Refuse(const std::string& why);

std::int64_t IntegerIn(const nlohmann::json& entry, const char* key, std::int64_t min, std::int64_t max);
/// A text of at most 100 bytes.
std::string TextIn(const nlohmann::json& entry, const char* key);
bool BoolIn(const nlohmann::json& entry, const char* key);
/// The argument as an object; refused otherwise.
const nlohmann::json& Object(const nlohmann::json& args);
/// A list of 1 to maxEntries entries under key.
const nlohmann::json& ListIn(const nlohmann::json& args, const char* key, size_t maxEntries);

/// The first row of a table in a document whose `idKey` is `id`; null when there is none.
const nlohmann::json* Row(const nlohmann::json& document, const char* table, const char* idKey, const std::string& id);
/// A row's number given as a number or a decimal text; fallback when it is neither.
std::int64_t RowNumber(const nlohmann::json& row, const char* key, std::int64_t fallback);

struct OwnedItem {
    std::string instanceId;
    std::string itemId;
    std::string itemClass;
    std::optional<std::int64_t> remainingUses;
    nlohmann::json custom;
    /// A custom-data entry kept as a decimal text; fallback when absent or no number.
    std::int64_t CustomNumber(const char* key, std::int64_t fallback) const;
};

/// The player's first item whose column equals value.
std::optional<OwnedItem> FindOwned(Call& c, const char* column, const std::string& value);
/// The player's first item of that id whose class contains classPart.
std::optional<OwnedItem> FindOwnedOfClass(Call& c, const std::string& itemId, const char* classPart);
/// Every item of the player whose class contains classPart, in the order they were granted.
std::vector<OwnedItem> OwnedOfClass(Call& c, const char* classPart);
/// Writes the item's custom data and remaining uses back.
void WriteItem(Call& c, const OwnedItem& item);

/// A uniform draw below bound from the server's random source (a test's own when it set one).
std::uint32_t Draw(Call& c, std::uint32_t bound);

/// Rune dust for a price: the reported hot-time dust (under "hotTimeRuneDust") is credited first, up to
/// its cap; false, with nothing changed, when the balance does not cover it.
bool PayRuneDust(Call& c, const nlohmann::json& args, std::int64_t price);

/// Books a confirmed batch of device-decided growth: its function, entry count and what it spent.
void RecordBatch(Call& c, const char* function, size_t entries, const nlohmann::json& spent);

} // namespace server::args
