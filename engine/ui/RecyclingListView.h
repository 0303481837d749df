// The recycling scroll view: a vertical or horizontal list of any length of which only the rows in the
// viewport exist. Rows that leave the viewport are kept inactive and reused for items that enter it
// (when the derived view allows: rows of different templates are not mixed). Derived views (the list
// adapters) make and bind rows through the hooks; item sizes along the scroll axis are either a row's own
// template size or a size asked through RequestChangeItemSizeAndUpdateLayout.
//
// It sits on a scroll view's object (a ScrollRect with its content), made ready when it starts. Item
// indexes are 0-based; the scroll position is the distance of the viewport's start from the list's
// start, in canvas units.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/Component.h"
#include "engine/Ref.h"
#include "engine/ui/RectTransform.h"

namespace engine::ui {

class ScrollRect;

/// One live row: its object, the item it shows, and the name of the template it was made from.
struct RowHolder {
    virtual ~RowHolder() = default;
    Ref<SceneObject> root;
    RectTransform* rect = nullptr;
    int itemIndex = -1;
    std::string templateName;
};

class RecyclingListView : public Behaviour {
public:
    enum class ChangeMode { Reset, Insert, Remove };

    Axis orientation = Axis::Vertical;
    float spacing = 0;
    /// Space before the first and after the last item along the axis (left/right insets apply across a
    /// vertical list, top/bottom across a horizontal one).
    RectOffset padding;
    /// The size assumed for an item until its row has been made and measured.
    float defaultItemSize = 100;

    bool isInitialized() const { return initialized_; }
    ScrollRect* scrollRect() const { return scroll_.get(); }
    int itemsCount() const { return static_cast<int>(sizes_.size()); }

    // --- item count (each rebinds the visible rows)
    void ResetItems(int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void InsertItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    void RemoveItems(int index, int count, bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);
    /// The same count again: every visible row is bound anew.
    void Refresh(bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

    // --- visible rows
    int visibleItemsCount() const { return static_cast<int>(visible_.size()); }
    /// The row at a visible position (0 is the first visible), or null.
    RowHolder* GetItemViewsHolder(int visibleIndex) const;
    RowHolder* GetItemViewsHolderIfVisible(int itemIndex) const;
    /// Live row objects, visible and kept for reuse.
    int liveRowCount() const { return static_cast<int>(visible_.size() + pool_.size()); }
    /// Whether a row is in use (active, showing an item).
    bool IsRowEnabled(const RowHolder& holder) const;
    /// Binds every visible row again, in visible order.
    void UpdateVisibleRows();

    // --- scrolling
    float scrollPosition() const;
    float contentSize() const;
    float viewportSize() const;
    /// Puts an item at the viewport's start (offset: a fraction of the viewport; pivot: of the item),
    /// within the scrollable range.
    void ScrollTo(int itemIndex, float normalizedOffsetFromViewportStart = 0, float normalizedPositionOfItemPivot = 0);
    /// The same over `duration` seconds of unscaled time; `done` runs at the end (not when replaced).
    void SmoothScrollTo(int itemIndex, float duration, float normalizedOffsetFromViewportStart = 0,
                        float normalizedPositionOfItemPivot = 0, std::function<void()> done = {});
    bool isSmoothScrolling() const { return smooth_.active; }
    void SetScrollPosition(float position);

    // --- sizes
    /// Gives an item its own size along the axis and lays the list out again; the resolved size.
    /// itemEndEdgeStationary keeps the item's end edge where it is on screen; correctPosition keeps the
    /// visible content still when an item before the viewport changes.
    float RequestChangeItemSizeAndUpdateLayout(int itemIndex, float size, bool itemEndEdgeStationary = false,
                                               bool computeVisibility = true, bool correctPosition = true,
                                               bool keepVelocity = false);
    float RequestChangeItemSizeAndUpdateLayout(const RowHolder& holder, float size, bool itemEndEdgeStationary = false,
                                               bool computeVisibility = true, bool correctPosition = true,
                                               bool keepVelocity = false);
    /// Measures the rows of template size again after this frame's layouts (a second pass).
    void ScheduleComputeVisibilityTwinPass() { twinPass_ = true; }
    float itemSize(int itemIndex) const;
    /// Start of an item along the axis, from the content's start.
    float itemStart(int itemIndex) const;

protected:
    /// A new row for an item, made under `content()` (MakeRowHolder does the usual).
    virtual std::unique_ptr<RowHolder> CreateViewsHolder(int itemIndex) = 0;
    /// Shows the holder's item in its row.
    virtual void UpdateViewsHolder(RowHolder& holder) = 0;
    /// Whether a kept row may show this item.
    virtual bool IsRecyclable(const RowHolder& holder, int itemIndex) const { return true; }
    /// Every count change comes here; derived views add their own steps and call this.
    virtual void ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                                  bool keepVelocity);
    /// Called when the viewport's size changed; lays out and binds again.
    virtual void RebuildLayoutDueToScrollViewSizeChange();

    /// A holder (of type H) whose row is a copy of the prototype `rowTemplate`, under the content.
    template <class H = RowHolder> std::unique_ptr<H> MakeRowHolder(int itemIndex, const RectTransform& rowTemplate);
    RectTransform* content() const;
    /// Destroys every row object, visible or kept (rows that can no longer be reused).
    void DiscardRows();

    void Start() override;
    void Update() override;
    void LateUpdate() override;
    void OnDestroy() override;

private:
    RectTransform* MakeRowObject(const RectTransform& rowTemplate);
    void Layout();
    void ComputeVisibility(bool rebindAll = false);
    void RecycleAll();
    void Recycle(std::unique_ptr<RowHolder> holder);
    void PlaceRow(RowHolder& holder);
    void Measure(RowHolder& holder);
    void KeepInRange();
    Vector2 ViewportBox() const;
    void Offsets() const;
    bool WithinRange(int index) const { return index >= 0 && index < itemsCount(); }

    Ref<ScrollRect> scroll_;
    bool initialized_ = false;
    bool twinPass_ = false;
    bool inCompute_ = false;
    bool again_ = false; // a size changed while the visible rows were being made
    std::vector<float> sizes_;
    std::vector<char> explicit_; // size set through a request, not the row's own
    mutable std::vector<float> starts_;
    mutable bool offsetsDirty_ = true;
    std::vector<std::unique_ptr<RowHolder>> visible_;
    std::vector<std::unique_ptr<RowHolder>> pool_;
    float lastPosition_ = -1;
    Vector2 lastViewport_{-1, -1}; // both sides: a grid's groups depend on the width across
    struct Smooth {
        bool active = false;
        float from = 0, to = 0, duration = 0, elapsed = 0;
        std::function<void()> done;
    } smooth_;
};

template <class H> std::unique_ptr<H> RecyclingListView::MakeRowHolder(int itemIndex, const RectTransform& rowTemplate) {
    auto holder = std::make_unique<H>();
    holder->itemIndex = itemIndex;
    holder->templateName = rowTemplate.gameObject().name();
    holder->rect = MakeRowObject(rowTemplate);
    if (holder->rect) holder->root = &holder->rect->gameObject();
    return holder;
}

} // namespace engine::ui
