/*
 * Lays out child rectangles in rows, columns or grids, and reruns a layout when what it reads has
 * changed. LayoutIfChanged records the object's state, and for groups the children's, as a list of
 * words and compares it with the list taken after the last run. A group's SetLayout measures its
 * children, stores its preferred size, lets a fitter on the same object resize it, then places the
 * children. That order matters: the fitter reads the preferred size, and placement reads the
 * fitted rectangle.
 */
#include "engine/ui/LayoutGroup.h"

#include <algorithm>
#include <bit>
#include <functional>
#include <string_view>

#include "engine/ui/Canvas.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"

namespace engine::ui {

namespace {
std::vector<LayoutController*>& controllers() {
    // Created on first use, so a controller constructed during static initialisation still finds a
    // list to join.
    static std::vector<LayoutController*> list;
    return list;
}

// What a layout read or wrote, word by word: equal words mean equal state.
struct StateWriter {
    std::vector<std::uint32_t>& words;
    void Add(std::uint32_t v) { words.push_back(v); }
    void Add(bool v) { words.push_back(v ? 1 : 0); }
    void Add(int v) { words.push_back(static_cast<std::uint32_t>(v)); }
    // Compares bits rather than values, so a NaN equals itself and does not cause a new layout at
    // each check.
    void Add(float v) { words.push_back(std::bit_cast<std::uint32_t>(v)); }
    void Add(Vector2 v) {
        Add(v.x);
        Add(v.y);
    }
    void Add(std::uint64_t v) {
        words.push_back(static_cast<std::uint32_t>(v));
        words.push_back(static_cast<std::uint32_t>(v >> 32));
    }
    // Component pointers choose this overload over the bool one, because the language ranks
    // conversion to a void pointer higher. Null is written too, so gaining or losing a component
    // changes the state.
    void Add(const void* p) { Add(static_cast<std::uint64_t>(reinterpret_cast<std::uintptr_t>(p))); }
    void Add(const RectOffset& r) {
        Add(r.left);
        Add(r.right);
        Add(r.top);
        Add(r.bottom);
    }
};

using Element = LayoutController::Element;

Element Find(const SceneObject& o) {
    Element e;
    e.object = &o;
    e.rect = o.GetComponent<RectTransform>();
    e.layoutElement = o.GetComponent<LayoutElement>();
    e.group = o.GetComponent<LayoutGroup>();
    e.text = o.GetComponent<Text>();
    e.fitter = o.GetComponent<ContentSizeFitter>();
    e.canvas = o.GetComponent<Canvas>();
    return e;
}

// The size of an element's rectangle, worked out as RectTransform::rect does from its parent's size.
Vector2 SizeIn(const Element& e, bool hasParent, Vector2 parentSize) {
    const RectTransform& rt = *e.rect;
    if (hasParent) {
        const Vector2 span = rt.anchorMax - rt.anchorMin;
        // With anchors spanning the full width of a 200 wide parent and a sizeDelta.x of -20, the
        // width is 180.
        return rt.sizeDelta + Vector2{span.x * parentSize.x, span.y * parentSize.y};
    }
    return e.canvas ? e.canvas->rootSize() : rt.sizeDelta;
}

// Everything of one element a layout may read: its rectangle (with its size and its parent's), and what
// decides its preferred size (layout element, nested group, text, fitter).
void AddElement(StateWriter& w, const Element& e, Vector2 size, Vector2 parentSize) {
    const SceneObject& o = *e.object;
    w.Add(&o);
    w.Add(o.IsDestroyed());
    w.Add(o.activeSelf());
    w.Add(e.rect);
    if (const RectTransform* rt = e.rect) {
        w.Add(rt->anchorMin);
        w.Add(rt->anchorMax);
        w.Add(rt->pivot);
        w.Add(rt->sizeDelta);
        w.Add(rt->anchoredPosition);
        w.Add(size);
        w.Add(parentSize);
    }
    w.Add(e.layoutElement);
    if (const LayoutElement* le = e.layoutElement) {
        w.Add(le->enabled());
        w.Add(le->ignoreLayout);
        for (float v : {le->minWidth.get(), le->minHeight.get(), le->preferredWidth.get(),
                        le->preferredHeight.get(), le->flexibleWidth.get(), le->flexibleHeight.get()})
            w.Add(v);
    }
    w.Add(e.group);
    if (const LayoutGroup* g = e.group) {
        w.Add(g->enabled());
        // When a nested group's preferred size changes, this word changes with it, and the outer
        // group sees a new state at its next check.
        w.Add(g->preferredSize());
    }
    w.Add(e.text);
    if (const Text* t = e.text) {
        w.Add(t->enabled());
        // The text enters as a hash, so the length of the state does not depend on the length of
        // the text.
        w.Add(static_cast<std::uint64_t>(std::hash<std::string_view>()(t->text)));
        w.Add(t->fontSize);
        w.Add(t->lineSpacing);
        w.Add(t->richText);
    }
    w.Add(e.fitter);
    if (const ContentSizeFitter* f = e.fitter) {
        w.Add(f->enabled());
        w.Add(static_cast<int>(f->horizontalFit.get()));
        w.Add(static_cast<int>(f->verticalFit.get()));
    }
}

// Places a child by its top-left corner inside the parent's rectangle, as layouts do.
void PlaceChild(RectTransform& child, const Rect& parent, float left, float top, Vector2 size) {
    child.anchorMin = child.anchorMax = {0, 1};
    child.sizeDelta = size;
    // Anchored to the parent's top-left corner with y pointing up, so distances from the top
    // become negative. A 100 by 40 child with a centred pivot, placed at left 10 and top 20, gets
    // the position (60, -40).
    child.anchoredPosition = {left + size.x * child.pivot.x, -(top + size.y * (1 - child.pivot.y))};
    (void)parent;
}
} // namespace

LayoutController::LayoutController() { controllers().push_back(this); }

LayoutController::~LayoutController() {
    std::erase(controllers(), this);
    Canvas::MarkAllLayoutShapesChanged(); // no canvas keeps it
}

const std::vector<LayoutController*>& LayoutController::All() { return controllers(); }

const std::vector<LayoutController::Element>& LayoutController::Elements() const {
    // The components stay as found until the tree's shape changes (the canvas says so); a child freed
    // since shows in the count.
    const SceneObject& o = gameObject();
    // Entry 0 is the object itself and entry i + 1 is child i, hence the one added to the child
    // count. TakeState and LayoutGroup::AddState rely on this order.
    if (elements_.size() != o.childCount() + 1) {
        elements_.clear();
        elements_.push_back(Find(o));
        for (size_t i = 0; i < o.childCount(); ++i) elements_.push_back(Find(*o.GetChild(i)));
    }
    return elements_;
}

void LayoutController::TakeState(std::vector<std::uint32_t>& state) const {
    state.clear();
    StateWriter w{state};
    const Element& self = Elements().front();
    Vector2 parentSize{};
    // The own size must be set before AddState runs, because a group works out its children's
    // sizes from it.
    ownSize_ = {};
    if (self.rect) {
        const RectTransform* parent = self.rect->parentRect();
        if (parent) parentSize = parent->rect().size();
        ownSize_ = SizeIn(self, parent != nullptr, parentSize);
    }
    AddElement(w, self, ownSize_, parentSize);
    // A root element takes its size from the screen through its canvas.
    if (self.rect && !self.rect->parentRect() && self.canvas) w.Add(self.canvas->rootSize());
    AddState(state);
}

void LayoutController::LayoutIfChanged() {
    thread_local std::vector<std::uint32_t> now;
    TakeState(now);
    // A taken state is never empty, as the object's own element is always written, so an empty one
    // means there is nothing to compare with and the layout must run.
    if (!lastState_.empty() && now == lastState_) return;
    RunLayout();
    // Taken again after the run because the layout itself moves and resizes rectangles. Keeping
    // the earlier state would make the layout's own changes look like new input at the next check.
    TakeState(lastState_);
}

// Subclasses call this first and then append their own settings. Children that LayoutChildren
// would skip are recorded as well, so activating one or clearing its ignoreLayout is noticed.
void LayoutGroup::AddState(std::vector<std::uint32_t>& state) const {
    StateWriter w{state};
    w.Add(padding.get());
    w.Add(static_cast<int>(childAlignment.get()));
    const auto& elements = Elements();
    w.Add(static_cast<std::uint64_t>(elements.size() - 1));
    const bool placedInSelf = elements.front().rect != nullptr;
    for (size_t i = 1; i < elements.size(); ++i) {
        const Element& child = elements[i];
        if (!child.rect) AddElement(w, child, {}, {});
        else if (placedInSelf) AddElement(w, child, SizeIn(child, true, ownSize()), ownSize());
        else AddElement(w, child, child.rect->rect().size(), {}); // no rectangle above it
    }
}

void HorizontalOrVerticalLayoutGroup::AddState(std::vector<std::uint32_t>& state) const {
    LayoutGroup::AddState(state);
    StateWriter w{state};
    w.Add(spacing.get());
    for (bool b : {childControlWidth.get(), childControlHeight.get(), childForceExpandWidth.get(),
                   childForceExpandHeight.get(), reverseArrangement.get()})
        w.Add(b);
}

void GridLayoutGroup::AddState(std::vector<std::uint32_t>& state) const {
    LayoutGroup::AddState(state);
    StateWriter w{state};
    w.Add(cellSize);
    w.Add(spacing);
    w.Add(static_cast<int>(startCorner.get()));
    w.Add(static_cast<int>(startAxis.get()));
    w.Add(static_cast<int>(constraint.get()));
    w.Add(constraintCount);
}

void ContentSizeFitter::AddState(std::vector<std::uint32_t>&) const {} // its own element holds all it reads

// Returns the children that take part, in sibling order. A disabled LayoutElement has no say, so
// its ignoreLayout does not exclude the child.
std::vector<RectTransform*> LayoutGroup::LayoutChildren() const {
    std::vector<RectTransform*> out;
    const SceneObject& o = gameObject();
    for (size_t i = 0; i < o.childCount(); ++i) {
        SceneObject* c = o.GetChild(i);
        if (c->IsDestroyed() || !c->activeSelf()) continue;
        auto* rt = c->GetComponent<RectTransform>();
        if (!rt) continue;
        if (auto* le = c->GetComponent<LayoutElement>(); le && le->enabled() && le->ignoreLayout) continue;
        out.push_back(rt);
    }
    return out;
}

// Called between storing the preferred size and reading the rectangle: Fit needs the first and may
// change the second.
void LayoutGroup::FitSelf() {
    if (auto* f = GetComponent<ContentSizeFitter>(); f && f->enabled()) f->Fit();
}

// The first source with an answer wins: layout element, nested group, text, then the current size.
// A negative preferred value counts as unset, so an element with a preferred width of -1 beside a
// text yields the text's width.
float PreferredSizeOf(const RectTransform& child, Axis axis) {
    const SceneObject& o = child.gameObject();
    if (auto* le = o.GetComponent<LayoutElement>(); le && le->enabled()) {
        float v = axis == Axis::Horizontal ? le->preferredWidth : le->preferredHeight;
        if (v >= 0) return v;
    }
    if (auto* g = o.GetComponent<LayoutGroup>(); g && g->enabled()) return Get(g->preferredSize(), axis);
    if (auto* t = o.GetComponent<Text>(); t && t->enabled())
        return axis == Axis::Horizontal ? t->preferredWidth() : t->preferredHeight();
    return Get(child.rect().size(), axis);
}

// One routine serves rows and columns: the main axis is the one children follow each other along,
// the cross axis the other. Sizes are gathered first, since both the preferred size and the free
// space depend on their total.
void HorizontalOrVerticalLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    if (reverseArrangement) std::reverse(children.begin(), children.end());
    const bool horizontal = axis_ == Axis::Horizontal;
    const Axis cross = horizontal ? Axis::Vertical : Axis::Horizontal;
    const bool controlMain = horizontal ? childControlWidth : childControlHeight;
    const bool controlCross = horizontal ? childControlHeight : childControlWidth;
    const bool expandMain = horizontal ? childForceExpandWidth : childForceExpandHeight;
    const bool expandCross = horizontal ? childForceExpandHeight : childForceExpandWidth;

