/*
 * Turns test gestures into pointer events. Most helpers call the event system directly and finish
 * without a frame passing; TapWithInput instead feeds the input layer and steps the engine.
 */
#include "support/UiTouch.h"

#include "engine/Input.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/RectTransform.h"

namespace testsupport {

engine::Vector2 CentreOf(const engine::SceneObject& widget) {
    // An object without a rectangle gives the zero vector, so a tap on it lands at the screen's
    // origin.
    auto* rt = widget.GetComponent<engine::ui::RectTransform>();
    return rt ? rt->worldRect().center() : engine::Vector2{};
}

void TapAt(engine::Vector2 point, int finger) {
    auto& es = engine::ui::EventSystem::Ensure();
    es.PointerDown(finger, point);
    es.PointerUp(finger, point);
}

void Tap(const engine::SceneObject& widget, int finger) { TapAt(CentreOf(widget), finger); }

void TapWithInput(engine::Engine& engine, const engine::SceneObject& widget, int finger) {
    engine::ui::EventSystem::Ensure();
    // Taken once, so the finger lifts where it went down even if the widget moves in between.
    engine::Vector2 p = CentreOf(widget);
    engine::Input::InjectTouch(finger, p, engine::TouchPhase::Began);
    engine.Step(1.0 / 60);
    engine::Input::InjectTouch(finger, p, engine::TouchPhase::Ended);
    engine.Step(1.0 / 60);
}

void DragFromTo(engine::Vector2 from, engine::Vector2 to, int steps, int finger) {
    auto& es = engine::ui::EventSystem::Ensure();
    es.PointerDown(finger, from);
    for (int i = 1; i <= steps; ++i) {
        // With 5 steps t runs 0.2, 0.4 and so on to 1; with none, only the press and release
        // remain.
        float t = static_cast<float>(i) / static_cast<float>(steps);
        es.PointerMove(finger, from + (to - from) * t);
    }
    es.PointerUp(finger, to);
}

// Searches depth first: a child's whole subtree comes before its next sibling. Root itself is not
// tested.
engine::SceneObject* Descendant(engine::SceneObject& root, const std::string& name) {
    for (const auto& child : root.children()) {
        if (child->IsDestroyed()) continue;
        if (child->name() == name) return child.get();
        if (engine::SceneObject* found = Descendant(*child, name)) return found;
    }
    return nullptr;
}

} // namespace testsupport
