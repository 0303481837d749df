// A layout block of the screens: a vertical list of rows inside a scroll view that clips them, so that
// rows beyond the view's height scroll instead of spilling over the rest of the screen.
#pragma once

#include <string>

#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace engine::ui {
class RectTransform;
class ScrollRect;
}

namespace game::layout {

/// Makes a scroll view take the pointer over its whole rectangle (a clear image): a drag or the wheel
/// between or over rows that take no pointer of their own still reaches the view.
void TakePointer(engine::ui::RectTransform& view);

/// The view ("<name> View") of `size` at `position`; its content (named `name`: the rows' parent, with
/// `spacing` between rows, anchored at the top) grows with its rows.
engine::ui::ScrollRect& ScrollList(const std::string& name, engine::SceneObject* parent, engine::Vector2 size,
                                   engine::Vector2 position, float spacing = 0);

} // namespace game::layout
