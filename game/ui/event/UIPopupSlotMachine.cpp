/*
 * Runs the slot machine screen, from building the reels and mission lists on the first successful
 * opening to the spin and the closing. A tap sends the registry one index per reel, and a
 * successful answer starts SlotRoutine, which sets the reels turning one after another. The reels
 * move themselves frame by frame, while the popup's Update watches them and lowers _isSlotRunning
 * when none is left turning; that lets the routine go on to the stop sound and the reward alert.
 * spinAsked_ and _isSlotRunning each block both a new spin and the closing. The slot event must be
 * found first, because the stack and daily missions are set up from it.
 */
#include "game/ui/event/UIPopupSlotMachine.h"

#include <algorithm>

#include "engine/Animator.h"
#include "engine/Random.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/event/EventStackRows.h"
#include "game/ui/event/ListItemEventDailyMission.h"
#include "game/ui/event/UIPopupEventBoard.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

GameEventController* Registry() { return GameEventController::Instance(); }

// The first cost type of the event counts as the price of a spin; a missing event or an empty list
// gives None.
EVENT_COST FirstCost(const EventMainInterface* event) {
    return event && !event->Event_CostTypes().empty() ? event->Event_CostTypes().front() : EVENT_COST::None;
}

// Refreshes call this repeatedly, so SetActive runs only when the state would change; a null
// object is passed over.
void SetShown(engine::SceneObject* object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

} // namespace

// ---- an icon ------------------------------------------------------------------------------------------

void ListItemEventSlotIcon::UpdateEntity(const EventItemsModel& row, int32_t index) {
    _eventItemsModel = row;
    _index = index;
    // A row without an image name leaves the present sprite in place.
    if (_icon && !row.image.empty()) _icon->sprite = engine::ui::Sprites::Load(row.image);
}

// ---- a reel -------------------------------------------------------------------------------------------

void SlotMachineSlot::Init(float iconHeight, float targetRotateSpeed, float rotateSpeedChangeRate, int32_t targetRotateCount,
                           int32_t iconCountPerCycle) {
    _baseSlotIconHeight = iconHeight;
    _targetRotateSpeed = targetRotateSpeed;
    _rotateSpeedChangeRate = rotateSpeedChangeRate;
    _targetRotateCount = targetRotateCount;
    _iconCountPerCycle = iconCountPerCycle;
    if (!_contents) return;
    const int32_t icons = static_cast<int32_t>(_contents->gameObject().children().size());
    // The offset is added to the strip's present position, so a second call would shift it again;
    // the popup's _isInit keeps it to one call per reel. The icons must already be children, since
    // they are counted here. With 11 icons of height 100 the strip moves by 100 * 10 * -0.5 =
    // -500.
    _contents->anchoredPosition.y += iconHeight * static_cast<float>(icons - 1) * -0.5f;
    // Wraps, stops and resets are all measured from this shifted position.
    _baseContentsAnchoredPos = _contents->anchoredPosition;
}

void SlotMachineSlot::Refresh() {
    if (_contents) _contents->anchoredPosition = _baseContentsAnchoredPos;
}

void SlotMachineSlot::Update() {
    if (IsRunning) MoveSlot();
}

void SlotMachineSlot::MoveSlot() {
    if (!_contents) return;
    // A rate above 1 would overshoot the target speed and a negative one would lead away from it.
    const float k = std::clamp(_rotateSpeedChangeRate, 0.f, 1.f);
    // Each frame closes a fixed share of the gap to the target. From rest, with a target of 40 and
    // a rate of 0.1, the speed goes 4, 7.6, 10.84 and so on. It is a distance per frame, as
    // elapsed time plays no part.
    _speed += (_targetRotateSpeed - _speed) * k;
    auto& at = _contents->anchoredPosition;
    at.y -= _speed;
    const float base = _baseContentsAnchoredPos.y;
    // One turn is _iconCountPerCycle icons long. With a base of -500, a height of 100 and 5 icons,
    // passing below -1000 puts the strip back at -500 and counts a turn. The overshoot is dropped,
    // so the next turn starts exactly at the base.
    if (at.y < base - _baseSlotIconHeight * static_cast<float>(_iconCountPerCycle)) {
        at = _baseContentsAnchoredPos;
        ++_rotateCount;
    }
    if (_rotateCount >= _targetRotateCount && at.y >= base - _baseSlotIconHeight * static_cast<float>(_targetIndex)) {
        // The resting place is computed from the base, not left where the last step fell, so it is
        // a whole number of icons away: base -500, height 100 and index 3 give -200. The count
        // returns to zero so that the next spin makes its full turns again.
        at.y = base + _baseSlotIconHeight * static_cast<float>(_targetIndex);
        _rotateCount = 0;
        IsRunning = false;
    }
}

