// The attendance event ("attendance_event_data") with its day range and rewards by day, and the
// comeback event ("comeback_event_data") with its gem reward.
#pragma once

#include <chrono>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "game/model/ModelBase.h"
#include "game/shell/DateText.h"

namespace game {

struct AttendanceEventRewardModel : ModelBase {
    std::string ItemId;
    std::string ItemCode;
    int32_t ItemCount = 0;
};
HALBERD_RECORD(AttendanceEventRewardModel, ItemId, ItemCode, ItemCount)

struct AttendanceEventInfoModel : ModelBase {
    std::string TitleName;
    /// Unset when the document's text is no date; the rest of the row still reads.
    std::optional<std::chrono::sys_days> __startTimeStampDay;
    std::optional<std::chrono::sys_days> __endTimeStampDay;
    int32_t AttendanceDayLimit = 0;
    std::vector<AttendanceEventRewardModel> AttendanceEventRewardList;

    const std::optional<std::chrono::sys_days>& startTimeStampDay() const { return __startTimeStampDay; }
    const std::optional<std::chrono::sys_days>& endTimeStampDay() const { return __endTimeStampDay; }
};
HALBERD_RECORD_WITH(AttendanceEventInfoModel,
                    HALBERD_FIELDS(TitleName, AttendanceDayLimit, AttendanceEventRewardList),
                    record::Setter("StartTimeStampDay",
                                   [](R& r, std::string v) {
                                       r.__startTimeStampDay = datetext::ParseDate(v);
                                   }),
                    record::Setter("EndTimeStampDay",
                                   [](R& r, std::string v) { r.__endTimeStampDay = datetext::ParseDate(v); }))

struct ComebackEventInfoModel : ModelBase {
    std::string EventId;
    int32_t StandardTimeStampDay = 0;
    int32_t OffDays = 0;
    int32_t EndEventTimeStampDay = 0;
    int32_t RewardGemAmount = 0;
};
HALBERD_RECORD(ComebackEventInfoModel, EventId, StandardTimeStampDay, OffDays, EndEventTimeStampDay,
               RewardGemAmount)

} // namespace game
