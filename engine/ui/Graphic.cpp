/*
 * Works out what a renderer and the hit test need from a graphic, reading its own fields, its
 * rectangle and the canvas, groups and masks above it. Results are computed at each call; only the
 * private material copy is kept.
 */
#include "engine/ui/Graphic.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

Material& Graphic::OwnMaterial() {
    // A material assigned since the last call no longer matches the remembered copy, so it is
    // copied afresh and the shared one stays unchanged.
    if (!ownMaterial_ || material.get() != ownMaterial_) {
        material = material ? std::make_shared<Material>(*material) : std::make_shared<Material>();
        ownMaterial_ = material.get();
    }
    return *material;
}

RectTransform* Graphic::rectTransform() const { return GetComponent<RectTransform>(); }

Canvas* Graphic::canvas() const { return CanvasInParent(&gameObject()); }

bool Graphic::isDrawn() const {
    if (IsDestroyed() || !isActiveAndEnabled()) return false;
    Canvas* c = canvas();
    return c && c->isVisible();
}

float Graphic::effectiveAlpha() const { return color.a * tint.a * rendererAlpha * GroupStateOf(gameObject()).alpha; }

Color Graphic::effectiveColor() const { return {color.r * tint.r, color.g * tint.g, color.b * tint.b, effectiveAlpha()}; }

Rect Graphic::worldRect() const {
    RectTransform* rt = rectTransform();
    return rt ? rt->worldRect() : Rect{};
}

std::optional<Rect> Graphic::clipRect() const { return ClipRectOf(gameObject()); }

bool Graphic::HitTest(Vector2 screen) const {
    // Without a RectTransform nothing can be hit.
    if (!rectTransform() || !worldRect().Contains(screen)) return false;
    auto clip = clipRect();
    return !clip || clip->Contains(screen);
}

} // namespace engine::ui
