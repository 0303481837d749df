// The paid nickname change of the option screen.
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
class InputField;
class Text;
} // namespace engine::ui

namespace game {

class UIPopupNicknameChange : public UIPopup {
public:
    engine::Ref<engine::ui::InputField> textField;
    engine::Ref<engine::ui::Text> changePriceText;
    engine::Ref<engine::ui::Button> changeButton;

    /// Changes the name on the backend (the controller's ChangeNickName: gems, word check, then the
    /// name for 500 gems); connected with the nickname controls.
    std::function<void(const std::string& name)> changeNickName;

    static constexpr int kPrice = 500;

    void Open() override;
    void OnValueChange(const std::string& text);
    void OnChangeButton();
};

UIPopupNicknameChange& BuildUIPopupNicknameChange(engine::SceneObject& canvas);

} // namespace game
