// A row of the event daily-mission table: what one mission counts, its target and the event currency it
// pays once per UTC day.
#pragma once

#include <cstdint>
#include <string>

#include "game/live/EventDailyMissionUserModel.h"
#include "game/model/EventCost.h"
#include "game/model/ModelBase.h"

namespace game {

struct EventDailyMissionModel : ModelBase {
    int32_t Index = 0; // 1-based; progress row n belongs to mission n
    EventDailyMissionType MissionType = EventDailyMissionType::NONE;
    int32_t TitleConditionValue = 0;
    int32_t Value = 0; // the target amount
    std::string TitleConditionText;
    EVENT_COST RewardEventCost = EVENT_COST::None;
    int32_t RewardCount = 0;
};
// The table names the mission type and the currency by their names; a name of no value gives the first.
HALBERD_RECORD_WITH(EventDailyMissionModel,
                    HALBERD_FIELDS(Index, TitleConditionValue, Value, TitleConditionText, RewardCount),
                    record::Parsed("TitleConditionMainTypeName", &R::MissionType),
                    record::Parsed("RewardItemName", &R::RewardEventCost))

} // namespace game
