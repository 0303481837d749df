/*
 * Turns anchors, pivot, size delta and position into rectangles, both in canvas units and in
 * screen pixels. Sizes and screen frames are derived on request by recursing up the parents to the
 * root, so nothing here is cached. The setters work backwards from a wanted edge or size to the
 * stored fields, whose assignment raises the layout mark.
 */
#include "engine/ui/RectTransform.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

namespace {
Vector2 Mul(Vector2 a, Vector2 b) { return {a.x * b.x, a.y * b.y}; }
} // namespace

Rect RectTransform::rect() const {
    Vector2 size = sizeDelta;
    if (RectTransform* p = parentRect()) {
        Rect pr = p->rect();
        // The size delta is added to the anchor span: anchors 0 to 1 in a parent 400 wide with a
        // delta of -100 give 300.
        size = size + Mul(anchorMax - anchorMin, pr.size());
    } else if (Canvas* c = GetComponent<Canvas>()) {
        size = c->rootSize();
    }
    return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::offsetMin() const { return anchoredPosition - Mul(sizeDelta, pivot); }
Vector2 RectTransform::offsetMax() const { return anchoredPosition + Mul(sizeDelta, Vector2::one() - pivot); }

// Moves the lower-left corner and keeps the upper-right one. With size 100, pivot 0.5 and position
// 0, the left edge is at -50; setting it to -30 gives offset 20, size 80 and position 10, so the
// right edge stays at 50.
void RectTransform::SetOffsetMin(Vector2 value) {
    Vector2 offset = value - offsetMin();
    sizeDelta = sizeDelta - offset;
    anchoredPosition = anchoredPosition + Mul(offset, Vector2::one() - pivot);
}

void RectTransform::SetOffsetMax(Vector2 value) {
    Vector2 offset = value - offsetMax();
    sizeDelta = sizeDelta + offset;
    anchoredPosition = anchoredPosition + Mul(offset, pivot);
}

void RectTransform::SetLeft(float inset) { SetOffsetMin({inset, offsetMin().y}); }
void RectTransform::SetRight(float inset) { SetOffsetMax({-inset, offsetMax().y}); }
void RectTransform::SetTop(float inset) { SetOffsetMax({offsetMax().x, -inset}); }
void RectTransform::SetBottom(float inset) { SetOffsetMin({offsetMin().x, inset}); }

void RectTransform::SetSizeWithCurrentAnchors(Axis axis, float size) {
    float parentSize = 0;
    if (RectTransform* p = parentRect()) parentSize = Get(p->rect().size(), axis);
    float anchorSpan = Get(anchorMax, axis) - Get(anchorMin, axis);
    Vector2 delta = sizeDelta;
    // Solves rect() for the delta, so the result holds for the parent's present size; stretched
    // anchors still follow later changes of it.
    Set(delta, axis, size - parentSize * anchorSpan);
    sizeDelta = delta;
}

void RectTransform::StretchToParent(float inset) {
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    pivot = {0.5f, 0.5f};
    anchoredPosition = {};
    // With the pivot centred and the position zero, the shrinkage splits evenly: inset 10 gives a
    // delta of -20, 10 on each side.
    sizeDelta = {-2 * inset, -2 * inset};
}

RectTransform* RectTransform::parentRect() const {
    SceneObject* p = gameObject().parent();
    return p ? p->GetComponent<RectTransform>() : nullptr;
}

Canvas* RectTransform::canvas() const { return CanvasInParent(&gameObject()); }

RectTransform::Frame RectTransform::WorldFrame() const {
    Vector3 ls = transform().localScale();
    Vector2 local{ls.x, ls.y};
    auto own = [this](Vector2 size) { return Rect{-pivot.x * size.x, -pivot.y * size.y, size.x, size.y}; };
    RectTransform* p = parentRect();
    if (!p) {
        // The root of a canvas covers the screen, its pivot at that fraction of the screen; an element
        // outside any canvas is placed in screen pixels.
        Canvas* c = GetComponent<Canvas>();
        if (!c) return {anchoredPosition, local, own(sizeDelta)};
        Vector2 screen{static_cast<float>(Screen::width()), static_cast<float>(Screen::height())};
        float f = c->scaleFactor();
        // Dividing by the scale factor turns pixels into canvas units: 3840 pixels at factor 2 are
        // 1920 units.
        return {Mul(screen, pivot), local * f, own({screen.x / f, screen.y / f})};
    }
    // The parent's frame carries its rectangle: each element up the tree is worked out once.
    Frame pf = p->WorldFrame();
    Rect pr = pf.rect;
    Vector2 aMin = pr.min() + Mul(pr.size(), anchorMin);
    Vector2 aMax = pr.min() + Mul(pr.size(), anchorMax);
    // The anchored position counts from the point at the pivot's fraction between the anchors. In
    // a parent spanning -100 to 100, anchors 0.25 and 0.75 lie at -50 and 50, so pivot 0 gives
    // -50.
    Vector2 ref = aMin + Mul(aMax - aMin, pivot);
    Vector2 pivotInParent = ref + anchoredPosition;
    return {pf.origin + Mul(pivotInParent, pf.scale), Mul(pf.scale, local),
            own(sizeDelta + Mul(anchorMax - anchorMin, pr.size()))};
}

Vector2 RectTransform::worldScale() const { return WorldFrame().scale; }

Rect RectTransform::worldRect() const {
    Frame f = WorldFrame();
    Rect r = f.rect;
    Vector2 a = f.origin + Mul(r.min(), f.scale);
    Vector2 b = f.origin + Mul(r.max(), f.scale);
    // A negative scale swaps the corners, so they are sorted again.
    return Rect::MinMax(std::min(a.x, b.x), std::min(a.y, b.y), std::max(a.x, b.x), std::max(a.y, b.y));
}

Vector2 RectTransform::ScreenToLocal(Vector2 screen) const {
    Frame f = WorldFrame();
    Vector2 d = screen - f.origin;
    // An axis scaled to zero has no inverse; it yields 0 instead of a division by zero.
    return {f.scale.x != 0 ? d.x / f.scale.x : 0, f.scale.y != 0 ? d.y / f.scale.y : 0};
}

RectTransform& CreateUiObject(std::string name, SceneObject* parent) {
    SceneObject& o = SceneObject::Create(std::move(name), parent);
    return o.AddComponent<RectTransform>();
}

RectTransform* RectOf(const SceneObject& object) { return object.GetComponent<RectTransform>(); }

} // namespace engine::ui
