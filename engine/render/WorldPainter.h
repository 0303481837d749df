// Draws the world from the main camera: the ground as a grid, floors lying flat on it in perspective, every
// standing world shape as a flat readable mark scaled by its distance (far ones first) with its bar and
// label, and playing particle systems as short bursts. Without a main camera nothing is drawn.
#pragma once

#include "engine/render/Painter.h"

namespace engine::render {

class WorldPainter {
public:
    static void Paint(Painter& painter);
};

} // namespace engine::render
