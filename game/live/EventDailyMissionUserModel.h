// The profile's daily-mission state of the running event: the date of the last daily reset and one
// progress row per mission, in mission order.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/Enum.h"

namespace game {

enum class EventDailyMissionType { NONE = 0, GAME_ACCESS = 1, PLAY_TIME = 2, ARENA_COUNT = 3, MONSTER_KILL = 4, RAID_COUNT = 5 };
HALBERD_ENUM_NAMES(EventDailyMissionType, NONE, GAME_ACCESS, PLAY_TIME, ARENA_COUNT, MONSTER_KILL, RAID_COUNT)

/// Progress of one mission through the UTC day.
class EventDailyMissionProgressModel : public ModelBase {
public:
    int32_t Idx() const { return _idx; }
    void Idx(int32_t value) { _idx = value; }
    EventDailyMissionType Type() const { return _type; }
    void Type(EventDailyMissionType value) { _type = value; }
    /// Sets the type from its name; a name of no type gives NONE.
    void TitleConditionMainTypeName(std::string_view name);
    int32_t Value() const { return _value; }
    void Value(int32_t value) { _value = value; }
    bool IsReceive() const { return _isReceive; }
    void IsReceive(bool value) { _isReceive = value; }

private:
    int32_t _idx = 0; // the mission's 1-based Index
    EventDailyMissionType _type = EventDailyMissionType::NONE;
    int32_t _value = 0;
    bool _isReceive = false; // today's reward taken
};
// Only public fields travel in the field form; this row has none.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-local-typedefs"
HALBERD_RECORD(EventDailyMissionProgressModel)
#pragma GCC diagnostic pop

class EventDailyMissionUserModel : public ModelBase {
public:
    std::vector<EventDailyMissionProgressModel> Progress;

    std::chrono::sys_days LastDate() const { return _lastDate; }
    void LastDate(std::chrono::sys_days date) { _lastDate = date; }
    /// Sets the date from "yyyy-MM-dd"; false (date unchanged) when the text is no such date.
    bool LastTime(std::string_view text);
    /// The date as "yyyy-MM-dd".
    std::string LastTimeText() const;

    static std::optional<std::chrono::sys_days> ParseDate(std::string_view text);
    static std::string FormatDate(std::chrono::sys_days date);

private:
    std::chrono::sys_days _lastDate{std::chrono::year{1} / 1 / 1};
};
HALBERD_RECORD(EventDailyMissionUserModel, Progress)

} // namespace game
