/*
 * Keeps the pressed and interactable state and turns it into a tint: the events change a flag,
 * then ApplyTint writes StateColor to the target graphic. The count of enabled widgets relies on
 * OnEnable and OnDisable coming in pairs.
 */
#include "engine/ui/Selectable.h"

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"

namespace engine::ui {

void Selectable::SetInteractable(bool value) {
    if (interactable_ == value) return;
    interactable_ = value;
    // Drops the press, so the widget does not come back looking pressed when it is made
    // interactable again.
    if (!value) pressed_ = false;
    ApplyTint();
}

bool Selectable::IsInteractable() const { return interactable_ && GroupStateOf(gameObject()).interactable; }

Color Selectable::StateColor() const {
    Color c = colors.normalColor;
    // Disabled wins over pressed, since a canvas group can forbid interaction in the middle of a
    // press.
    if (!IsInteractable()) c = colors.disabledColor;
    else if (pressed_) c = colors.pressedColor;
    float m = colors.colorMultiplier;
    return {c.r * m, c.g * m, c.b * m, c.a * m};
}

void Selectable::ApplyTint() {
    if (Graphic* g = targetGraphic.get()) g->tint = transition == Transition::ColorTint ? StateColor() : Color::white();
}

void Selectable::OnPointerDown(PointerEventData&) {
    if (!IsActiveAndInteractable()) return;
    if (EventSystem* es = EventSystem::current()) es->SetSelectedGameObject(&gameObject());
    pressed_ = true;
    ApplyTint();
}

void Selectable::OnPointerUp(PointerEventData&) {
    pressed_ = false;
    ApplyTint();
}

void Selectable::OnEnable() {
    ++enabledCount_;
    ApplyTint();
}

void Selectable::OnDisable() {
    --enabledCount_;
    pressed_ = false;
    ApplyTint();
}

} // namespace engine::ui
