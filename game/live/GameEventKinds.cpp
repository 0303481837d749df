/*
 * Turns the backend's replies into the state of each kind of live event, decides which reward rows
 * can be claimed, and books what a claim, roll or spin paid. Progress enters through
 * SettingEventProcess, and purchase replies through PuchargeEventItem; both carry positional
 * arrays, so the two readers of one event must agree on the slots. The events hold no currency
 * themselves: amounts are read and changed through GameEventController, which also answers whether
 * a window is open. Rewards pass through EventRewardRows, ReadRewardRow and ApplyEventRewards,
 * where the column decides whether a count is a new total or an addition. Update works only while
 * _isUpate is set, and clears it once the event's time has passed.
 */
#include "game/live/GameEventKinds.h"

#include <algorithm>
#include <chrono>
#include <limits>
#include <string>

#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/model/EnchantScrollIds.h"
#include "game/model/GameItemType.h"
#include "game/model/InventoryModel.h"
#include "game/model/Growth.h"
#include "game/model/RewardListModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/NetWorkErrorCode.h"
#include "game/outgame/OutgameEvents.h"
#include "game/outgame/OutgameGearBackend.h"
#include "game/outgame/OutgameRewards.h"
#include "game/outgame/OutgameShop.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/JsonHelpers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

using namespace std::chrono;

// The result is dereferenced without a null check throughout, so the event methods need a living
// registry; it owns the event objects, which therefore do not outlive it.
GameEventController* Registry() { return GameEventController::Instance(); }

// The seven currencies an event's reward can be counted in.
bool IsCurrencyReward(GameItemType type) {
    // Two rules hang on this list: which hunt rewards draw on the day's allowance, and which slot
    // prizes are written to the inventory. Adding a type here changes both.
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

// Pads to at least two digits, as the item ids need: 7 gives "07", 12 stays "12", 123 stays "123",
// -5 gives "-05". The negation is done in 64 bits because the lowest int32 has no positive
// counterpart in 32.
std::string TwoDigits(int32_t number) {
    std::string digits = std::to_string(number < 0 ? -static_cast<int64_t>(number) : number);
    if (digits.size() < 2) digits.insert(0, 2 - digits.size(), '0');
    return number < 0 ? "-" + digits : digits;
}

/// A costume or wing reward the player owns already (false for any other reward): each is given once.
bool OwnsItemReward(const ItemData& reward) {
    // The ids are built exactly as GrantItemReward builds them for costumes; if the two spellings
    // drift apart, a granted costume no longer counts as owned.
    switch (reward.ItemType) {
    case GameItemType::COSTUME_WEAPON: return Registry()->OwnsItem("Costume_Weapon_" + TwoDigits(reward.Id));
    case GameItemType::COSTUME_BODY: return Registry()->OwnsItem("Costume_Body_" + TwoDigits(reward.Id));
    case GameItemType::WING: return Registry()->OwnsItem("wing_" + TwoDigits(reward.Id));
    default: return false;
    }
}

bool IsEnchantScroll(GameItemType type) {
    return type == GameItemType::ENCHANT_SCROLL_WEAPON || type == GameItemType::ENCHANT_SCROLL_CLASS ||
           type == GameItemType::ENCHANT_SCROLL_MERCENARY;
}

// Holds through the event's own window and its shop's, so rewards can still be claimed after
// earning has ended. An event that has no configuration yet is never in its period.
bool IsPeriod(const EventMainModel* main) { return main && Registry()->IsPeriodEvent(main->event_ID); }

} // namespace

// ---- daily tickets (bingo, dice) -----------------------------------------------------------------------

EVENT_COST DailyTicketEvent::TicketCost() const {
    // The tickets have no setting of their own: the first row's cost type stands for the whole
    // event, and None is the answer before the rows are loaded.
    return _eventItemsModels.empty() ? EVENT_COST::None : _eventItemsModels.front().event_Cost.Type;
}

