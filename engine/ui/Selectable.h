// Base of the widgets a player works (buttons, toggles, sliders, dropdowns, input fields): interactable
// state combined with the canvas groups above, a pressed state, and a colour tint for a target graphic.
#pragma once

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/Ref.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

struct ColorBlock {
    Color normalColor = Color::white();
    Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color selectedColor{0.96f, 0.96f, 0.96f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    float colorMultiplier = 1;
};

class Selectable : public Behaviour,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public ISelectHandler,
                   public IDeselectHandler {
public:
    enum class Transition { None, ColorTint };

    Transition transition = Transition::ColorTint;
    ColorBlock colors;
    /// The graphic tinted by the state; set when the widget is built (often its own image).
    Ref<Graphic> targetGraphic;

    bool interactable() const { return interactable_; }
    void SetInteractable(bool value);
    /// Interactable, and no canvas group above forbids it.
    bool IsInteractable() const;
    /// Active, enabled and interactable: what a press needs.
    bool IsActiveAndInteractable() const { return isActiveAndEnabled() && IsInteractable(); }
    bool isPressed() const { return pressed_; }
    /// The tint the current state gives the target graphic.
    Color StateColor() const;
    /// How many selectables are enabled on active objects now; kept as they come and go, so asking costs
    /// no search of the scenes.
    static int allSelectableCount() { return enabledCount_; }

    void OnPointerDown(PointerEventData& data) override;
    void OnPointerUp(PointerEventData& data) override;
    void OnSelect() override {}
    void OnDeselect() override {}

protected:
    void OnEnable() override;
    void OnDisable() override;
    /// Groups above may change at any time: the tint follows them each frame.
    void LateUpdate() override { ApplyTint(); }
    void ApplyTint();

private:
    bool interactable_ = true;
    bool pressed_ = false;
    static inline int enabledCount_ = 0;
};

} // namespace engine::ui
