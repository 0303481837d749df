#include "engine/ui/Canvas.h"

#include <algorithm>
#include <tuple>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/LayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"

namespace engine::ui {

namespace {
long nextCanvasOrder = 0;

// A layout of the tree and where it stands in it: the sibling indices from the canvas down, then its
// place among its object's components.
struct PlacedLayout {
    LayoutController* layout;
    std::vector<int> path;
    size_t slot;
};

// Whether the layout runs as part of `root`'s tree: enabled, on an object whose every element up to the
// root is active. A fitter runs only where no group is (the group applies it) and only the first one.
bool Place(LayoutController& layout, const SceneObject& root, PlacedLayout& placed) {
    if (layout.IsDestroyed() || !layout.enabled()) return false;
    const SceneObject& o = layout.gameObject();
    if (auto* fitter = dynamic_cast<ContentSizeFitter*>(&layout))
        if (o.GetComponent<LayoutGroup>() || o.GetComponent<ContentSizeFitter>() != fitter) return false;
    placed.path.clear();
    for (const SceneObject* up = &o;; up = up->parent()) {
        if (!up || !up->activeSelf() || up->IsDestroyed()) return false;
        if (up == &root) break;
        placed.path.push_back(up->GetSiblingIndex());
    }
    std::reverse(placed.path.begin(), placed.path.end());
    placed.layout = &layout;
    placed.slot = 0;
    while (o.components()[placed.slot].get() != &layout) ++placed.slot;
    return true;
}

// Innermost first: a descendant before its ancestors, otherwise in sibling order; one object's
// layouts in component order.
bool LaidOutBefore(const PlacedLayout& a, const PlacedLayout& b) {
    const size_t common = std::min(a.path.size(), b.path.size());
    for (size_t i = 0; i < common; ++i)
        if (a.path[i] != b.path[i]) return a.path[i] < b.path[i];
    if (a.path.size() != b.path.size()) return a.path.size() > b.path.size();
    return a.slot < b.slot;
}
} // namespace

Canvas::Canvas() : creationOrder_(nextCanvasOrder++) { all().push_back(this); }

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
    Canvas* root = rootCanvas();
    if (auto* s = root->GetComponent<CanvasScaler>()) return s->CurrentScale();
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
    const auto& layouts = LayoutController::All();
    if (layouts.empty() || !gameObject().activeInHierarchy()) return;
    std::vector<PlacedLayout> placed;
    PlacedLayout next;
    for (LayoutController* layout : layouts)
        if (Place(*layout, gameObject(), next)) placed.push_back(next);
    std::sort(placed.begin(), placed.end(), LaidOutBefore);
    for (const PlacedLayout& p : placed) p.layout->LayoutIfChanged();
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