// One ticket is enough for a roll, so the row's cost value is not compared.
bool DailyTicketEvent::CheckPurchasable(const EventItemsModel& eventItemModel) const {
    return Registry()->GetPoint(eventItemModel.event_Cost.Type) > 0;
}

// Shared tail of the bingo and dice progress replies. Until it has run once, _hasProcess keeps the
// daily reset and the recharge from touching the held tickets.
void DailyTicketEvent::TakeRollValues(const Json& rollCnt, const Json& lastRewardDay) {
    _hasProcess = true;
    _rollCnt = eventprocess::ToInt32(rollCnt);
    _lastRewardDay = eventprocess::ToInt32(lastRewardDay);
    // Set before InitDailyProcess, which reads it to choose between the base tickets and none.
    _isUpate = IsEventing(Timer::NowUTC());
    InitDailyProcess();
}

void DailyTicketEvent::InitDailyProcess() {
    if (!_hasProcess || !_mainModel) return;
    // Whole days since the epoch in UTC, the same unit as _lastRewardDay, so equality means the
    // backend's roll count belongs to today.
    const int64_t today = floor<days>(Timer::NowUTC()).time_since_epoch().count();
    // _lastRewardDay is left alone here, so the reset repeats on each call until a backend reply
    // brings today's number; from then on the roll count is kept.
    if (today == _lastRewardDay) return;
    // the backend has not seen this day yet: the day starts from its base tickets
    Registry()->SetPoint(TicketCost(), _isUpate ? _mainModel->Values[0] : 0);
    _rollCnt = 0;
}

// Recomputes the tickets from the time of day instead of counting ticks, so a pause or a missed
// call loses nothing. With base 3, cap 5, interval 3600 and one roll made, 02:30 UTC gives s =
// 9000, q = 2, two charged tickets, 3 + 2 - 1 = 4 held and 10800 - 9000 = 1800 seconds to the
// next.
void DailyTicketEvent::ChargeCnt() {
    if (!_hasProcess || !_mainModel) return;
    // Must come before the sum below: after a day change yesterday's roll count would otherwise be
    // subtracted from today's tickets.
    InitDailyProcess();
    const auto& values = _mainModel->Values;
    const int32_t base = values[0], cap = values[1], interval = values[2];
    const UtcTime now = Timer::NowUTC();
    const int64_t s = duration_cast<seconds>(now - floor<days>(now)).count();
    // The guard avoids a division by zero; an interval of zero or less charges no tickets.
    const int64_t q = interval > 0 ? s / interval : 0;
    _todayChargedCnt = static_cast<int32_t>(std::min<int64_t>(q, cap));
    GameEventController* registry = Registry();
    const EVENT_COST cost = TicketCost();
    const int64_t held = registry->GetPoint(cost);
    // Adds only the difference from what is held, so the amount lands on base + charged - rolled
    // however often this runs. An amount set elsewhere is replaced by that sum.
    registry->AddPoint(cost, static_cast<int64_t>(base) + _todayChargedCnt - _rollCnt - held);
    // At the cap no further ticket is coming, so the countdown shows 0.
    _remainingSec = _todayChargedCnt == cap ? 0 : static_cast<int32_t>(static_cast<int64_t>(interval) * (q + 1) - s);
}

void DailyTicketEvent::Update() {
    if (!_isUpate) return;
    ChargeCnt();
    // Checked after the charge, so the call that finds the event over still charges once; later
    // calls return at once until new roll values set the flag again.
    _isUpate = IsEventing(Timer::NowUTC());
}

// Slot 0 is the board, slot 1 the rolls made, slot 2 the day of the last reward. TakeOutValues
// reads the same layout, so a change here belongs there too.
void Event_BingoEvent::SettingEventProcess(const Json& values) {
    BingoState.clear();
    if (const Json& board = eventprocess::At(values, 0); board.is_array())
        for (const Json& cell : board) BingoState.push_back(eventprocess::ToInt32(cell));
    TakeRollValues(eventprocess::At(values, 1), eventprocess::At(values, 2));
}

