// Draws the UI widget tree: canvases in stacking order, each tree depth first in sibling order, every
// drawn graphic with its effective colour and clip. A sprite with an image file under the data folder is
// drawn from it, any other sprite as a flat panel coloured from its name. A widget's image with neither
// sprite nor colour takes the default look (a panel by the widget's state, a bright tick), and a label that
// would not read against the panel it lies on is drawn in black or white instead.
#pragma once

#include <optional>

#include "engine/render/Painter.h"

namespace engine {
class SceneObject;
}

namespace engine::ui {
class Graphic;
}

namespace engine::render {

class UiPainter {
public:
    /// Draws every visible canvas of the loaded scenes.
    static void PaintCanvases(Painter& painter);
    static void PaintGraphic(Painter& painter, const ui::Graphic& graphic);

    // the default looks
    static constexpr Rgba kWidgetNormal{0.20f, 0.32f, 0.50f, 1};
    static constexpr Rgba kWidgetPressed{0.38f, 0.55f, 0.80f, 1};
    static constexpr Rgba kWidgetDisabled{0.30f, 0.31f, 0.34f, 1};
    static constexpr Rgba kTick{0.35f, 0.85f, 0.45f, 1};
    /// Below this contrast ratio a label does not read against its panel.
    static constexpr float kMinContrast = 3;
    /// Contrast ratio of two colours (1 to 21), by their relative luminance.
    static float Contrast(Rgba a, Rgba b);
    /// The text colour itself when it reads on the backdrop, else black or white, whichever reads better.
    static Rgba ReadableOn(Rgba text, Rgba backdrop);

private:
    static void PaintTree(Painter& painter, const SceneObject& object, bool isLayerRoot, std::optional<Rgba> backdrop);
    /// Draws the graphic; an opaque panel it fills becomes the backdrop of what is drawn after it inside.
    static void PaintGraphic(Painter& painter, const ui::Graphic& graphic, std::optional<Rgba>& backdrop);
};

} // namespace engine::render
