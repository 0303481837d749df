// The first nickname of a new player, asked once when the login completes.
#pragma once

#include <functional>
#include <string>
#include <string_view>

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

class UIPopupNicknameCreate : public UIPopup {
public:
    using Action = std::function<void()>;

    engine::Ref<engine::ui::InputField> textField;
    engine::Ref<engine::ui::Text> placeHolderText;
    engine::Ref<engine::ui::Button> createButton;
    /// Under the field: which rule the typed name breaks; empty while it is allowed.
    engine::Ref<engine::ui::Text> ruleText;
    Action onSucess;

    /// True once per backend request for a first name, clearing it: the backend client's first-nickname
    /// flag, connected by the login completion.
    std::function<bool()> takeFirstNicknameRequest;
    /// Sets the name on the backend (the controller's CreateNickName: word check, free first name, then
    /// the success action); connected by the login completion.
    std::function<void(const std::string& name, Action onSuccess)> createNickName;

    /// Opens only while the backend asks for a first name.
    void OpenWithValues(Action onSucess);
    /// The screen needs its success action: this only warns.
    void Open() override;
    void OnValueChange(const std::string& text);
    void OnEditFinish(const std::string& text);
    void OnCreateButton();

    /// The shared name rule (game/model/NicknameRules.h): 3 to 25 characters, each a letter, a digit
    /// or white space.
    static bool IsAllowedNickname(std::string_view text);
    /// The UI text key of the rule the text breaks: "message_nickname_too_short" (under 3 characters),
    /// "message_nickname_bad_character" (anything but letters, digits and white space); empty when allowed
    /// or nothing is typed.
    static std::string BrokenNicknameRule(std::string_view text);
    /// Every character a letter, a digit or white space (Unicode categories); false for broken UTF-8.
    static bool HasOnlyNameCharacters(std::string_view text);
};

UIPopupNicknameCreate& BuildUIPopupNicknameCreate(engine::SceneObject& canvas);

} // namespace game
