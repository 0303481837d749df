// The six kinds of live event: what each takes from the backend's progress values, when each of its
// shop rows can be bought, claimed or played, and its per-frame work. Registered once each by
// `GameEventController`, the stack kind three times (beside the slot, dice and bingo events).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "game/live/GameEventMainBase.h"
#include "game/model/GameItemType.h"

namespace game {

/// The columns of the reward rows of a successful purchase: how each kind applies what the backend paid.
enum class EventRewardColumn { BingoStackKillCount, DiceSlot, DungeonPass };
/// Applies the "rewardItems" of a purchase result by the column: the currencies the backend keeps as
/// the totals it answered, the stones the device keeps as the amounts added (the dungeon pass adds
/// every kind it pays). Rows end at the first that is not a reward row.
void ApplyEventRewards(const Json& result, EventRewardColumn column);
/// The rows of "rewardItems" of a result (empty when it has none).
const Json& EventRewardRows(const Json& result);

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
    /// The roll's rewards, then the board, the day's rolls and the day the backend answered.
    void PuchargeEventItem(const Json& result) override;
    void ResetEvent(const Json& result) override;
    void OpenEventPopup() override;
    /// The completed lines: rows, columns and both diagonals, 0 to 12.
    int GetBingoCount() const;
    /// The cells of the completed lines, each once, in the order rows, columns, diagonals meet them.
    std::vector<int> GetBingoIndexes() const;
    /// The reward alert of the cell won.
    void ShowResultPopup(int winIndex) const;

private:
    void TakeOutValues(const Json& values);
};

class Event_DiceEvent final : public DailyTicketEvent {
public:
    int32_t PositionIdx = 0;
    /// The face the backend threw on the last roll (1 to 6); 0 when its answer named none.
    int32_t DiceNumber = 0;
    void SettingEventProcess(const Json& values) override;
    /// The roll's rewards, then the new position, the day's rolls and the day the backend answered.
    void PuchargeEventItem(const Json& result) override;
    void OpenEventPopup() override;
    /// The reward alert of the cell reached.
    void ShowResultPopup() const;
};

/// The alert text of a reward won: the reward's name and count, then the word of thanks.
std::string EventRewardAlertText(const std::string& name, int64_t count, const std::string& between = {});

class Event_StackEvent final : public EventMainBase {
public:
    void SettingEventProcess(const Json& values) override;
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    /// The claim's rewards, then the milestones the backend lists as received.
    void PuchargeEventItem(const Json& result) override;
    void OpenEventPopup() override;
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
    /// Keeps the spin's rewards for the alert and sets the currencies they total.
    void PuchargeEventItem(const Json& result) override;
    void OpenEventPopup() override;
    void Update() override {}
    /// The alert listing each reward of the last spin.
    void ShowAlertPayResult() const;
    struct SlotRewardItem {
        GameItemType ItemType = GameItemType::None;
        int32_t ReceiveCount = 0;
    };
    const std::optional<std::vector<SlotRewardItem>>& RewardItems() const { return _rewardItems; }
    /// The symbol of each reel the backend drew for the last spin, in reel order.
    const std::vector<int32_t>& DrawnSymbols() const { return drawnSymbols_; }

private:
    std::optional<std::vector<SlotRewardItem>> _rewardItems;
    std::vector<int32_t> drawnSymbols_;
};

class Event_MonsterKillCountEvent final : public EventMainBase {
public:
    enum class MainModelValueType { DayRewardMaxCount = 0, MaxHaveCostCount = 1 };
    void JsonSettingMain(const EventMainModel& data) override;
    void SettingEventProcess(const Json& values) override;
    bool CheckPurchasable(const EventItemsModel& eventItemModel) const override;
    /// The exchange's rewards into the inventory, then the day's values the backend reports.
    void PuchargeEventItem(const Json& result) override;
    void OpenEventPopup() override;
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
    /// The claimed levels the backend answers (the start value kept), the received rewards shown, then
    /// the rewards added.
    void PuchargeEventItem(const Json& result) override;
    void OpenEventPopup() override;
    /// The reward id of a reward row ("WeaponScroll_07", "gem" ...).
    static std::string GetItemId(const Json& rewardItem);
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
