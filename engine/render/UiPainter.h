// Draws the UI widget tree: canvases in stacking order, each tree depth first in sibling order, every
// drawn graphic with its effective colour and clip. A sprite with an image file under the data folder is
// drawn from it, any other sprite as a flat panel coloured from its name.
#pragma once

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

private:
    static void PaintTree(Painter& painter, const SceneObject& object, bool isLayerRoot);
};

} // namespace engine::render