// Slot 0 is the position on the board; the roll count and day follow in slots 1 and 2, as for
// bingo.
void Event_DiceEvent::SettingEventProcess(const Json& values) {
    PositionIdx = eventprocess::ToInt32(eventprocess::At(values, 0));
    TakeRollValues(eventprocess::At(values, 1), eventprocess::At(values, 2));
}

// ---- stack ----------------------------------------------------------------------------------------------

void Event_StackEvent::SettingEventProcess(const Json& values) {
    // A progress reply replaces the claimed list, while a claim's reply is merged into it by
    // PuchargeEventItem.
    _receiveRewardIdxes.clear();
    if (const Json& received = eventprocess::At(values, 0); received.is_array())
        for (const Json& idx : received) _receiveRewardIdxes.push_back(eventprocess::ToInt32(idx));
}

bool Event_StackEvent::CheckPurchasable(const EventItemsModel& row) const {
    // The held amount is a threshold here, and each row can be claimed once: its idx must not be
    // in the received list. A row whose first reward is None has nothing to give and is refused.
    return Registry()->GetPoint(row.event_Cost.Type) >= row.event_Cost.Value && IsPeriod(MainModel()) &&
           row.ItemDatas[0].ItemType != GameItemType::None &&
           std::find(_receiveRewardIdxes.begin(), _receiveRewardIdxes.end(), row.idx) == _receiveRewardIdxes.end();
}

// Returns 1 while the amount is short, 2 once it is reached and 3 when the row is received. The
// received check comes first, so a claimed row stays 3 even if the held amount later drops below
// its cost.
int Event_StackEvent::CheckRewardStatus(const EventItemsModel& row) const {
    if (std::find(_receiveRewardIdxes.begin(), _receiveRewardIdxes.end(), row.idx) != _receiveRewardIdxes.end())
        return 3;
    return Registry()->GetPoint(row.event_Cost.Type) < row.event_Cost.Value ? 1 : 2;
}

// ---- slot machine ---------------------------------------------------------------------------------------

void Event_SlotEvent::JsonSettingMain(const EventMainModel& data) {
    EventMainBase::JsonSettingMain(data);
    // The daily missions are bound to this event only while its currency is being earned; an open
    // shop alone does not bind them.
    if (!Registry()->IsGetEventCost(data.event_ID)) return;
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    missions->EventID(data.event_ID);
    missions->IsEventPeriod(true);
}

// Any positive amount allows a spin; the row's cost value is not compared.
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

// Cost and period are checked for every reward kind, then the kind picks its own limit. Kinds that
// match neither branch, a wing among them, are refused at the end.
bool Event_MonsterKillCountEvent::CheckPurchasable(const EventItemsModel& row) const {
    if (Registry()->GetPoint(row.event_Cost.Type) < row.event_Cost.Value) return false;
    if (!IsPeriod(MainModel())) return false;
    const ItemData& reward = row.ItemDatas[0];
    // the scrolls count in the day's allowance as the currencies do (the hunt's exchange is where a player
    // buys them); a costume is had once; a wing is never sold here
    if (IsCurrencyReward(reward.ItemType) || IsEnchantScroll(reward.ItemType)) return _dayRewardCount > 0;
    if (reward.ItemType == GameItemType::COSTUME_WEAPON || reward.ItemType == GameItemType::COSTUME_BODY)
        return !OwnsItemReward(reward);
    return false;
}

// The rewards are booked first, then the day's allowance and day number are taken from outValues,
// in the same slots as in SettingEventProcess.
void Event_MonsterKillCountEvent::PuchargeEventItem(const Json& result) {
    ApplyEventRewards(result, EventRewardColumn::BingoStackKillCount);
    // The contains test is needed because reading a missing key through a const Json is undefined.
    const Json values = result.is_object() && result.contains("outValues") ? result["outValues"] : Json();
    _dayRewardCount = eventprocess::ToInt32(eventprocess::At(values, 0));
    _lastRewardDay = eventprocess::ToInt32(eventprocess::At(values, 1));
}