// ---- the screen ---------------------------------------------------------------------------------------

UIPopupSlotMachine::UIPopupSlotMachine() : _slotEventType(EVENT_TYPE::SlotEvent), _stackEventType(EVENT_TYPE::StackEvent) {}

void UIPopupSlotMachine::OpenWithValue() {
    // Close shows this content again, so the two calls belong together.
    if (UIViewMain* main = UIViewMain::Instance()) main->HideRightTopContent();
    Open();
    Init();
    Refresh();
    RefreshStackUIPos();
    RefreshMissionUIPos();
}

void UIPopupSlotMachine::ShowTimeOver() { ShowTimeOverThenClose(*this); }

void UIPopupSlotMachine::Init() {
    if (_isInit) return;
    InitSlotMachine();
    InitStackMission();
    InitDailyMission();
    // without its event nothing was set up, and the next opening tries again
    _isInit = _slotEventMainModel != nullptr;
}

void UIPopupSlotMachine::InitSlotMachine() {
    const auto [event, id] = Registry()->GetLastOpenEventMainInfo(_slotEventType);
    // Leaving here keeps _slotEventMainModel null, which is how the other set-up steps and Init
    // know that nothing was built.
    if (!event) return ShowTimeOver();
    _slotEventID = id;
    _slotEventMainModel = event;
    const EventMainModel& main = *event->MainModel();
    if (_Headline) _Headline->SetText(UiText(main.mainTextKey));
    if (_eventDurationText)
        _eventDurationText->SetText(Format("{0}\n{1}", Registry()->GetDurationOfEventText(id, false, {}, "SlotEvent_EventDuration"),
                                           Registry()->GetDurationOfEventText(id, true, "SlotEvent_SlotStackCountDuration")));
    const auto symbol = engine::ui::Sprites::Load("Currency/" + main.simbolImage);
    if (_buttonIcon) _buttonIcon->sprite = symbol;
    if (_ticketCountIcon) _ticketCountIcon->sprite = symbol;
    const auto& rows = event->EventItemsModels();
    const auto n = static_cast<int32_t>(rows.size());
    // a table that does not say how many icons a strip holds shows each symbol once
    const int32_t m = main.Values[1] > 0 ? main.Values[1] : n;
    for (auto& reel : _slotList) {
        if (!reel || !reel->Contents() || !_slotIconTemplate || n == 0) continue;
        // The rows repeat along the strip: with 5 rows and 12 icons, p % n gives 0 to 4 twice,
        // then 0 and 1.
        for (int32_t p = 0; p < m; ++p)
            _slotIconTemplate(reel->Contents()->gameObject()).UpdateEntity(rows[static_cast<size_t>(p % n)], p);
        // The reel gets n, not m, as its cycle, because the symbols repeat after n icons. This
        // follows the loop because Init counts the icons just made.
        reel->Init(_slotIconHeight, _targetRotateSpeed, _rotateSpeedChangeRate, _targetRotateCount, n);
    }
}

void UIPopupSlotMachine::InitStackMission() {
    if (!_slotEventMainModel) return;
    _stackEventID = BindStackEvent(_slotEventID);
    _stackEventMainModel = Registry()->GetEventMainInfo(_stackEventID);
    if (!_stackEventMainModel) return ShowTimeOver();
    for (auto& row : _stackMissionList)
        if (row) engine::Destroy(row->gameObject());
    _stackMissionList.clear();
    if (!_stackMissionContents || !_stackMissionTemplate) return;
    int64_t previous = 0;
    for (const EventItemsModel& row : _stackEventMainModel->EventItemsModels()) {
        ListItemEventStackMission& item = _stackMissionTemplate(*_stackMissionContents);
        item.UpdateEntity(_stackEventID, row, previous);
        // Each item also gets the cost of the milestone before it: costs of 10, 30 and 60 are
        // passed with 0, 10 and 30 as the previous value.
        previous = row.event_Cost.Value;
        _stackMissionList.emplace_back(item);
    }
}

void UIPopupSlotMachine::InitDailyMission() {
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    if (!missions->IsEventPeriod() || !_slotEventMainModel) return;
    // From here on the list exists, even if it stays empty; until then RefreshDailyMission skips
    // the rows.
    _dailyMissionList.emplace();
    if (!_dailyMissionContents || !_dailyMissionTemplate) return;
    for (const EventDailyMissionModel& mission : missions->EventDailyMissionModels) {
        ListItemEventDailyMission& row = _dailyMissionTemplate(*_dailyMissionContents);
        row.UpdateEntity(*this, mission, *_slotEventMainModel->MainModel());
        _dailyMissionList->emplace_back(row);
    }
    SortEventDailyMission();
}

