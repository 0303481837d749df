/*
 * Fills the milestone rows of the stack events, paints them by claim state and sends their claims.
 * The base row repaints whenever it is asked to, while the slot machine's row remembers the last
 * state it painted and skips repeats. Both ask the stack event for the state and share one claim
 * function, handing it a callback that repaints the row after a success. UpdateEntity has to run
 * first, since it stores the event id and the milestone that the status checks and the claim read
 * later.
 */
#include "game/ui/event/EventStackRows.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/GameEventController.h"
#include "game/live/GameEventKinds.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Compares with the present state first, so repeated refreshes do not switch an object that is
// already right; an unset reference is skipped.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

// Null when there is no controller yet or the id does not lead to a stack event; callers take null
// as "state unknown" and leave the row's look alone.
const Event_StackEvent* StackOf(Event_ID id) {
    return GameEventController::HasInstance() ? dynamic_cast<const Event_StackEvent*>(GameEventController::Instance()->GetEventMainInfo(id))
                                              : nullptr;
}

} // namespace

// A companion with no stack event of its own maps to None and goes straight to the fallback, as
// does one whose own stack shop is closed. BingoEvent, for example, gives BingoEventStack while
// that shop is open.
Event_ID BindStackEvent(Event_ID companion) {
    GameEventController* registry = GameEventController::Instance();
    const Event_ID own = companion == Event_ID::DefaultDiceEvent ? Event_ID::DefaultDiceEventStack
                         : companion == Event_ID::BingoEvent      ? Event_ID::BingoEventStack
                         : companion == Event_ID::DefaultEventSlot ? Event_ID::DefaultEventSlotStack
                                                                   : Event_ID::None;
    // three stack events may run at once, each beside its own board
    if (own != Event_ID::None && registry->IsEventShopOpen(own)) return own;
    return registry->GetLastOpenEventMainInfo(EVENT_TYPE::StackEvent).second;
}

void ListItemEventStackBase::UpdateEntity(Event_ID eventId, const EventItemsModel& row) {
    _eventID = eventId;
    _eventItemsModel = row;
    if (_targetText) _targetText->SetText(Format(UiText(TargetTextKey()), row.event_Cost.Value));
    // A milestone without an image name keeps whatever sprite the icon already has.
    if (_rewardIcon && !row.image.empty()) _rewardIcon->sprite = engine::ui::Sprites::Load(row.image);
    // The row must carry at least one entry in ItemDatas: the first is the reward counted here and
    // announced after a claim.
    if (_rewardCountText) _rewardCountText->SetText(FormatValue(row.ItemDatas[0].Count, "N0"));
    RefreshRewardButton();
}

// The event's answer is cast by value, so the numbers of Reward_Status have to stay in step with
// what CheckRewardStatus returns.
Reward_Status ListItemEventStackBase::Status() const {
    const Event_StackEvent* stack = StackOf(_eventID);
    return stack ? static_cast<Reward_Status>(stack->CheckRewardStatus(_eventItemsModel)) : Reward_Status::None;
}

// The three flags are interactable, claimed and reached. A received milestone passes false, true,
// true: dimmed, not clickable, check mark and cover on, target shown as complete. None changes
// nothing, so the last look stays.
void ListItemEventStackBase::RefreshRewardButton() {
    switch (Status()) {
    case Reward_Status::Impossible: SetRewardButtonUIs(0.5f, 0.5f, 0.5f, 1, false, false, false); break;
    case Reward_Status::Possible: SetRewardButtonUIs(1, 1, 1, 1, true, false, true); break;
    case Reward_Status::Received: SetRewardButtonUIs(0.5f, 0.5f, 0.5f, 1, false, true, true); break;
    case Reward_Status::None: break;
    }
}

// The two target images are opposites driven by one flag, so a row never shows its target as both
// open and complete.
void ListItemEventStackBase::SetRewardButtonUIs(float r, float g, float b, float a, bool interactable, bool claimed, bool reached) {
    if (_rewardIcon) _rewardIcon->color = engine::Color{r, g, b, a};
    if (_rewardButton) _rewardButton->SetInteractable(interactable);
    SetShown(_checkImg, claimed);
    SetShown(_receiveCover, claimed);
    SetShown(_targetStackCompleteImg, reached);
    SetShown(_targetStackImg, !reached);
}

void ClaimStackMilestone(Event_ID eventID, const EventItemsModel& row, std::function<void()> claimed, bool refreshMenu) {
    GameEventController* registry = GameEventController::Instance();
    EventMainInterface* event = registry->GetEventMainInfo(eventID);
    if (!event || !event->CheckPurchasable(row)) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("GAMEEVENT_NOTHAVECOST"));
        return;
    }
    // Reward and text are copied because the answer may come after the row that `row` refers to
    // has been rebound or destroyed.
    const ItemData reward = row.ItemDatas[0];
    const std::string mainText = row.mainText;
    // Milestones count from 1 but the purchase takes indexes from 0, so the milestone with idx 3
    // is sent as 2.
    registry->PuchargeEventItem(
        eventID, {row.idx - 1}, false,
        [claimed = std::move(claimed), reward, mainText, refreshMenu](bool ok) {
            if (!ok) return;
            // Runs before the costume check below, so that a row paying a costume is repainted as
            // well.
            if (claimed) claimed();
            // a costume is granted and shown by the shop's own grant
            if (reward.ItemType == GameItemType::COSTUME_WEAPON || reward.ItemType == GameItemType::COSTUME_BODY) return;
            // A wing's name is looked up in the ENTITY table, other rewards' names in the UI
            // texts.
            const std::string name = reward.ItemType == GameItemType::WING ? TableText(LanguageDataType::ENTITY, mainText) : UiText(mainText);
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(EventRewardAlertText(name, reward.Count, " "));
            if (refreshMenu)
                if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
        },
        true, 2);
}

