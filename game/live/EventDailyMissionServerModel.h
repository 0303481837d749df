// Save form of the event daily missions inside the player's save record.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"

namespace game {

struct EventDailyMissionProgressServerModel : ModelBase {
    int32_t Idx = 0;
    std::string Type; // an EventDailyMissionType name
    int32_t Value = 0;
    bool IsReceive = false;
};
HALBERD_RECORD(EventDailyMissionProgressServerModel, Idx, Type, Value, IsReceive)

struct EventDailyMissionServerModel : ModelBase {
    std::string LastDate; // "yyyy-MM-dd"
    std::vector<EventDailyMissionProgressServerModel> Progresses;
};
HALBERD_RECORD(EventDailyMissionServerModel, LastDate, Progresses)

} // namespace game