void UIPopupSlotMachine::Refresh() {
    RefreshSlotMachine();
    RefreshStackMission();
    RefreshDailyMission();
}

void UIPopupSlotMachine::RefreshSlotMachine() {
    if (!_slotEventMainModel) return;
    const int64_t tickets = Registry()->GetPoint(FirstCost(_slotEventMainModel));
    if (_ticketCountText) _ticketCountText->SetText(Format("{0:N0}", tickets));
    if (_animator) _animator->SetBool("IsPossible", tickets > 0);
}

void UIPopupSlotMachine::RefreshStackMission() {
    if (!_stackEventMainModel) return;
    for (auto& row : _stackMissionList)
        if (row) {
            row->RefreshFillUI();
            row->RefreshRewardButton();
        }
}

void UIPopupSlotMachine::RefreshDailyMission() {
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    const bool period = missions->IsEventPeriod();
    SetShown(_notEventText.get(), !period);
    if (!_dailyMissionList) return;
    if (period) {
        for (auto& row : *_dailyMissionList)
            if (row) row->Refresh();
        if (missions->IsChange) SortEventDailyMission();
        return;
    }
    // the missions' event is over: their rows go until the screen is set up anew
    for (auto& row : *_dailyMissionList)
        if (row) engine::Destroy(row->gameObject());
    // This drops the references to the destroyed rows but keeps the list itself, so later
    // refreshes walk an empty list.
    _dailyMissionList->clear();
}

void UIPopupSlotMachine::SortEventDailyMission() {
    if (!_dailyMissionContents) return;
    // The rows come from the children of the contents, whose order is the one to correct. They are
    // copied out first because the moves below reorder those same children.
    std::vector<ListItemEventDailyMission*> rows;
    for (const auto& child : _dailyMissionContents->children())
        if (auto* row = child->GetComponent<ListItemEventDailyMission>(); row && !child->IsDestroyed()) rows.push_back(row);
    std::vector<std::pair<bool, int32_t>> order;
    // False sorts before true, so rows not yet received come first, then the lower index. Missions
    // 1, 2 and 3 with 1 received give the order 2, 3, 1.
    for (const ListItemEventDailyMission* row : rows) order.emplace_back(row->IsReceived(), row->Index());
    std::stable_sort(order.begin(), order.end());
    // a row out of place goes to the end, and the place is looked at again
    for (size_t i = 0, moves = 0; i < rows.size() && moves <= rows.size() * rows.size();) {
        // With rows 1, 2, 3 and the wanted order 2, 3, 1, row 1 is wrong for the first place and
        // goes last. That leaves 2, 3, 1, and the other places match without another move.
        if (rows[i]->Index() != order[i].second) {
            rows[i]->gameObject().SetAsLastSibling();
            // The copy makes the same move as the siblings, so position i keeps meaning the same
            // row in both.
            std::rotate(rows.begin() + static_cast<std::ptrdiff_t>(i), rows.begin() + static_cast<std::ptrdiff_t>(i) + 1, rows.end());
            ++moves;
        } else {
            ++i;
        }
    }
}

// Brings a list that was scrolled on an earlier visit back to x = 0; its y is left alone.
void UIPopupSlotMachine::RefreshStackUIPos() {
    if (auto* rect = _stackMissionContents ? _stackMissionContents->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->anchoredPosition.x = 0;
}

void UIPopupSlotMachine::RefreshMissionUIPos() {
    if (!EventDailyMissionController::Instance()->IsEventPeriod()) return;
    if (auto* rect = _dailyMissionContents ? _dailyMissionContents->GetComponent<engine::ui::RectTransform>() : nullptr)
        rect->anchoredPosition.y = 0;
}

void UIPopupSlotMachine::RefreshUIPos() {
    RefreshStackUIPos();
    RefreshMissionUIPos();
}

void UIPopupSlotMachine::OnClickedSlotStartButton() {
    if (_isSlotRunning || spinAsked_ || !_slotEventMainModel) return;
    const EVENT_COST ticket = FirstCost(_slotEventMainModel);
    if (Registry()->GetPoint(ticket) <= 0) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("GAMEEVENT_NOTHAVECOST"));
        return;
    }
    const auto n = static_cast<int>(_slotEventMainModel->EventItemsModels().size());
    std::vector<int32_t> indexes;
    // These indexes go out with the request and also serve as the fallback for a reel the answer
    // has no symbol for.
    for (size_t reel = 0; reel < _slotList.size(); ++reel) indexes.push_back(engine::Random::Range(0, n));
    spinAsked_ = true; // a second tap while the spin is asked is ignored too
    // The answer may arrive after the popup is gone, so the callback holds a Ref and tests it
    // instead of capturing this.
    engine::Ref<UIPopupSlotMachine> self(*this);
    Registry()->PuchargeEventItem(
        _slotEventID, indexes, true,
        [self, asked = indexes](bool ok) {
            UIPopupSlotMachine* popup = self.get();
            if (!popup) return;
            // Cleared before the result is looked at, so that a failed request lets the player tap
            // again.
            popup->spinAsked_ = false;
            if (!ok) return;
            // the reels stop on the symbols the backend drew; the tickets and the stack points are the
            // counts its answer carried, already set by the registry
            std::vector<int32_t> drawn = asked;
            // With 3 reels and 2 drawn symbols, the first two take the drawn ones and the third
            // keeps its asked index.
            if (const auto* slot = dynamic_cast<const Event_SlotEvent*>(popup->_slotEventMainModel))
                for (size_t i = 0; i < drawn.size() && i < slot->DrawnSymbols().size(); ++i) drawn[i] = slot->DrawnSymbols()[i];
            popup->StartCoroutine(popup->SlotRoutine(std::move(drawn)));
            popup->RefreshSlotMachine();
            popup->RefreshStackMission();
            if (OutgameController* controller = OutgameController::Instance())
                controller->SyncPlayerData(true, "OnClickedSlotStartButton", [] { EventDailyMissionController::Instance()->IsChange = false; },
                                           false, {}, 2);
        },
        false, 0);
}

