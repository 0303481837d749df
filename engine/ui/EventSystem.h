// Routes pointer events to the UI: each press goes to the top-most graphic hit (canvas layers by sort
// order, then sibling order inside a canvas), skipping graphics under canvas groups that let hits pass;
// the event climbs from the hit object to the first one that handles it. A click is a release over the
// object that took the press; a move past the drag threshold turns the press into a drag.
//
// Each frame it reads the engine's input (touches, else the left mouse button); tests and the window can
// also send events directly. The selected object (an input field being edited) receives typed text.
#pragma once

#include <map>
#include <string_view>
#include <vector>

#include "engine/Component.h"
#include "engine/Engine.h"
#include "engine/Ref.h"
#include "engine/ui/PointerEventData.h"

namespace engine::ui {

class Graphic;

class EventSystem : public Behaviour {
public:
    EventSystem();
    ~EventSystem() override;

    /// The event system in use: the most recently enabled live one, or null.
    static EventSystem* current();
    /// The current one, or a new one when there is none: on a root object "EventSystem" that outlives
    /// scene loads, so that every scene's canvases take pointer events.
    static EventSystem& Ensure();

    /// Pixels a pointer must move from its press before a drag begins.
    float pixelDragThreshold = 10;

    void PointerDown(int pointerId, Vector2 position);
    void PointerMove(int pointerId, Vector2 position);
    void PointerUp(int pointerId, Vector2 position);
    void Scroll(Vector2 position, Vector2 delta);
    /// Lifts every pointer that is down (a window losing focus).
    void CancelAll();
    bool IsPointerDown(int pointerId) const { return pointers_.contains(pointerId); }

    /// Graphics hit at a screen point, top-most first; only those that block hits.
    static std::vector<Graphic*> RaycastAll(Vector2 position);
    /// The object of the top-most graphic hit, or null.
    static SceneObject* RaycastTop(Vector2 position);

    SceneObject* currentSelectedGameObject() const { return selected_.get(); }
    /// Deselects the old object and selects the new one (null clears), telling both.
    void SetSelectedGameObject(SceneObject* object);
    /// Text typed on the keyboard goes to the selected object (an input field that is being edited).
    void SendText(std::string_view utf8);

protected:
    void OnEnable() override;
    void OnDisable() override;
    void Update() override;

private:
    void ProcessTouches();
    void ProcessMouse();
    std::map<int, PointerEventData> pointers_;
    Ref<SceneObject> selected_;
    bool selecting_ = false;
};

/// Calls fn on every live handler of type H on the first object from `start` upward that has one; that
/// object, or null.
template <class H, class Fn> SceneObject* ExecuteHierarchy(SceneObject* start, Fn&& fn);
/// The first object from `start` upward with a live handler of type H, or null.
template <class H> SceneObject* GetEventHandler(SceneObject* start);

namespace detail {
bool IsLiveHandler(const Component& c);
}

template <class H> SceneObject* GetEventHandler(SceneObject* start) {
    for (SceneObject* o = start; o; o = o->parent())
        for (auto& c : o->components())
            if (Cast<H>(c.get()) && detail::IsLiveHandler(*c)) return o;
    return nullptr;
}

template <class H, class Fn> SceneObject* ExecuteHierarchy(SceneObject* start, Fn&& fn) {
    SceneObject* target = GetEventHandler<H>(start);
    if (!target) return nullptr;
    Ref<SceneObject> guard(target);
    std::vector<Ref<Component>> handlers;
    for (auto& c : target->components())
        if (Cast<H>(c.get()) && detail::IsLiveHandler(*c)) handlers.emplace_back(c.get());
    for (auto& h : handlers)
        if (Component* c = h.get(); c && detail::IsLiveHandler(*c))
            Guarded("UI pointer handler", [&] { fn(*Cast<H>(c)); });
    return guard.get();
}

} // namespace engine::ui
