#include "game/ui/common/AlphaFollower.h"

#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"

namespace game {

void AlphaFollower::Start() {
    if (!reference)
        if (engine::SceneObject* parent = gameObject().parent())
            reference = engine::Ref<engine::ui::Button>(parent->GetComponent<engine::ui::Button>());
    targetText = engine::Ref<engine::ui::Text>(GetComponent<engine::ui::Text>());
    targetImage = engine::Ref<engine::ui::Image>(GetComponent<engine::ui::Image>());
}

void AlphaFollower::Update() {
    engine::ui::Button* button = reference.get();
    if (!button) return;
    const bool interactable = button->interactable();
    if (interactable == previousState) return;
    const float normal = button->colors.normalColor.a;
    const float disabled = button->colors.disabledColor.a;
    if (engine::ui::Image* image = targetImage.get()) image->SetAlpha(interactable ? normal : disabled * 0.5f);
    if (engine::ui::Text* text = targetText.get()) text->SetAlpha(interactable ? normal : disabled);
    previousState = interactable;
}

} // namespace game
