// Changes of the tree's shape, told to one listener: an object's parent, its place among its siblings or
// its activity changed, or one of its components was attached, enabled, disabled or destroyed. The UI
// canvases keep the layouts of their trees by it.
#pragma once

namespace engine {

class SceneObject;

namespace shape {
using Listener = void (*)(const SceneObject& changed);
void SetListener(Listener listener);
/// Tells the listener of a change at `at`.
void Changed(const SceneObject& at);
} // namespace shape

} // namespace engine
