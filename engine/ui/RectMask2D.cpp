/*
 * Finds the visible area of an object by climbing its ancestors and intersecting the screen
 * rectangles of their enabled masks.
 */
#include "engine/ui/RectMask2D.h"

#include "engine/ui/RectTransform.h"

namespace engine::ui {

std::optional<Rect> ClipRectOf(const SceneObject& object) {
    std::optional<Rect> clip;
    for (const SceneObject* o = object.parent(); o; o = o->parent()) {
        // The kind bits spare a component lookup on ancestors without a mask.
        if (!(o->heldKinds() & ComponentKind::kRectMask)) continue;
        auto* mask = o->GetComponent<RectMask2D>();
        auto* rt = o->GetComponent<RectTransform>();
        if (!mask || !rt || !mask->enabled()) continue;
        Rect r = rt->worldRect();
        clip = clip ? clip->Intersect(r) : r;
    }
    return clip;
}

} // namespace engine::ui
