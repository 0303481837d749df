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

// The kills achievement steps at most as fast as the stage can kill, the play-time one once a second
// of play.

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

// The stat upgrades bought: the kept level above the first.
std::int64_t Upgrades(std::int32_t level) { return std::max<std::int64_t>(std::int64_t{level} - 1, 0); }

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
    const std::int64_t lived = account ? std::max<std::int64_t>(c.nowSeconds() - account->createdAt, 0) : 0;
    const std::map<std::string, std::int64_t> progress = ProgressCounts(c);
    // the server's count of each achievement
    const std::map<std::string, std::int64_t> counts{
        {"achievement_01", lived * kStageKillsPerHour / 3600},
        {"achievement_02", lived},
        {"achievement_03", Upgrades(sent.BaseAttackLevel)},
        {"achievement_04", Upgrades(sent.CriticalAttackLevel)},
        {"achievement_05", Upgrades(sent.CriticalChanceLevel)},
        {"achievement_06", Upgrades(sent.SuperAttackLevel)},
        {"achievement_07", Upgrades(sent.SuperChanceLevel)},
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
