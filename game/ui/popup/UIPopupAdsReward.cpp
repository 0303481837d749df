/*
 * Fills the offer's labels after the base open has started, and on acceptance starts the close
 * before running the stored action, so whatever the action opens comes after this popup has begun
 * to leave.
 */
#include "game/ui/popup/UIPopupAdsReward.h"

#include "game/shell/Debug.h"
#include "game/ui/UiText.h"

namespace game {

void UIPopupAdsReward::OpenWithValues(const std::string& titleText, const std::string& contentText,
                                      const std::string& okButtonText, Action onAccept) {
    UIPopup::Open();
    SetLabel(_acceptButtonText, okButtonText);
    SetLabel(_cancelButtonText, UiText("button_common_cancel"));
    SetLabel(_titleText, titleText);
    SetLabel(_contentText, contentText);
    OnAcceptAction = std::move(onAccept);
}

void UIPopupAdsReward::Open() { Debug::LogWarning("UIPopupAdsReward shouldn't be open without parameters"); }

void UIPopupAdsReward::OnAcceptButton() {
    // a tap while the offer animates would start a second video
    if (!CanClose()) return;
    // An empty action is allowed: the offer then just closes.
    UIPopup::Close();
    if (OnAcceptAction) OnAcceptAction();
}

} // namespace game
