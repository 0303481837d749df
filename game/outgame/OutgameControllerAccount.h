// The out-of-battle controller's account part, a component beside OutgameController on its object: how
// the player's account is held (platform link, e-mail sign-in, explicit sign-out), the push choices, the
// account deletion with the check every sign-in makes, the profile language, the paid name change, and
// the openers of the option screen and its small screens.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class OutgameController;
class UIPopupCoupon;
class UIPopupEmailLogin;
class UIPopupMoreGame;
class UIPopupReport;
class UIPopupOption;

class OutgameControllerAccount : public engine::Behaviour {
public:
    /// The main scene's, or null.
    static OutgameControllerAccount* Instance() { return instance_.get(); }

    engine::Ref<UIPopupOption> uiPopupOption;
    engine::Ref<UIPopupEmailLogin> uiPopupEmailLogin;
    engine::Ref<UIPopupCoupon> uiPopupCoupon;
    engine::Ref<UIPopupMoreGame> uiPopupMoreGame;

    /// The sign-in method screen over the options; a guest without the platform sign-in is warned first.
    void ShowReloginPopup();
    /// Links this guest account to the platform account, then signs in with it.
    void BindAuthToExistingGuestAccount();
    void OnRetrieveAuthkeyForBinding();
    void LinkAccountWithCurrentAuthKey();
    void OnLinkAccountWithCurrentAuthKey();
    void OnLinkAccountWithCurrentAuthKeyFailed();
    void OnFailedRetrieveAuthkeyForBinding();
    /// After a forced sync: the next sign-in asks for the e-mail account.
    void OnBindingEmail();
    /// After a forced sync: signs out of the platform and the backend and starts the sign-in afresh.
    void ExplicitSignOutSocial();
    /// The e-mail sign-in of the Windows edition's chain: success signs in afresh with it.
    void ShowEmailLoginForSignIn();

    /// Both push choices on the backend; the alert with today's date when push turned on or off; then callback.
    void SetPushNotificationOn(bool isPushOff, bool isPushNightOff, std::function<void()> callback);
    /// Push on (only while it is off), keeping the night choice.
    void SetPushNotificationOn();
    /// Push off (only while it is on), keeping the night choice.
    void SetPushNotificationOff();

    void RegistDeletePlayerAccount();
    /// The sign-in's deletion check: a waiting deletion asks whether to cancel it; a deletion this device
    /// registered that the backend no longer holds wipes the device's account state; else onSuccess.
    void JoinToCheckDeletePlayerAccount(std::function<void()> onSuccess,
                                        std::function<void(const std::string&)> onFailure, const std::string& playerId);
    void CancelDeletePlayerAccount(std::function<void()> onSuccess);
    /// Signs out everywhere and forgets the device's consents and sign-in choice; loads no scene.
    void RefreshDeleteAccountLocalData();
    /// The pending-deletion question: the registration day and the days left, counting today.
    static std::string DeletionPendingText(int32_t remainingTime, int32_t deleteRigistTime);

    /// Sends the profile language once per device ("is_server_lanugage_set").
    void CheckServerLanguage();
    void ChangeServerLanguage();
    /// The profile language code of an option language: "zh-Hans", "zh-Hant", else the option's name.
    static std::string ProfileLanguageCode(int languageModeType);

    /// The paid name change: 500 gems, the word check, then the backend.
    void ChangeNickName(const std::string& newNickName);
    static constexpr int32_t kNicknamePrice = 500;

    void ShowOptionPopup();
    void ShowNicknameChangePopup();
    void ShowCouponPopup();
    void ShowMoreGame();
    /// From the 20th call on ("app_open_count"), the maker's other games: the more-games screen when the
    /// cross-promotion allows it, else the maker's store page; every call counts.
    void OpenMoreGame();
    static constexpr int32_t kMoreGameOpenCount = 20;

protected:
    void Awake() override;
    void OnDestroy() override;

private:
    static OutgameController* Controller();
    // the controller's frame, when the scene has it
    static void ShowLoading();
    static void HideLoading();
    static void SyncPlayerData(const std::string& syncOrigin, std::function<void()> onComplete);
    static void SignOutOfBackend();
    /// Chat off, and its recent players forgotten.
    static void DisconnectChat();
    static void RefreshMainScreen();
    static void ShowNetErrorAlert(int32_t code);
    /// One push switch on the backend, keeping the night choice; the alert of the new state or the error code.
    static void SwitchPush(bool off, int failureCode);
    static inline engine::Ref<OutgameControllerAccount> instance_;
};

} // namespace game
