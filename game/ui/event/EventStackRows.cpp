#include "game/ui/event/EventStackRows.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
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

void SetShown(const engine::Ref<engine::SceneObject>& object, bool shown) {
    if (object && object->activeSelf() != shown) object->SetActive(shown);
}

const Event_StackEvent* StackOf(Event_ID id) {
    return GameEventController::HasInstance() ? dynamic_cast<const Event_StackEvent*>(GameEventController::Instance()->GetEventMainInfo(id))
                                              : nullptr;
}

} // namespace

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
    if (_rewardIcon && !row.image.empty()) _rewardIcon->sprite = engine::ui::Sprites::Load(row.image);
    if (_rewardCountText) _rewardCountText->SetText(FormatValue(row.ItemDatas[0].Count, "N0"));
    RefreshRewardButton();
}

Reward_Status ListItemEventStackBase::Status() const {
    const Event_StackEvent* stack = StackOf(_eventID);
    return stack ? static_cast<Reward_Status>(stack->CheckRewardStatus(_eventItemsModel)) : Reward_Status::None;
}

void ListItemEventStackBase::RefreshRewardButton() {
    switch (Status()) {
    case Reward_Status::Impossible: SetRewardButtonUIs(0.5f, 0.5f, 0.5f, 1, false, false, false); break;
    case Reward_Status::Possible: SetRewardButtonUIs(1, 1, 1, 1, true, false, true); break;
    case Reward_Status::Received: SetRewardButtonUIs(0.5f, 0.5f, 0.5f, 1, false, true, true); break;
    case Reward_Status::None: break;
    }
}

void ListItemEventStackBase::SetRewardButtonUIs(float r, float g, float b, float a, bool interactable, bool claimed, bool reached) {
    if (_rewardIcon) _rewardIcon->color = engine::Color{r, g, b, a};
    if (_rewardButton) _rewardButton->SetInteractable(interactable);
    SetShown(_checkImg, claimed);
    SetShown(_receiveCover, claimed);
    SetShown(_targetStackCompleteImg, reached);
    SetShown(_targetStackImg, !reached);
}

void ListItemEventStackBase::OnClickedStackRewardButton() {
    GameEventController* registry = GameEventController::Instance();
    EventMainInterface* event = registry->GetEventMainInfo(_eventID);
    if (!event || !event->CheckPurchasable(_eventItemsModel)) {
        if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("GAMEEVENT_NOTHAVECOST"));
        return;
    }
    engine::Ref<ListItemEventStackBase> self(*this);
    const ItemData reward = _eventItemsModel.ItemDatas[0];
    const std::string mainText = _eventItemsModel.mainText;
    registry->PuchargeEventItem(
        _eventID, {_eventItemsModel.idx - 1}, false,
        [self, reward, mainText](bool ok) {
            if (!ok) return;
            if (ListItemEventStackBase* row = self.get()) row->RefreshRewardButton();
            // a costume is granted and shown by the shop's own grant
            if (reward.ItemType == GameItemType::COSTUME_WEAPON || reward.ItemType == GameItemType::COSTUME_BODY) return;
            const std::string name = reward.ItemType == GameItemType::WING ? TableText(LanguageDataType::ENTITY, mainText) : UiText(mainText);
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(EventRewardAlertText(name, reward.Count, " "));
            if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
        },
        true, 2);
}

} // namespace game
