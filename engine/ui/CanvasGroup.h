// A group over a subtree: its alpha multiplies into every graphic below, and it can make the subtree
// non-interactable or let pointer hits pass through it. Groups above combine unless this one ignores them.
#pragma once

#include "engine/Component.h"

namespace engine::ui {

class CanvasGroup final : public Behaviour {
public:
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
    bool ignoreParentGroups = false;
    unsigned kindBits() const override { return ComponentKind::kCanvasGroup; }
};

/// What the groups above an object (itself included) say: the alpha product and the two switches.
struct GroupState {
    float alpha = 1;
    bool interactable = true;
    bool blocksRaycasts = true;
};
GroupState GroupStateOf(const SceneObject& object);

} // namespace engine::ui
