// The leaderboards: statistics kept per name, virtual server and version (the arena season for "star",
// the day for "arena"), the stage figures of the sync as "ranking" and "dps", the top lists and the rows
// around a player with zero-based positions, and the sample rivals shown while a server is young.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include <nlohmann/json.hpp>

#include "server/Call.h"

namespace server {

/// The virtual server the player ranks on: the first profile tag naming a server, its last two
/// characters ("er" of a bare "Server" tag is the first server, the empty id).
std::string ServerIdOf(Store& store, const std::string& playerId);
/// The same of the first such tag.
std::string ServerIdOfTag(std::string_view tag);
inline std::string ServerIdOf(Call& c) { return ServerIdOf(c.store, c.playerId); }

/// A statistic's name on the wire: the base name alone (first server) or base + "_" + server id.
struct StatisticName {
    std::string base;
    std::string serverId;
};
/// Known base names only; nullopt for any other text.
std::optional<StatisticName> ParseStatisticName(std::string_view name);

/// Days since 1970-01-01 of the server's clock.
std::int64_t DayIndex(const Call& c);
/// The arena season of a day: seasons of `seasonDays` days counted from 1 at `firstSeasonDay`.
std::int64_t SeasonOf(std::int64_t day, std::int64_t firstSeasonDay, std::int64_t seasonDays);
/// The version a statistic is written and read at now: the season for "star", the day for "arena", else 0.
std::int64_t CurrentStatisticVersion(const Call& c, std::string_view base);

/// The player's one-based position on the stage board of its server, as the board shows it; a player without
/// a row stands after every row, as the rows around that player show.
std::int32_t StageRankingPosition(Call& c, const std::string& playerId);

/// The player's value, or none without a row.
std::optional<std::int64_t> StatisticValue(Call& c, const StatisticName& name, std::int64_t version,
                                           const std::string& playerId);
/// Sets the player's value (never below 0).
void SetStatistic(Call& c, const StatisticName& name, std::int64_t version, const std::string& playerId,
                  std::int64_t value);

struct BoardEntry {
    std::string playerId;
    std::string displayName;
    std::int64_t position = 0;
    std::int64_t value = 0;
};
/// The rows from `start`, at most `count`, in board order.
std::vector<BoardEntry> ReadBoard(Call& c, const StatisticName& name, std::int64_t version, std::int64_t start,
                                  std::int64_t count);
/// At most `count` rows centred on the player; a player without a row stands after the last with 0.
std::vector<BoardEntry> AroundPlayer(Call& c, const StatisticName& name, std::int64_t version,
                                     const std::string& playerId, std::int64_t count);

/// How long a rival served to the arena's matching stays one the player may start a battle against.
inline constexpr std::int64_t kArenaMatchListSeconds = 3600;
/// Keeps the rows a match board served the player (not the player's own) as its arena match list.
void KeepArenaMatchList(Call& c, const std::vector<BoardEntry>& rows);
/// Whether the arena's matching served the player this rival within the match list's time.
bool WasServedAsArenaRival(Call& c, const std::string& opponentId);

/// "/Client/GetLeaderboard" {"StatisticName", "StartPosition"?, "MaxResultsCount"?, "Version"?,
/// "ShowTags"?} -> {"Leaderboard": [{"PlayerId", "DisplayName", "Position", "StatValue", "Tags"?}], "Version"}.
nlohmann::json GetLeaderboard(Call& c);
/// "/Client/GetLeaderboardAroundPlayer" {"StatisticName", "MaxResultsCount"?, "PlayerId"?, "Version"?,
/// "ShowTags"?} -> the same.
nlohmann::json GetLeaderboardAroundPlayer(Call& c);

/// The sample rivals of data/server/sample_rivals.json: made once as players of the first server with
/// their records, stage figures and tower places. Later starts change nothing.
void SeedSampleRivals(Store& store, const TitleData& title, std::int64_t now);

} // namespace server
