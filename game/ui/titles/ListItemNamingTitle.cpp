/*
 * Binds one title to a row and keeps it current. UpdateEntity stores the title's index and the
 * user's claim state, then sets the buttons, texts and reward; from then on Update reads the
 * progress each frame and calls UpdateEntity again when the title becomes claimable. The click
 * handlers go to the controller, and its callbacks refresh the whole popup rather than this row.
 */
#include "game/ui/titles/ListItemNamingTitle.h"

#include <algorithm>

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/live/TitleNamingController.h"
#include "game/model/UserModel.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/reward/ListItemRewardIcon.h"
#include "game/ui/titles/UIPopupNamingTitle.h"

namespace game {

namespace {

bool Holds(const std::vector<int32_t>& list, int32_t index) {
    return std::find(list.begin(), list.end(), index) != list.end();
}

void Show(engine::ui::Button* button, bool shown) {
    if (button && button->gameObject().activeSelf() != shown) button->gameObject().SetActive(shown);
}

} // namespace

// Looked up by index on each call instead of keeping a pointer; callers have to handle null.
const TitleNamingDataModel* ListItemNamingTitle::Title() const {
    return TitleNamingController::Instance()->Row(_index);
}

void ListItemNamingTitle::UpdateEntity(UIPopupNamingTitle& popup, const TitleNamingDataModel& title) {
    _uIPopupNamingTitle = engine::Ref<UIPopupNamingTitle>(popup);
    _index = title.Index;
    const UserModel* user = ServerNetworkManager::LiveUser();
    // Without a live user both flags are false, which shows the receive button locked.
    _isGet = user && Holds(user->TitleNamingRewards, title.Index);
    _isComplete = user && Holds(user->TitleNamingComplets, title.Index);
    UpdateEntity_Button(TitleNamingController::Instance()->GetNamingTileIdx(), _isGet, _isComplete);
    UpdateEntity_Text();
    if (ListItemRewardIcon* icon = _rewardIcon.get()) icon->UpdateEntity(ListItemRewardIcon::LowerId(EnumName(title.RewardItemType)), title.RewardCount);
    Update(); // the gauge shows at once
}

// One button shows at a time: receive until the title is complete, clickable only while the reward
// waits, then equip or unequip depending on whether this title is the one worn.
void ListItemNamingTitle::UpdateEntity_Button(int32_t wornIndex, bool isGet, bool isComplete) {
    if (engine::ui::Button* receive = _receiveButton.get()) {
        receive->SetInteractable(isGet);
        Show(receive, !isComplete);
    }
    Show(_equipButton.get(), isComplete && wornIndex != _index);
    Show(_unequipButton.get(), isComplete && wornIndex == _index);
    if (engine::ui::CanvasGroup* group = _rewardIconGroup.get()) group->alpha = isComplete ? 0.3f : 1.0f;
}

void ListItemNamingTitle::UpdateEntity_Text() {
    const TitleNamingDataModel* title = Title();
    if (!title) return;
    SetLabel(_namingTitle, UiText(title->TitleText));
    const std::string info = UiText(title->TitleConditionText);
    // The target is formatted first to get its thousands separators, so 1000 is inserted as 1,000.
    // Texts without the placeholder are shown as they are.
    SetLabel(_titleInfo, info.find("{0}") != std::string::npos ? Format(info, Format("{0:N0}", title->Value)) : info);
}

void ListItemNamingTitle::Gauge(const TitleNamingDataModel& title, int64_t progress, float& fill, std::string& text, bool& met) {
    // For an upper limit there is no partial progress: with a target of 5, a value of 4 shows 1 /
    // 1 and a value of 7 shows 0 / 1.
    if (title.Calculation() == CALCULATION_TYPE::COMPARE_LESS) {
        met = progress <= title.Value;
        fill = met ? 1.0f : 0.0f;
        text = Format("{0} / {1}", met ? 1 : 0, 1);
        return;
    }
    // The shown value stops at the target: 1500 of 1000 reads 1,000 / 1,000, while 250 gives a
    // fill of 0.25. A target of 0 counts as full, which avoids the division.
    const int64_t shown = std::min(progress, title.Value);
    fill = title.Value > 0 ? std::clamp(static_cast<float>(shown) / static_cast<float>(title.Value), 0.0f, 1.0f) : 1.0f;
    text = Format("{0:N0}", shown) + " / " + Format("{0:N0}", title.Value);
    met = progress >= title.Value;
}

void ListItemNamingTitle::Update() {
    const TitleNamingDataModel* title = Title();
    const TitleNamingProgress* progress = title ? TitleNamingController::Instance()->GetProgress(_index) : nullptr;
    if (!title || !progress) return;
    float fill = 0;
    std::string text;
    bool met = false;
    Gauge(*title, progress->value, fill, text, met);
    if (engine::ui::RectTransform* gauge = _gaugeImage.get()) {
        engine::Vector3 scale = gauge->transform().localScale();
        // Scale and text are written only when they change, as this runs every frame.
        if (scale.x != fill) gauge->transform().SetLocalScale({fill, scale.y, scale.z});
    }
    if (_gaugeText && _gaugeText->text != text) _gaugeText->SetText(text);
    // a title met while shown becomes claimable as soon as the controller holds it waiting
    const UserModel* user = ServerNetworkManager::LiveUser();
    // UpdateEntity calls Update in turn, but it has set _isGet from the same list by then, so this
    // test fails the second time and the recursion ends.
    if (met && !_isGet && !_isComplete && user && Holds(user->TitleNamingRewards, _index))
        if (UIPopupNamingTitle* popup = _uIPopupNamingTitle.get()) UpdateEntity(*popup, *title);
}

void ListItemNamingTitle::OnClick_ReceiveButton() {
    // The callback takes its own Ref to the popup and nothing of the row, so it does not depend on
    // the row still existing when the answer comes.
    engine::Ref<UIPopupNamingTitle> popup = _uIPopupNamingTitle;
    TitleNamingController::Instance()->GetReward(
        [popup](bool) {
            if (UIPopupNamingTitle* p = popup.get()) p->Refresh();
        },
        _index);
}

void ListItemNamingTitle::OnClick_EquipButton() {
    engine::Ref<UIPopupNamingTitle> popup = _uIPopupNamingTitle;
    TitleNamingController::Instance()->SettingNameTitle(_index, [popup] {
        if (UIPopupNamingTitle* p = popup.get()) p->Refresh();
    });
}

void ListItemNamingTitle::OnClick_UnequipButton() {
    engine::Ref<UIPopupNamingTitle> popup = _uIPopupNamingTitle;
    // An index of -1 means that no title is worn.
    TitleNamingController::Instance()->SettingNameTitle(-1, [popup] {
        if (UIPopupNamingTitle* p = popup.get()) p->Refresh();
    });
}

} // namespace game