    std::vector<Vector2> sizes;
    float mainTotal = 0, crossMax = 0;
    for (RectTransform* c : children) {
        Vector2 s = c->rect().size();
        if (controlMain) Set(s, axis_, PreferredSizeOf(*c, axis_));
        if (controlCross) Set(s, cross, PreferredSizeOf(*c, cross));
        sizes.push_back(s);
        mainTotal += Get(s, axis_);
        crossMax = std::max(crossMax, Get(s, cross));
    }
    int n = static_cast<int>(children.size());
    // Gaps lie only between children, so three children have two. With no children the preferred
    // size is the padding alone.
    if (n > 1) mainTotal += spacing * static_cast<float>(n - 1);
    float padMain = horizontal ? padding->horizontal() : padding->vertical();
    float padCross = horizontal ? padding->vertical() : padding->horizontal();
    Set(preferred_, axis_, mainTotal + padMain);
    Set(preferred_, cross, crossMax + padCross);
    FitSelf();

    auto* self = GetComponent<RectTransform>();
    // Without a rectangle nothing is placed, but the preferred size has already been stored.
    if (!self) return;
    Rect r = self->rect();
    float innerMain = Get(r.size(), axis_) - padMain;
    float innerCross = Get(r.size(), cross) - padCross;
    float free = innerMain - mainTotal;
    // Shares the spare length equally. In a 300 wide row with padding 10 on both sides, spacing 5
    // and children of 50 and 80, the total is 135 and the free space 145, so each grows by 72.5.
    // Children whose main size is not controlled are never stretched.
    if (controlMain && expandMain && n > 0 && free > 0) {
        for (auto& s : sizes) Set(s, axis_, Get(s, axis_) + free / static_cast<float>(n));
        // The spare length is used up, so alignment must not shift the start as well.
        free = 0;
    }
    float along = horizontal ? HorizontalFraction(childAlignment) : VerticalFraction(childAlignment);
    float acrossFraction = horizontal ? VerticalFraction(childAlignment) : HorizontalFraction(childAlignment);
    // Free space is held at zero or more: children too long for the row start at the padding and
    // run past the far end.
    float pos = (horizontal ? padding->left : padding->top) + std::max(0.0f, free) * along;
    for (int i = 0; i < n; ++i) {
        Vector2 s = sizes[static_cast<size_t>(i)];
        // Stretching replaces the preferred cross size, which then fills the padded extent exactly
        // and leaves alignment nothing to shift.
        if (controlCross && expandCross) Set(s, cross, innerCross);
        float crossPos = (horizontal ? padding->top : padding->left) + (innerCross - Get(s, cross)) * acrossFraction;
        if (horizontal) PlaceChild(*children[static_cast<size_t>(i)], r, pos, crossPos, s);
        else PlaceChild(*children[static_cast<size_t>(i)], r, crossPos, pos, s);
        pos += Get(s, axis_) + spacing;
    }
}

