// The rectangle of a UI element: anchors in its parent's rectangle, a pivot, a size delta and an anchored
// position, all in canvas units (the 1920 x 1080 reference resolution). The object's local scale scales
// the rectangle about its pivot. World rectangles are in screen pixels, origin at the bottom-left.
#pragma once

#include <string>

#include "engine/Component.h"
#include "engine/ui/LayoutInput.h"
#include "engine/ui/UiTypes.h"

namespace engine::ui {

class Canvas;

class RectTransform final : public Component {
public:
    // Written, they raise the layout mark of the canvas above: the size of every rectangle below
    // follows from the first four, a layout places by the position.
    LayoutVector2<LayoutReach::Size> anchorMin{*this, {0.5f, 0.5f}};
    LayoutVector2<LayoutReach::Size> anchorMax{*this, {0.5f, 0.5f}};
    LayoutVector2<LayoutReach::Size> pivot{*this, {0.5f, 0.5f}};
    LayoutVector2<LayoutReach::Placement> anchoredPosition{*this, {}};
    LayoutVector2<LayoutReach::Size> sizeDelta{*this, {100, 100}};

    /// The element's own rectangle relative to its pivot, in canvas units.
    Rect rect() const;
    /// The lower-left and upper-right corners relative to the anchors (what the editor calls left/bottom
    /// and -right/-top).
    Vector2 offsetMin() const;
    Vector2 offsetMax() const;
    void SetOffsetMin(Vector2 value);
    void SetOffsetMax(Vector2 value);
    /// One edge's offset, keeping the other edges: top and right are given as insets (positive inwards).
    void SetLeft(float inset);
    void SetRight(float inset);
    void SetTop(float inset);
    void SetBottom(float inset);
    /// Sets the size along one axis without moving the anchors.
    void SetSizeWithCurrentAnchors(Axis axis, float size);
    /// Anchors and offsets so that the element fills its parent (with optional insets).
    void StretchToParent(float inset = 0);

    /// The nearest ancestor's rectangle, or null at the root of a canvas.
    RectTransform* parentRect() const;
    /// The canvas this element belongs to (its own, or the nearest ancestor's), or null.
    Canvas* canvas() const;

    /// Screen pixels per canvas unit along x and y at this element (canvas scale times the local scales).
    Vector2 worldScale() const;
    /// The rectangle on the screen, in pixels, origin bottom-left.
    Rect worldRect() const;
    /// A screen point in this element's local space (relative to its pivot, canvas units).
    Vector2 ScreenToLocal(Vector2 screen) const;

private:
    struct Frame {
        Vector2 origin; // screen position of the pivot
        Vector2 scale;  // pixels per local unit
        Rect rect;      // the element's own rectangle, as rect() gives it
    };
    /// Where the element lies on the screen and its rectangle, in one climb to the canvas.
    Frame WorldFrame() const;
};

/// A new scene object carrying a rectangle, under `parent` (or at the scene root).
RectTransform& CreateUiObject(std::string name, SceneObject* parent = nullptr);
/// The rectangle of an object, or null when it has none.
RectTransform* RectOf(const SceneObject& object);

} // namespace engine::ui
