#include "server/functions/AchievementCounts.h"

#include <algorithm>
#include <optional>

#include "server/Accounts.h"
#include "server/functions/GemEarnings.h"

namespace server {

namespace {

// The hunt kills at most a kill a second (beyond the fastest stage clear), and the play-time
// achievement steps once a second of play.
constexpr std::int64_t kKillsPerSecond = 1;

std::int64_t ProgressCount(Call& c, const char* counter) {
    auto st = c.store.Prepare("SELECT count FROM progress_counts WHERE player_id = ? AND counter = ?");
    st.Bind(1, c.playerId).Bind(2, counter);
    return st.Step() ? std::max<std::int64_t>(st.Int(0), 0) : 0;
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

std::map<std::string, std::int64_t> AchievementLevelBounds(Call& c, const game::ServerUserModel& sent) {
    const auto account = LoadPlayer(c.store, c.playerId);
    const std::int64_t lived = account ? std::max<std::int64_t>(c.nowSeconds() - account->createdAt, 0) : 0;
    // the server's count of each achievement it counts; the others are the device's alone
    const std::map<std::string, std::int64_t> counts{
        {"achievement_01", lived * kKillsPerSecond},
        {"achievement_02", lived},
        {"achievement_03", Upgrades(sent.BaseAttackLevel)},
        {"achievement_04", Upgrades(sent.CriticalAttackLevel)},
        {"achievement_05", Upgrades(sent.CriticalChanceLevel)},
        {"achievement_06", Upgrades(sent.SuperAttackLevel)},
        {"achievement_07", Upgrades(sent.SuperChanceLevel)},
        {"achievement_08", ProgressCount(c, "arena_wins")},
        {"achievement_09", ProgressCount(c, "arena_losses")},
    };
    std::map<std::string, std::int64_t> bounds;
    for (const auto& [id, row] : AchievementRows(c.title)) {
        auto count = counts.find(id);
        bounds[id] = count != counts.end() ? LevelOfCount(row, count->second) : (row.lastLevel >= 0 ? row.lastLevel : INT32_MAX);
    }
    return bounds;
}

} // namespace server
