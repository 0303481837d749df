// Emptying a list of rows before it is built again.
#pragma once

namespace engine {
class SceneObject;
}

namespace game {

/// Destroys every child of `parent`, taken before the first goes: outside a frame each goes at once.
void DestroyRows(engine::SceneObject& parent);

} // namespace game
