/*
 * Builds ranked boards by SQL at read time and serves them as top lists or as windows around one
 * player. A request is first turned into a base name, server id and version, which together choose
 * the rows. Each read then goes through BoardQuery, which wraps the source of that base and drops
 * banned, deleted and surplus sample players, so counts, positions and lists agree on who is
 * listed. Sample rows are inserted on demand, so EnsureSampleRows has to run before a board kept
 * in the statistics table is queried. Windows around the caller also feed the arena match list
 * that later decides whether a rival counts as served.
 */
#include "server/functions/Leaderboard.h"

#include <algorithm>
#include <array>

#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "server/Accounts.h"
#include "server/functions/Functions.h"

namespace server {

namespace {

using nlohmann::json;

constexpr std::int64_t kDaySeconds = 86400;
// A larger MaxResultsCount is refused by CountParam, not cut down to this.
constexpr std::int64_t kMaxResults = 100;

// Longer names first, so "arena_all_season_01" is not read as "arena" of the server "all_season_01".
constexpr std::array<std::string_view, 7> kBaseNames{"arena_of_fallen_angel_uriel_score",
                                                     "arena_of_fallen_angel_score",
                                                     "arena_all_season",
                                                     "ranking",
                                                     "arena",
                                                     "star",
                                                     "dps"};

// The statistics sample rivals hold, with their key in the sample document.
constexpr std::array<std::pair<std::string_view, const char*>, 3> kSampleStatistics{
    std::pair{"star", "star"}, std::pair{"arena", "arena"}, std::pair{"arena_all_season", "allSeason"}};

// A missing table, broken JSON or a non-object all give an empty object, so callers find no rivals
// and carry on. Parsing runs with exceptions turned off; a failed parse yields a discarded value,
// which is not an object.
json SampleDocument(const TitleData& title) {
    auto it = title.tables.find("sample_rivals");
    if (it == title.tables.end()) return json::object();
    json doc = json::parse(it->second, nullptr, false);
    return doc.is_object() ? doc : json::object();
}

// Numbers with a fraction and numbers in quotes take the fallback as well, the same as a missing
// key.
std::int64_t IntegerOf(const json& object, const char* key, std::int64_t fallback = 0) {
    auto it = object.find(key);
    return it != object.end() && it->is_number_integer() ? it->get<std::int64_t>() : fallback;
}

// Each board is one of three fixed row sources; outside input only ever fills the bound parameters.
// Columns: player, value, second key, time reached.
const char* SourceOf(std::string_view base) {
    // the sample rivals' stage figures stand on every server's boards
    // the stage board's value packs the stage and the kills on it: stage x 100000 + kills
    if (base == "ranking")
        return "SELECT player_id, stage_progress * 100000 + CASE WHEN killed_mobs < 0 THEN 0 WHEN killed_mobs > 99999 THEN 99999 ELSE killed_mobs END AS value, killed_mobs AS k2, "
               "updated_at FROM stage_statistics "
               "WHERE server_id = ?1 OR player_id IN (SELECT player_id FROM players WHERE sample > 0)";
    // Names neither ?2 nor ?3, as stage figures have no version. With k2 fixed at 0, equal damage
    // is ordered by the time reached, then by player id.
    if (base == "dps")
        return "SELECT player_id, dps AS value, 0 AS k2, updated_at FROM stage_statistics WHERE server_id = ?1 "
               "OR player_id IN (SELECT player_id FROM players WHERE sample > 0)";
    // All other bases share this table. Name and version are both matched, so each season or day
    // is a board of its own and old ones stay readable.
    return "SELECT player_id, value, 0 AS k2, updated_at FROM statistics WHERE server_id = ?1 AND name = ?2 "
           "AND version = ?3";
}

// Real players of the server with stage figures; the sample rivals give way to them one by one, on each
// server alike.
std::int64_t SamplesShown(Call& c, const std::string& serverId) {
    // With 30 rivals and 12 real players 18 stay visible. BoardQuery keeps samples numbered up to
    // this result, so the highest numbers leave first; from 30 real players on none is shown.
    const std::int64_t rivals = static_cast<std::int64_t>(
        SampleDocument(c.title).value("rivals", json::array()).size());
    auto st = c.store.Prepare("SELECT COUNT(*) FROM stage_statistics s JOIN players p USING (player_id) "
                              "WHERE s.server_id = ? AND p.sample = 0");
    st.Bind(1, serverId);
    const std::int64_t real = st.Step() ? st.Int(0) : 0;
    return std::max<std::int64_t>(0, rivals - real);
}

// The sample rivals stand on every server's arena boards of every season and day they are read in, each
// server's rows their own (a rival's points move on the board of the server it was met on).
void EnsureSampleRows(Call& c, const StatisticName& name, std::int64_t version) {
    // Stays null for bases without sample statistics, such as "ranking" and "dps", whose sample
    // rows come straight from the stage figures.
    const char* key = nullptr;
    for (const auto& [base, k] : kSampleStatistics)
        if (base == name.base) key = k;
    if (!key) return;
    const json rivals = SampleDocument(c.title).value("rivals", json::array());
    auto players = c.store.Prepare("SELECT player_id, sample FROM players WHERE sample > 0 ORDER BY sample");
    // OR IGNORE leaves an existing row alone, so points a rival has won or lost survive later
    // reads. The time of 0 puts an untouched rival ahead of a real player with the same value.
    auto insert = c.store.Prepare("INSERT OR IGNORE INTO statistics (name, server_id, version, player_id, value, "
                                  "updated_at) VALUES (?, ?, ?, ?, ?, 0)");
    while (players.Step()) {
        // Sample numbers count from 1 and the rivals array from 0: sample 1 takes rivals[0]. The
        // query admits only numbers above 0, so the subtraction cannot go negative before the
        // cast.
        const auto index = static_cast<size_t>(players.Int(1) - 1);
        if (index >= rivals.size() || !rivals[index].is_object()) continue;
        insert.Bind(1, name.base)
            .Bind(2, name.serverId)
            .Bind(3, version)
            .Bind(4, players.Text(0))
            .Bind(5, IntegerOf(rivals[index], key));
        insert.Run();
        // SQLite refuses new bindings on a statement that has been stepped until it is reset, so
        // the next rival depends on this.
        insert.Reset();
    }
}

// The board's rows in order, filtered to the players still listed.
std::string BoardQuery(std::string_view base, const char* tail) {
    // The tail lands right after the WHERE conditions, so it may add ORDER BY and LIMIT or be
    // empty when the query is wrapped in another. Numbers ?1 to ?4 are taken here; callers start
    // their own parameters at ?5.
    return std::string("WITH board AS (") + SourceOf(base) +
           ") SELECT b.player_id, p.display_name, b.value, b.k2, b.updated_at FROM board b JOIN players p USING "
           "(player_id) WHERE p.banned = 0 AND p.deleted = 0 AND (p.sample = 0 OR p.sample <= ?4) " +
           tail;
}

// The same four values fit every source. SQLite counts parameters up to the highest number used,
// and ?4 is always present, so binding ?2 and ?3 is valid even where the source does not mention
// them.
void BindBoard(Statement& st, Call& c, const StatisticName& name, std::int64_t version) {
    st.Bind(1, name.serverId).Bind(2, name.base).Bind(3, version).Bind(4, SamplesShown(c, name.serverId));
}

// Counts listed rows only, which makes the result also the zero-based position just after the last
// row.
std::int64_t BoardSize(Call& c, const StatisticName& name, std::int64_t version) {
    auto st = c.store.Prepare("WITH rows AS (" + BoardQuery(name.base, "") + ") SELECT COUNT(*) FROM rows");
    BindBoard(st, c, name, version);
    return st.Step() ? st.Int(0) : 0;
}

// The player's zero-based position, or none when the player has no listed row.
std::optional<std::int64_t> PositionOf(Call& c, const StatisticName& name, std::int64_t version,
                                       const std::string& playerId) {
    // Fetches the player's own sort keys first; a banned or hidden player is filtered out here and
    // gets no position.
    auto own = c.store.Prepare("WITH rows AS (" + BoardQuery(name.base, "") +
                               ") SELECT value, k2, updated_at FROM rows WHERE player_id = ?5");
    BindBoard(own, c, name, version);
    own.Bind(5, playerId);
    if (!own.Step()) return std::nullopt;
    // The position is the number of rows that sort ahead. This comparison must mirror the ORDER BY
    // in ReadBoard key by key: higher value, higher k2, earlier time, smaller id. If the two drift
    // apart, a player's position no longer matches the row shown there.
    auto before = c.store.Prepare(
        "WITH rows AS (" + BoardQuery(name.base, "") +
        ") SELECT COUNT(*) FROM rows WHERE value > ?5 OR (value = ?5 AND (k2 > ?6 OR (k2 = ?6 AND (updated_at < ?7 OR "
        "(updated_at = ?7 AND player_id < ?8)))))");
    BindBoard(before, c, name, version);
    before.Bind(5, own.Int(0)).Bind(6, own.Int(1)).Bind(7, own.Int(2)).Bind(8, playerId);
    return before.Step() ? before.Int(0) : 0;
}

// Absent and null both mean the fallback, which is not checked against the limit. A wrong type or
// a value outside 0 to `most` throws InvalidParams.
std::int64_t CountParam(const json& body, const char* key, std::int64_t fallback, std::int64_t most) {
    auto it = body.find(key);
    if (it == body.end() || it->is_null()) return fallback;
    if (!it->is_number_integer() || it->get<std::int64_t>() < 0 || it->get<std::int64_t>() > most)
        throw ApiError(services::BackendErrorCode::InvalidParams,
                       std::string(key) + " must be a whole number from 0 to " + std::to_string(most));
    return it->get<std::int64_t>();
}

struct BoardRequest {
    StatisticName name;
    std::int64_t version = 0;
    bool showTags = false;
};

// The name is read first because the version limit depends on its base. Sample rows come last, so
// a refused request never creates any.
BoardRequest ReadBoardRequest(Call& c) {
    BoardRequest r;
    const std::string text = TextParam(c.body, "StatisticName");
    auto name = ParseStatisticName(text);
    if (!name) throw ApiError(services::BackendErrorCode::InvalidParams, "No statistic is named " + text);
    r.name = *name;
    const std::int64_t current = CurrentStatisticVersion(c, r.name.base);
    // The current version is both default and upper limit: past seasons and days can be read,
    // future ones cannot. Bases without versions accept only 0.
    r.version = CountParam(c.body, "Version", current, current);
    r.showTags = BoolParam(c.body, "ShowTags");
    EnsureSampleRows(c, r.name, r.version);
    return r;
}

json EntriesOf(Call& c, const std::vector<BoardEntry>& rows, bool showTags) {
    json out = json::array();
    for (const auto& row : rows) {
        json entry{{"PlayerId", row.playerId}, {"DisplayName", row.displayName}, {"Position", row.position},
                   {"StatValue", row.value}};
        if (showTags) {
            json tags = json::array();
            // Tags are looked up once per row, so the cost grows with the number of rows, which
            // the request limit bounds.
            for (const auto& tag : ProfileTags(c.store, row.playerId)) tags.push_back({{"TagValue", tag}});
            entry["Tags"] = std::move(tags);
        }
        out.push_back(std::move(entry));
    }
    return out;
}

} // namespace

std::string ServerIdOfTag(std::string_view tag) {
    // "Server02" gives "02", while a bare "Server" gives "er" and so the empty id. A tag shorter
    // than two characters is taken whole.
    const std::string_view id = tag.size() >= 2 ? tag.substr(tag.size() - 2) : tag;
    return id == "er" ? std::string() : std::string(id);
}

std::string ServerIdOf(Store& store, const std::string& playerId) {
    for (const auto& tag : ProfileTags(store, playerId))
        if (tag.find("Server") != std::string::npos) return ServerIdOfTag(tag);
    return {};
}

std::optional<StatisticName> ParseStatisticName(std::string_view name) {
    for (std::string_view base : kBaseNames) {
        if (name == base) return StatisticName{std::string(base), {}};
        // "star_02" becomes base "star" and server "02". The size check demands at least one
        // character after the underscore, so "star_" matches nothing, and "starlight" fails on the
        // underscore.
        if (name.size() > base.size() + 1 && name.substr(0, base.size()) == base && name[base.size()] == '_')
            return StatisticName{std::string(base), std::string(name.substr(base.size() + 1))};
    }
    return std::nullopt;
}

std::int64_t DayIndex(const Call& c) {
    const std::int64_t s = c.nowSeconds();
    // Rounds down for times before 1970 too: second -1 gives -86400 / 86400 = -1, where plain
    // division would give day 0.
    return s >= 0 ? s / kDaySeconds : (s - kDaySeconds + 1) / kDaySeconds;
}

std::int64_t SeasonOf(std::int64_t day, std::int64_t firstSeasonDay, std::int64_t seasonDays) {
    // Days before the first season count as season 1, and a length of zero or less does too, which
    // also keeps the division below from dividing by zero.
    if (seasonDays <= 0 || day < firstSeasonDay) return 1;
    // With first day 3 and 7 days a season, day 16 gives 13 / 7 + 1 = 2 and day 17 starts season
    // 3.
    return (day - firstSeasonDay) / seasonDays + 1;
}

std::int32_t StageRankingPosition(Call& c, const std::string& playerId) {
    // No EnsureSampleRows call is needed, since "ranking" reads its samples from the stage
    // figures.
    const StatisticName name{"ranking", ServerIdOf(c.store, playerId)};
    const std::int64_t version = CurrentStatisticVersion(c, name.base);
    // a player the board does not list yet (no stage synced) stands after every row, as the rows
    // around that player show them
    const std::int64_t position = PositionOf(c, name, version, playerId).value_or(BoardSize(c, name, version));
    // Turns the zero-based position into a one-based one; 0 stands for a position too large for 32
    // bits.
    return position < INT32_MAX ? static_cast<std::int32_t>(position + 1) : 0;
}

std::int64_t CurrentStatisticVersion(const Call& c, std::string_view base) {
    if (base == "arena") return DayIndex(c);
    if (base != "star") return 0;
    auto it = c.title.tables.find("arena");
    const json doc = it == c.title.tables.end() ? json::object() : json::parse(it->second, nullptr, false);
    const json calendar = doc.is_object() ? doc : json::object();
    // Without a readable calendar the seasons are 7 days long and count from day 0.
    return SeasonOf(DayIndex(c), IntegerOf(calendar, "firstSeasonDay"), IntegerOf(calendar, "seasonDays", 7));
}

std::optional<std::int64_t> StatisticValue(Call& c, const StatisticName& name, std::int64_t version,
                                           const std::string& playerId) {
    EnsureSampleRows(c, name, version);
    // Reads through the board's filter, so a player who is banned, deleted or a sample no longer
    // shown has no value here even if a row is stored.
    auto st = c.store.Prepare("WITH rows AS (" + BoardQuery(name.base, "") + ") SELECT value FROM rows WHERE player_id = ?5");
    BindBoard(st, c, name, version);
    st.Bind(5, playerId);
    if (!st.Step()) return std::nullopt;
    return st.Int(0);
}

// Writes to the statistics table only; "ranking" and "dps" boards do not read it. Every write
// renews the time, even with an unchanged value, which moves the player behind others tied on that
// value.
void SetStatistic(Call& c, const StatisticName& name, std::int64_t version, const std::string& playerId,
                  std::int64_t value) {
    c.store
        .Prepare("INSERT INTO statistics (name, server_id, version, player_id, value, updated_at) VALUES (?, ?, ?, ?, ?, ?) "
                 "ON CONFLICT (name, server_id, version, player_id) DO UPDATE SET value = excluded.value, "
                 "updated_at = excluded.updated_at")
        .Bind(1, name.base)
        .Bind(2, name.serverId)
        .Bind(3, version)
        .Bind(4, playerId)
        .Bind(5, std::max<std::int64_t>(value, 0))
        .Bind(6, c.nowSeconds())
        .Run();
}

std::vector<BoardEntry> ReadBoard(Call& c, const StatisticName& name, std::int64_t version, std::int64_t start,
                                  std::int64_t count) {
    EnsureSampleRows(c, name, version);
    auto st = c.store.Prepare(
        BoardQuery(name.base, "ORDER BY b.value DESC, b.k2 DESC, b.updated_at, b.player_id LIMIT ?5 OFFSET ?6"));
    BindBoard(st, c, name, version);
    st.Bind(5, count).Bind(6, start);
    std::vector<BoardEntry> rows;
    // Positions are not stored but counted on from the offset: with start 20 the first row gets
    // 20, the next 21.
    while (st.Step())
        rows.push_back({st.Text(0), st.Text(1), start + static_cast<std::int64_t>(rows.size()), st.Int(2)});
    return rows;
}

std::vector<BoardEntry> AroundPlayer(Call& c, const StatisticName& name, std::int64_t version,
                                     const std::string& playerId, std::int64_t count) {
    if (count <= 0) return {};
    EnsureSampleRows(c, name, version);
    const std::int64_t size = BoardSize(c, name, version);
    const std::optional<std::int64_t> own = PositionOf(c, name, version, playerId);
    const std::int64_t position = own.value_or(size);
    // An unlisted player is treated as one extra row at the end, so the window leaves room for it.
    const std::int64_t rows = own ? size : size + 1;
    // Centres the window, then pulls it back inside the board. With 50 rows, position 48 and count
    // 10, min(43, 40) starts at 40 and still fills ten rows. Near the top, or on a board shorter
    // than count, the start is held at 0.
    const std::int64_t start = std::max<std::int64_t>(0, std::min(position - count / 2, rows - count));
    std::vector<BoardEntry> out = ReadBoard(c, name, version, start, count);
    // For an unlisted player on the same board, start is min(45, 41) = 41; nine rows are read and
    // this one follows at position 50 with value 0.
    if (!own && position < start + count) {
        auto player = LoadPlayer(c.store, playerId);
        out.push_back({playerId, player ? player->displayName : std::string(), position, 0});
    }
    return out;
}

json GetLeaderboard(Call& c) {
    const BoardRequest r = ReadBoardRequest(c);
    const std::int64_t start = CountParam(c.body, "StartPosition", 0, INT32_MAX);
    const std::int64_t count = CountParam(c.body, "MaxResultsCount", 10, kMaxResults);
    return {{"Leaderboard", EntriesOf(c, ReadBoard(c, r.name, r.version, start, count), r.showTags)},
            {"Version", r.version}};
}

json GetLeaderboardAroundPlayer(Call& c) {
    const BoardRequest r = ReadBoardRequest(c);
    const std::int64_t count = CountParam(c.body, "MaxResultsCount", 10, kMaxResults);
    // Another player's surroundings may be requested, but only the caller's own window on its own
    // server changes the match list.
    const std::string playerId = TextParam(c.body, "PlayerId", c.playerId);
    const std::vector<BoardEntry> rows = AroundPlayer(c, r.name, r.version, playerId, count);
    // the arena matches from the rows around the player on its own server's season or damage board
    if ((r.name.base == "star" || r.name.base == "dps") && playerId == c.playerId && r.name.serverId == ServerIdOf(c))
        KeepArenaMatchList(c, rows);
    return {{"Leaderboard", EntriesOf(c, rows, r.showTags)}, {"Version", r.version}};
}

// Clears the caller's expired rivals, then adds the new ones. Rivals from earlier windows that
// have not expired stay valid, and seeing one again restarts its time.
void KeepArenaMatchList(Call& c, const std::vector<BoardEntry>& rows) {
    c.store.Prepare("DELETE FROM arena_match_lists WHERE player_id = ? AND served_at < ?")
        .Bind(1, c.playerId)
        .Bind(2, c.nowSeconds() - kArenaMatchListSeconds)
        .Run();
    auto keep = c.store.Prepare("INSERT INTO arena_match_lists (player_id, opponent_id, served_at) VALUES (?, ?, ?) "
                                "ON CONFLICT (player_id, opponent_id) DO UPDATE SET served_at = excluded.served_at");
    for (const BoardEntry& row : rows) {
        if (row.playerId == c.playerId) continue;
        keep.Bind(1, c.playerId).Bind(2, row.playerId).Bind(3, c.nowSeconds());
        keep.Run();
        keep.Reset();
    }
}

bool WasServedAsArenaRival(Call& c, const std::string& opponentId) {
    // The bound is inclusive, matching the strict one in the delete above: a rival served exactly
    // 3600 seconds ago still counts. The time is checked here because expired rows remain until
    // the next list is kept.
    auto st = c.store.Prepare("SELECT 1 FROM arena_match_lists WHERE player_id = ? AND opponent_id = ? AND served_at >= ?");
    st.Bind(1, c.playerId).Bind(2, opponentId).Bind(3, c.nowSeconds() - kArenaMatchListSeconds);
    return st.Step();
}

} // namespace server