void ListItemEventStackBase::OnClickedStackRewardButton() {
    // The callback holds a reference instead of `this`, and looks the row up again when the answer
    // arrives, since the list may have dropped it by then.
    engine::Ref<ListItemEventStackBase> self(*this);
    ClaimStackMilestone(
        _eventID, _eventItemsModel,
        [self] {
            if (ListItemEventStackBase* row = self.get()) row->RefreshRewardButton();
        },
        true);
}

// ---- the slot machine's milestones --------------------------------------------------------------------

void ListItemEventStackMission::UpdateEntity(Event_ID eventID, const EventItemsModel& row, int64_t prevTargetCnt) {
    // Binding paints neither the claim state nor the fill: RefreshRewardButton and RefreshFillUI
    // have to follow, and they read the values stored here.
    _evnetID = eventID;
    _eventItemsModel = row;
    _prevTargetCnt = prevTargetCnt;
    const int64_t target = row.event_Cost.Value;
    if (_targetStackCount) _targetStackCount->SetText(std::to_string(target));
    SetShown(_noRewardIcon, target <= 0);
    if (_rewardButton) SetShown(engine::Ref<engine::SceneObject>(_rewardButton->gameObject()), target > 0);
    if (_rewardIcon && !row.image.empty()) _rewardIcon->sprite = engine::ui::Sprites::Load(row.image);
    if (row.idx == 1) {
        // the first milestone has nothing before it: no fill, and the row is as wide as its reward
        SetShown(_fillBackgroung, false);
        if (_fill) SetShown(engine::Ref<engine::SceneObject>(_fill->gameObject()), false);
        auto* own = gameObject().GetComponent<engine::ui::RectTransform>();
        if (own && _rewardRect) own->sizeDelta.x = _rewardRect->sizeDelta.x;
    }
}

// With a previous target of 10 and a target of 30, 15 points give (15 - 10) / (30 - 10) = 0.25; 5
// points give 0 and 30 or more give 1. The full case is tested first, and equal targets never
// reach the division, which would divide by zero.
float ListItemEventStackMission::FillOf(int64_t points, int64_t prevTarget, int64_t target) {
    if (points >= target) return 1;
    if (points != 0 && points >= prevTarget && target != prevTarget)
        return static_cast<float>(static_cast<double>(points - prevTarget) / static_cast<double>(target - prevTarget));
    return 0;
}

void ListItemEventStackMission::RefreshFillUI() {
    // The first milestone's fill was hidden when the row was bound, so there is nothing to scale.
    if (_eventItemsModel.idx == 1 || !_fill || !GameEventController::HasInstance()) return;
    const int64_t points = GameEventController::Instance()->GetPoint(_eventItemsModel.event_Cost.Type);
    // Only x is changed; the other axes keep the scale the fill already has.
    engine::Vector3 scale = _fill->transform().localScale();
    scale.x = FillOf(points, _prevTargetCnt, _eventItemsModel.event_Cost.Value);
    _fill->transform().SetLocalScale(scale);
}

void ListItemEventStackMission::RefreshRewardButton() {
    const Event_StackEvent* stack = StackOf(_evnetID);
    // Received is final for this row: the stored state ends later refreshes before the event is
    // even asked.
    if (!stack || _lastRewardStatus == Reward_Status::Received) return;
    const auto status = static_cast<Reward_Status>(stack->CheckRewardStatus(_eventItemsModel));
    if (status == _lastRewardStatus) return;
    // The stored state starts as None, so the first real state differs from it and gets painted;
    // after that, only a change passes the check above.
    _lastRewardStatus = status;
    auto paint = [this](float grey, bool interactable, bool checked) {
        if (_rewardIcon) _rewardIcon->color = engine::Color{grey, grey, grey, 1};
        if (_rewardButton) _rewardButton->SetInteractable(interactable);
        SetShown(_rewardCheckIcon, checked);
    };
    // Possible and Received both count as reached, so claiming changes the icon and check mark but
    // not the target image.
    switch (status) {
    case Reward_Status::Received: paint(0.5f, false, true); RefreshTargetStackUI(true); break;
    case Reward_Status::Possible: paint(1, true, false); RefreshTargetStackUI(true); break;
    case Reward_Status::Impossible: paint(0.5f, false, false); RefreshTargetStackUI(false); break;
    case Reward_Status::None: break;
    }
}

void ListItemEventStackMission::RefreshTargetStackUI(bool reached) {
    SetShown(_targetStackCompleteImg, reached);
    SetShown(_targetStackImg, !reached);
}

// Unlike the base row's claim, this one passes false and leaves the main screen without a refresh.
void ListItemEventStackMission::OnClickedStackRewardButton() {
    engine::Ref<ListItemEventStackMission> self(*this);
    ClaimStackMilestone(
        _evnetID, _eventItemsModel,
        [self] {
            if (ListItemEventStackMission* row = self.get()) row->RefreshRewardButton();
        },
        false);
}

} // namespace game
