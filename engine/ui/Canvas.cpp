#include "engine/ui/Canvas.h"

#include "engine/ShapeListener.h"

#include <algorithm>
#include <tuple>
#include <unordered_set>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

namespace {
long nextCanvasOrder = 0;

constexpr unsigned kLayout = LayoutController::kKind;

// Objects with a layout somewhere below them. An object stays in once in (a layout gone or moved away
// leaves it in, and so may a freed object's address): that only makes a canvas look again for nothing.
std::unordered_set<const SceneObject*>& aboveLayouts() {
    static std::unordered_set<const SceneObject*> set;
    return set;
}

bool HoldsLayouts(const SceneObject& o) { return (o.heldKinds() & kLayout) || aboveLayouts().contains(&o); }

void MarkCanvasesAbove(const SceneObject& o, void (Canvas::*mark)()) {
    for (const SceneObject* up = &o; up; up = up->parent()) {
        if (!(up->heldKinds() & ComponentKind::kCanvas)) continue;
        for (const auto& c : up->components())
            if (c->kindBits() & ComponentKind::kCanvas) (static_cast<Canvas*>(c.get())->*mark)();
    }
}

// A change of shape reaches a canvas's layouts when it happens at a layout, at an element a group places
// or above a layout. A change inside a hidden branch waits: showing the branch again is itself a change.
void ShapeChangedAt(const SceneObject& o) {
    const bool holds = HoldsLayouts(o);
    if (holds)
        for (const SceneObject* up = o.parent(); up; up = up->parent()) aboveLayouts().insert(up);
    const SceneObject* p = o.parent();
    if (p && !p->activeInHierarchy()) return;
    if (holds || (p && (p->heldKinds() & kLayout))) MarkCanvasesAbove(o, &Canvas::MarkLayoutShapeChanged);
}

// Installed before any object is made, so that every layout's place is known.
const bool watchingShapes = (shape::SetListener(ShapeChangedAt), true);

// Whether the layout runs as part of its canvas's tree: enabled; a fitter only where no group is (the
// group applies it) and only the first one.
bool Runs(LayoutController& layout) {
    if (layout.IsDestroyed() || !layout.enabled()) return false;
    const SceneObject& o = layout.gameObject();
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(&layout))
        if (o.GetComponent<LayoutGroup>() || o.GetComponent<ContentSizeFitter>() != fitter) return false;
    return true;
}

// The layouts of an active object's tree in the order they run: innermost first, a descendant before
// its ancestors, otherwise in sibling order; one object's layouts in component order. Inactive
// branches and branches without layouts are passed over.
void CollectLayouts(const SceneObject& o, std::vector<LayoutController*>& out) {
    for (const auto& child : o.children())
        if (!child->IsDestroyed() && child->activeSelf() && HoldsLayouts(*child)) CollectLayouts(*child, out);
    if (!(o.heldKinds() & kLayout)) return;
    for (const auto& c : o.components())
        if (c->kindBits() & kLayout)
            if (auto* layout = static_cast<LayoutController*>(c.get()); Runs(*layout)) out.push_back(layout);
}
} // namespace

// A layout reads an element's fields when it is the layout's own or one of a group's children; a size
// also reaches every layout below it. A write to a hidden element waits, as a change of shape does.
void detail::LayoutInputChanged(const Component& owner, LayoutReach reach) {
    // Not attached yet, or hidden: attaching or showing it is a change of shape.
    if (!owner.isActiveAndAttached()) return;
    const SceneObject* o = &owner.gameObject();
    const SceneObject* p = o->parent();
    const bool read = (o->heldKinds() & kLayout) || (p && (p->heldKinds() & kLayout)) ||
                      (reach == LayoutReach::Size && aboveLayouts().contains(o));
    if (read) MarkCanvasesAbove(*o, &Canvas::MarkLayoutDirty);
}

Canvas::Canvas() : creationOrder_(nextCanvasOrder++) {
    (void)watchingShapes;
    all().push_back(this);
}