void Event_MonsterKillCountEvent::Update() {
    // Without the model MaxHaveCostCount answers 0, and the clamp below would wipe the held
    // amount.
    if (!_isUpate || !_mainModel) return;
    GameEventController* registry = Registry();
    const int32_t cap = MaxHaveCostCount();
    // Kills beyond the cap are lost, not banked: with a cap of 500, a held 512 becomes 500.
    if (registry->GetPoint(EVENT_COST::MonKillCount) > cap) registry->SetPoint(EVENT_COST::MonKillCount, cap);
    _isUpate = IsEventing(Timer::NowUTC());
}

// The first number is what is left of today's allowance, since CheckPurchasable refuses at 0; the
// second is the configured daily maximum.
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
    // Cleared before the type check, so a reply that is not an array leaves the pass without
    // values and CheckPurchasable refuses every row.
    _mainModelValues.clear();
    if (!values.is_array()) return;
    for (const Json& value : values) _mainModelValues.push_back(eventprocess::ToInt32(value));
}

int32_t Event_DungeonPassEvent::GetMainModelValue(MainModelValueType type) const {
    const auto index = static_cast<size_t>(type);
    // A reply shorter than the enum reads as 0, which means a pass that is not active or a track
    // with nothing claimed.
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
    // Each track keeps the highest row idx already claimed. With 4 stored, rows up to idx 4 are
    // refused and idx 5 goes on to the cost check; the three tracks advance independently.
    if (GetMainModelValue(claimed) >= row.idx) return false;
    if (Registry()->GetPoint(row.event_Cost.Type) < row.event_Cost.Value) return false;
    if (!IsPeriod(MainModel())) return false;
    // An owned costume or wing blocks the claim even when the track and the points would allow it.
    return !OwnsItemReward(row.ItemDatas[0]);
}

void Event_DungeonPassEvent::Update() {
    if (!_isUpate) return;
    GameEventController* registry = Registry();
    constexpr int64_t kLargest = std::numeric_limits<int32_t>::max();
    // Keeps the points within a signed 32-bit integer, at most 2147483647, although the registry
    // counts in 64 bits.
    if (registry->GetPoint(EVENT_COST::DungeonPassPoint) > kLargest) registry->SetPoint(EVENT_COST::DungeonPassPoint, kLargest);
    _isUpate = IsEventing(Timer::NowUTC());
}


// ---- reward rows --------------------------------------------------------------------------------------

const Json& EventRewardRows(const Json& result) {
    // Kept static so that a reference can be returned when there are no rows. Otherwise the
    // reference points into result, which must outlive its use.
    static const Json none = Json::array();
    if (!result.is_object()) return none;
    auto rows = result.find("rewardItems");
    return rows != result.end() && rows->is_array() ? *rows : none;
}

namespace {

struct RewardRow {
    GameItemType type = GameItemType::None;
    int32_t id = 0;
    int64_t count = 0;
};

/// A reward row of a result; none at the first entry that is not one (the list ends there).
std::optional<RewardRow> ReadRewardRow(const Json& row) {
    // Only reward_type is required. A missing reward_id becomes 0, a reward_count that is not an
    // integer becomes 0, and an unknown type name becomes None, which still counts as a row and
    // does not end the list.
    if (!row.is_object() || !row.contains("reward_type") || !row["reward_type"].is_string()) return std::nullopt;
    RewardRow out;
    out.type = EnumHelper::Parse(row["reward_type"].get<std::string>(), GameItemType::None);
    out.id = eventprocess::ToInt32(row.value("reward_id", Json(0)));
    out.count = row.contains("reward_count") && row["reward_count"].is_number_integer() ? row["reward_count"].get<int64_t>() : 0;
    return out;
}

// Negative counts become 0 and large ones stop at the limit: 3000000000 gives 2147483647.
int32_t Clamp32(int64_t v) { return static_cast<int32_t>(std::clamp<int64_t>(v, 0, std::numeric_limits<int32_t>::max())); }

/// A costume or an enchant scroll paid by an event: the shop's grant or the battle's scroll count.
void GrantItemReward(const RewardRow& row) {
    switch (row.type) {
    case GameItemType::COSTUME_WEAPON: OutgameShop::OnPurchseShopItem("Costume_Weapon_" + TwoDigits(row.id)); break;
    case GameItemType::COSTUME_BODY: OutgameShop::OnPurchseShopItem("Costume_Body_" + TwoDigits(row.id)); break;
    case GameItemType::ENCHANT_SCROLL_WEAPON:
    case GameItemType::ENCHANT_SCROLL_CLASS:
    case GameItemType::ENCHANT_SCROLL_MERCENARY:
        // Scrolls are counted by the battle controller, so nothing is added when none exists. The
        // id goes through GetItemId, so it is the same one the received-reward popup uses.
        if (IngameMainController* battle = IngameMainController::Instance())
            battle->AddEnchantScroll(Event_DungeonPassEvent::GetItemId({{"reward_type", EnumName(row.type)}, {"reward_id", row.id}}),
                                     Clamp32(row.count), false);
        break;
    default: break;
    }
}

} // namespace

