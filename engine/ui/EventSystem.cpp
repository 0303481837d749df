/*
 * Turns touches or the mouse into pointer events and sends them to handlers found by hit-testing
 * the canvas layers. Update feeds PointerDown, PointerMove and PointerUp, which share one record
 * per pointer id in pointers_. The press picks the objects that will get the release and the drag,
 * moves may take the click away, and the release decides whether one happens. Handlers can call
 * back into this class and end a pointer, so records are looked up again where that matters.
 */
#include "engine/ui/EventSystem.h"

#include <algorithm>

#include "engine/Input.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Graphic.h"

namespace engine::ui {

namespace {
// In the order they were enabled; current() reads from the back, so the latest live one wins.
std::vector<EventSystem*>& enabledSystems() {
    static std::vector<EventSystem*> list;
    return list;
}

// Graphics of one canvas layer in drawing order (bottom first); nested layers are left to themselves.
void CollectLayer(SceneObject& o, Canvas* layer, Vector2 p, std::vector<Graphic*>& out) {
    if (!o.activeSelf() || o.IsDestroyed()) return;
    for (Canvas* c : o.GetComponents<Canvas>()) {
        if (c == layer) continue;
        if (!c->enabled()) return;
        // An overriding canvas is a layer of its own with its own pass in RaycastAll; going on
        // here would list its graphics twice.
        if (c->overrideSorting) return;
    }
    // An object's own graphics go in before its children's, so after the reversal in RaycastAll
    // children come ahead of their parent and later siblings ahead of earlier ones.
    for (Graphic* g : o.GetComponents<Graphic>())
        if (g->raycastTarget && g->enabled() && g->HitTest(p) && GroupStateOf(o).blocksRaycasts) out.push_back(g);
    for (size_t i = 0; i < o.childCount(); ++i) CollectLayer(*o.GetChild(i), layer, p, out);
}
} // namespace

namespace detail {
bool IsLiveHandler(const Component& c) {
    if (c.IsDestroyed() || !c.isActiveAndAttached()) return false;
    if (auto* b = Cast<const Behaviour>(&c)) return b->enabled();
    return true;
}
} // namespace detail

EventSystem::EventSystem() = default;

EventSystem::~EventSystem() { std::erase(enabledSystems(), this); }

void EventSystem::OnEnable() {
    // Removed first, so enabling again moves the system to the back without a second entry.
    std::erase(enabledSystems(), this);
    enabledSystems().push_back(this);
}

void EventSystem::OnDisable() {
    CancelAll();
    std::erase(enabledSystems(), this);
}

EventSystem* EventSystem::current() {
    auto& list = enabledSystems();
    for (auto it = list.rbegin(); it != list.rend(); ++it)
        if (!(*it)->IsDestroyed()) return *it;
    return nullptr;
}

EventSystem& EventSystem::Ensure() {
    if (EventSystem* es = current()) return *es;
    SceneObject& root = SceneObject::Create("EventSystem");
    DontDestroyOnLoad(root);
    return root.AddComponent<EventSystem>();
}

std::vector<Graphic*> EventSystem::RaycastAll(Vector2 position) {
    std::vector<Graphic*> hits;
    for (Canvas* layer : Canvas::LayersBottomToTop()) CollectLayer(layer->gameObject(), layer, position, hits);
    std::reverse(hits.begin(), hits.end());
    return hits;
}

SceneObject* EventSystem::RaycastTop(Vector2 position) {
    auto hits = RaycastAll(position);
    return hits.empty() ? nullptr : &hits.front()->gameObject();
}

void EventSystem::PointerDown(int pointerId, Vector2 position) {
    // A second press of an id still held ends the first one, so its handlers get their release
    // before the record is reused.
    if (pointers_.contains(pointerId)) PointerUp(pointerId, position);
    PointerEventData& d = pointers_[pointerId];
    d.pointerId = pointerId;
    d.position = d.pressPosition = position;
    d.eligibleForClick = true;
    d.clickTime = Time::unscaledTime();
    SceneObject* hit = RaycastTop(position);
    d.rawPointerPress = hit;

    // A press outside the selected object's handlers deselects it (an input field ends its edit).
    if (selected_ && GetEventHandler<ISelectHandler>(hit) != selected_.get()) SetSelectedGameObject(nullptr);

    SceneObject* pressed = ExecuteHierarchy<IPointerDownHandler>(hit, [&](IPointerDownHandler& h) { h.OnPointerDown(d); });
    // With no down handler the click handler counts as the pressed object, so an element that only
    // takes clicks can still match at the release.
    if (!pressed) pressed = GetEventHandler<IPointerClickHandler>(hit);
    // The handlers may have ended this pointer (a popup that closes everything): look it up again.
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& data = it->second;
    data.pointerPress = pressed;
    data.pointerDrag = GetEventHandler<IDragHandler>(hit);
    if (SceneObject* drag = data.pointerDrag.get())
        ExecuteHierarchy<IInitializePotentialDragHandler>(
            drag, [&](IInitializePotentialDragHandler& h) { h.OnInitializePotentialDrag(data); });
}

void EventSystem::PointerMove(int pointerId, Vector2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    PointerEventData& d = it->second;
    d.delta = position - d.position;
    d.position = position;
    SceneObject* drag = d.pointerDrag.get();
    if (!drag) return;
    // Measured from the press, not from the last move: with a threshold of 10, two moves of 6 the
    // same way start the drag at 12.
    if (!d.dragging && (!d.useDragThreshold || (position - d.pressPosition).magnitude() >= pixelDragThreshold)) {
        ExecuteHierarchy<IBeginDragHandler>(drag, [&](IBeginDragHandler& h) { h.OnBeginDrag(d); });
        d.dragging = true;
    }
    if (!d.dragging) return;
    // A drag taken by another object than the press cancels the press: no click at the release.
    if (SceneObject* press = d.pointerPress.get(); press && press != d.pointerDrag.get()) {
        ExecuteHierarchy<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
        d.eligibleForClick = false;
        d.pointerPress = nullptr;
    }
    // Read from the record again, since the handlers above may have changed the drag's target.
    if (SceneObject* target = d.pointerDrag.get())
        ExecuteHierarchy<IDragHandler>(target, [&](IDragHandler& h) { h.OnDrag(d); });
}

void EventSystem::PointerUp(int pointerId, Vector2 position) {
    auto it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // A release away from the last position counts as a move first, so a quick flick can still
    // begin its drag and lose its click before the release is handled.
    if (position != it->second.position) PointerMove(pointerId, position);
    it = pointers_.find(pointerId);
    if (it == pointers_.end()) return;
    // Copied and erased before the release handlers run, so one that calls CancelAll or presses
    // this id again does not meet the old record.
    PointerEventData d = it->second;
    pointers_.erase(it);

    if (SceneObject* press = d.pointerPress.get())
        ExecuteHierarchy<IPointerUpHandler>(press, [&](IPointerUpHandler& h) { h.OnPointerUp(d); });
    SceneObject* clickHandler = GetEventHandler<IPointerClickHandler>(RaycastTop(position));
    // The release must find the same click handler the press recorded: pressing one button and
    // lifting over another clicks neither.
    if (d.eligibleForClick && clickHandler && d.pointerPress.get() == clickHandler) {
        d.clickCount = 1;
        ExecuteHierarchy<IPointerClickHandler>(clickHandler, [&](IPointerClickHandler& h) { h.OnPointerClick(d); });
    }
    // Only a drag that passed the threshold gets an end, and it comes after any click.
    if (SceneObject* drag = d.pointerDrag.get(); drag && d.dragging)
        ExecuteHierarchy<IEndDragHandler>(drag, [&](IEndDragHandler& h) { h.OnEndDrag(d); });
}

void EventSystem::Scroll(Vector2 position, Vector2 delta) {
    // A record of its own, kept out of pointers_, so scrolling does not disturb a mouse press held
    // under the same id.
    PointerEventData d;
    d.pointerId = -1;
    d.position = position;
    d.scrollDelta = delta;
    ExecuteHierarchy<IScrollHandler>(RaycastTop(position), [&](IScrollHandler& h) { h.OnScroll(d); });
}

void EventSystem::CancelAll() {
    // PointerUp erases from pointers_, which would break a loop over the map itself, so the ids
    // and positions are listed first.
    std::vector<std::pair<int, Vector2>> down;
    for (auto& [id, d] : pointers_) down.emplace_back(id, d.position);
    for (auto& [id, p] : down) PointerUp(id, p);
}

void EventSystem::SetSelectedGameObject(SceneObject* object) {
    // A handler that selects something from within OnDeselect or OnSelect is ignored, which keeps
    // the two calls from nesting.
    if (selecting_ || object == selected_.get()) return;
    selecting_ = true;
    if (SceneObject* old = selected_.get())
        ExecuteHierarchy<IDeselectHandler>(old, [](IDeselectHandler& h) { h.OnDeselect(); });
    // Changed between the two calls: OnDeselect still sees the old object as selected, OnSelect
    // already the new one.
    selected_ = object;
    if (object) ExecuteHierarchy<ISelectHandler>(object, [](ISelectHandler& h) { h.OnSelect(); });
    selecting_ = false;
}

void EventSystem::SendText(std::string_view utf8) {
    if (SceneObject* target = selected_.get())
        for (auto& c : target->components())
            if (auto* h = Cast<ITextInputHandler>(c.get()); h && detail::IsLiveHandler(*c))
                Guarded("UI text input", [&] { h->OnTextInput(utf8); });
}

void EventSystem::Update() {
    // Touches take the frame alone, so a finger also reported as a mouse button does not press
    // twice.
    if (Input::touchCount() > 0) ProcessTouches();
    else ProcessMouse();
    if (Vector2 wheel = Input::mouseScrollDelta(); wheel.x != 0 || wheel.y != 0) Scroll(Input::mousePosition(), wheel);
}

void EventSystem::ProcessTouches() {
    for (int i = 0; i < Input::touchCount(); ++i) {
        Touch t = Input::GetTouch(i);
        bool known = pointers_.contains(t.fingerId);
        switch (t.phase) {
        case TouchPhase::Began: PointerDown(t.fingerId, t.position); break;
        case TouchPhase::Moved:
        case TouchPhase::Stationary:
            if (!known) PointerDown(t.fingerId, t.position); // went down and moved within one frame
            else PointerMove(t.fingerId, t.position);
            break;
        case TouchPhase::Ended:
        case TouchPhase::Canceled:
            if (!known) PointerDown(t.fingerId, t.position); // a tap within one frame
            PointerUp(t.fingerId, t.position);
            break;
        }
    }
}

void EventSystem::ProcessMouse() {
    constexpr int kMouse = -1;
    Vector2 p = Input::mousePosition();
    if (Input::GetMouseButtonDown(0)) PointerDown(kMouse, p);
    else if (Input::GetMouseButton(0)) PointerMove(kMouse, p);
    // Tested apart from the press above, so a button that goes down and up within one frame gets
    // both calls and can still click.
    if (Input::GetMouseButtonUp(0)) PointerUp(kMouse, p);
}

} // namespace engine::ui
