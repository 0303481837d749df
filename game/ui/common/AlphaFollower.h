// A label or icon on a button that dims with it: full alpha of the normal colour while the button is
// interactable, the disabled colour's alpha (half of it for the image) while not.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace engine::ui {
class Button;
class Image;
class Text;
} // namespace engine::ui

namespace game {

class AlphaFollower : public engine::Behaviour {
public:
    /// The button followed; the parent's button when none is set.
    engine::Ref<engine::ui::Button> reference;
    engine::Ref<engine::ui::Text> targetText;
    engine::Ref<engine::ui::Image> targetImage;
    bool previousState = true;

protected:
    void Start() override;
    void Update() override;
};

} // namespace game