Canvas::~Canvas() { std::erase(all(), this); }

std::vector<Canvas*>& Canvas::all() {
    static std::vector<Canvas*> list;
    return list;
}

Canvas* CanvasInParent(const SceneObject* object) {
    for (const SceneObject* o = object; o; o = o->parent())
        if (o->heldKinds() & ComponentKind::kCanvas)
            if (Canvas* c = o->GetComponent<Canvas>()) return c;
    return nullptr;
}

bool Canvas::isRootCanvas() const {
    SceneObject* p = gameObject().parent();
    return !p || !p->GetComponent<RectTransform>();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas()) {
        Canvas* up = CanvasInParent(c->gameObject().parent());
        if (!up) break;
        c = up;
    }
    return const_cast<Canvas*>(c);
}

float Canvas::scaleFactor() const {
    const SceneObject& root = rootCanvas()->gameObject();
    if (root.heldKinds() & CanvasScaler::kKind)
        for (const auto& c : root.components())
            if ((c->kindBits() & CanvasScaler::kKind) && !c->IsDestroyed())
                return static_cast<const CanvasScaler*>(c.get())->CurrentScale();
    static const CanvasScaler reference;
    return reference.CurrentScale();
}

Vector2 Canvas::rootSize() const {
    float f = scaleFactor();
    return {static_cast<float>(Screen::width()) / f, static_cast<float>(Screen::height()) / f};
}

bool Canvas::isVisible() const {
    if (IsDestroyed() || !isActiveAndEnabled()) return false;
    for (SceneObject* p = gameObject().parent(); p; p = p->parent()) {
        if (!(p->heldKinds() & ComponentKind::kCanvas)) continue;
        for (Canvas* c : p->GetComponents<Canvas>())
            if (!c->enabled()) return false;
    }
    return true;
}

int Canvas::effectiveSortOrder() const {
    if (isRootCanvas() || overrideSorting) return sortOrder;
    Canvas* up = CanvasInParent(gameObject().parent());
    return up ? up->effectiveSortOrder() : sortOrder;
}

std::vector<Canvas*> Canvas::LayersBottomToTop() {
    std::vector<Canvas*> layers;
    for (Canvas* c : all())
        if (!c->IsDestroyed() && (c->isRootCanvas() || c->overrideSorting) && c->isVisible()) layers.push_back(c);
    auto key = [](const Canvas* c) {
        return std::make_tuple(c->sortOrder, c->rootCanvas()->creationOrder_, !c->isRootCanvas(), c->creationOrder_);
    };
    std::stable_sort(layers.begin(), layers.end(), [&](Canvas* a, Canvas* b) { return key(a) < key(b); });
    return layers;
}

void Canvas::RebuildLayout() {
    if (!gameObject().activeInHierarchy()) return;
    // The sizes of its tree follow from the root's, which follows the screen.
    const Vector2 size = rootSize();
    if (!layoutShapeChanged_ && !layoutDirty_ && size == lastRootSize_) return;
    // Down before the layouts run: what they write raises it again for one more look next time, as a
    // layout placed by another may have to follow.
    layoutDirty_ = false;
    lastRootSize_ = size;
    if (layoutShapeChanged_) {
        layoutShapeChanged_ = false;
        layouts_.clear();
        CollectLayouts(gameObject(), layouts_);
        for (LayoutController* layout : layouts_) layout->ForgetElements();
    }
    for (LayoutController* layout : layouts_) layout->LayoutIfChanged();
}

void Canvas::MarkAllLayoutShapesChanged() {
    for (Canvas* c : all()) c->MarkLayoutShapeChanged();
}

void Canvas::ForceUpdateCanvases() {
    auto list = all();
    for (Canvas* c : list)
        if (!c->IsDestroyed() && c->isRootCanvas()) c->RebuildLayout();
}

void Canvas::LateUpdate() {
    if (isRootCanvas()) RebuildLayout();
}

} // namespace engine::ui
