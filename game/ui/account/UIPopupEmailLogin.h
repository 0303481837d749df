// The e-mail sign-in of the Windows edition, with its way to the registration and recovery screens.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/account/Base_UIPopupEmail.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
} // namespace engine::ui

namespace game {

class UIPopupEmailMake;
class UIPopupEmailPasswordFind;

class UIPopupEmailLogin : public Base_UIPopupEmail {
public:
    engine::Ref<UIPopupEmailMake> makePopup;
    engine::Ref<UIPopupEmailPasswordFind> findPopup;
    engine::Ref<engine::ui::Button> loginButton;
    engine::Ref<engine::ui::InputField> emailField;
    engine::Ref<engine::ui::InputField> passwordField;
    std::function<void()> onSucessCallback;

    void Open() override;
    /// Opens with the stored address ("WINEM") filled in; onSucess runs once the sign-in succeeded.
    void OpenWithValues(std::function<void()> onSucess);
    void LoginButton();
    void LoginEmailStart(bool isCorverData);
    void FindPasswordButton();
    void MakeEmailButton();
    /// The sign-in button works only for an address and a password.
    void CheckInputField();

protected:
    void Update() override { CheckInputField(); }
};

UIPopupEmailLogin& BuildUIPopupEmailLogin(engine::SceneObject& canvas);

} // namespace game