// For the pass a count is added to what is held; for the other columns it is the new total. With
// 120 feathers held, a row of 30 gives 150 from the pass but 30 from bingo, so the wrong column
// corrupts the balance.
void ApplyEventRewards(const Json& result, EventRewardColumn column) {
    InventoryModel* inventory = Registry()->Inventory();
    if (!inventory) return;
    const bool added = column == EventRewardColumn::DungeonPass;
    for (const Json& entry : EventRewardRows(result)) {
        const std::optional<RewardRow> row = ReadRewardRow(entry);
        // Rows before the unreadable one stay applied; there is no rollback.
        if (!row) break;
        const int32_t count = Clamp32(row->count);
        // The sum is formed in 64 bits and only then wrapped to 32, so the addition itself cannot
        // overflow.
        auto set = [&](int32_t& field) { field = added ? growth::WrapInt32(int64_t{field} + count) : count; };
        switch (row->type) {
        // gems through the setter, which keeps the tally toward the next sync
        case GameItemType::GEM: inventory->Gem(added ? growth::WrapInt32(int64_t{inventory->Gem()} + count) : count); break;
        case GameItemType::FEATHER: set(inventory->Feather); break;
        case GameItemType::LATENT_ABILITY_STONE: set(inventory->LatentAbilityStone); break;
        case GameItemType::SKY_STONE: set(inventory->SkyStone); break;
        case GameItemType::SKY_EMBER: set(inventory->SkyEmber); break;
        // stones the device keeps: the backend cannot know their total, it answers what it added
        case GameItemType::ENHANCE_STONE: inventory->EnhanceStone += std::max<int64_t>(row->count, 0); break;
        case GameItemType::ECHO_STONE: inventory->EchoStone = growth::WrapInt32(int64_t{inventory->EchoStone} + count); break;
        case GameItemType::RUNEDUST:
            // Rune dust and the two keys below are booked for the pass alone; the other columns
            // leave them unchanged.
            if (added) inventory->RuneDust = growth::WrapInt32(int64_t{inventory->RuneDust} + count);
            break;
        case GameItemType::KEY_OF_ANGEL:
            if (added) inventory->KeyOfAngel = growth::WrapInt32(int64_t{inventory->KeyOfAngel} + count);
            break;
        case GameItemType::KEY_OF_URIEL:
            if (added) inventory->KeyOfUriel = growth::WrapInt32(int64_t{inventory->KeyOfUriel} + count);
            break;
        case GameItemType::WING:
            // the wing is the backend's: the inventory read again brings it, then its stats apply
            if (column == EventRewardColumn::BingoStackKillCount)
                if (ServerNetworkManager* live = ServerNetworkManager::Instance())
                    live->GetInventory([](bool ok) {
                        // The gear backend is looked up when the answer arrives, because it may
                        // not be the same object, or exist at all, by then.
                        if (OutgameGearBackend* gear = OutgameGearBackend::Instance(); ok && gear) gear->PurchaseWingAfter();
                    });
            break;
        case GameItemType::COSTUME_WEAPON:
        case GameItemType::COSTUME_BODY:
        case GameItemType::ENCHANT_SCROLL_WEAPON:
        case GameItemType::ENCHANT_SCROLL_CLASS:
        case GameItemType::ENCHANT_SCROLL_MERCENARY:
            // Dice and slot replies do not grant costumes or scrolls through this path.
            if (column != EventRewardColumn::DiceSlot) GrantItemReward(*row);
            break;
        default: break;
        }
    }
}

