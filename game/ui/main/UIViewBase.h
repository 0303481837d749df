// Base of every battle-screen view: the one operation they share for their skill cool-time texts.
#pragma once

#include "engine/Component.h"

namespace engine {
class SceneObject;
}
namespace engine::ui {
class Text;
}

namespace game {

class UIViewBase : public engine::Behaviour {
public:
    /// The text shows the seconds left ("0.0") and is shown exactly while the button is shown and time
    /// is not 0.
    static void UpdateSkillCoolTimeText(const engine::SceneObject* baseButton, engine::ui::Text* cooltimeObject,
                                        float time);
};

} // namespace game
