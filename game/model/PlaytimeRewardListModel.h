// Playtime rewards ("playtime_reward_table": minutes played today that unlock each row) and the
// player's day state ("playtime_reward": rows received, seconds played, the day they belong to).
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct PlaytimeRewardModel : ModelBase {
    int32_t TargetTime = 0; // minutes
    std::string RewardItemId;
    int32_t Count = 0;
};
HALBERD_RECORD(PlaytimeRewardModel, TargetTime, RewardItemId, Count)

struct PlaytimeRewardListModel : ModelBase {
    std::vector<PlaytimeRewardModel> PlaytimeRewardList;
};
HALBERD_RECORD(PlaytimeRewardListModel, PlaytimeRewardList)

struct DailyPlaytimeInfo : ModelBase {
    /// The index of the next row to receive: the rows received today.
    int32_t Position = 0;
    /// Seconds played today.
    int32_t PlaytimeSecond = 0;
    /// The day the two belong to.
    std::string LastTimeDay;

    /// Whether row Position is due: the whole minutes played reach its TargetTime; false past the last row.
    bool IsNextRewardDue(const PlaytimeRewardListModel& rewards) const {
        if (Position < 0 || static_cast<size_t>(Position) >= rewards.PlaytimeRewardList.size()) return false;
        return PlaytimeSecond / 60 >= rewards.PlaytimeRewardList[static_cast<size_t>(Position)].TargetTime;
    }
};
HALBERD_RECORD_WITH(DailyPlaytimeInfo, HALBERD_FIELD(Position).Key("position"),
                    HALBERD_FIELD(PlaytimeSecond).Key("playtimeSecond"),
                    HALBERD_FIELD(LastTimeDay).Key("lastTimeDay"))

} // namespace game
