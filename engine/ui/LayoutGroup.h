// Layout of children: rows, columns and grids placed inside the padding of their parent, plus the two
// helpers they consult (per-child layout sizes and a fitter that sizes an element to its content).
// Layouts run after LateUpdate of the canvas, innermost first, or at once by Canvas::ForceUpdateCanvases,
// each only when what it reads or writes changed since it last ran. Children are placed from the
// top-left, as the toolkit's layouts do.
#pragma once

#include <cstdint>
#include <vector>

#include "engine/Component.h"
#include "engine/ui/LayoutInput.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;
class ContentSizeFitter;
class LayoutGroup;
class RectTransform;
class Text;

/// Sizes a child asks of the layout it is in; negative means "not set".
class LayoutElement : public Behaviour {
public:
    LayoutInput<bool> ignoreLayout{*this, false};
    LayoutInput<float> minWidth{*this, -1}, minHeight{*this, -1};
    LayoutInput<float> preferredWidth{*this, -1}, preferredHeight{*this, -1};
    LayoutInput<float> flexibleWidth{*this, -1}, flexibleHeight{*this, -1};
};

/// A component that lays out elements: a layout group or a size fitter. Each is known from the moment
/// it is made, and marks its object with its kind, so a canvas finds its layouts without looking through
/// every element.
class LayoutController : public Behaviour {
public:
    LayoutController();
    ~LayoutController() override;
    LayoutController(const LayoutController&) = delete;
    LayoutController& operator=(const LayoutController&) = delete;

    /// The kind bit layouts set on their objects (`SceneObject::heldKinds`), beside `ComponentKind`'s.
    static constexpr unsigned kKind = 8;
    unsigned kindBits() const override { return kKind; }

    /// Every layout component in existence, oldest first.
    static const std::vector<LayoutController*>& All();
    /// Lays out now unless nothing it reads or writes has changed since it last did: then running it
    /// again would change nothing.
    void LayoutIfChanged();
    /// Finds its element's and its children's components again at its next look: the tree's shape
    /// changed.
    void ForgetElements() { elements_.clear(); }

    /// An element a layout reads, with the components that decide its size, found once per shape.
    struct Element {
        const SceneObject* object = nullptr;
        const RectTransform* rect = nullptr;
        const LayoutElement* layoutElement = nullptr;
        const LayoutGroup* group = nullptr;
        const Text* text = nullptr;
        const ContentSizeFitter* fitter = nullptr;
        const Canvas* canvas = nullptr;
    };
    /// Its own element, then each child of its object in sibling order.
    const std::vector<Element>& Elements() const;

protected:
    virtual void RunLayout() = 0;
    /// Adds what this layout reads beyond its own element: its settings and, for a group, its children.
    virtual void AddState(std::vector<std::uint32_t>& state) const = 0;
    /// The size of its own element's rectangle as of this look (canvas units).
    Vector2 ownSize() const { return ownSize_; }

private:
    void TakeState(std::vector<std::uint32_t>& state) const;
    std::vector<std::uint32_t> lastState_; // empty until the first run
    mutable std::vector<Element> elements_;
    mutable Vector2 ownSize_{};
};

class LayoutGroup : public LayoutController {
public:
    LayoutInput<RectOffset> padding{*this, {}};
    LayoutInput<TextAnchor> childAlignment{*this, TextAnchor::UpperLeft};

    /// Computes the preferred size, lets a size fitter on this object apply it, then places the children.
    virtual void SetLayout() = 0;
    /// The size this group wants for its children and padding (canvas units), as of the last layout.
    Vector2 preferredSize() const { return preferred_; }

    /// The children that take part: active, with a rectangle, not ignoring layout; in sibling order.
    std::vector<RectTransform*> LayoutChildren() const;

protected:
    void FitSelf();
    void RunLayout() final { SetLayout(); }
    /// The padding and alignment, then each child as the group sees it.
    void AddState(std::vector<std::uint32_t>& state) const override;
    Vector2 preferred_{};
};

/// One row (horizontal) or column (vertical) of children with spacing between them.
class HorizontalOrVerticalLayoutGroup : public LayoutGroup {
public:
    explicit HorizontalOrVerticalLayoutGroup(Axis axis) : axis_(axis) {}
    LayoutInput<float> spacing{*this, 0};
    /// Whether the group sets its children's sizes (from their preferred sizes) on each axis.
    LayoutInput<bool> childControlWidth{*this, false}, childControlHeight{*this, false};
    /// Whether controlled children stretch to fill the free space on each axis.
    LayoutInput<bool> childForceExpandWidth{*this, false}, childForceExpandHeight{*this, false};
    LayoutInput<bool> reverseArrangement{*this, false};

    void SetLayout() override;
    Axis axis() const { return axis_; }

protected:
    void AddState(std::vector<std::uint32_t>& state) const override;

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
class ContentSizeFitter : public LayoutController {
public:
    enum class FitMode { Unconstrained, PreferredSize };
    LayoutInput<FitMode> horizontalFit{*this, FitMode::Unconstrained};
    LayoutInput<FitMode> verticalFit{*this, FitMode::Unconstrained};
    void Fit();

protected:
    void RunLayout() override { Fit(); }
    void AddState(std::vector<std::uint32_t>& state) const override;
};

/// A child's preferred size on one axis: its layout element, else its layout group or text, else its
/// current size.
float PreferredSizeOf(const RectTransform& child, Axis axis);

} // namespace engine::ui
