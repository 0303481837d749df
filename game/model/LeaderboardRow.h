// One row of a leaderboard read as the backend returns it: the player, the zero-based position, the
// statistic's value and the profile's tags.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace game {

struct LeaderboardRow {
    std::string PlayerId;
    std::string DisplayName;
    int32_t Position = 0;
    int32_t StatValue = 0;
    std::vector<std::string> Tags;
};

} // namespace game
