// A layout block of the screens: a vertical list of rows inside a scroll view that clips them, so that
// rows beyond the view's height scroll instead of spilling over the rest of the screen.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace engine::ui {
class ScrollRect;
}

namespace game::layout {

/// The view ("<name> View") of `size` at `position`; its content (named `name`: the rows' parent, with
/// `spacing` between rows, anchored at the top) grows with its rows.
engine::ui::ScrollRect& ScrollList(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                   engine::Vector2 position, float spacing = 0);

} // namespace game::layout
