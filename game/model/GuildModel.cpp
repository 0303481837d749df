/*
 * Picks a guild's member cap by turning its level into one of eight list positions and reading the
 * list there.
 */
#include "game/model/GuildModel.h"

#include <algorithm>

namespace game {

int32_t GuildMemberCap(int32_t guildLevel, const std::vector<int32_t>& memberCountList) {
    // Levels below 3, negative ones included, match no branch and keep entry 0.
    size_t entry = 0;
    if (guildLevel >= 15)
        entry = 7;
    else if (guildLevel == 14)
        entry = 6;
    else if (guildLevel == 13)
        entry = 5;
    else if (guildLevel == 12)
        entry = 4;
    else if (guildLevel >= 9)
        entry = 3;
    else if (guildLevel >= 6)
        entry = 2;
    else if (guildLevel >= 3)
        entry = 1;
    static const SettingModel defaults;
    const std::vector<int32_t>& list =
        memberCountList.empty() ? defaults.GuildMemberCountList : memberCountList;
    // The minimum guards short lists: level 15 asks for entry 7, but a list of four gives entry 3.
    // The subtraction needs a list that is not empty, which the fallback to the defaults is there
    // to provide.
    return list[std::min(entry, list.size() - 1)];
}

} // namespace game
