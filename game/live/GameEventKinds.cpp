#include "game/live/GameEventKinds.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/model/GameItemType.h"
#include "game/model/InventoryModel.h"
#include "game/model/Growth.h"
#include "game/shell/JsonHelpers.h"

namespace game {

namespace {

using namespace std::chrono;

GameEventController* Registry() { return GameEventController::Instance(); }

// The seven currencies an event's reward can be counted in.
bool IsCurrencyReward(GameItemType type) {
    switch (type) {
    case GameItemType::GEM:
    case GameItemType::FEATHER:
    case GameItemType::ENHANCE_STONE:
    case GameItemType::LATENT_ABILITY_STONE:
    case GameItemType::SKY_STONE:
    case GameItemType::SKY_EMBER:
    case GameItemType::ECHO_STONE: return true;
    default: return false;
    }
}

std::string TwoDigits(int32_t number) {
    std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

/// A costume reward the player owns already (false for any other reward).
bool OwnsCostumeReward(const ItemData& reward) {
    if (reward.ItemType == GameItemType::COSTUME_WEAPON)
        return Registry()->OwnsCostume("Costume_Weapon_" + TwoDigits(reward.Id));
    if (reward.ItemType == GameItemType::COSTUME_BODY)
        return Registry()->OwnsCostume("Costume_Body_" + TwoDigits(reward.Id));
    return false;
}

bool IsPeriod(const EventMainModel* main) { return main && Registry()->IsPeriodEvent(main->event_ID); }

} // namespace

// ---- daily tickets (bingo, dice) -----------------------------------------------------------------------

EVENT_COST DailyTicketEvent::TicketCost() const {
    return _eventItemsModels.empty() ? EVENT_COST::None : _eventItemsModels.front().event_Cost.Type;
}

bool DailyTicketEvent::CheckPurchasable(const EventItemsModel& eventItemModel) const {
    return Registry()->GetPoint(eventItemModel.event_Cost.Type) > 0;
}

void DailyTicketEvent::TakeRollValues(const Json& rollCnt, const Json& lastRewardDay) {
    _hasProcess = true;
    _rollCnt = eventprocess::ToInt32(rollCnt);
    _lastRewardDay = eventprocess::ToInt32(lastRewardDay);
    _isUpate = IsEventing(Timer::NowUTC());
    InitDailyProcess();
}

void DailyTicketEvent::InitDailyProcess() {
    if (!_hasProcess || !_mainModel) return;
    const int64_t today = floor<days>(Timer::NowUTC()).time_since_epoch().count();
    if (today == _lastRewardDay) return;
    // the backend has not seen this day yet: the day starts from its base tickets
    Registry()->SetPoint(TicketCost(), _isUpate ? _mainModel->Values[0] : 0);
    _rollCnt = 0;
}

void DailyTicketEvent::ChargeCnt() {
    if (!_hasProcess || !_mainModel) return;
    InitDailyProcess();
    const auto& values = _mainModel->Values;
    const int32_t base = values[0], cap = values[1], interval = values[2];
    const UtcTime now = Timer::NowUTC();
    const int64_t s = duration_cast<seconds>(now - floor<days>(now)).count();
    const int64_t q = interval > 0 ? s / interval : 0;
    _todayChargedCnt = static_cast<int32_t>(std::min<int64_t>(q, cap));
    GameEventController* registry = Registry();
    const EVENT_COST cost = TicketCost();
    const int64_t held = registry->GetPoint(cost);
    registry->AddPoint(cost, static_cast<int64_t>(base) + _todayChargedCnt - _rollCnt - held);
    _remainingSec = _todayChargedCnt == cap ? 0 : static_cast<int32_t>(static_cast<int64_t>(interval) * (q + 1) - s);
}

void DailyTicketEvent::Update() {
    if (!_isUpate) return;
    ChargeCnt();
    _isUpate = IsEventing(Timer::NowUTC());
}

void Event_BingoEvent::SettingEventProcess(const Json& values) {
    BingoState.clear();
    if (const Json& board = eventprocess::At(values, 0); board.is_array())
        for (const Json& cell : board) BingoState.push_back(eventprocess::ToInt32(cell));
    TakeRollValues(eventprocess::At(values, 1), eventprocess::At(values, 2));
}

void Event_DiceEvent::SettingEventProcess(const Json& values) {
    PositionIdx = eventprocess::ToInt32(eventprocess::At(values, 0));
    TakeRollValues(eventprocess::At(values, 1), eventprocess::At(values, 2));
}

// ---- stack ----------------------------------------------------------------------------------------------

void Event_StackEvent::SettingEventProcess(const Json& values) {
    _receiveRewardIdxes.clear();
    if (const Json& received = eventprocess::At(values, 0); received.is_array())
        for (const Json& idx : received) _receiveRewardIdxes.push_back(eventprocess::ToInt32(idx));
}

bool Event_StackEvent::CheckPurchasable(const EventItemsModel& row) const {
    return Registry()->GetPoint(row.event_Cost.Type) >= row.event_Cost.Value && IsPeriod(MainModel()) &&
           row.ItemDatas[0].ItemType != GameItemType::None &&
           std::find(_receiveRewardIdxes.begin(), _receiveRewardIdxes.end(), row.idx) == _receiveRewardIdxes.end();
}

int Event_StackEvent::CheckRewardStatus(const EventItemsModel& row) const {
    if (std::find(_receiveRewardIdxes.begin(), _receiveRewardIdxes.end(), row.idx) != _receiveRewardIdxes.end())
        return 3;
    return Registry()->GetPoint(row.event_Cost.Type) < row.event_Cost.Value ? 1 : 2;
}

// ---- slot machine ---------------------------------------------------------------------------------------

void Event_SlotEvent::JsonSettingMain(const EventMainModel& data) {
    EventMainBase::JsonSettingMain(data);
    if (!Registry()->IsGetEventCost(data.event_ID)) return;
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    missions->EventID(data.event_ID);
    missions->IsEventPeriod(true);
}

bool Event_SlotEvent::CheckPurchasable(const EventItemsModel& row) const {
    return Registry()->GetPoint(row.event_Cost.Type) > 0;
}

// ---- monster kill count ---------------------------------------------------------------------------------

void Event_MonsterKillCountEvent::JsonSettingMain(const EventMainModel& data) {
    EventMainBase::JsonSettingMain(data);
    _isUpate = IsEventing(Timer::NowUTC());
}

void Event_MonsterKillCountEvent::SettingEventProcess(const Json& values) {
    _dayRewardCount = eventprocess::ToInt32(eventprocess::At(values, 0));
    _lastRewardDay = eventprocess::ToInt32(eventprocess::At(values, 1));
}

bool Event_MonsterKillCountEvent::CheckPurchasable(const EventItemsModel& row) const {
    if (Registry()->GetPoint(row.event_Cost.Type) < row.event_Cost.Value) return false;
    if (!IsPeriod(MainModel())) return false;
    const ItemData& reward = row.ItemDatas[0];
    if (IsCurrencyReward(reward.ItemType)) return _dayRewardCount > 0;
    if (reward.ItemType == GameItemType::COSTUME_WEAPON || reward.ItemType == GameItemType::COSTUME_BODY)
        return !OwnsCostumeReward(reward);
    return false;
}

void Event_MonsterKillCountEvent::PuchargeEventItem(const Json& result) {
    InventoryModel* inventory = Registry()->Inventory();
    const Json* rows = result.is_object() && result.contains("rewardItems") && result["rewardItems"].is_array()
                           ? &result["rewardItems"]
                           : nullptr;
    for (size_t i = 0; inventory && rows && i < rows->size(); ++i) {
        const Json& row = (*rows)[i];
        if (!row.is_object() || !row.contains("reward_type") || !row["reward_type"].is_string()) break; // the list ends
        const GameItemType type = EnumHelper::Parse(row["reward_type"].get<std::string>(), GameItemType::None);
        const int64_t count = row.contains("reward_count") && row["reward_count"].is_number_integer()
                                  ? row["reward_count"].get<int64_t>()
                                  : 0;
        const int32_t count32 = static_cast<int32_t>(std::clamp<int64_t>(count, 0, std::numeric_limits<int32_t>::max()));
        switch (type) {
        // the backend's balances: the count is the new total (gems through the setter, which keeps the tally)
        case GameItemType::GEM: inventory->Gem(count32); break;
        case GameItemType::FEATHER: inventory->Feather = count32; break;
        case GameItemType::LATENT_ABILITY_STONE: inventory->LatentAbilityStone = count32; break;
        // amounts the device keeps: the backend cannot know their total, it answers what it added
        case GameItemType::ENHANCE_STONE: inventory->EnhanceStone += std::max<int64_t>(count, 0); break;
        case GameItemType::SKY_STONE: inventory->SkyStone = growth::WrapInt32(int64_t{inventory->SkyStone} + count32); break;
        case GameItemType::SKY_EMBER: inventory->SkyEmber = growth::WrapInt32(int64_t{inventory->SkyEmber} + count32); break;
        case GameItemType::ECHO_STONE: inventory->EchoStone = growth::WrapInt32(int64_t{inventory->EchoStone} + count32); break;
        default: break; // the backend pays no other kind of this exchange
        }
    }
    const Json values = result.is_object() && result.contains("outValues") ? result["outValues"] : Json();
    _dayRewardCount = eventprocess::ToInt32(eventprocess::At(values, 0));
    _lastRewardDay = eventprocess::ToInt32(eventprocess::At(values, 1));
}

void Event_MonsterKillCountEvent::Update() {
    if (!_isUpate || !_mainModel) return;
    GameEventController* registry = Registry();
    const int32_t cap = MaxHaveCostCount();
    if (registry->GetPoint(EVENT_COST::MonKillCount) > cap) registry->SetPoint(EVENT_COST::MonKillCount, cap);
    _isUpate = IsEventing(Timer::NowUTC());
}

std::pair<int32_t, int32_t> Event_MonsterKillCountEvent::GetDayRewardCountAndMaxCount() const {
    return {_dayRewardCount, _mainModel ? _mainModel->Values[0] : 0};
}

int32_t Event_MonsterKillCountEvent::MaxHaveCostCount() const { return _mainModel ? _mainModel->Values[1] : 0; }

// ---- dungeon pass ---------------------------------------------------------------------------------------

void Event_DungeonPassEvent::JsonSettingMain(const EventMainModel& data) {
    EventMainBase::JsonSettingMain(data);
    _isUpate = IsEventing(Timer::NowUTC());
}

void Event_DungeonPassEvent::SettingEventProcess(const Json& values) {
    _mainModelValues.clear();
    if (!values.is_array()) return;
    for (const Json& value : values) _mainModelValues.push_back(eventprocess::ToInt32(value));
}

int32_t Event_DungeonPassEvent::GetMainModelValue(MainModelValueType type) const {
    const auto index = static_cast<size_t>(type);
    return index < _mainModelValues.size() ? _mainModelValues[index] : 0;
}

bool Event_DungeonPassEvent::CheckPurchasable(const EventItemsModel& row) const {
    if (_mainModelValues.empty()) return false; // nothing is claimable before the backend's values
    MainModelValueType claimed = MainModelValueType::NormalPass;
    if (IsSpecialPass(&row)) {
        if (GetMainModelValue(MainModelValueType::SpecialPassActive) <= 0) return false;
        claimed = MainModelValueType::SpecialPass;
    } else if (IsPremiumPass(&row)) {
        if (GetMainModelValue(MainModelValueType::PremiumPassActive) <= 0) return false;
        claimed = MainModelValueType::PremiumPass;
    }
    if (GetMainModelValue(claimed) >= row.idx) return false;
    if (Registry()->GetPoint(row.event_Cost.Type) < row.event_Cost.Value) return false;
    if (!IsPeriod(MainModel())) return false;
    return !OwnsCostumeReward(row.ItemDatas[0]);
}

void Event_DungeonPassEvent::Update() {
    if (!_isUpate) return;
    GameEventController* registry = Registry();
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    if (registry->GetPoint(EVENT_COST::DungeonPassPoint) > kLargest) registry->SetPoint(EVENT_COST::DungeonPassPoint, kLargest);
    _isUpate = IsEventing(Timer::NowUTC());
}

} // namespace game
