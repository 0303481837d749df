// Touching the UI in tests as a finger does: a press and a release at a widget's centre (or any screen
// point), and drags, through the event system (one is made when the scene has none).
#pragma once

#include <string>

#include "engine/Engine.h"
#include "engine/Math.h"
#include "engine/SceneObject.h"

namespace testsupport {

/// The centre of an element's rectangle on the screen (pixels, origin bottom-left).
engine::Vector2 CentreOf(const engine::SceneObject& widget);
/// Pointer down, then up, at a screen point, at once.
void TapAt(engine::Vector2 point, int finger = 0);
/// Pointer down, then up, at the centre of the widget, at once.
void Tap(const engine::SceneObject& widget, int finger = 0);
/// A tap through the engine's input: the finger goes down in one frame and lifts in the next.
void TapWithInput(engine::Engine& engine, const engine::SceneObject& widget, int finger = 0);
/// The first object of that name below root, shown or not (destroyed ones passed over); null for none.
engine::SceneObject* Descendant(engine::SceneObject& root, const std::string& name);
/// Down at `from`, `steps` moves to `to`, up at `to`, at once.
void DragFromTo(engine::Vector2 from, engine::Vector2 to, int steps = 5, int finger = 0);

} // namespace testsupport
