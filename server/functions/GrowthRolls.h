// The rolls the server makes for growth it decides: wing stat ranks, the wing-body attempt, an aura
// reinforce attempt and the costume extra buff (among the kinds the player's costumes have not filled).
// The direct functions and the batches roll through these, so both decide alike; the device's own rolls
// are only a preview.
#pragma once

#include <cstdint>
#include <set>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Call.h"
#include "server/functions/Arguments.h"

namespace server {

/// A rank letter drawn as the device draws it: a number below 1000 against the "WingInfo" weights
/// (thousandths) summed from the last rank back; "E" when the draw passes every weight.
std::string DrawWingRank(Call& c, const nlohmann::json& ranks);
/// The "WingInfo" rows of the growth table.
nlohmann::json WingRanks(const Call& c);
/// A wing's stat record kept in its custom data under key; an empty object when absent or damaged.
nlohmann::json WingStatInfo(const args::OwnedItem& wing, const char* key);
/// Rerolls the unlocked stats of a wing's records: locks in the order owned 1, owned 2, equipment 1 to 3.
void RollWingStats(Call& c, const nlohmann::json& ranks, const bool (&locks)[5], nlohmann::json& owned,
                   nlohmann::json& equipment);
/// One wing-body attempt from level: it succeeds with 100 − level percent, never below 20.
bool DrawWingBodyUpgrade(Call& c, std::int64_t level);
/// One aura reinforce attempt at a rate in ten-thousandths.
bool DrawAuraReinforce(Call& c, std::int64_t rate);

/// The costume row of a catalog id in "CostumeBody" or "CostumeWeapon"; body tells which. Null when none.
const nlohmann::json* CostumeRowOf(const nlohmann::json& costumes, const std::string& itemId, bool* body = nullptr);
/// The buff kinds that `costumes` (owned items of one part) already carry at least the costume setting's
/// "LimitedMaxCount_AddBuff" times: a reroll draws none of them. Empty when the setting is 0.
std::set<std::string> FilledBuffKinds(const nlohmann::json& table, const std::vector<args::OwnedItem>& costumes);
/// The player's owned costumes of the body part (body) or the weapon part.
std::vector<args::OwnedItem> OwnedCostumesOfPart(Call& c, const nlohmann::json& table, bool body);
/// An extra buff drawn for a costume row among its kinds less `excluded`: {"AddBuffType", "AddBuffRating",
/// "AddBuffValue"} as the item keeps them (texts). Null when the tables offer nothing to draw.
nlohmann::json DrawCostumeBuff(Call& c, const nlohmann::json& table, const nlohmann::json& row, bool body,
                               const std::set<std::string>& excluded);

} // namespace server