std::string EventRewardAlertText(const std::string& name, int64_t count, const std::string& between) {
    return Format(UiText("SlotEvent_RewardPopup_ValueText"), name, count) + between + UiText("SlotEvent_RewardPopup_Text");
}

namespace {

/// The reward alert of an item row, whose confirmation refreshes the main screen; a row that is missing
/// is a setting error.
void ShowRowRewardAlert(const EventItemsModel* row) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (!row) return ui->ShowAlert(NetErrorText("ARGS_SETTING_ERROR"));
    ui->ShowAlert(EventRewardAlertText(UiText(row->mainText), row->ItemDatas[0].Count), [] {
        if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
    });
}

// Searches by the row's own idx, not its position; the pointer is into the vector and lasts only
// until the rows are reloaded.
const EventItemsModel* RowOfIdx(const std::vector<EventItemsModel>& rows, int32_t idx) {
    for (const EventItemsModel& row : rows)
        if (row.idx == idx) return &row;
    return nullptr;
}

} // namespace

// ---- bingo rolls and lines ----------------------------------------------------------------------------

void Event_BingoEvent::TakeOutValues(const Json& values) {
    BingoState.clear();
    if (const Json& board = eventprocess::At(values, 0); board.is_array())
        for (const Json& cell : board) BingoState.push_back(eventprocess::ToInt32(cell));
    // Written directly, not through TakeRollValues, so an action's reply neither restarts the day
    // nor changes _isUpate.
    _rollCnt = eventprocess::ToInt32(eventprocess::At(values, 1));
    _lastRewardDay = eventprocess::ToInt32(eventprocess::At(values, 2));
}

void Event_BingoEvent::PuchargeEventItem(const Json& result) {
    if (EventRewardRows(result).empty()) return; // a result without rewards changes nothing
    ApplyEventRewards(result, EventRewardColumn::BingoStackKillCount);
    // Json's value throws on anything but an object; the rows found above prove that result is
    // one.
    TakeOutValues(result.value("outValues", Json()));
}

void Event_BingoEvent::ResetEvent(const Json& result) {
    if (result.is_object()) TakeOutValues(result.value("outValues", Json()));
}

void Event_BingoEvent::OpenEventPopup() { OutgameEvents::ShowBingoEventPopup(); }

namespace {
// The twelve lines of the board, each as its first cell and the step to the next.
constexpr std::pair<int, int> kBingoLines[] = {{0, 1},  {5, 1}, {10, 1}, {15, 1}, {20, 1}, {0, 5},
                                               {1, 5},  {2, 5}, {3, 5},  {4, 5},  {0, 6},  {4, 4}};
} // namespace

int Event_BingoEvent::GetBingoCount() const {
    // The board is 5 by 5, numbered row by row: {5, 1} is the second row 5 to 9, {0, 5} the first
    // column, {0, 6} the diagonal 0, 6, 12, 18, 24. A cell counts only when it is 1, and a board
    // too short for a line leaves that line open.
    return static_cast<int>(std::count_if(std::begin(kBingoLines), std::end(kBingoLines), [this](const auto& line) {
        for (int k = 0; k < 5; ++k) {
            const auto cell = static_cast<size_t>(line.first + k * line.second);
            if (cell >= BingoState.size() || BingoState[cell] != 1) return false;
        }
        return true;
    }));
}

