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

void LayoutTree(SceneObject& o) {
    if (!o.activeSelf() || o.IsDestroyed()) return;
    for (size_t i = 0; i < o.childCount(); ++i) LayoutTree(*o.GetChild(i));
    for (LayoutGroup* g : o.GetComponents<LayoutGroup>())
        if (g->enabled()) g->SetLayout();
    if (!o.GetComponent<LayoutGroup>())
        if (auto* fitter = o.GetComponent<ContentSizeFitter>(); fitter && fitter->enabled()) fitter->Fit();
}
} // namespace

Canvas::Canvas() : creationOrder_(nextCanvasOrder++) { all().push_back(this); }

Canvas::~Canvas() { std::erase(all(), this); }

std::vector<Canvas*>& Canvas::all() {
    static std::vector<Canvas*> list;
    return list;
}

bool Canvas::isRootCanvas() const {
    SceneObject* p = gameObject().parent();
    return !p || !p->GetComponent<RectTransform>();
}

Canvas* Canvas::rootCanvas() const {
    const Canvas* c = this;
    while (!c->isRootCanvas()) {
        Canvas* up = c->gameObject().parent()->GetComponentInParent<Canvas>();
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
    for (SceneObject* p = gameObject().parent(); p; p = p->parent())
        for (Canvas* c : p->GetComponents<Canvas>())
            if (!c->enabled()) return false;
    return true;
}

int Canvas::effectiveSortOrder() const {
    if (isRootCanvas() || overrideSorting) return sortOrder;
    Canvas* up = gameObject().parent()->GetComponentInParent<Canvas>();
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
    if (gameObject().activeInHierarchy()) LayoutTree(gameObject());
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
