/*
 * Shows one daily mission's progress and pays its reward into the player's event currency when
 * claimed. UpdateEntity copies the mission's figures into the row, and Refresh then combines them
 * with the points counted by the mission controller. Whether the reward was taken is not kept in
 * the row but read from the user's progress list, found by the mission's index. A claim changes
 * the currency and that list on the device first, then syncs the player data and refreshes the
 * popup.
 */
#include "game/ui/event/ListItemEventDailyMission.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "game/live/EventDailyMissionController.h"
#include "game/live/GameEventController.h"
#include "game/model/EventMainModel.h"
#include "game/model/InventoryModel.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopup.h"

namespace game {

namespace {

// Mission indexes start at 1: index 1 is the first entry, while index 0, or 4 in a list of three,
// gives null. The pointer leads into the user's own list, so a change through it is a change of
// the record; do not keep it past a change of the list's size.
EventDailyMissionProgressModel* ProgressRow(int32_t index) {
    UserModel* user = EventDailyMissionController::Instance()->User();
    if (!user || !user->EventDailyMission || index < 1) return nullptr;
    auto& rows = user->EventDailyMission->Progress;
    return static_cast<size_t>(index - 1) < rows.size() ? &rows[static_cast<size_t>(index - 1)] : nullptr;
}

void Alert(const std::string& key, std::function<void()> onConfirm = {}) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText(key), std::move(onConfirm));
}

} // namespace

void ListItemEventDailyMission::UpdateEntity(UIPopup& popup, const EventDailyMissionModel& mission, const EventMainModel& eventMain) {
    _targetMissionCount = mission.Value;
    _eventCost = mission.RewardEventCost;
    _rewardCount = mission.RewardCount;
    _index = mission.Index;
    if (_rewardIcon) _rewardIcon->sprite = engine::ui::Sprites::Load("Currency/" + eventMain.simbolImage);
    // Kept so that a claim can refresh the whole popup and not just this row.
    _uiPopup = engine::Ref<UIPopup>(popup);
    if (_missionInfo) _missionInfo->SetText(Format(UiText(mission.TitleConditionText), _targetMissionCount));
    if (_receiveButtonText) _receiveButtonText->SetText(Format(UiText("button_SlotEvent_Text"), _rewardCount));
    Refresh();
}

// A mission without a progress entry counts as not received.
bool ListItemEventDailyMission::IsReceived() const {
    const EventDailyMissionProgressModel* row = ProgressRow(_index);
    return row && row->IsReceive();
}

void ListItemEventDailyMission::Refresh() {
    const int32_t target = _targetMissionCount;
    // Capped at the target, so 7 points toward 5 read "5 / 5" and the fill cannot grow past its
    // full width.
    const int32_t progress = std::min(EventDailyMissionController::Instance()->GetPoint(_index), target);
    if (_missionProgress) _missionProgress->SetText(Format("{0} / {1}", progress, target));
    if (_fill) {
        engine::Vector3 scale = _fill->transform().localScale();
        // A progress of 3 toward 5 scales the fill to 0.6. The zero case comes first, which keeps
        // a target of 0 from dividing by zero or passing for complete.
        scale.x = progress == 0 || target == 0 ? 0.f
                  : progress == target       ? 1.f
                                             : static_cast<float>(static_cast<double>(progress) / target);
        _fill->transform().SetLocalScale(scale);
    }
    // A target of 0 caps the progress at 0, and the button stays off although 0 >= 0 holds.
    if (_receiveButton) _receiveButton->SetInteractable(progress > 0 && progress >= target && target > 0);
    RefreshRecieveRewardUI(IsReceived());
}

void ListItemEventDailyMission::RefreshRecieveRewardUI(bool claimed) {
    // The button is shown exactly when the reward is not claimed, so equal values here mean that
    // it has to be switched. The check mark below follows the opposite rule.
    if (_receiveButton && _receiveButton->gameObject().activeSelf() == claimed) _receiveButton->gameObject().SetActive(!claimed);
    if (_receiveCheckUI && _receiveCheckUI->activeSelf() != claimed) _receiveCheckUI->SetActive(claimed);
}

void ListItemEventDailyMission::OnReceiveButtonClicked() {
    EventDailyMissionController* missions = EventDailyMissionController::Instance();
    engine::Ref<UIPopup> popup = _uiPopup;
    // The period may end while the popup is open; confirming the alert refreshes the popup to
    // match.
    if (!missions->IsEventPeriod()) {
        return Alert("GAMEEVENT_EVENTTIMEOVER", [popup] {
            if (UIPopup* shown = popup.get()) shown->Refresh();
        });
    }
    EventDailyMissionProgressModel* row = ProgressRow(_index);
    if (!row) return;
    if (row->IsReceive()) return Alert("GAMEEVENT_ALREADY_RECEIVE");
    // the reward goes into a currency the player holds; where it cannot, the mission stays unclaimed
    // instead of being marked received with nothing paid
    InventoryModel* inventory = GameEventController::Instance()->Inventory();
    // The wallet must already have an entry for this currency; a missing one stops the claim
    // before anything is changed.
    if (!inventory || _eventCost == EVENT_COST::None || !inventory->EventCosts.contains(_eventCost))
        return Alert("GAMEEVENT_NOTHAVECOST");
    // The points, the received mark and the change flag are all set before the sync below, so that
    // the record it sends already holds both the reward and the claim.
    GameEventController::Instance()->AddPoint(_eventCost, _rewardCount);
    row->IsReceive(true);
    // Has to be set before the sync, whose callback clears it; set afterwards, it could stay on
    // after the callback had run.
    missions->IsChange = true;
    // the server pays the tickets of the missions the synced record shows received and reached: sent at
    // once, so that a spin queued after it finds them
    if (OutgameController* controller = OutgameController::Instance())
        controller->SyncPlayerData(true, "ListItemEventDailyMission", [] { EventDailyMissionController::Instance()->IsChange = false; }, false, {}, 0);
    if (UIPopup* shown = popup.get()) shown->Refresh();
    // Paints this row as claimed directly, which also covers a popup that is already gone.
    RefreshRecieveRewardUI(true);
}

} // namespace game