// Collects the cells of all full lines, in line order and each once. A full first row and first
// column give nine cells, since cell 0 is shared. The fullness test must match GetBingoCount, or
// the count and the marked cells disagree.
std::vector<int> Event_BingoEvent::GetBingoIndexes() const {
    std::vector<int> cells;
    for (const auto& line : kBingoLines) {
        bool full = true;
        for (int k = 0; k < 5 && full; ++k) {
            const auto cell = static_cast<size_t>(line.first + k * line.second);
            full = cell < BingoState.size() && BingoState[cell] == 1;
        }
        if (!full) continue;
        for (int k = 0; k < 5; ++k)
            if (const int cell = line.first + k * line.second; std::find(cells.begin(), cells.end(), cell) == cells.end())
                cells.push_back(cell);
    }
    return cells;
}

// winIndex counts from 0 while the rows' idx counts from 1, so 0 shows the row with idx 1.
void Event_BingoEvent::ShowResultPopup(int winIndex) const { ShowRowRewardAlert(RowOfIdx(_eventItemsModels, winIndex + 1)); }

// ---- dice rolls ---------------------------------------------------------------------------------------

void Event_DiceEvent::PuchargeEventItem(const Json& result) {
    if (EventRewardRows(result).empty()) return; // a result without rewards changes nothing
    ApplyEventRewards(result, EventRewardColumn::DiceSlot);
    const Json values = result.value("outValues", Json());
    PositionIdx = eventprocess::ToInt32(eventprocess::At(values, 0));
    _rollCnt = eventprocess::ToInt32(eventprocess::At(values, 1));
    _lastRewardDay = eventprocess::ToInt32(eventprocess::At(values, 2));
    const int32_t face = result.is_object() ? eventprocess::ToInt32(result.value("diceNumber", Json())) : 0;
    // A number outside 1 to 6 is stored as 0, meaning no face is known.
    DiceNumber = face >= 1 && face <= 6 ? face : 0;
}

void Event_DiceEvent::OpenEventPopup() { OutgameEvents::ShowDiceEventPopup(); }

// Reads the position left by the last roll, so PuchargeEventItem must have run first. Position 0
// is the row with idx 1.
void Event_DiceEvent::ShowResultPopup() const { ShowRowRewardAlert(RowOfIdx(_eventItemsModels, PositionIdx + 1)); }

// ---- stack claims -------------------------------------------------------------------------------------

void Event_StackEvent::PuchargeEventItem(const Json& result) {
    ApplyEventRewards(result, EventRewardColumn::BingoStackKillCount);
    const Json values = result.is_object() ? result.value("outValues", Json()) : Json();
    // Merges instead of replacing, so a reply naming only the newly claimed row keeps the earlier
    // ones; duplicates are skipped.
    if (const Json& received = eventprocess::At(values, 0); received.is_array())
        for (const Json& idx : received)
            if (const int32_t i = eventprocess::ToInt32(idx);
                std::find(_receiveRewardIdxes.begin(), _receiveRewardIdxes.end(), i) == _receiveRewardIdxes.end())
                _receiveRewardIdxes.push_back(i);
}

void Event_StackEvent::OpenEventPopup() { OutgameEvents::ShowSlotMachinePopup(); }

// ---- slot spins ---------------------------------------------------------------------------------------

void Event_SlotEvent::PuchargeEventItem(const Json& result) {
    if (!result.is_object()) return;
    // Starts a fresh empty list and marks that a spin has been answered, even if it won nothing.
    // ShowAlertPayResult stays silent until then.
    _rewardItems.emplace();
    drawnSymbols_.clear();
    if (const Json drawn = result.value("eventSubId", Json()); drawn.is_array())
        for (const Json& symbol : drawn) drawnSymbols_.push_back(eventprocess::ToInt32(symbol));
    const Json values = result.value("outValues", Json());
    const Json& rows = EventRewardRows(result);
    for (size_t i = 0; i < rows.size(); ++i) {
        const std::optional<RewardRow> row = ReadRewardRow(rows[i]);
        if (!row || row->count == 0) break;
        // reward_count is the total to book, while the alert needs what this spin won, which
        // stands in outValues at the same index. A total of 250 with 50 in outValues is announced
        // as 50.
        _rewardItems->push_back({row->type, eventprocess::ToInt32(eventprocess::At(values, i))});
        // Wrapped as a one-row result so the shared code can book it. Prizes that are not
        // currencies are listed for the alert but not booked here.
        if (IsCurrencyReward(row->type)) ApplyEventRewards(Json{{"rewardItems", Json::array({rows[i]})}}, EventRewardColumn::DiceSlot);
    }
}

