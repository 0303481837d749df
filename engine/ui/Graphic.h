// Base of everything drawn on a canvas (images, texts): a colour, whether it takes pointer hits, and what
// a renderer needs to draw it (screen rectangle, clip, effective alpha).
#pragma once

#include <memory>
#include <optional>

#include "engine/Component.h"
#include "engine/Math.h"
#include "engine/ui/Material.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;
class RectTransform;

class Graphic : public Behaviour {
public:
    Color color = Color::white();
    /// Takes pointer hits (and so blocks what lies below it).
    bool raycastTarget = true;
    /// Set by the widget that owns this graphic: its state tint (buttons) and a show/hide alpha (a toggle's
    /// check mark). Both multiply into the effective colour.
    Color tint = Color::white();
    float rendererAlpha = 1;

    /// Shared with other graphics (none: the default UI material).
    std::shared_ptr<Material> material;

    void SetAlpha(float a) { color.a = a; }
    /// This graphic's own copy of its material (made on first use), so that changes touch no other.
    Material& OwnMaterial();
    RectTransform* rectTransform() const;
    Canvas* canvas() const;
    /// Enabled, active, under a visible canvas.
    bool isDrawn() const;
    /// The colour's alpha times the tint, the renderer alpha and the alpha of the canvas groups above.
    float effectiveAlpha() const;
    /// The colour times the tint, with the effective alpha.
    Color effectiveColor() const;
    Rect worldRect() const;
    /// The clip of the masks above, or none.
    std::optional<Rect> clipRect() const;
    /// Whether a screen point hits this graphic (inside its rectangle and its clip), ignoring what covers it.
    bool HitTest(Vector2 screen) const;

private:
    const Material* ownMaterial_ = nullptr; // the copy OwnMaterial made, while it is still in use
};

} // namespace engine::ui
