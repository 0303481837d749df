// A button: a click (a press and release on it) runs onClick while it is interactable. A button that is
// not interactable still takes the hit, so nothing below it is clicked.
#pragma once

#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class Button : public Selectable, public IPointerClickHandler {
public:
    UiEvent<> onClick;

    void OnPointerClick(PointerEventData& data) override;
    /// Presses the button from code (keyboard submit): onClick when active and interactable.
    void Press();
};

} // namespace engine::ui
