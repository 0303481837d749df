// The sign-in method choice: the platform account of the edition, or a guest sign-in on the test
// environments. Every choice stores the login mode and reloads the main scene for a fresh sign-in.
#pragma once

#include <functional>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
}

namespace game {

class UIPopupSelectAuthMethod : public UIPopup {
public:
    /// This instance is the re-login one of the option screen.
    bool isForRelogin = false;
    engine::Ref<engine::ui::Button> socialLoginButtoniOS;
    engine::Ref<engine::ui::Button> socialLoginButtonAndroid;
    engine::Ref<engine::ui::Button> emailButton;
    engine::Ref<engine::ui::Button> guestButton;

    /// Signs out of the backend and disconnects the chat before the reload; the sign-in chain connects it.
    std::function<void()> signOut;

    /// isInitial 1 at start-up, 0 for a re-login.
    void OpenWithValues(int isInitial);
    /// The screen needs to know whether it is the start-up one: this only warns.
    void Open() override;
    void LoginButtonSetting(bool isInitial);
    void OnPlatformDefaultSocialButton();
    void OnGuestButton();
    /// The e-mail sign-in has its own screen, opened by the sign-in chain.
    void OnEmailButton() {}

private:
    void SignOutAndReload();
};

/// The popup, closed, under the canvas object.
UIPopupSelectAuthMethod& BuildUIPopupSelectAuthMethod(engine::SceneObject& canvas, bool isForRelogin);

} // namespace game
