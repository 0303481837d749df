/*
 * Converts elapsed time into whole arena tickets, then trims them to the entries still allowed.
 */
#include "game/model/ArenaRecords.h"

#include <algorithm>
#include <cmath>

#include "game/shell/Numbers.h"

namespace game {

int32_t RefillArenaTickets(ArenaPlayingInfo& info, const Arena_Data& data, int64_t nowSeconds) {
    // the seconds pass through a single-precision float, as the device has always counted them
    const int32_t n = TruncateToInt32(std::floor(static_cast<double>(static_cast<float>(nowSeconds - info.TicketChargeTime))));
    const int32_t interval = data.maxTicketChargeTimeSec;
    // a configuration without an interval refills nothing
    if (interval <= 0) return 0;
    // With an interval of 1800, 4000 elapsed seconds give k = 2 and r = 400.
    const int32_t k = n / interval;
    const int32_t r = n % interval;
    if (k < 1 || info.ArenaTicketCount >= data.maxTicketCount) return r;
    info.ArenaTicketCount = static_cast<int32_t>(
        std::min<int64_t>(static_cast<int64_t>(info.ArenaTicketCount) + k, data.maxTicketCount));
    const int32_t played =
        info.ArenaBattleType() == ARENATYPE::PLACEMENT ? info.PlacementPlayingCount : info.EnterArenaBattleCount;
    // With 10 entries, one gem charge, 5 tickets at most and 13 played, the cap is 10 + 5 - 13 =
    // 2.
    const int64_t cap = static_cast<int64_t>(data.maxArenaEnterCount) +
                        static_cast<int64_t>(info.GemChargeCount) * data.maxTicketCount - played;
    if (info.ArenaTicketCount >= cap) info.ArenaTicketCount = static_cast<int32_t>(std::max<int64_t>(cap, 0));
    // Backdating by r keeps the partial interval, so those 400 seconds count towards the next
    // ticket.
    info.TicketChargeTime = static_cast<int32_t>(nowSeconds - r);
    return r;
}

} // namespace game
