/*
 * Keeps an event's rows and answers the window questions that the event kinds share. Each window
 * test first checks that the main row and the dates it needs are present, so an event that is not
 * configured, or lacks a date, answers false. Windows include their start and exclude their end.
 * The helpers at the bottom read backend progress values of uncertain shape and fall back to 0 or
 * a null entry.
 */
#include "game/live/GameEventMainBase.h"

#include <algorithm>
#include <chrono>

#include "game/shell/Numbers.h"

namespace game {

void EventMainBase::JsonSettingItems(std::vector<EventItemsModel> datas) {
    _eventItemsModels = std::move(datas);
    _event_CostTypes.clear();
    // Keeps the first appearance of each currency: rows costing A, B, A give A, B. Row order
    // therefore decides which currency comes first.
    for (const EventItemsModel& row : _eventItemsModels)
        if (std::find(_event_CostTypes.begin(), _event_CostTypes.end(), row.event_Cost.Type) == _event_CostTypes.end())
            _event_CostTypes.push_back(row.event_Cost.Type);
}

bool EventMainBase::IsEventStartAfter(UtcTime t) const {
    return _mainModel && _mainModel->startTime && t >= *_mainModel->startTime;
}

bool EventMainBase::IsEventing(UtcTime t) const {
    return _mainModel && _mainModel->startTime && _mainModel->endTime && *_mainModel->startTime <= t &&
           t < *_mainModel->endTime;
}

bool EventMainBase::IsEventShopOpen(UtcTime t) const {
    return _mainModel && _mainModel->shopStartTime && _mainModel->shopEndTime && *_mainModel->shopStartTime <= t &&
           t < *_mainModel->shopEndTime;
}

bool EventMainBase::IsFreeTime(UtcTime t) const {
    if (!_mainModel || !_mainModel->startTime || !_mainModel->shopStartTime) return false;
    const std::optional<UtcTime> end = LastEnd();
    if (!end) return false;
    const UtcTime begin = std::min(*_mainModel->startTime, *_mainModel->shopStartTime);
    // With ends on the 10th and the 12th, the span runs until just before the same time on the
    // 17th.
    return begin <= t && t < *end + std::chrono::days(5);
}

std::optional<UtcTime> EventMainBase::LastEnd() const {
    if (!_mainModel || !_mainModel->endTime || !_mainModel->shopEndTime) return std::nullopt;
    return std::max(*_mainModel->endTime, *_mainModel->shopEndTime);
}

namespace eventprocess {

int32_t ToInt32(const Json& value) {
    // An unsigned value above INT64_MAX is capped before the cast, which would otherwise turn it
    // negative.
    if (value.is_number_integer()) return ClampToInt32(value.is_number_unsigned() ? static_cast<int64_t>(std::min<uint64_t>(
                                                                                        value.get<uint64_t>(), INT64_MAX))
                                                                                  : value.get<int64_t>());
    if (value.is_number_float()) return TruncateToInt32(value.get<double>());
    if (value.is_string()) return ParseInt32(value.get<std::string>()).value_or(0);
    return 0;
}

const Json& At(const Json& values, size_t index) {
    // Static, so the returned reference stays valid after the call.
    static const Json none;
    return values.is_array() && index < values.size() ? values[index] : none;
}

} // namespace eventprocess

} // namespace game
