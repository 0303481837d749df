// The server's estimate of a player's power: the most damage a second the player's kept records can
// deal, folded with the battle's own attack formulas (game/battle/AttackNumbers.h) from the synced
// levels and gear, the server's bonus stat, the items and records the server holds (wings, runes, auras,
// costumes, orbs, accessories, enchant slots, the knight road; the echoes of the kept inventory), valued
// by the device's own model formulas, and the balance tables the server loaded. The reported damage of
// raids, the guild raid's points, the fallen angel's damage and the synced DPS are held under it.
#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/shell/BigInteger.h"
#include "server/Call.h"
#include "server/Store.h"
#include "server/TitleData.h"

namespace server {

/// How far a run's reported damage may pass the estimate times the run's seconds (with the slack): the
/// estimate counts the basic attacks' expected damage at the top buffs, where a run adds the skills, the
/// mercenary's and pets' hits, double attacks, berserk and lucky tier rolls. The hunt's worst stretch
/// measured comes to twice the estimate (tests/battle/PowerMarginTest.cpp); the margin stands a factor
/// of two and a half above it.
inline constexpr std::int64_t kPowerMargin = 5;
/// How many hits a second a guild-raid run may score per attack a second: the hero's, its skills', the
/// mercenary's and the pets' hits each score.
inline constexpr std::int64_t kGuildRaidHitsPerAttack = 100;
/// The seconds a report may carry beyond the run's time on the server's clock (the device's frames and
/// the report's way to the server).
inline constexpr std::int64_t kRunSlackSeconds = 10;


/// The most damage a second the player's kept records can deal by the attack fold, at least 1.
game::BigInteger DamagePerSecondBound(Store& store, const TitleData& title, const std::string& playerId);

/// The most damage a run of `seconds` (never below 0) can deal: the bound x (seconds + slack) x margin.
game::BigInteger RunDamageBound(Call& c, const std::string& playerId, std::int64_t seconds);

/// The most guild-raid points a run of `seconds` can gather for the player of the guild `groupId`: a
/// hit scores floor(log10(damage) x rate), rate 3 at most (a skill's), its damage at most the margin of
/// a second's bound times the guild's raid relic; hits come at most twice a second per attack speed,
/// times the margin.
std::int64_t GuildRaidScoreBound(Store& store, const TitleData& title, const std::string& playerId,
                                 const std::string& groupId, std::int64_t seconds);

/// The synced "dps" figure (ln(dps) x 10000, as the device sends it) of the bound.
std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId);
/// The same of the records the caller holds as the player's kept ones (an empty one for none).
std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId,
                            const game::ServerUserModel& user, const game::ServerInventoryModel& inventory);
/// The same of the user record the sync just kept and the kept inventory record (none for none) as the
/// sync read it: the figure of the player's last sync in this process where everything the estimate
/// reads, read now, is as it was then.
std::int64_t SyncedDpsBound(Store& store, const TitleData& title, const std::string& playerId,
                            const game::ServerUserModel& user,
                            std::shared_ptr<const game::ServerInventoryModel> inventory);

} // namespace server
