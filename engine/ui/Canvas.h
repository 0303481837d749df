// A canvas: the root of a tree of UI elements drawn together. Root canvases cover the screen and are
// stacked by sort order (equal orders: the later made on top); a nested canvas with override sorting
// takes its own place in that stack. Disabling the canvas hides its tree and stops its hits.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/Math.h"

namespace engine::ui {

class CanvasScaler;
class LayoutController;

class Canvas final : public Behaviour {
public:
    Canvas();
    ~Canvas() override;

    int sortOrder = 0;
    /// A nested canvas with this set is stacked by its own sort order instead of drawing with its parent.
    bool overrideSorting = false;

    /// Directly under no other UI element.
    bool isRootCanvas() const;
    /// The root canvas above this one (itself when it is a root).
    Canvas* rootCanvas() const;
    /// Pixels per canvas unit, from the root's scaler (the 1920 x 1080 reference when it has none).
    float scaleFactor() const;
    /// The size of a root canvas in canvas units: the screen divided by the scale.
    Vector2 rootSize() const;
    /// Enabled, active, and every canvas above it enabled too.
    bool isVisible() const;
    /// The order used for stacking: its own for roots and overriding canvases, else its parent's.
    int effectiveSortOrder() const;
    /// Canvases that form a layer of their own (roots and overriding nested ones), bottom first.
    static std::vector<Canvas*> LayersBottomToTop();
    /// Runs every pending layout now (layout groups and size fitters of all canvases).
    static void ForceUpdateCanvases();
    /// Lays out this canvas's tree: innermost first, so that sized children are placed by parents. The
    /// canvas keeps the layouts of its shown branches, found again only after its tree's shape changed
    /// (so that hidden screens cost nothing). It looks at them only when its layout mark is up (a field
    /// a layout reads was written with a new value, see LayoutInput.h), its shape changed or the screen
    /// did, and then only those whose state changed do any work.
    void RebuildLayout();
    /// Which layouts run in its tree may have changed (activity, parents, sibling order, components).
    void MarkLayoutShapeChanged() { layoutShapeChanged_ = true; }
    /// Something a layout in its tree reads was written.
    void MarkLayoutDirty() { layoutDirty_ = true; }
    /// Whether it will look at its layouts at its next rebuild (the screen aside).
    bool layoutPending() const { return layoutShapeChanged_ || layoutDirty_; }
    /// Every canvas finds its layouts again (a layout is gone).
    static void MarkAllLayoutShapesChanged();
    long creationOrder() const { return creationOrder_; }
    unsigned kindBits() const override { return ComponentKind::kCanvas; }

protected:
    void LateUpdate() override;

private:
    static std::vector<Canvas*>& all();
    long creationOrder_;
    bool layoutShapeChanged_ = true;
    bool layoutDirty_ = true;
    Vector2 lastRootSize_{};
    // The layouts that run in its tree, innermost first, as of the last change of shape.
    std::vector<LayoutController*> layouts_;
};

/// The nearest canvas on this object or above it (null: none); objects that never held one are passed over.
Canvas* CanvasInParent(const SceneObject* object);

} // namespace engine::ui
