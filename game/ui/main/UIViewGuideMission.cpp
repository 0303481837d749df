/*
 * Paints the current guide mission from the controller's mission row and the live user's progress,
 * and handles the touch on it. RefreshUI writes the texts, has RefreshMissionGauge fill the gauge,
 * and starts or stops the highlight coroutine as the mission becomes clear or not. A touch on an
 * unclear mission opens its screen; on a clear one it claims the reward, shows a toast and
 * repaints from the row that is current by then.
 */
#include "game/ui/main/UIViewGuideMission.h"

#include <algorithm>
#include <cctype>
#include <string>

#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/GuideMissionController.h"
#include "game/model/UserModel.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/AnalyticsController.h"
#include "game/shell/Enum.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/shop/ListItemEventItem.h"

namespace game {

namespace {

// Null when there is no controller; the methods below then return without touching their widgets.
GuideMissionController* Chain() { return GuideMissionController::HasInstance() ? GuideMissionController::Instance() : nullptr; }

int32_t Progress() {
    const UserModel* user = ServerNetworkManager::LiveUser();
    return user ? user->CurrentGuideMissionProgress : 0;
}

// The toast of a claimed reward, in the words of its kind: gems, feathers and stones as the events say
// them, any other kind as the mail does ("You received Gold x1000.").
std::string RewardToast(GameItemType type, int32_t count) {
    if (std::string text = ListItemEventItem::ToastText(ItemData{type, 0, count}); !text.empty()) return text;
    // The enum name in lower case is part of the text key: GOLD asks for "item_gold". The lambda
    // takes an unsigned char because tolower is undefined for negative values.
    std::string name = EnumName(type);
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
    return Format(UiText("message_mail_get_success"), UiText("item_" + name), Format("{0:N0}", count));
}

} // namespace

void UIViewGuideMission::Awake() { instance_ = engine::Ref<UIViewGuideMission>(*this); }

void UIViewGuideMission::OnDestroy() {
    if (instance_.get() == this) instance_.reset();
}

void UIViewGuideMission::RefreshUI() {
    GuideMissionController* chain = Chain();
    if (!chain) return;
    const GuideMissionModel& row = chain->GuideMission().MissionModel();
    RefreshMissionGauge();
    SetLabel(_missionTitleText, UiText(row.MissionTitleText));
    SetLabel(_rewardAmount, Format("{0:N0}", row.RewardCount));
    engine::ui::Image* effect = _missionClearEffect.get();
    if (chain->GuideMission().IsMissionClear()) {
        if (effect && !effect->gameObject().activeSelf()) effect->gameObject().SetActive(true);
        // Started only when none runs, so repeated refreshes do not stack pulses, and only on an
        // active object.
        if (!highlight_.running() && gameObject().activeInHierarchy()) highlight_ = StartCoroutine(HighlightRoutine());
    } else {
        if (effect && effect->gameObject().activeSelf()) effect->gameObject().SetActive(false);
        if (highlight_.running()) highlight_.Stop();
    }
}

void UIViewGuideMission::RefreshMissionGauge() {
    GuideMissionController* chain = Chain();
    if (!chain) return;
    const GuideMissionModel& row = chain->GuideMission().MissionModel();
    const int32_t target = row.Value0, progress = Progress();
    // the text of the kills ("Kills n / m") belongs to the kill missions; the others count bare
    SetLabel(_missionGaugeText, row.guideMissionMainType == GuideMissionType::KILL
                                    ? Format(UiText("achievement_01_progress"), progress, target)
                                    : Format("{0} / {1}", progress, target));
    if (engine::ui::Slider* gauge = _missionGauge.get()) {
        // The maximum goes first, since a slider holds its value within its range: with an old
        // maximum of 10, a progress of 30 out of 50 would be cut to 10.
        gauge->SetMaxValue(static_cast<float>(target));
        gauge->SetValueWithoutNotify(static_cast<float>(progress));
    }
}

float UIViewGuideMission::NextBlue(float blue, bool& rising) {
    // Rising from 0.66 gives 0.71, held to 0.7; that turns the direction, so the next step gives
    // 0.65. The 1e-6 margin absorbs float rounding at the ends.
    const float next = std::clamp(blue + (rising ? 0.05f : -0.05f), 0.3f, 0.7f);
    if (next >= 0.7f - 1e-6f) rising = false;
    if (next <= 0.3f + 1e-6f) rising = true;
    return next;
}

engine::Routine UIViewGuideMission::HighlightRoutine() {
    bool rising = true;
    while (true) {
        engine::ui::Image* effect = _missionClearEffect.get();
        // The routine ends by itself once the effect is hidden; RefreshUI starts a new one when it
        // is needed.
        if (!effect || !effect->gameObject().activeInHierarchy()) co_return;
        effect->color.b = NextBlue(effect->color.b, rising);
        co_await engine::WaitForSeconds(0.2f);
    }
}

void UIViewGuideMission::OnGuideMissionButtonClicked() {
    GuideMissionController* chain = Chain();
    if (!chain) return;
    IGuideMission& mission = chain->GuideMission();
    if (!mission.IsMissionClear()) {
        mission.OpenUIPopup();
        return;
    }
    // Amount and kind are copied before ReceiveReward, because the claim may move the chain on and
    // the toast must name the reward just claimed.
    const int32_t reward = mission.MissionModel().RewardCount;
    const GameItemType rewardType = mission.MissionModel().rewardItem;
    chain->ReceiveReward();
    const UserModel* user = ServerNetworkManager::LiveUser();
    const int32_t position = user ? user->CurrentGuideMissionIndex : 0;
    // The index is read after the claim. With a table of 40 rows, 39 is still a mission, while 40
    // lies past the end and brings the completion text.
    const bool inside = position >= 0 && static_cast<size_t>(position) < GuideMissionController::Table().size();
    if (OutgameController* controller = OutgameController::Instance())
        controller->ShowToast(inside ? RewardToast(rewardType, reward) : UiText("GuideMission_CompleteText"), true);
    if (AnalyticsController* analytics = AnalyticsController::Instance())
        analytics->SingleEventPush(AnalyticsController::EVENTNAME::Main_Tutorial, position, true);
    chain->RefreshMission(false);
    if (UIViewMain* view = UIViewMain::Instance()) view->RefreshMenuGroup();
    if (chain->IsGuideMissionActive()) RefreshUI();
}

} // namespace game
