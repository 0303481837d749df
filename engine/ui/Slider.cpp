/*
 * Keeps one value inside a range and mirrors it in the anchors of the fill and the handle. Value
 * changes pass through Set, which clamps, redraws and tells the listeners; pointer input is first
 * turned into a fraction of the track.
 */
#include "engine/ui/Slider.h"

#include <cmath>

namespace engine::ui {

float Slider::Clamp(float v) const {
    if (std::isnan(v)) v = min_;
    // The limits may be given in either order, so they are sorted before clamping.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    v = v < lo ? lo : (v > hi ? hi : v);
    // 2.5 becomes 2 and 3.5 becomes 4.
    if (whole_) v = std::nearbyint(v); // default rounding mode: half to even
    return v;
}

void Slider::SetMinValue(float v) {
    min_ = v;
    // Setting the value to itself clamps it to the new range. Set returns early when the value
    // still fits, yet its fraction has changed, so the visuals are updated again: 5 of 10 is 0.5,
    // but 5 of 20 is 0.25.
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetMaxValue(float v) {
    max_ = v;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::SetWholeNumbers(bool whole) {
    whole_ = whole;
    Set(value_, true);
    UpdateVisuals();
}

void Slider::Set(float v, bool notify) {
    float c = Clamp(v);
    if (c == value_) return;
    value_ = c;
    UpdateVisuals();
    if (notify) onValueChanged.Invoke(value_);
}

float Slider::normalizedValue() const {
    if (min_ == max_) return 0;
    float t = (value_ - min_) / (max_ - min_);
    return t < 0 ? 0 : (t > 1 ? 1 : t);
}

void Slider::SetNormalizedValue(float t) {
    if (std::isnan(t)) t = 0;
    t = t < 0 ? 0 : (t > 1 ? 1 : t);
    SetValue(min_ + (max_ - min_) * t);
}

void Slider::UpdateVisuals() {
    float t = normalizedValue();
    bool reverse = direction == Direction::RightToLeft || direction == Direction::TopToBottom;
    Axis axis = direction == Direction::LeftToRight || direction == Direction::RightToLeft ? Axis::Horizontal
                                                                                           : Axis::Vertical;
    if (RectTransform* fill = fillRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        // A reversed fill grows from the far edge: at 0.25 it spans 0.75 to 1. The ui:: prefix is
        // needed because Slider::Set hides the free function.
        if (reverse) ui::Set(lo, axis, 1 - t);
        else ui::Set(hi, axis, t);
        fill->anchorMin = lo;
        fill->anchorMax = hi;
    }
    if (RectTransform* handle = handleRect.get()) {
        Vector2 lo{0, 0}, hi{1, 1};
        float at = reverse ? 1 - t : t;
        // Both anchors meet at one point on the axis, so the handle moves with the value without
        // stretching.
        ui::Set(lo, axis, at);
        ui::Set(hi, axis, at);
        handle->anchorMin = lo;
        handle->anchorMax = hi;
    }
}

void Slider::SetFromPointer(Vector2 screen) {
    // Along the area the fill or handle moves in, else the slider itself.
    RectTransform* area = GetComponent<RectTransform>();
    if (RectTransform* h = handleRect.get(); h && h->parentRect()) area = h->parentRect();
    else if (RectTransform* f = fillRect.get(); f && f->parentRect()) area = f->parentRect();
    if (!area) return;
    Rect r = area->worldRect();
    bool horizontal = direction == Direction::LeftToRight || direction == Direction::RightToLeft;
    float length = horizontal ? r.width : r.height;
    // A track without length, as before layout, would mean dividing by zero.
    if (length <= 0) return;
    float t = horizontal ? (screen.x - r.x) / length : (screen.y - r.y) / length;
    if (direction == Direction::RightToLeft || direction == Direction::TopToBottom) t = 1 - t;
    SetNormalizedValue(t);
}

void Slider::OnPointerDown(PointerEventData& data) {
    Selectable::OnPointerDown(data);
    // The base runs first, so the slider is selected and shown pressed before listeners hear of
    // the new value.
    if (IsActiveAndInteractable()) SetFromPointer(data.position);
}

void Slider::OnDrag(PointerEventData& data) {
    if (IsActiveAndInteractable()) SetFromPointer(data.position);
}

} // namespace engine::ui
