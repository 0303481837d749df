// The main screen's live-event buttons (one per event kind with a button, shown while its shop is open,
// with the event's icon, title and red dot) and the bobbing guide-mission pointer.
#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/model/UserModel.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {

// Calls SetActive only on a change of state and skips an unset reference, so the refreshes can
// pass buttons and dots unchecked on each call.
void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

bool Shown(const engine::Ref<engine::SceneObject>& object) { return object && object->activeSelf(); }

/// Some shop row of the event can be bought, claimed or played now; false without the event.
bool AnyPurchasable(const EventMainInterface* event) {
    if (!event) return false;
    const auto& rows = event->EventItemsModels();
    return std::any_of(rows.begin(), rows.end(), [event](const EventItemsModel& row) { return event->CheckPurchasable(row); });
}

/// The row of the guide-mission chain at the player's stored position, or null.
const GuideMissionModel* ActiveGuideMission() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    const BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // The stored index is a position in the table, distinct from the mission's own Index field. A
    // negative one is turned away before the cast to size_t, and one past the last row gives null
    // below.
    if (!user || !balance || user->CurrentGuideMissionIndex < 0) return nullptr;
    const auto& table = balance->guideMissionModelData.GuideMissionTable;
    const auto at = static_cast<size_t>(user->CurrentGuideMissionIndex);
    return at < table.size() ? &table[at] : nullptr;
}

} // namespace

EventMainInterface* UIViewMain::EventModel(Event_ID id) {
    if (id == Event_ID::None || !GameEventController::HasInstance()) return nullptr;
    return GameEventController::Instance()->GetEventMainInfo(id);
}

// ---- the event-button routine -------------------------------------------------------------------------

void UIViewMain::SetEventButton() {
    // One routine at a time: the flag goes up here and down at the routine's last line. A call
    // made during the wait is dropped, since the waiting routine has yet to read the registry.
    if (isSetEventButtonRunning) return;
    isSetEventButtonRunning = true;
    StartCoroutine(EventButtonRoutine());
}

engine::Routine UIViewMain::EventButtonRoutine() {
    co_await engine::WaitUntil([] { return GameEventController::Instance()->IsLoadJsonEnd(); });
    GameEventController* registry = GameEventController::Instance();
    const std::pair<EVENT_TYPE, Event_ID*> kinds[] = {
        {_eventType, &_eventID},         {_eventSlotMachineType, &_eventSlotMachineID},
        {_eventStackType, &_eventStackID}, {_eventDiceType, &_eventDiceID},
        {_eventBingoType, &_eventBingoID}, {_eventDungeonPassType, &_eventDungeonPassID},
    };
    // Writes each id into its member through the pointer. This must finish before the buttons
    // table below is built, as that table copies the ids by value. The stack event's id has no
    // button here; RefreshKindButton uses it for the dots.
    for (const auto& [type, id] : kinds) *id = registry->GetLastOpenEventMainInfo(type).second;

    const std::pair<EventButton*, Event_ID> buttons[] = {
        {&eventButton, _eventID}, {&slotMachineButton, _eventSlotMachineID}, {&diceButton, _eventDiceID},
        {&bingoButton, _eventBingoID}};
    for (const auto& [button, id] : buttons) {
        const EventMainInterface* event = EventModel(id);
        SetShown(button->button, event != nullptr);
        if (!event) continue;
        const EventMainModel* main = event->MainModel();
        if (button->icon) button->icon->sprite = engine::ui::Sprites::Load("Currency/" + main->simbolImage);
        SetLabel(button->text, UiText(main->mainTextKey));
    }
    SetShown(dungeonPassButton, StageTextShown() && EventModel(_eventDungeonPassID) != nullptr);
    isSetEventButtonRunning = false;
}

// ---- the refreshes --------------------------------------------------------------------------------------

void UIViewMain::RefreshKindButton(EventButton& button, EVENT_TYPE type, Event_ID id, bool withStack) {
    GameEventController* registry = GameEventController::Instance();
    const bool open = registry->IsEventShopOpen(type);
    // Reads the button before the next line changes it: one already on show has its id, icon and
    // title loaded again, while one that was hidden is just shown.
    if (open && Shown(button.button)) SetEventButton();
    SetShown(button.button, open);
    const EventMainInterface* event = EventModel(id);
    if (!open || !event) return; // the dots keep their last state
    bool dot = AnyPurchasable(event);
    // A missing stack event adds nothing, as AnyPurchasable takes null.
    if (withStack) dot = dot || AnyPurchasable(EventModel(_eventStackID));
    SetShown(button.reddot, dot);
}

void UIViewMain::RefreshEventButton() {
    // Has to come first: the shop dot below copies the state this call gives the event button's
    // dot. With the shop closed or the event missing, both dots keep their last state.
    RefreshKindButton(eventButton, _eventType, _eventID, false);
    // the kill tokens are spent in the shop, whose button carries the same dot
    if (GameEventController::Instance()->IsEventShopOpen(_eventType) && EventModel(_eventID))
        SetShown(_shopReddot, Shown(eventButton.reddot));
}

void UIViewMain::RefreshSlotMachineButton() {
    // Sets the dot from purchasable rows alone, so the mission rule must be applied after it: with
    // nothing to buy and a mission finished, the dot goes off here and on again below.
    RefreshKindButton(slotMachineButton, _eventSlotMachineType, _eventSlotMachineID, true);
    if (!GameEventController::Instance()->IsEventShopOpen(_eventSlotMachineType) || !EventModel(_eventSlotMachineID))
        return;
    // a finished event daily mission waits behind the slot machine too
    if (!Shown(slotMachineButton.reddot) && EventDailyMissionController::Instance()->HasFinishedUnreceivedMission())
        SetShown(slotMachineButton.reddot, true);
}