std::pair<int, int> GridLayoutGroup::GridSize(int count) const {
    int cols = 1, rows = 1;
    // A count below 1 would lead to a division by zero in the lines below.
    int k = std::max(1, constraintCount.get());
    if (constraint == Constraint::FixedColumnCount) {
        cols = k;
        // Rounds up, so a partly filled row counts: 7 children in 3 columns need 3 rows. An empty
        // grid still counts one row.
        rows = std::max(1, (count + cols - 1) / cols);
    } else if (constraint == Constraint::FixedRowCount) {
        rows = k;
        cols = std::max(1, (count + rows - 1) / rows);
    } else {
        float width = 0;
        if (auto* self = GetComponent<RectTransform>()) width = self->rect().width - padding->horizontal();
        float step = cellSize.x + spacing.x;
        // The last column needs no gap after it, so one spacing is added to the width. Cells of
        // 100 with spacing 10 in a width of 320 give 330 / 110 = 3 columns; the small extra keeps
        // rounding from losing the third. A step of zero or less falls back to one column.
        cols = step > 0 ? static_cast<int>((width + spacing.x + 0.001f) / step) : 1;
        // Never more columns than children, so the block that is aligned has no empty columns.
        cols = std::clamp(cols, 1, std::max(1, count));
        rows = std::max(1, (count + cols - 1) / cols);
    }
    return {cols, rows};
}