engine::Routine UIPopupSlotMachine::SlotRoutine(std::vector<int32_t> indexes) {
    _isSlotRunning = true;
    startingReels_ = true;
    if (_animator) _animator->SetBool("IsPlaying", true);
    if (_audio) {
        _audio->clip = Sound("Slot_Rotate");
        _audio->loop = true;
        _audio->Play();
    }
    // The reels start half a second apart, so three of them start at 0, 0.5 and 1 second. An empty
    // entry in the list still takes its half second.
    for (size_t i = 0; i < _slotList.size(); ++i) {
        if (SlotMachineSlot* reel = _slotList[i].get()) {
            reel->IsRunning = true;
            reel->TargetIndex(i < indexes.size() ? indexes[i] : 0);
        }
        co_await engine::WaitForSeconds(0.5f);
    }
    // Until now Update has left _isSlotRunning alone. Without that, a reel that stopped before the
    // next one started would end the whole spin early.
    startingReels_ = false;
    co_await engine::WaitWhile([this] { return _isSlotRunning; });
    StopAllSlotAfter();
}

void UIPopupSlotMachine::Update() {
    if (!_isSlotRunning || startingReels_) return;
    // A list with no reels gives false, so the spin ends instead of waiting forever.
    _isSlotRunning = std::any_of(_slotList.begin(), _slotList.end(), [](const engine::Ref<SlotMachineSlot>& reel) { return reel && reel->IsRunning; });
}

// Runs after Update has lowered _isSlotRunning, so the animator is told false here and the reward
// alert does not come before the reels stop.
void UIPopupSlotMachine::StopAllSlotAfter() {
    if (_animator) _animator->SetBool("IsPlaying", _isSlotRunning);
    if (_audio) {
        _audio->Stop();
        _audio->PlayOneShot(Sound("Slot_Stop"));
    }
    if (const auto* slot = dynamic_cast<const Event_SlotEvent*>(Registry()->GetEventMainInfo(Event_ID::DefaultEventSlot)))
        slot->ShowAlertPayResult();
}

std::shared_ptr<const engine::AudioClip> UIPopupSlotMachine::Sound(const std::string& name) const {
    // A clip may carry a path before its name: "Audio/Slot_Stop" matches "Slot_Stop", while
    // "BigSlot_Stop" does not, because the slash is part of the test.
    for (const auto& clip : _slotSoundList)
        if (clip && (clip->name() == name || clip->name().ends_with("/" + name))) return clip;
    return nullptr;
}

void UIPopupSlotMachine::Close() {
    // The call simply does nothing while a spin is asked or running, so the answer and the reward
    // alert still find the screen open.
    if (_isSlotRunning || spinAsked_ || !CanClose()) return;
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) {
        main->ShowRightTopContent();
        main->Refresh();
    }
    // The next opening then shows the strips at their base and not at the last result.
    for (auto& reel : _slotList)
        if (reel) reel->Refresh();
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    // The flag is cleared in the callback and not here, so it stays set while the sync is under
    // way.
    if (missions->IsChange)
        if (OutgameController* controller = OutgameController::Instance())
            controller->SyncPlayerData(true, "UIPopupSlotMachine Close()", [] { EventDailyMissionController::Instance()->IsChange = false; },
                                       false, {}, 2.5f);
}

} // namespace game
