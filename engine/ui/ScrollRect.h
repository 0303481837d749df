// A scroll view: a content rectangle moved inside a viewport by drags and the mouse wheel, with inertia
// after a release and, when elastic, a spring back inside the bounds. Movement runs on unscaled time.
// Positions are the content's anchored position in canvas units; normalized positions are 0 at the left
// or bottom and 1 at the right or top.
#pragma once

#include "engine/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UiEvent.h"

namespace engine::ui {

class ScrollRect : public Behaviour,
                   public IInitializePotentialDragHandler,
                   public IBeginDragHandler,
                   public IDragHandler,
                   public IEndDragHandler,
                   public IScrollHandler {
public:
    enum class MovementType { Unrestricted, Elastic, Clamped };

    Ref<RectTransform> content;
    /// The visible window; none means the scroll view's own rectangle.
    Ref<RectTransform> viewport;
    bool horizontal = true;
    bool vertical = true;
    MovementType movementType = MovementType::Elastic;
    float elasticity = 0.1f;
    bool inertia = true;
    float decelerationRate = 0.135f;
    /// Layout units the content moves for one notch of the wheel.
    float scrollSensitivity = 60;
    /// Tells the normalized position after every move of the content.
    UiEvent<Vector2> onValueChanged;

    Vector2 velocity() const { return velocity_; }
    void SetVelocity(Vector2 v) { velocity_ = v; }
    void StopMovement() { velocity_ = {}; }
    bool isDragging() const { return dragging_; }

    RectTransform* viewRect() const;
    /// The content's bounds in the viewport's units, and the viewport's own rectangle.
    Rect contentBounds() const;
    Rect viewBounds() const;

    Vector2 normalizedPosition() const;
    void SetNormalizedPosition(Vector2 p);
    float horizontalNormalizedPosition() const { return normalizedPosition().x; }
    float verticalNormalizedPosition() const { return normalizedPosition().y; }
    void SetHorizontalNormalizedPosition(float v);
    void SetVerticalNormalizedPosition(float v);
    /// Moves the content (only on the scrolling axes) and tells the listeners when it moved.
    void SetContentAnchoredPosition(Vector2 position);

    void OnInitializePotentialDrag(PointerEventData& data) override { velocity_ = {}; }
    void OnBeginDrag(PointerEventData& data) override;
    void OnDrag(PointerEventData& data) override;
    void OnEndDrag(PointerEventData& data) override;
    void OnScroll(PointerEventData& data) override;

protected:
    void LateUpdate() override;

private:
    /// How far the content, moved by delta (canvas units), would be outside its bounds.
    Vector2 CalculateOffset(Vector2 delta) const;
    void SetNormalizedOnAxis(Axis axis, float v);
    /// Pixels per content unit.
    Vector2 UnitScale() const;
    bool dragging_ = false;
    Vector2 velocity_{};
    Vector2 pointerStartLocal_{};
    Vector2 contentStart_{};
    Vector2 prevPosition_{};
    bool hasPrev_ = false;
};

} // namespace engine::ui
