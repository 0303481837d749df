// Layout of children: rows, columns and grids placed inside the padding of their parent, plus the two
// helpers they consult (per-child layout sizes and a fitter that sizes an element to its content).
// Layouts run each frame after LateUpdate of the canvas, innermost first, or at once by
// Canvas::ForceUpdateCanvases. Children are placed from the top-left, as the toolkit's layouts do.
#pragma once

#include <vector>

#include "engine/Component.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class RectTransform;

/// Sizes a child asks of the layout it is in; negative means "not set".
class LayoutElement : public Behaviour {
public:
    bool ignoreLayout = false;
    float minWidth = -1, minHeight = -1;
    float preferredWidth = -1, preferredHeight = -1;
    float flexibleWidth = -1, flexibleHeight = -1;
};

class LayoutGroup : public Behaviour {
public:
    RectOffset padding;
    TextAnchor childAlignment = TextAnchor::UpperLeft;

    /// Computes the preferred size, lets a size fitter on this object apply it, then places the children.
    virtual void SetLayout() = 0;
    /// The size this group wants for its children and padding (canvas units), as of the last layout.
    Vector2 preferredSize() const { return preferred_; }

    /// The children that take part: active, with a rectangle, not ignoring layout; in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    void FitSelf();
    Vector2 preferred_{};
};

/// One row (horizontal) or column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalOrVerticalLayoutGroup(Axis axis) : axis_(axis) {}
    float spacing = 0;
    /// Whether the group sets its children's sizes (from their preferred sizes) on each axis.
    bool childControlWidth = false, childControlHeight = false;
    /// Whether controlled children stretch to fill the free space on each axis.
    bool childForceExpandWidth = false, childForceExpandHeight = false;
    bool reverseArrangement = false;

    void SetLayout() override;
    Axis axis() const { return axis_; }

private:
    Axis axis_;
};

class HorizontalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    HorizontalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Horizontal) {}
};

class VerticalLayoutGroup : public HorizontalOrVerticalLayoutGroup {
public:
    VerticalLayoutGroup() : HorizontalOrVerticalLayoutGroup(Axis::Vertical) {}
};

/// Sizes its own element to the preferred size of its layout group (or its text) on the chosen axes.
class ContentSizeFitter : public Behaviour {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    FitMode horizontalFit = FitMode::Unconstrained;
    FitMode verticalFit = FitMode::Unconstrained;
    void Fit();
};

/// A child's preferred size on one axis: its layout element, else its layout group or text, else its
/// current size.
float PreferredSizeOf(const RectTransform& child, Axis axis);

} // namespace engine::ui
