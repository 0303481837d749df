/*
 * Shows the gold earned while away together with the rest time against its daily limit.
 * OpenWithValues stores the values in members and Refresh draws from those alone, so the popup can
 * be redrawn without passing them again. The popup does not grant gold itself: the double-reward
 * button just runs the caller's callback.
 */
#include "game/ui/reward/UIPopupRestReward.h"

#include <algorithm>

#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/shell/CommonUtil.h"
#include "game/shell/Debug.h"
#include "game/shell/Format.h"
#include "game/shell/LanguageManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

namespace {
// 24 hours of 60 minutes, used for both the slider and the limit text.
constexpr int32_t kMaxRestMinutes = 1440;
}

float UIPopupRestReward::SliderValue(int32_t restMinutes) {
    // The cast avoids integer division, which would give 0 below a full day. 720 minutes give 0.5,
    // 2000 are capped at 1 and a negative value gives 0.
    return std::clamp(static_cast<float>(restMinutes) / kMaxRestMinutes, 0.0f, 1.0f);
}

void UIPopupRestReward::OpenWithValues(int32_t restMinutes, const BigInteger& gold, bool ownedBasicPackage,
                                       std::function<void()> onDouble) {
    UIPopup::Open();
    restHours = restMinutes;
    rewadGold = gold;
    isOwnedBasicPackage = ownedBasicPackage;
    onDoubleReward = std::move(onDouble);
    // Must come after the assignments, because Refresh reads those members.
    Refresh();
}

void UIPopupRestReward::Open() { Debug::LogWarning("UIPopupRestReward shouldn't be open without parameters"); }

void UIPopupRestReward::Refresh() {
    const LanguageManager* language = LanguageManager::Instance();
    const std::string goldLine =
        Format(UiText("message_supply_box"), language ? language->NumberToString(rewadGold) : rewadGold.ToString());
    // The long OK button and the advert button exclude each other: the first shows on this
    // platform or for package owners, the second otherwise.
    bool showLongOk = CommonUtil::isAndroidGPG();
    if (isOwnedBasicPackage) {
        SetLabel(goldRewardInfoText, goldLine + "\n" + Format(UiText("bonus_applied"), 2));
        showLongOk = true;
    } else {
        SetLabel(goldRewardInfoText, goldLine);
    }
    if (engine::SceneObject* ok = longOkButton.get()) ok->SetActive(showLongOk);
    if (engine::SceneObject* advert = doubleRewardButton.get()) advert->SetActive(!showLongOk);
    SetLabel(totalRestTimeInfoText, Format(UiText("total_rest_time_info"), restHours));
    SetLabel(maxRestTimeInfoText, Format(UiText("max_rest_time_info"), kMaxRestMinutes));
    if (engine::ui::Image* slider = rewardSlider.get()) slider->SetFillAmount(SliderValue(restHours));
}

void UIPopupRestReward::OnOkButtonClicked() {
    UIPopup::Close();
    if (UIViewMain* main = UIViewMain::Instance()) main->RefreshTopbar();
}

void UIPopupRestReward::OnDoubleRewardButtonClicked() {
    // The popup stays open and its gold text unchanged here; what follows is up to the callback.
    if (onDoubleReward) onDoubleReward();
}

} // namespace game
