// PC keys of the battle screens: each frame the first key of the table pressed acts, in the scenes
// listed for it, with the button action the touch screen would trigger. The key map itself is published
// to the play-on-PC platform by InputMappingBehaviour.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/Component.h"
#include "services/InputMappingService.h"

namespace game {

/// The action ids of the key map.
enum class InputEventIds {
    Hold = 0,
    Left = 1,
    Right = 2,
    Up = 3,
    Down = 4,
    Move = 5,
    Attack = 6,
    Auto = 7,
    Skill1 = 8,
    Skill2 = 9,
    Skill3 = 10,
    MercenarySkill = 11,
    Chatting = 12,
    ChattingInput = 13,
    CameraFollow = 14,
};

class InputKeyboard : public engine::Behaviour {
public:
    /// No key acts while a popup that forbids multi-touch is open, a text field takes the keys, or the
    /// "Loading Canvas" or "Fade Canvas" shows.
    static bool IsBlocked();
    /// The action of the first key of the table pressed this frame that acts in the scene, if any.
    /// Skills are Skill1..Skill3, hold is Hold, camera follow CameraFollow, chat Chatting, auto attack
    /// Auto, the normal attack Attack and the mercenary skill MercenarySkill.
    static std::optional<InputEventIds> PressedAction(const std::string& sceneName);
};

/// Answers the platform's request for the key map.
class MyInputMappingProvider : public services::InputMappingProvider {
public:
    services::InputMap OnProvideInputMap() override;
};

/// Registers the key map with the play-on-PC input-mapping service while it lives (outside the editor and
/// only in a play-on-PC environment).
class InputMappingBehaviour : public engine::Behaviour {
protected:
    void Start() override;
    void OnDestroy() override;

private:
    std::shared_ptr<MyInputMappingProvider> _inputMappingProvider;
};

} // namespace game
