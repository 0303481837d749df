/*
 * Folds the enabled groups from an object up to its root into one state.
 */
#include "engine/ui/CanvasGroup.h"

#include <algorithm>

namespace engine::ui {

GroupState GroupStateOf(const SceneObject& object) {
    GroupState s;
    for (const SceneObject* o = &object; o; o = o->parent()) {
        if (!(o->heldKinds() & ComponentKind::kCanvasGroup)) continue;
        bool stop = false;
        for (const auto& c : o->components()) {
            if (!(c->kindBits() & ComponentKind::kCanvasGroup)) continue;
            auto* g = static_cast<CanvasGroup*>(c.get());
            if (g->IsDestroyed() || !g->enabled()) continue;
            s.alpha *= std::clamp(g->alpha, 0.0f, 1.0f);
            s.interactable = s.interactable && g->interactable;
            s.blocksRaycasts = s.blocksRaycasts && g->blocksRaycasts;
            // Only raises a flag, so the other groups on this object still count: alphas 0.5 and
            // 0.5 side by side give 0.25 even when the first one ignores its parents.
            stop = stop || g->ignoreParentGroups;
        }
        if (stop) break;
    }
    return s;
}

} // namespace engine::ui
