/*
 * Parses an event's stored day texts into calendar dates on request and keeps no result between
 * calls.
 */
#include "game/model/HotTimeEventModel.h"

#include "game/shell/DateText.h"

namespace game {

std::optional<std::chrono::sys_days> HotTimeEventModel::StartDate() const {
    return datetext::ParseDate(StartDay);
}
std::optional<std::chrono::sys_days> HotTimeEventModel::EndDate() const {
    return datetext::ParseDate(EndDay);
}

} // namespace game