void GridLayoutGroup::SetLayout() {
    auto children = LayoutChildren();
    int n = static_cast<int>(children.size());
    auto [cols, rows] = GridSize(n);
    if (startAxis == Axis::Vertical && constraint == Constraint::Flexible) {
        // Filled column by column: the rows are what fits the height.
        float height = 0;
        if (auto* self = GetComponent<RectTransform>()) height = self->rect().height - padding->vertical();
        float step = cellSize.y + spacing.y;
        rows = std::clamp(step > 0 ? static_cast<int>((height + spacing.y + 0.001f) / step) : 1, 1, std::max(1, n));
        cols = std::max(1, (n + rows - 1) / rows);
    }
    // The block is the full grid including unfilled cells, with one gap fewer than cells along
    // each axis.
    Vector2 block{cols * cellSize.x + (cols - 1) * spacing.x, rows * cellSize.y + (rows - 1) * spacing.y};
    preferred_ = {block.x + padding->horizontal(), block.y + padding->vertical()};
    FitSelf();

    auto* self = GetComponent<RectTransform>();
    if (!self) return;
    Rect r = self->rect();
    float freeX = r.width - padding->horizontal() - block.x;
    float freeY = r.height - padding->vertical() - block.y;
    // A block larger than the padded area starts at the padding instead of shifting outwards.
    float startX = padding->left + std::max(0.0f, freeX) * HorizontalFraction(childAlignment);
    float startY = padding->top + std::max(0.0f, freeY) * VerticalFraction(childAlignment);
    bool fromRight = startCorner == Corner::UpperRight || startCorner == Corner::LowerRight;
    bool fromBottom = startCorner == Corner::LowerLeft || startCorner == Corner::LowerRight;
    for (int i = 0; i < n; ++i) {
        // In a grid of 3 columns and 2 rows, child 4 lands in column 1, row 1 when filled by rows,
        // and in column 2, row 0 when filled by columns.
        int x = startAxis == Axis::Horizontal ? i % cols : i / rows;
        int y = startAxis == Axis::Horizontal ? i / cols : i % rows;
        // Mirrors the index inside the block, so with 3 columns column 0 becomes 2. The block
        // itself stays where childAlignment put it.
        if (fromRight) x = cols - 1 - x;
        if (fromBottom) y = rows - 1 - y;
        PlaceChild(*children[static_cast<size_t>(i)], r, startX + x * (cellSize.x + spacing.x),
                   startY + y * (cellSize.y + spacing.y), cellSize);
    }
}

void ContentSizeFitter::Fit() {
    auto* rt = GetComponent<RectTransform>();
    if (!rt) return;
    // Asks for the preferred size of its own object, so a non-negative LayoutElement value there
    // outranks a group or text beside it. An axis not set to PreferredSize keeps its size.
    if (horizontalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(Axis::Horizontal, PreferredSizeOf(*rt, Axis::Horizontal));
    if (verticalFit == FitMode::PreferredSize)
        rt->SetSizeWithCurrentAnchors(Axis::Vertical, PreferredSizeOf(*rt, Axis::Vertical));
}

} // namespace engine::ui
