#include "server/functions/AchievementCounts.h"

#include <algorithm>
#include <optional>

#include "server/Accounts.h"
#include "server/TitleData.h"
#include "server/functions/GearBounds.h"
#include "server/functions/GemEarnings.h"
#include "server/functions/Growth.h"
#include "server/functions/StagePace.h"

namespace server {

namespace {

// The relic levels of the kept inventory are set, not added: a level the device lowers and raises again
// counts once.
constexpr const char* kRelicLevels = "relic_levels";

// Every progress counter of the player, none below zero.
std::map<std::string, std::int64_t> ProgressCounts(Call& c) {
    std::map<std::string, std::int64_t> counts;
    auto st = c.store.Prepare("SELECT counter, count FROM progress_counts WHERE player_id = ?");
    st.Bind(1, c.playerId);
    while (st.Step()) counts[st.Text(0)] = std::max<std::int64_t>(st.Int(1), 0);
    return counts;
}

std::int64_t Counted(const std::map<std::string, std::int64_t>& counts, const char* counter) {
    auto it = counts.find(counter);
    return it != counts.end() ? it->second : 0;
}

// The levels a count reaches by the row's goals, the first goal the row's basic one.
std::int64_t LevelOfCount(const AchievementRow& row, std::int64_t count) {
    const std::int64_t last = row.lastLevel >= 0 ? row.lastLevel : INT32_MAX;
    std::int64_t level = 0;
    std::int64_t goal = row.basicGoal;
    while (level < last && count >= goal) {
        ++level;
        const std::int64_t step = row.increaseGoal ? std::min(row.basicGoal * level, row.maxIncreaseGoal) : row.basicGoal;
        // a goal that does not grow is reached once per claim on the device: the count reaches no further
        if (step <= 0 || goal > INT32_MAX) break;
        goal += step;
    }
    return level;
}

// The stat upgrades bought: the level above the first.
std::int64_t Upgrades(std::int32_t level) { return std::max<std::int64_t>(std::int64_t{level} - 1, 0); }

// The stat levels are bought with the device's own gold, which the server does not hold: it counts a
// synced level only as far as it saw it rise, at most this many levels a second of each stat since it
// last counted (from the account's start the first time). A level beyond is counted once time allows.
constexpr std::int64_t kStatLevelsPerSecond = 1;

// The upgrades of one stat the server counts now for the synced level `sent`, kept under `counter` with
// the time it was counted.
std::int64_t CountedUpgrades(Call& c, const std::string& counter, std::int32_t sent, std::int64_t accountStart) {
    const std::string at = counter + "_at";
    std::int64_t counted = 0, since = accountStart;
    {
        auto st = c.store.Prepare("SELECT counter, count FROM progress_counts WHERE player_id = ? AND counter IN (?, ?)");
        st.Bind(1, c.playerId).Bind(2, counter).Bind(3, at);
        while (st.Step()) (st.Text(0) == counter ? counted : since) = std::max<std::int64_t>(st.Int(1), 0);
    }
    const std::int64_t elapsed = std::max<std::int64_t>(c.nowSeconds() - since, 0);
    const std::int64_t reach = counted + std::min<std::int64_t>(elapsed, INT32_MAX) * kStatLevelsPerSecond;
    const std::int64_t now = std::min(Upgrades(sent), reach);
    if (now == counted) return counted;
    for (const auto& [name, value] : {std::pair{counter, now}, std::pair{at, c.nowSeconds()}})
        c.store
            .Prepare("INSERT INTO progress_counts (player_id, counter, count) VALUES (?1, ?2, ?3) "
                     "ON CONFLICT (player_id, counter) DO UPDATE SET count = ?3")
            .Bind(1, c.playerId)
            .Bind(2, name)
            .Bind(3, value)
            .Run();
    return now;
}

} // namespace

void CountProgress(Call& c, const char* counter, std::int64_t by) {
    c.store
        .Prepare("INSERT INTO progress_counts (player_id, counter, count) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (player_id, counter) DO UPDATE SET count = progress_counts.count + ?3")
        .Bind(1, c.playerId)
        .Bind(2, counter)
        .Bind(3, by)
        .Run();
}

std::int64_t ProgressCount(Call& c, const char* counter) {
    auto st = c.store.Prepare("SELECT count FROM progress_counts WHERE player_id = ? AND counter = ?");
    st.Bind(1, c.playerId).Bind(2, counter);
    return st.Step() ? std::max<std::int64_t>(st.Int(0), 0) : 0;
}

namespace {
// A day's counter is kept under its name and the day's number: the days gone by are not read again.
std::string DayCounter(Call& c, const char* counter) {
    return std::string(counter) + "@" + std::to_string(c.nowSeconds() / 86400);
}
} // namespace

void CountToday(Call& c, const char* counter, std::int64_t by) {
    const std::string today = DayCounter(c, counter);
    // yesterday's row goes when today's comes: one row per counter
    c.store.Prepare("DELETE FROM progress_counts WHERE player_id = ? AND counter LIKE ? AND counter <> ?")
        .Bind(1, c.playerId)
        .Bind(2, std::string(counter) + "@%")
        .Bind(3, today)
        .Run();
    CountProgress(c, today.c_str(), by);
}

std::int64_t CountedToday(Call& c, const char* counter) { return ProgressCount(c, DayCounter(c, counter).c_str()); }

std::int64_t KillBound(Call& c) {
    const auto account = LoadPlayer(c.store, c.playerId);
    const std::int64_t lived = account ? std::max<std::int64_t>(c.nowSeconds() - account->createdAt, 0) : 0;
    // at most as fast as the stage can kill
    return lived * kStageKillsPerHour / 3600;
}

void CountSyncedGrowth(Call& c, const RelicCaps& relicCaps, const game::ServerInventoryModel* kept,
                       const game::ServerInventoryModel& sent, std::int64_t gemsSpent) {
    const std::int64_t price = CheapestPullPrice(TitleSettings(c.title));
    std::int64_t pulls = SummonableCopiesAdded(kept, sent);
    if (price > 0) pulls = std::min(pulls, std::max<std::int64_t>(gemsSpent, 0) / price);
    if (pulls > 0) CountProgress(c, "summons", pulls);
    if (const std::int64_t failed = FailedRelicUpgrades(relicCaps, kept, sent); failed > 0)
        CountProgress(c, "relic_upgrade_failures", failed);
    c.store
        .Prepare("INSERT INTO progress_counts (player_id, counter, count) VALUES (?1, ?2, ?3) "
                 "ON CONFLICT (player_id, counter) DO UPDATE SET count = ?3")
        .Bind(1, c.playerId)
        .Bind(2, kRelicLevels)
        .Bind(3, RelicLevelsGained(sent))
        .Run();
}

std::map<std::string, std::int64_t> AchievementLevelBounds(Call& c, const game::ServerUserModel& sent) {
    const auto account = LoadPlayer(c.store, c.playerId);
    const std::int64_t start = account ? account->createdAt : c.nowSeconds();
    const std::int64_t lived = std::max<std::int64_t>(c.nowSeconds() - start, 0);
    const std::map<std::string, std::int64_t> progress = ProgressCounts(c);
    // the server's count of each achievement
    const std::map<std::string, std::int64_t> counts{
        {"achievement_01", KillBound(c)},
        {"achievement_02", lived},
        {"achievement_03", CountedUpgrades(c, "stat_levels_attack", sent.BaseAttackLevel, start)},
        {"achievement_04", CountedUpgrades(c, "stat_levels_critical_attack", sent.CriticalAttackLevel, start)},
        {"achievement_05", CountedUpgrades(c, "stat_levels_critical_chance", sent.CriticalChanceLevel, start)},
        {"achievement_06", CountedUpgrades(c, "stat_levels_super_attack", sent.SuperAttackLevel, start)},
        {"achievement_07", CountedUpgrades(c, "stat_levels_super_chance", sent.SuperChanceLevel, start)},
        {"achievement_08", Counted(progress, "arena_wins")},
        {"achievement_09", Counted(progress, "arena_losses")},
        {"achievement_10", Counted(progress, kRelicLevels) + Counted(progress, "relic_upgrade_failures")},
        {"achievement_11", Counted(progress, "summons")},
        {"achievement_12", Counted(progress, "rewarded_videos")},
    };
    std::map<std::string, std::int64_t> bounds;
    for (const auto& [id, row] : AchievementRows(c.title)) {
        auto count = counts.find(id);
        bounds[id] = count != counts.end() ? LevelOfCount(row, count->second) : (row.lastLevel >= 0 ? row.lastLevel : INT32_MAX);
    }
    return bounds;
}

} // namespace server
