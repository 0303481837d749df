/*
 * Runs onClick for pointer clicks and code presses through one check.
 */
#include "engine/ui/Button.h"

namespace engine::ui {

void Button::OnPointerClick(PointerEventData&) { Press(); }

void Button::Press() {
    if (IsActiveAndInteractable()) onClick.Invoke();
}

} // namespace engine::ui
