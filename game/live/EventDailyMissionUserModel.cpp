/*
 * Converts mission type names and reset dates between text and typed values, with NONE or a
 * refusal for text that does not fit.
 */
#include "game/live/EventDailyMissionUserModel.h"

#include <cstdio>

namespace game {

void EventDailyMissionProgressModel::TitleConditionMainTypeName(std::string_view name) {
    _type = EnumFromName<EventDailyMissionType>(name).value_or(EventDailyMissionType::NONE);
}

bool EventDailyMissionUserModel::LastTime(std::string_view text) {
    auto date = ParseDate(text);
    if (!date) return false;
    _lastDate = *date;
    return true;
}

std::string EventDailyMissionUserModel::LastTimeText() const { return FormatDate(_lastDate); }

std::optional<std::chrono::sys_days> EventDailyMissionUserModel::ParseDate(std::string_view text) {
    // Fixes the length first, so the index reads below stay inside the text.
    if (text.size() != 10 || text[4] != '-' || text[7] != '-') return std::nullopt;
    auto number = [&](size_t from, size_t count) -> int {
        int n = 0;
        for (size_t i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9') return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    const int y = number(0, 4), m = number(5, 2), d = number(8, 2);
    // A non-digit gives -1 and is refused here, as is year 0. Month 0 or day 0 passes and fails at
    // ok(), like day 30 of month 2.
    if (y < 1 || m < 0 || d < 0) return std::nullopt;
    const std::chrono::year_month_day ymd{std::chrono::year{y}, std::chrono::month{static_cast<unsigned>(m)},
                                          std::chrono::day{static_cast<unsigned>(d)}};
    if (!ymd.ok()) return std::nullopt;
    return std::chrono::sys_days{ymd};
}

// Zero padding gives ten characters for years 1 to 9999, the length ParseDate insists on when the
// text is read back.
std::string EventDailyMissionUserModel::FormatDate(std::chrono::sys_days date) {
    const std::chrono::year_month_day ymd{date};
    char buffer[16];
    std::snprintf(buffer, sizeof buffer, "%04d-%02u-%02u", static_cast<int>(ymd.year()),
                  static_cast<unsigned>(ymd.month()), static_cast<unsigned>(ymd.day()));
    return buffer;
}

} // namespace game
