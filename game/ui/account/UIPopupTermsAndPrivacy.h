// The Korean terms consent of the sign-in: the two required agreements and the push-notice choices.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Toggle;
} // namespace engine::ui

namespace game {

class UIPopupTermsAndPrivacy : public UIPopup {
public:
    engine::Ref<engine::ui::Button> okButton;
    engine::Ref<engine::ui::Toggle> pushNoticeCheckBox;
    engine::Ref<engine::ui::Toggle> pushNoticeNightCheckBox;
    engine::Ref<engine::SceneObject> pushNoticeRow;
    engine::Ref<engine::SceneObject> pushNoticeNightRow;
    engine::Ref<engine::SceneObject> baseTermsBlock;
    engine::Ref<engine::SceneObject> windowsTermsBlock;
    bool isAgree = false;
    bool isAgree2 = false;
    bool isShowMessage_push_disagree = false;

    /// The consent is given (push, night push): the sign-in chain connects its SetTermsAndPrivacyAgree.
    std::function<void(bool push, bool nightPush)> setTermsAndPrivacyAgree;

    void Open() override;
    void OnCheckBoxClicked();
    void OnCheckBox2Clicked();
    void OnCheckBoxPushNoticeClick();
    void OnCheckBoxPushNoticeNightClick();
    void OnOkButtonClicked();

    /// Today's date on the device, "yyyy-MM-dd", as the push alerts show it.
    static std::string TodayText();

    static constexpr const char* kPushNoticeKey = "settingNet_pushNotice";

private:
    void RefreshOkButton();
    void Agree();
    void ShowPushAlert(const char* key, std::function<void()> onOk = {});
    bool IsWindowsBuild() const;
    bool PushOn() const;
};

UIPopupTermsAndPrivacy& BuildUIPopupTermsAndPrivacy(engine::SceneObject& canvas);

} // namespace game
