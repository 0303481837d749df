// Small UI scenes for game tests: a root canvas, and a scroll view (clipped, with its content) to put a
// list or grid on.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace testsupport {

/// A root object "Canvas" with a rectangle and a canvas.
engine::SceneObject& MakeCanvas();
/// A centred scroll view of that size under the canvas: a mask, a ScrollRect and its "Content".
engine::SceneObject& MakeScrollView(engine::SceneObject& canvas, const std::string& name, engine::Vector2 size);

} // namespace testsupport