void Event_SlotEvent::OpenEventPopup() { OutgameEvents::ShowSlotMachinePopup(); }

void Event_SlotEvent::ShowAlertPayResult() const {
    if (!_rewardItems) return;
    const std::string format = UiText("SlotEvent_RewardPopup_ValueText");
    std::string text;
    for (const SlotRewardItem& item : *_rewardItems) {
        auto row = std::find_if(_eventItemsModels.begin(), _eventItemsModels.end(),
                                [&](const EventItemsModel& r) { return r.ItemDatas[0].ItemType == item.ItemType; });
        // The name comes from the first configured row with that reward type; a prize without such
        // a row is left out of the text.
        if (row != _eventItemsModels.end()) text += Format(format, UiText(row->mainText), item.ReceiveCount) + "\n";
    }
    text += UiText("SlotEvent_RewardPopup_Text");
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(text, [] {
            if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
        });
}

// ---- kill count and dungeon pass ----------------------------------------------------------------------

void Event_MonsterKillCountEvent::OpenEventPopup() { OutgameShop::ShowShopPopup(4, false); }

void Event_DungeonPassEvent::OpenEventPopup() { OutgameEvents::ShowDungeonPassPopup(); }

// Names a reward as the reward popup and the battle's scroll count know it. Scroll ids combine the
// scroll's kind, 0 to 2, with the reward id; other types are converted from their name alone, so
// their id plays no part.
std::string Event_DungeonPassEvent::GetItemId(const Json& rewardItem) {
    const std::optional<RewardRow> row = ReadRewardRow(rewardItem);
    if (!row) return "None";
    switch (row->type) {
    case GameItemType::ENCHANT_SCROLL_WEAPON: return EnchantScrollId(0, row->id);
    case GameItemType::ENCHANT_SCROLL_CLASS: return EnchantScrollId(1, row->id);
    case GameItemType::ENCHANT_SCROLL_MERCENARY: return EnchantScrollId(2, row->id);
    default: return ServerNetworkManager_SideModes::ConvertRewardModelId(EnumName(row->type));
    }
}

void Event_DungeonPassEvent::PuchargeEventItem(const Json& result) {
    const Json values = result.is_object() ? result.value("outValues", Json()) : Json();
    // Starts at 1, so slot 0 keeps what the progress reply stored. The loop runs over the stored
    // size: if no progress has arrived, the reply's values are not taken.
    for (size_t j = 1; j < _mainModelValues.size(); ++j) _mainModelValues[j] = eventprocess::ToInt32(eventprocess::At(values, j));
    std::vector<RewardModel> received;
    for (const Json& entry : EventRewardRows(result)) {
        const std::optional<RewardRow> row = ReadRewardRow(entry);
        if (!row) break;
        RewardModel reward;
        reward.ItemId = GetItemId(entry);
        // The popup shows the count as sent, without the 32-bit clamp used when it is booked.
        reward.Count = BigInteger(row->count);
        received.push_back(std::move(reward));
    }
    // One popup for the whole claim, skipped when no row could be read; the inventory is booked
    // afterwards whether or not it was shown.
    if (OutgameRewards* flows = OutgameRewards::Instance(); flows && !received.empty()) flows->ShowPopupReceivedReward(received);
    ApplyEventRewards(result, EventRewardColumn::DungeonPass);
}

} // namespace game
