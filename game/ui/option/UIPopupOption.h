// The options popup: language and chat language, push notices, sound, display and play switches, frame
// rate, and the account actions (coupon, help, community, sync, power saving, name change, deletion,
// the e-mail sign-in of the Windows edition). The settings live in OptionManager.
#pragma once

#include <string>
#include <vector>

#include "engine/Ref.h"
#include "engine/Routine.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class Dropdown;
class Slider;
class Text;
class Toggle;
} // namespace engine::ui

namespace game {

class UIPopupDeleteAccount;

class UIPopupOption : public UIPopup {
public:
    engine::Ref<engine::ui::Dropdown> langugateDropDown;
    engine::Ref<engine::ui::Dropdown> chatLangugateDropDown;
    engine::Ref<engine::ui::Toggle> pushNotificationToggle;
    engine::Ref<engine::ui::Toggle> pushNightNotificationToggle;
    engine::Ref<engine::SceneObject> pushNotificationTransform;
    engine::Ref<engine::SceneObject> pushNightNotificationTransform;
    engine::Ref<engine::ui::Button> googlePlayLogOutButton;
    engine::Ref<engine::ui::Button> googlePlayBindingButton;
    engine::Ref<engine::ui::Button> changeAccountButton;
    engine::Ref<engine::ui::Button> deleteAccountButton;
    engine::Ref<engine::ui::Button> msBindingButton;
    engine::Ref<engine::ui::Text> idValueText;
    engine::Ref<engine::ui::Text> nicknameValueText;
    engine::Ref<engine::ui::Button> couponButton;
    engine::Ref<engine::ui::Button> supportButton;
    engine::Ref<engine::ui::Button> moreGameButton;
    engine::Ref<engine::ui::Button> idCopyButton;
    engine::Ref<engine::ui::Button> adCheckButton;
    engine::Ref<engine::ui::Text> versionInfoText;
    engine::Ref<engine::SceneObject> loungeIcon;
    engine::Ref<engine::SceneObject> socialPageIcon;
    engine::Ref<engine::ui::Slider> soundFXSilder;
    engine::Ref<engine::ui::Slider> bgmSlider;
    engine::Ref<engine::ui::Toggle> vibrationToggle;
    engine::Ref<engine::SceneObject> vibrationArea;
    engine::Ref<engine::ui::Text> vibrationText;
    engine::Ref<engine::ui::Dropdown> frameRateDropDown;
    engine::Ref<engine::ui::Toggle> postEffectToggle;
    engine::Ref<engine::ui::Toggle> performanceMonitorToggle;
    engine::Ref<engine::ui::Toggle> damageInfoToggle;
    engine::Ref<engine::ui::Toggle> cameraShakeToggle;
    engine::Ref<engine::ui::Toggle> windowKeyGuideToggle;
    engine::Ref<engine::SceneObject> windowKeyGuideRow;
    engine::Ref<engine::ui::Toggle> touchMoveToggle;
    engine::Ref<engine::ui::Toggle> autoSkillToggle;
    engine::Ref<engine::ui::Toggle> notifyNewRaidsToggle;
    engine::Ref<UIPopupDeleteAccount> deleteAccountPopup;

    /// The language entries in enumeration order, as the dropdown names them.
    static std::string LanguageName(int languageModeType);
    /// The chat language entries for the server and language: "Global", then the language when its chat
    /// channel exists; a single entry on the Korean and Japanese servers.
    static std::vector<std::string> ChatLanguageEntries(const std::string& serverId, int languageModeType,
                                                        const std::vector<std::string>& localChatList);
    /// The whole seconds until the manual sync may run again (0: now).
    static int32_t SyncCooldownLeft(int32_t lastSyncSeconds, int32_t nowSeconds);

    void Open() override;
    void OpenWithValues(int tabID);
    void Refresh() override;
    void Close() override;
    void CloseWithOutShowRightTopContent();

    void OnLanguageChanged(int entry);
    void OnChatLanguageChanged(int entry);
    void OnPushToggleChanged(bool on);
    void OnNightPushToggleChanged(bool on);
    void OnFrameRateChanged(int entry);
    void OnSyncButton();
    void OnDeleteAccountButton();
    /// The id to the clipboard, and the alert that says so.
    void OnIdCopyButton();
    /// The more-games screen when the cross-promotion allows it, else the maker's store page.
    void OnMoreGameButton();
    /// Developers only: the ad network's inspector; an error it closes with is logged.
    void OnAdCheckButton();

private:
    engine::Routine PushSettingRoutine();
    bool pushRoutineRunning = false;
};

UIPopupOption& BuildUIPopupOption(engine::SceneObject& canvas);

} // namespace game
