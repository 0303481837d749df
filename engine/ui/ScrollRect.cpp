/*
 * Scrolls by writing the content's anchoredPosition: drags, the wheel, normalized positions and
 * the per-frame step all end in SetContentAnchoredPosition, which holds locked axes still and
 * tells the listeners. CalculateOffset is the shared measure of how far a move would leave the
 * bounds, and each caller decides what to do with it. While a drag lasts the pointer sets the
 * position and LateUpdate only measures speed; after the release LateUpdate spends that speed as
 * inertia or springs the content back.
 */
#include "engine/ui/ScrollRect.h"

#include <cmath>

#include "engine/Time.h"

namespace engine::ui {

namespace {
// Turns an overshoot into a shift of the same sign that grows ever more slowly and stays below
// viewSize. With a view of 100, an overshoot of 100 gives about 35.5 and one of 1000 about 84.6.
float RubberDelta(float overStretching, float viewSize) {
    if (viewSize == 0) return 0;
    return (1 - 1 / (std::fabs(overStretching) * 0.55f / viewSize + 1)) * viewSize * (overStretching < 0 ? -1 : 1);
}

// A critically damped spring toward target (the usual smooth-damp step).
float SmoothDamp(float current, float target, float& velocity, float smoothTime, float dt) {
    // The floor keeps omega finite when elasticity is set to 0.
    smoothTime = std::max(0.0001f, smoothTime);
    float omega = 2 / smoothTime;
    float x = omega * dt;
    float e = 1 / (1 + x + 0.48f * x * x + 0.235f * x * x * x);
    float change = current - target;
    float temp = (velocity + omega * change) * dt;
    velocity = (velocity - omega * temp) * e;
    float out = target + (change + temp) * e;
    // True when the step went past the target from either side; the result then lands on the
    // target and the speed drops to 0.
    if ((target - current > 0) == (out > target)) {
        out = target;
        velocity = dt > 0 ? (out - target) / dt : 0;
    }
    return out;
}
} // namespace

RectTransform* ScrollRect::viewRect() const {
    if (RectTransform* v = viewport.get()) return v;
    return GetComponent<RectTransform>();
}

Vector2 ScrollRect::UnitScale() const {
    RectTransform* v = viewRect();
    Vector2 s = v ? v->worldScale() : Vector2::one();
    // A scale of 0 counts as 1, because the callers divide by it.
    return {s.x != 0 ? s.x : 1, s.y != 0 ? s.y : 1};
}

Rect ScrollRect::viewBounds() const {
    RectTransform* v = viewRect();
    if (!v) return {};
    Rect w = v->worldRect();
    Vector2 s = UnitScale();
    // World size over scale gives canvas units: 400 wide at scale 2 is 200.
    return {w.x / s.x, w.y / s.y, w.width / s.x, w.height / s.y};
}

Rect ScrollRect::contentBounds() const {
    RectTransform* c = content.get();
    if (!c) return {};
    Rect w = c->worldRect();
    // The viewport's scale, not the content's own, so that both rectangles can be compared
    // directly.
    Vector2 s = UnitScale();
    Rect b{w.x / s.x, w.y / s.y, w.width / s.x, w.height / s.y};
    // Content smaller than the view counts as the view's size, grown about the content's pivot.
    Rect view = viewBounds();
    // A view of 300 and content of 100 leave an excess of 200: with pivot 0.5 the left edge moves
    // out by 100, with pivot 0 only the right edge moves. After this the content is never smaller
    // than the view, so a gap can open at one side only.
    if (b.width < view.width) {
        float excess = view.width - b.width;
        b.x -= excess * c->pivot.x;
        b.width = view.width;
    }
    if (b.height < view.height) {
        float excess = view.height - b.height;
        b.y -= excess * c->pivot.y;
        b.height = view.height;
    }
    return b;
}

Vector2 ScrollRect::CalculateOffset(Vector2 delta) const {
    Vector2 offset{};
    if (movementType == MovementType::Unrestricted) return offset;
    Rect view = viewBounds();
    Rect b = contentBounds();
    if (horizontal) {
        float lo = b.xMin() + delta.x, hi = b.xMax() + delta.x;
        // The result is the correction to add, so it points back inside. With a view of 0 to 100
        // and content of 0 to 300, a delta of 20 puts the left edge at 20 and gives -20.
        if (lo > view.xMin()) offset.x = view.xMin() - lo;
        else if (hi < view.xMax()) offset.x = view.xMax() - hi;
    }
    if (vertical) {
        float lo = b.yMin() + delta.y, hi = b.yMax() + delta.y;
        if (hi < view.yMax()) offset.y = view.yMax() - hi;
        else if (lo > view.yMin()) offset.y = view.yMin() - lo;
    }
    return offset;
}

void ScrollRect::SetContentAnchoredPosition(Vector2 position) {
    RectTransform* c = content.get();
    if (!c) return;
    if (!horizontal) position.x = c->anchoredPosition.x;
    if (!vertical) position.y = c->anchoredPosition.y;
    // LateUpdate may come here with an unchanged position; leaving early keeps the listeners
    // quiet.
    if (position == c->anchoredPosition) return;
    c->anchoredPosition = position;
    onValueChanged.Invoke(normalizedPosition());
}

Vector2 ScrollRect::normalizedPosition() const {
    Rect view = viewBounds();
    Rect b = contentBounds();
    auto axis = [](float viewMin, float viewSize, float contentMin, float contentSize) {
        float range = contentSize - viewSize;
        // With nothing to scroll there is no range to divide by, so the answer is one end or the
        // other.
        if (range <= 0) return viewMin > contentMin ? 1.0f : 0.0f;
        // A view of 0 to 100 over content from -50 to 250 has a range of 200, and (0 + 50) / 200
        // is 0.25.
        return (viewMin - contentMin) / range;
    };
    return {axis(view.x, view.width, b.x, b.width), axis(view.y, view.height, b.y, b.height)};
}

// The axes are set in turn, so listeners may be told twice, the first time with the old vertical
// position.
void ScrollRect::SetNormalizedPosition(Vector2 p) {
    SetHorizontalNormalizedPosition(p.x);
    SetVerticalNormalizedPosition(p.y);
}

void ScrollRect::SetHorizontalNormalizedPosition(float v) { SetNormalizedOnAxis(Axis::Horizontal, v); }
void ScrollRect::SetVerticalNormalizedPosition(float v) { SetNormalizedOnAxis(Axis::Vertical, v); }

void ScrollRect::SetNormalizedOnAxis(Axis axis, float v) {
    RectTransform* c = content.get();
    if (!c || std::isnan(v)) return;
    Rect view = viewBounds(), b = contentBounds();
    float range = Get(b.size(), axis) - Get(view.size(), axis);
    // The inverse of normalizedPosition: 0.25 of a range of 200 wants the content's edge 50 below
    // the view's. The value is not clamped, so one outside 0 to 1 moves the content past its
    // bounds.
    float wantMin = Get(view.min(), axis) - v * range;
    Vector2 position = c->anchoredPosition;
    Set(position, axis, Get(position, axis) + (wantMin - Get(b.min(), axis)));
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnBeginDrag(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    RectTransform* v = viewRect();
    // From the press, not from where the drag threshold was passed: the content follows the finger.
    pointerStartLocal_ = v ? v->ScreenToLocal(data.pressPosition) : data.pressPosition;
    // OnDrag works from this fixed start rather than adding up steps, so movement held back at a
    // bound does not build up an error.
    contentStart_ = content->anchoredPosition;
    dragging_ = true;
}

void ScrollRect::OnDrag(PointerEventData& data) {
    if (!dragging_ || !content) return;
    RectTransform* v = viewRect();
    Vector2 local = v ? v->ScreenToLocal(data.position) : data.position;
    Vector2 position = contentStart_ + (local - pointerStartLocal_);
    // CalculateOffset measures from where the content is now, so it needs the move from the
    // current position, not from the start of the drag.
    Vector2 offset = CalculateOffset(position - content->anchoredPosition);
    position = position + offset;
    if (movementType == MovementType::Elastic) {
        Rect view = viewBounds();
        // The position now sits on the bound, and offset points inward, so subtracting lets part
        // of the pull back out. Pulled 100 too far right in a view of 100, offset is -100 and the
        // content shows about 35.5 past the bound.
        if (offset.x != 0) position.x -= RubberDelta(offset.x, view.width);
        if (offset.y != 0) position.y -= RubberDelta(offset.y, view.height);
    }
    SetContentAnchoredPosition(position);
}

void ScrollRect::OnEndDrag(PointerEventData&) { dragging_ = false; }

void ScrollRect::OnScroll(PointerEventData& data) {
    if (!isActiveAndEnabled() || !content) return;
    Vector2 delta = data.scrollDelta;
    delta.y = -delta.y; // the wheel turned up shows what lies above
    if (vertical && !horizontal) {
        // A view that scrolls one way takes the stronger wheel axis, so an ordinary vertical wheel
        // also moves a horizontal list.
        if (std::fabs(delta.x) > std::fabs(delta.y)) delta.y = delta.x;
        delta.x = 0;
    }
    if (horizontal && !vertical) {
        if (std::fabs(delta.y) > std::fabs(delta.x)) delta.x = delta.y;
        delta.y = 0;
    }
    Vector2 position = content->anchoredPosition + delta * scrollSensitivity;
    // Only Clamped is cut off here; an Elastic view may overshoot and is pulled back by
    // LateUpdate.
    if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - content->anchoredPosition);
    SetContentAnchoredPosition(position);
}

void ScrollRect::LateUpdate() {
    RectTransform* c = content.get();
    if (!c) return;
    float dt = Time::unscaledDeltaTime();
    Vector2 offset = CalculateOffset({});
    if (!dragging_ && dt > 0 && (offset != Vector2{} || velocity_ != Vector2{})) {
        Vector2 position = c->anchoredPosition;
        for (Axis axis : {Axis::Horizontal, Axis::Vertical}) {
            float off = Get(offset, axis);
            float vel = Get(velocity_, axis);
            float pos = Get(position, axis);
            if (movementType == MovementType::Elastic && off != 0) {
                // The target pos + off is the bound itself, and vel is updated by reference, so
                // speed left from a fling feeds into the spring.
                pos = SmoothDamp(pos, pos + off, vel, elasticity, dt);
                // The spring ends on the bound itself rather than creeping toward it for ever.
                if (std::fabs(off) < 0.5f && std::fabs(vel) < 1) {
                    pos = Get(position, axis) + off;
                    vel = 0;
                }
            } else if (inertia) {
                // The rate is the share of speed left after one second, whatever the frame rate:
                // at 0.135, a speed of 1000 falls to 135. Below 1 it is cut to 0, so that the
                // movement ends.
                vel *= std::pow(decelerationRate, dt);
                if (std::fabs(vel) < 1) vel = 0;
                pos += vel * dt;
            } else {
                vel = 0;
            }
            Set(velocity_, axis, vel);
            Set(position, axis, pos);
        }
        // Inertia may have carried the content past a bound within this frame, so the overshoot is
        // taken off before the move.
        if (movementType == MovementType::Clamped) position = position + CalculateOffset(position - c->anchoredPosition);
        SetContentAnchoredPosition(position);
    }
    if (dragging_ && inertia && dt > 0 && hasPrev_) {
        Vector2 fresh = (c->anchoredPosition - prevPosition_) / dt;
        // Blends the measured speed in by dt * 10, so one jerky frame does not decide the fling: a
        // frame of 0.02 s counts for a fifth. The cap of 1 keeps frames over 0.1 s from
        // overshooting the measured speed.
        velocity_ = velocity_ + (fresh - velocity_) * std::min(1.0f, dt * 10);
    }
    // Recorded outside drags too, so the first frame of a drag measures that frame's movement and
    // not the distance from an old position.
    prevPosition_ = c->anchoredPosition;
    hasPrev_ = true;
}

} // namespace engine::ui
