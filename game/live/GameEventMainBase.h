// What every live event answers (`EventMainInterface`) and the rows and window tests the six event kinds
// share (`EventMainBase`). An event is configured by one main row and its shop rows from the title data
// "game_event"; the backend's progress values reach it through `SettingEventProcess`.
#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "game/model/EventCost.h"
#include "game/model/EventMainModel.h"
#include "game/model/RecordJson.h"
#include "game/shell/Timer.h"

namespace game {

class EventMainInterface {
public:
    virtual ~EventMainInterface() = default;

    /// The main row, or null before the event is configured.
    virtual const EventMainModel* MainModel() const = 0;
    /// The distinct currencies of the shop rows, the first being the event's main currency.
    virtual const std::vector<EVENT_COST>& Event_CostTypes() const = 0;
    virtual const std::vector<EventItemsModel>& EventItemsModels() const = 0;
    virtual void JsonSettingMain(const EventMainModel& data) = 0;
    virtual void JsonSettingItems(std::vector<EventItemsModel> datas) = 0;
    /// The progress values the backend reports for this event (a JSON array); malformed values read as 0.
    virtual void SettingEventProcess(const Json& values) = 0;
    /// Whether the row can be bought, claimed or played now.
    virtual bool CheckPurchasable(const EventItemsModel& eventItemModel) const = 0;
    /// Applies a successful "purchargeEventItem" result (its rewards and values).
    virtual void PuchargeEventItem(const Json& result) { (void)result; }
    /// Applies a successful "resetEvent" result; only the bingo resets.
    virtual void ResetEvent(const Json& result) { (void)result; }
    /// Opens the event's screen.
    virtual void OpenEventPopup() = 0;
    virtual bool IsEventStartAfter(UtcTime utcTime) const = 0;
    virtual bool IsEventing(UtcTime utcTime) const = 0;
    virtual bool IsEventShopOpen(UtcTime utcTime) const = 0;
    virtual bool IsFreeTime(UtcTime utcTime) const = 0;
    /// The later of the event's end and its shop's end (none before the event is configured).
    virtual std::optional<UtcTime> LastEnd() const { return std::nullopt; }
    /// The event's per-frame work.
    virtual void Update() = 0;
};

class EventMainBase : public EventMainInterface {
public:
    const EventMainModel* MainModel() const override { return _mainModel ? &*_mainModel : nullptr; }
    const std::vector<EVENT_COST>& Event_CostTypes() const override { return _event_CostTypes; }
    const std::vector<EventItemsModel>& EventItemsModels() const override { return _eventItemsModels; }
    void JsonSettingMain(const EventMainModel& data) override { _mainModel = data; }
    void JsonSettingItems(std::vector<EventItemsModel> datas) override;
    /// [start, now] reached.
    bool IsEventStartAfter(UtcTime t) const override;
    /// [start, end).
    bool IsEventing(UtcTime t) const override;
    /// [shop start, shop end).
    bool IsEventShopOpen(UtcTime t) const override;
    /// From the earlier start to five days after the later end: the span in which the currency counts.
    bool IsFreeTime(UtcTime t) const override;

    std::optional<UtcTime> LastEnd() const override;

protected:
    std::optional<EventMainModel> _mainModel;
    std::vector<EVENT_COST> _event_CostTypes;
    std::vector<EventItemsModel> _eventItemsModels;
};

namespace eventprocess {
/// A progress value as a 32-bit integer: a number, or a text holding one; anything else reads as 0.
int32_t ToInt32(const Json& value);
/// Entry `index` of a progress array, or null when the array is shorter or no array.
const Json& At(const Json& values, size_t index);
} // namespace eventprocess

} // namespace game
