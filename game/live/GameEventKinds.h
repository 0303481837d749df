// The six kinds of live event: what each takes from the backend's progress values, when each of its
// shop rows can be bought, claimed or played, and its per-frame work. Registered once each by
// `GameEventController`, the stack kind three times (beside the slot, dice and bingo events).
#pragma once

#include <cstdint>
#include <optional>
#include <utility>
#include <vector>

#include "game/live/GameEventMainBase.h"

namespace game {

/// The bingo and dice events' tickets: a daily base, charges through the UTC day, minus the day's rolls.
class DailyTicketEvent : public EventMainBase {
public:
    /// (charges counted today, seconds to the next charge or 0 when today's are all given).
    std::pair<int32_t, int32_t> GetChargedStatus() const { return {_todayChargedCnt, _remainingSec}; }
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    void Update() override;
    bool IsUpdating() const { return _isUpate; }
    std::optional<int32_t> RollCnt() const { return _hasProcess ? std::optional<int32_t>(_rollCnt) : std::nullopt; }

protected:
    /// The shared part of the intake: the roll count and day, then the window flag and the day start.
    void TakeRollValues(const Json& rollCnt, const Json& lastRewardDay);
    /// A new UTC day the backend has not reported yet: the day's base tickets (none outside the window).
    void InitDailyProcess();
    void ChargeCnt();
    EVENT_COST TicketCost() const;

    bool _hasProcess = false;
    int32_t _rollCnt = 0;
    int32_t _lastRewardDay = 0;
    int32_t _todayChargedCnt = 0;
    int32_t _remainingSec = 0;
    bool _isUpate = false;
};

class Event_BingoEvent final : public DailyTicketEvent {
public:
    /// 25 cells in order, 1 marked and 0 open.
    std::vector<int32_t> BingoState;
    void SettingEventProcess(const Json& values) override;
};

class Event_DiceEvent final : public DailyTicketEvent {
public:
    int32_t PositionIdx = 0;
    void SettingEventProcess(const Json& values) override;
};

class Event_StackEvent final : public EventMainBase {
public:
    void SettingEventProcess(const Json& values) override;
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    void Update() override {}
    /// 3 received, 1 locked (too few points), 2 claimable; the windows are not looked at.
    int CheckRewardStatus(const EventItemsModel& eventItemModel) const;
    const std::vector<int32_t>& ReceiveRewardIdxes() const { return _receiveRewardIdxes; }

private:
    std::vector<int32_t> _receiveRewardIdxes;
};

class Event_SlotEvent final : public EventMainBase {
public:
    /// Also binds the event daily missions to this event while it runs.
    void JsonSettingMain(const EventMainModel& data) override;
    void SettingEventProcess(const Json&) override {} // the slot machine keeps no progress values
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    void Update() override {}
};

class Event_MonsterKillCountEvent final : public EventMainBase {
public:
    enum class MainModelValueType { DayRewardMaxCount = 0, MaxHaveCostCount = 1 };
    void JsonSettingMain(const EventMainModel& data) override;
    void SettingEventProcess(const Json& values) override;
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    /// The exchange's rewards into the inventory, then the day's values the backend reports.
    void PuchargeEventItem(const Json& result) override;
    /// Keeps the held tokens at the cap while the event runs.
    void Update() override;
    /// (exchanges still allowed today, allowed per day).
    std::pair<int32_t, int32_t> GetDayRewardCountAndMaxCount() const;
    int32_t MaxHaveCostCount() const;

private:
    int32_t _dayRewardCount = 0;
    int32_t _lastRewardDay = 0;
    bool _isUpate = true;
};

class Event_DungeonPassEvent final : public EventMainBase {
public:
    enum class MainModelValueType {
        StartDate = 0, NormalPass = 1, SpecialPassActive = 2, SpecialPass = 3, PremiumPassActive = 4, PremiumPass = 5
    };
    void JsonSettingMain(const EventMainModel& data) override;
    void SettingEventProcess(const Json& values) override;
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    /// Keeps the held points within what the save form holds while the event runs.
    void Update() override;
    /// The backend's value of that entry; 0 before the first intake.
    int32_t GetMainModelValue(MainModelValueType type) const;

    static bool IsNormalPass(const EventItemsModel* row) { return row && row->idx <= 100; }
    static bool IsSpecialPass(const EventItemsModel* row) { return row && row->idx > 100 && row->idx <= 200; }
    static bool IsPremiumPass(const EventItemsModel* row) { return row && row->idx > 200; }

private:
    std::vector<int32_t> _mainModelValues;
    bool _isUpate = true;
};

} // namespace game
