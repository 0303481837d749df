/*
 * Counts the event's daily missions in the player's user record and refills that progress at
 * sign-in and at the daily reset. Update renews the event flag that AddPoint,
 * ResetMissionProgressData, TakeLoginProgress and HasFinishedUnreceivedMission go by, so their
 * results depend on the last Update or on a flag set by hand. The event id has to be bound before
 * LoadJson, which picks the mission list by that id's name. Progress rows refer to the mission
 * table through their 1-based Idx.
 */
#include "game/live/EventDailyMissionController.h"

#include <chrono>
#include <memory>

#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionServerModel.h"
#include "game/live/GameEventController.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameEvents.h"
#include "game/shell/Numbers.h"

namespace game {

// Starts the play-time clock; without it the first Update would measure from the zero time point
// and credit an enormous number of minutes.
void EventDailyMissionController::Init() { _lastCheckMinute = Timer::NowUTC(); }

UserModel* EventDailyMissionController::User() const {
    return userSource_ ? userSource_() : ServerNetworkManager::LiveUser();
}

RecordStatus EventDailyMissionController::LoadJson(std::string_view jsonString) {
    std::string error;
    const std::optional<Json> document = ParseJsonText(jsonString, "event_daily_mission", &error);
    if (!document) return RecordStatus::Fail(error);
    std::vector<EventDailyMissionModel> rows;
    if (document->is_object()) {
        if (auto list = document->find(EnumName(_eventID)); list != document->end()) {
            if (!list->is_array()) return RecordStatus::Fail("event_daily_mission." + EnumName(_eventID) + ": not a list");
            for (size_t i = 0; i < list->size(); ++i) {
                EventDailyMissionModel row;
                if (auto status = FromJsonValue(row, (*list)[i]); !status)
                    return RecordStatus::Fail("event_daily_mission." + EnumName(_eventID) + "[" + std::to_string(i) +
                                              "]: " + status.error);
                rows.push_back(std::move(row));
            }
        }
    }
    // Reached also when the document has no list for this event: the table is then emptied and the
    // load still counts as Ok.
    EventDailyMissionModels = std::move(rows);
    return RecordStatus::Ok();
}

void EventDailyMissionController::AddPoint(EventDailyMissionType missionType, int32_t value) {
    UserModel* user = User();
    if (!_isEventPeriod || !user || !user->EventDailyMission) return;
    bool changed = false;
    for (auto& row : user->EventDailyMission->Progress)
        if (row.Type() == missionType) {
            // Added in 64 bits so the sum cannot overflow before it is narrowed: 2147483000 + 1000
            // is 2147484000, past the int32 limit of 2147483647.
            row.Value(ClampToInt32(static_cast<int64_t>(row.Value()) + value));
            changed = true;
        }
    if (changed) OutgameEvents::RefreshSlotMachinePopup();
}

// Looks up by position in Progress, not by the rows' Idx: index 1 reads row 0. An index below 1 is
// turned away before the subtraction, and the event flag plays no part.
int32_t EventDailyMissionController::GetPoint(int32_t index) const {
    const UserModel* user = User();
    if (!user || !user->EventDailyMission || index < 1) return 0;
    const auto& progress = user->EventDailyMission->Progress;
    return static_cast<size_t>(index - 1) < progress.size() ? progress[static_cast<size_t>(index - 1)].Value() : 0;
}

void EventDailyMissionController::ResetMissionProgressData() {
    UserModel* user = User();
    if (!user) return;
    if (!_isEventPeriod) {
        user->EventDailyMission.reset();
        return;
    }
    // A missing entry stays missing here; TakeLoginProgress is what creates one.
    if (!user->EventDailyMission) return;
    user->EventDailyMission->LastDate(std::chrono::floor<std::chrono::days>(Timer::NowUTC()));
    for (auto& row : user->EventDailyMission->Progress) {
        row.Value(row.Type() == EventDailyMissionType::GAME_ACCESS ? 1 : 0);
        row.IsReceive(false);
    }
    IsChange = true;
    OutgameEvents::RefreshSlotMachinePopup();
}

void EventDailyMissionController::TakeLoginProgress(UserModel& user, const EventDailyMissionServerModel* saved) const {
    user.EventDailyMission.reset();
    if (!_isEventPeriod) return;
    const auto today = std::chrono::floor<std::chrono::days>(Timer::NowUTC());
    auto progress = std::make_unique<EventDailyMissionUserModel>();
    const auto savedDate = saved ? EventDailyMissionUserModel::ParseDate(saved->LastDate) : std::nullopt;
    // Saved rows survive if their date reads, at least one row exists and the date is today or
    // later. Yesterday's rows, or an unreadable date, lead to fresh rows dated today.
    if (saved && savedDate && !saved->Progresses.empty() && *savedDate >= today) {
        progress->LastDate(*savedDate);
        for (const auto& row : saved->Progresses) {
            EventDailyMissionProgressModel local;
            local.Idx(row.Idx);
            local.TitleConditionMainTypeName(row.Type);
            local.Value(row.Value);
            local.IsReceive(row.IsReceive);
            progress->Progress.push_back(local);
        }
    } else {
        progress->LastDate(today);
        for (const auto& mission : EventDailyMissionModels) {
            EventDailyMissionProgressModel local;
            local.Idx(mission.Index);
            local.Type(mission.MissionType);
            local.Value(mission.MissionType == EventDailyMissionType::GAME_ACCESS ? 1 : 0);
            progress->Progress.push_back(local);
        }
    }
    user.EventDailyMission = std::move(progress);
}

bool EventDailyMissionController::HasFinishedUnreceivedMission() const {
    const UserModel* user = User();
    if (!_isEventPeriod || !user || !user->EventDailyMission) return false;
    for (const auto& row : user->EventDailyMission->Progress) {
        if (row.IsReceive() || row.Idx() < 1) continue;
        const auto mission = static_cast<size_t>(row.Idx() - 1);
        // Idx 3 is checked against table position 2, so the table must list its missions in Index
        // order starting at 1.
        if (mission < EventDailyMissionModels.size() && row.Value() >= EventDailyMissionModels[mission].Value) return true;
    }
    return false;
}

void EventDailyMissionController::Update() {
    GameEventController* events = GameEventController::Instance();
    _isEventPeriod = events->IsGetEventCost(_eventID);
    if (!_isEventPeriod) return;
    bool countsPlayTime = false;
    for (const auto& mission : EventDailyMissionModels)
        countsPlayTime = countsPlayTime || mission.MissionType == EventDailyMissionType::PLAY_TIME;
    if (!countsPlayTime) return;
    const UtcTime now = Timer::NowUTC();
    const double minutes = std::chrono::duration<double, std::ratio<60>>(now - _lastCheckMinute).count();
    // Under one minute the start point stays put, so short frames add up until a minute is full.
    if (minutes < 1) return;
    // 1.4 minutes count as 1 and 1.6 as 2; the clock then restarts at now, so the rounding
    // difference is not carried over.
    AddPoint(EventDailyMissionType::PLAY_TIME, TruncateToInt32(RoundHalfEven(minutes)));
    _lastCheckMinute = now;
}

} // namespace game
