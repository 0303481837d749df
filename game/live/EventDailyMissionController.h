// The daily missions of the running slot-machine event: the mission table, whether that event runs, and
// the progress entry the battle, the arena and the play-time clock report to. Progress lives in the
// user record (`UserModel.EventDailyMission`) and travels with the player-data sync.
#pragma once

#include <cstdint>
#include <functional>
#include <string_view>
#include <vector>

#include "game/live/EventDailyMissionModel.h"
#include "game/model/Event_ID.h"
#include "game/model/RecordJson.h"
#include "game/shell/MonoSingleton.h"
#include "game/shell/Timer.h"

namespace game {

class UserModel;
struct EventDailyMissionServerModel;

class EventDailyMissionController : public ChildMonoSington<EventDailyMissionController> {
public:
    std::vector<EventDailyMissionModel> EventDailyMissionModels;
    /// Set when progress was reset or a reward taken; the slot-machine screen re-sorts and clears it.
    bool IsChange = false;

    Event_ID EventID() const { return _eventID; }
    void EventID(Event_ID value) { _eventID = value; }
    bool IsEventPeriod() const { return _isEventPeriod; }
    void IsEventPeriod(bool value) { _isEventPeriod = value; }

    /// The missions under the bound event's name; a document that does not read keeps the table.
    RecordStatus LoadJson(std::string_view jsonString);
    /// Adds to every progress row of that type, while the event runs and progress exists.
    void AddPoint(EventDailyMissionType missionType, int32_t value);
    /// Progress of mission `index` (1-based); 0 when there is none.
    int32_t GetPoint(int32_t index) const;
    /// The new UTC day: fresh rows (log-in missions already at 1), or none outside the event.
    void ResetMissionProgressData();
    /// The sign-in's progress: while the event runs, the saved rows when they are today's, else fresh
    /// rows from the mission table (log-in missions at 1); outside the event none.
    void TakeLoginProgress(UserModel& user, const EventDailyMissionServerModel* saved) const;
    /// Some mission finished and not yet received (the slot-machine button's dot).
    bool HasFinishedUnreceivedMission() const;

    /// Where the progress is read; the signed-in player's user record by default.
    void SetUserSource(std::function<UserModel*()> source) { userSource_ = std::move(source); }
    UserModel* User() const;

    void Init() override;
    void ResetData() override {}

protected:
    void Update() override;

private:
    Event_ID _eventID = Event_ID::None;
    bool _isEventPeriod = false;
    static inline UtcTime _lastCheckMinute{};
    std::function<UserModel*()> userSource_;
};

} // namespace game
