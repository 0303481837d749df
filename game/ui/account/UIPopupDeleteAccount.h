// The account deletion of the option screen, guarded by a phrase the player types.
#pragma once

#include <string>

#include "engine/Ref.h"
#include "game/ui/popup/UIPopup.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Button;
class InputField;
} // namespace engine::ui

namespace game {

class UIPopupDeleteAccount : public UIPopup {
public:
    engine::Ref<engine::ui::Button> confirmButton;
    engine::Ref<engine::ui::InputField> inputField;
    /// The phrase to type ("Account_Delete_TypingText").
    std::string deleteText;

    void Open() override;
    void OnValueChanged(const std::string& text);
    void OnConfirmButtonClicked();
    void OnCancelButtonClicked() { Close(); }
};

UIPopupDeleteAccount& BuildUIPopupDeleteAccount(engine::SceneObject& parent);

} // namespace game
