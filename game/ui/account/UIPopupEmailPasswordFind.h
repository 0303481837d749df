// The password recovery: the backend mails its recovery code to the address.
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

class UIPopupEmailPasswordFind : public Base_UIPopupEmail {
public:
    engine::Ref<engine::ui::InputField> emailField;
    engine::Ref<engine::ui::Button> sendButton;
    /// Gets the address the mail went to, or an empty text when the screen closed.
    std::function<void(const std::string& email)> callback;

    void Open() override;
    void OpenWithValues(std::function<void(const std::string&)> onSucess);
    void PasswordFindButtonClick();
    void Close() override;
    void CloseOnly();

protected:
    void Update() override;
};

UIPopupEmailPasswordFind& BuildUIPopupEmailPasswordFind(engine::SceneObject& canvas);

} // namespace game