void UIViewMain::RefreshDiceButton() { RefreshKindButton(diceButton, _eventDiceType, _eventDiceID, true); }

void UIViewMain::RefreshBingoButton() { RefreshKindButton(bingoButton, _eventBingoType, _eventBingoID, true); }

void UIViewMain::RefreshDungeonButton() {
    GameEventController* registry = GameEventController::Instance();
    const bool show = StageTextShown() && registry->IsEventShopOpen(_eventDungeonPassType);
    if (show && Shown(dungeonPassButton)) SetEventButton();
    SetShown(dungeonPassButton, show);
    if (const EventMainInterface* pass = EventModel(_eventDungeonPassID); show && pass)
        SetShown(dungeonPassButtonReddot, AnyPurchasable(pass));
}

// ---- the guide pointer ----------------------------------------------------------------------------------

void UIViewMain::SetGuideMissionTargetPointer(BuffType buffType, MobType mobType, float maxPos, float minPos) {
    // One pointer at a time: a request is ignored until DestoryGuideMissionTargetPointer has
    // cleared the last. A buff type wins over a mob type, BOSS counts only without a buff type,
    // and with neither the pointer goes to the guide-mission button if the active mission's Index
    // is 1. Other mob types find no target.
    if (_guideMissionTargetPointer) return;
    engine::SceneObject* target = nullptr;
    int turn = 0;
    engine::Vector2 direction{0, 0};
    const GuideMissionModel* mission = ActiveGuideMission();
    if (buffType == BuffType::NONE && mobType == MobType::None) {
        if (mission && mission->Index == 1) {
            target = _guideMissionButton.get();
            turn = 1;
            direction = {-1, 0};
        }
    } else if (buffType != BuffType::NONE || mobType != MobType::BOSS) {
        const Object* button = buffType == BuffType::ATK    ? &atkBuffButton
                               : buffType == BuffType::GOLD ? &goldBuffButton
                               : buffType == BuffType::SPEED ? &speedBuffButton
                                                             : nullptr;
        if (button && *button) target = (*button)->parent();
        direction = {0, 1};
    } else if (bossButton) {
        target = &bossButton->gameObject();
        turn = 2;
        direction = {0, -1};
    }
    if (!target || !guideMissionTargetPointerTemplate) return;
    // Stored before the routine starts, because the routine reaches the pointer's rect through
    // this member.
    _guideMissionTargetPointer = Object(guideMissionTargetPointerTemplate(*target));
    if (!guidePointerRoutine_.running())
        guidePointerRoutine_ = StartCoroutine(GuidePointerRoutine(turn, {2 * direction.x, 2 * direction.y}, maxPos, minPos));
}

engine::Routine UIViewMain::GuidePointerRoutine(int turn, engine::Vector2 step, float maxPos, float minPos) {
    auto rect = [this]() -> engine::ui::RectTransform* {
        return _guideMissionTargetPointer ? _guideMissionTargetPointer->GetComponent<engine::ui::RectTransform>() : nullptr;
    };
    const bool vertical = step.x == 0;
    if (engine::ui::RectTransform* r = rect()) {
        r->transform().SetLocalEulerAngles({0, 0, static_cast<float>(turn) * 90});
        engine::Vector2 at = r->anchoredPosition;
        (vertical ? at.y : at.x) = minPos;
        r->anchoredPosition = at;
    }
    for (;;) {
        co_await engine::WaitForSeconds(0.05f);
        // Looked up anew after each wait, since the pointer may have been destroyed meanwhile.
        // Without one the loop idles; it has no exit of its own and ends through StopCoroutine.
        engine::ui::RectTransform* r = rect();
        if (!r) continue;
        engine::Vector2 at = r->anchoredPosition;
        at.x -= step.x;
        at.y -= step.y;
        r->anchoredPosition = at;
        const float moving = vertical ? at.y : at.x;
        // Turns back after crossing a limit, so the pointer overshoots by up to one step. With
        // step (0, 2) and limits 10 to 20 it starts at 10, drops to 8, turns, climbs to 22 and
        // turns again.
        if (moving > maxPos || moving < minPos) step = {-step.x, -step.y};
    }
}

void UIViewMain::DestoryGuideMissionTargetPointer(std::function<void()> afterStop) {
    // afterStop runs only if a pointer was up and its routine running; otherwise it is dropped.
    if (!_guideMissionTargetPointer) return;
    if (guidePointerRoutine_.running()) {
        StopCoroutine(guidePointerRoutine_);
        guidePointerRoutine_ = {};
        // Started before the pointer is destroyed but resumed a frame later, when the member is
        // empty again, so afterStop can set a new pointer.
        if (afterStop) StartCoroutine(DestoryGuideMissionTargetPointerAfter(std::move(afterStop)));
    }
    engine::Destroy(*_guideMissionTargetPointer);
    _guideMissionTargetPointer = {};
}

engine::Routine UIViewMain::DestoryGuideMissionTargetPointerAfter(std::function<void()> afterStop) {
    // The callback is a by-value parameter, so it lives in the coroutine's own frame across this
    // wait.
    co_await engine::NextFrame();
    afterStop();
}

} // namespace game
