// The e-mail account registration: address, password twice.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"
#include "game/ui/account/Base_UIPopupEmail.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class InputField;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupEmailMake : public Base_UIPopupEmail {
public:
    engine::Ref<engine::ui::InputField> emailField;
    engine::Ref<engine::ui::InputField> passwordField;
    engine::Ref<engine::ui::InputField> password2Field;
    engine::Ref<engine::ui::Text> errorText;
    /// Gets the address and password of the new account, or two empty texts when the screen closed.
    std::function<void(const std::string& email, const std::string& password)> callback;

    void Open() override;
    void OpenWithValues(std::function<void(const std::string&, const std::string&)> onSucess);
    void MakeEmailButton();
    bool CheckMakeingEmailAddress(const std::string& text);
    bool CheckPassword(const std::string& text0, const std::string& text1);
    void SetErrorText(const std::string& key);
    void EMail_OnSubmit();
    void PW_OnSubmit();
    void PW2_OnSubmit();
    void Close() override;
    void CloseOnly();
};

UIPopupEmailMake& BuildUIPopupEmailMake(engine::SceneObject& canvas);

} // namespace game
