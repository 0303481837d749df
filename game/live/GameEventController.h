// The registry and clock of the live events: one object per `Event_ID`, configured from the title data
// "game_event", given the backend's progress values by "getGameEventInfo", keeping the event currencies
// in the player's inventory until their events are over, and reloading at each UTC day change and when
// an event's window begins.
#pragma once

#include <array>
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/Routine.h"
#include "game/live/GameEventMainBase.h"
#include "game/model/Event_ID.h"
#include "game/shell/MonoSingleton.h"

namespace game {

class InventoryModel;

class GameEventController : public MonoSingleton<GameEventController> {
public:
    /// Where the registry reads the player's inventory and owned costumes; the signed-in player's by default.
    struct Links {
        std::function<InventoryModel*()> inventory;
        /// Whether the player owns the costume or wing of that id ("Costume_Weapon_07", "Costume_Body_12",
        /// "wing_03"), whatever its case.
        std::function<bool(const std::string& itemId)> ownsItem;
    };

    GameEventController();

    /// The sign-in's hand-over: the event configuration and, when the slot event bound them, the event
    /// daily missions from the sign-in's title data, then the first fetch of the event progress.
    static void OnLoginTitleData(const std::map<std::string, std::string, std::less<>>& titleData, bool isQA);

    bool IsLoadJsonEnd() const { return _isLoadJsonEnd; }
    /// Reads the configuration: each main row of "EventMain" whose event is registered and has its shop
    /// rows under its id. A document that does not read changes nothing and names what failed.
    RecordStatus LoadJson(std::string_view jsonString);

    EventMainInterface* GetEventMainInfo(Event_ID event_ID) const;
    std::vector<EventMainInterface*> GetEventMainInfos(EVENT_TYPE event_Type) const;
    /// The open event of a kind: among those whose shop is open, the one whose shop closes last (the one
    /// registered later on a tie); (null, None) when none is open.
    std::pair<EventMainInterface*, Event_ID> GetLastOpenEventMainInfo(EVENT_TYPE event_Type) const;
    bool IsEventShopOpen(Event_ID event_ID) const;
    bool IsEventShopOpen(EVENT_TYPE eventType) const;
    bool IsAfterEventStarted(Event_ID event_ID) const;
    /// Inside the event's window or its shop's.
    bool IsPeriodEvent(Event_ID event_ID) const;
    /// Inside the event's window: its currency is earned.
    bool IsGetEventCost(Event_ID event_ID) const;
    bool IsGetEventCost(EVENT_COST costType) const;

    /// The held amount of a currency; 0 once the events using it are over (the amount is then dropped).
    int64_t GetPoint(EVENT_COST eventCostType);
    void SetPoint(EVENT_COST eventCostType, int64_t pointValue);
    void AddPoint(EVENT_COST eventCostType, int64_t addValue);

    /// The first fetch (login: the values are asked and `callback` runs at once) or a full reload (the
    /// configuration is read again, then the values; `callback` after them).
    void ResetEventCost(bool isFirstReset, std::function<void()> callback);
    /// "purchargeEventItem" for the rows at these positions (0-based in the event's rows), under the loading
    /// overlay with the pacing delay: the backend decides price and reward; on success the held amount of
    /// the rows' currency becomes the backend's, the event applies the result, the main screen refreshes
    /// when asked, and resultCallback(true). A refusal or a lost call alerts and resultCallback(false).
    void PuchargeEventItem(Event_ID event_ID, std::vector<int32_t> eventSubIds, bool isConsumable,
                           std::function<void(bool)> resultCallback, bool isUiRefresh, float delay);
    /// "resetEvent" under the loading overlay: on success the event takes the backend's values and
    /// resultCallback(true); a refusal or a lost call alerts and resultCallback(false).
    void ResetEvent(Event_ID event_ID, std::function<void(bool)> resultCallback);
    /// Opens the event's screen while its shop is open; otherwise says the event is over.
    void OpenEventPopup(Event_ID eventID);
    /// A feather or gem reward added to the inventory; other kinds are ignored.
    void SettingReward(const Json& rewardItem);
    /// The event's window (or its shop's) in local time, in the UI text of the key given (the default key
    /// when empty): {0}..{3} start year, month, day, hour, {4}..{7} the end's; empty without the window.
    std::string GetDurationOfEventText(Event_ID event_ID, bool isShopTime, const std::string& shopTextKey = {},
                                       const std::string& eventTextKey = {}) const;
    /// Hands one event its values from another reply that carries an "eventProcess".
    void UpdateEventProcess(Event_ID event_ID, const Json& jsonResult);
    bool HaveSpecialDungeonPass() const;
    bool HavePremiumDungeonPass() const;

    void SetLinks(Links links) { links_ = std::move(links); }
    InventoryModel* Inventory() const;
    bool OwnsItem(const std::string& itemId) const;
    bool IsTimerRunning() const { return _eventTimerCheakCoroutine.running(); }
    /// Whether a lost fetch or reload waits for the timer's next tick.
    bool IsRetryPending() const { return retry_ != Retry::None; }

    void ResetData() override {}

protected:
    void Update() override;
    void OnDestroy() override;

private:
    void GetGameEventInfo(std::function<void()> callback);
    void ApplyGameEventInfo(const Json& result);
    void ResetExpiredEventCosts();
    bool IsEventCostValid(EVENT_COST costType);
    void StartTimer();
    void StopTimer();
    // a fetch or reload that never got its answer is asked again at the timer's next tick
    enum class Retry { None, Fetch, Reload };
    void RetryAtNextTick(Retry what);
    engine::Routine EventTimerCheak();

    std::vector<std::pair<Event_ID, std::unique_ptr<EventMainInterface>>> _eventMains;
    bool _isLoadJsonEnd = false;
    Retry retry_ = Retry::None;
    UtcTime prvTime{};
    std::vector<bool> prvFreeTime_;
    engine::RoutineHandle _eventTimerCheakCoroutine;
    Links links_;
    // A currency's removal stamp as last parsed, and the revision of the stamps it was read at.
    struct StampCache {
        uint64_t revision = 0; // no stamps have revision 0
        std::optional<UtcTime> time;
    };
    std::array<StampCache, static_cast<size_t>(EVENT_COST::MaxCount)> stampCache_;
};

} // namespace game
