// Clips the subtree to this element's rectangle: nothing below draws or takes hits outside it. Scroll
// views put one on their viewport.
#pragma once

#include <optional>

#include "engine/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectMask2D final : public Behaviour {
public:
    unsigned kindBits() const override { return ComponentKind::kRectMask; }
};

/// The screen rectangle that the masks above an object (not itself) leave visible, or none when unclipped.
std::optional<Rect> ClipRectOf(const SceneObject& object);

} // namespace engine::ui
