/*
 * Keeps live row objects only for the items that overlap the viewport of a scroll view. Per-item
 * sizes and flags are turned into cached start offsets, and ComputeVisibility searches these for
 * the visible range, moves rows between visible_ and pool_, and calls the derived view's hooks to
 * create and bind them. Scrolling, count changes, size requests and the frame update all lead to
 * that one pass. Counts may be set before Start, but rows appear only once Start has found the
 * content and set initialized_. Code that changes sizes_ must also mark the offsets dirty.
 */
#include "engine/ui/RecyclingListView.h"

#include <algorithm>
#include <cmath>

#include "engine/Log.h"
#include "engine/Time.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

namespace {
constexpr int kSpareRows = 4; // kept beyond the visible ones for reuse
// Turns NaN, infinite and negative sizes into 0; a negative value must not reach sizes_, where it
// means "not measured yet".
float Sane(float v) { return std::isfinite(v) && v > 0 ? v : 0; }
} // namespace

RectTransform* RecyclingListView::content() const {
    ScrollRect* s = scroll_.get();
    return s ? s->content.get() : nullptr;
}

RectTransform* RecyclingListView::MakeRowObject(const RectTransform& rowTemplate) {
    RectTransform* c = content();
    return c ? Prototype::Instantiate(rowTemplate, c->gameObject()) : nullptr;
}

// Without content this logs and leaves initialized_ false, so the methods that work on rows return
// early while count changes are still recorded.
void RecyclingListView::Start() {
    scroll_ = GetComponent<ScrollRect>();
    RectTransform* c = content();
    if (!c) {
        Log::Write(LogType::Error, "RecyclingListView on \"" + gameObject().name() + "\" needs a scroll view with content");
        return;
    }
    bool vertical = orientation == Axis::Vertical;
    scroll_->vertical = vertical;
    scroll_->horizontal = !vertical;
    // Content is pinned by its leading edge and stretched across the viewport, so its anchored
    // position along the axis is the scroll distance itself: y grows while scrolling down, x falls
    // while scrolling right.
    if (vertical) {
        c->anchorMin = {0, 1};
        c->anchorMax = {1, 1};
        c->pivot = {0.5f, 1};
        c->sizeDelta.x = 0;
        c->anchoredPosition = {0, 0};
    } else {
        c->anchorMin = {0, 0};
        c->anchorMax = {0, 1};
        c->pivot = {0, 0.5f};
        c->sizeDelta.y = 0;
        c->anchoredPosition = {0, 0};
    }
    scroll_->onValueChanged.AddListener(*this, [this](Vector2) { ComputeVisibility(); });
    initialized_ = true;
    // Recorded here so that the first Update does not take the initial -1, -1 for a resize and
    // bind everything a second time.
    lastViewport_ = ViewportBox();
    ComputeVisibility(true);
}

void RecyclingListView::OnDestroy() {
    visible_.clear();
    pool_.clear();
    initialized_ = false;
}

// --- sizes and offsets

float RecyclingListView::itemSize(int i) const {
    if (!WithinRange(i)) return 0;
    float s = sizes_[static_cast<size_t>(i)];
    // A negative entry marks an item whose row has not been measured; the default stands in for
    // it.
    return s < 0 ? defaultItemSize : s;
}

// Rebuilds the start table only when a size or the count has changed. With a leading padding of
// 10, spacing 5 and sizes 100 and 40, the starts are 10 and 115.
void RecyclingListView::Offsets() const {
    if (!offsetsDirty_) return;
    starts_.resize(sizes_.size());
    float at = orientation == Axis::Vertical ? padding.top : padding.left;
    for (size_t i = 0; i < sizes_.size(); ++i) {
        starts_[i] = at;
        at += itemSize(static_cast<int>(i)) + spacing;
    }
    offsetsDirty_ = false;
}

float RecyclingListView::itemStart(int i) const {
    if (!WithinRange(i)) return 0;
    Offsets();
    return starts_[static_cast<size_t>(i)];
}

float RecyclingListView::contentSize() const {
    bool vertical = orientation == Axis::Vertical;
    float pad = vertical ? padding.vertical() : padding.horizontal();
    if (sizes_.empty()) return pad;
    int last = itemsCount() - 1;
    // Ends at the last item plus the trailing padding, with no spacing after it: a last item at
    // 115 of size 40 with 10 of padding gives 165.
    return itemStart(last) + itemSize(last) + (vertical ? padding.bottom : padding.right);
}

float RecyclingListView::viewportSize() const {
    ScrollRect* s = scroll_.get();
    if (!s) return 0;
    return Get(s->viewBounds().size(), orientation);
}

Vector2 RecyclingListView::ViewportBox() const {
    ScrollRect* s = scroll_.get();
    return s ? s->viewBounds().size() : Vector2{};
}

float RecyclingListView::scrollPosition() const {
    RectTransform* c = content();
    if (!c) return 0;
    return orientation == Axis::Vertical ? c->anchoredPosition.y : -c->anchoredPosition.x;
}

void RecyclingListView::SetScrollPosition(float position) {
    RectTransform* c = content();
    if (!c || !std::isfinite(position)) return;
    Vector2 p = c->anchoredPosition;
    if (orientation == Axis::Vertical) p.y = position;
    else p.x = -position;
    scroll_->SetContentAnchoredPosition(p); // tells the listeners, which compute the visible rows
    // A direct pass as well, so the rows do not depend on the notification; rows still in range
    // are kept and not bound again.
    ComputeVisibility();
}

// Clamps the position to what can be scrolled: content 1200 in a viewport of 500 allows 0 to 700,
// and content shorter than the viewport allows only 0. It writes the content's position directly,
// so the caller has to run the visibility pass afterwards.
void RecyclingListView::KeepInRange() {
    RectTransform* c = content();
    if (!c) return;
    float range = std::max(0.0f, contentSize() - viewportSize());
    float p = std::clamp(scrollPosition(), 0.0f, range);
    if (orientation == Axis::Vertical) c->anchoredPosition.y = p;
    else c->anchoredPosition.x = -p;
}

void RecyclingListView::Layout() {
    RectTransform* c = content();
    if (!c) return;
    if (orientation == Axis::Vertical) c->sizeDelta.y = contentSize();
    else c->sizeDelta.x = contentSize();
}

// --- rows

void RecyclingListView::PlaceRow(RowHolder& h) {
    RectTransform* r = h.rect;
    if (!r || !WithinRange(h.itemIndex)) return;
    // A row without a requested size is placed at its live size, not at itemSize. Before the first
    // measurement itemSize is only the default, and a row of 60 would be stretched to 100 and then
    // measured as 100.
    bool own = !explicit_[static_cast<size_t>(h.itemIndex)];
    float start = itemStart(h.itemIndex);
    if (orientation == Axis::Vertical) {
        float size = own ? r->rect().height : itemSize(h.itemIndex);
        r->anchorMin = {0, 1};
        r->anchorMax = {1, 1};
        // Offsets run downwards from the top edge as negative y: start 115 and size 40 give -155
        // for the bottom and -115 for the top.
        r->SetOffsetMin({padding.left, -(start + size)});
        r->SetOffsetMax({-padding.right, -start});
    } else {
        float size = own ? r->rect().width : itemSize(h.itemIndex);
        r->anchorMin = {0, 0};
        r->anchorMax = {0, 1};
        r->SetOffsetMin({start, padding.bottom});
        r->SetOffsetMax({start + size, -padding.top});
    }
}

void RecyclingListView::Measure(RowHolder& h) {
    if (!h.rect || !WithinRange(h.itemIndex)) return;
    auto i = static_cast<size_t>(h.itemIndex);
    // A requested size wins over the row's own.
    if (explicit_[i]) return;
    float size = Get(h.rect->rect().size(), orientation);
    if (sizes_[i] != size) {
        sizes_[i] = size;
        offsetsDirty_ = true;
    }
}

void RecyclingListView::Recycle(std::unique_ptr<RowHolder> h) {
    if (!h || !h->root) return; // its object is gone: nothing to keep
    h->root->SetActive(false);
    // With index -1 a pooled row no longer passes for an item in IsRowEnabled, and a size request
    // made through its holder is refused.
    h->itemIndex = -1;
    pool_.push_back(std::move(h));
}

void RecyclingListView::RecycleAll() {
    auto rows = std::move(visible_);
    visible_.clear();
    for (auto& h : rows) Recycle(std::move(h));
}

// Empties the pool as well as the visible rows, so the next visibility pass has to create rows
// from scratch.
void RecyclingListView::DiscardRows() {
    for (auto* rows : {&visible_, &pool_}) {
        for (auto& h : *rows)
            if (h && h->root) Destroy(h->root.get());
        rows->clear();
    }
}

bool RecyclingListView::IsRowEnabled(const RowHolder& h) const {
    return h.root && h.root->activeInHierarchy() && h.itemIndex >= 0;
}

RowHolder* RecyclingListView::GetItemViewsHolder(int visibleIndex) const {
    if (visibleIndex < 0 || visibleIndex >= visibleItemsCount()) return nullptr;
    return visible_[static_cast<size_t>(visibleIndex)].get();
}

RowHolder* RecyclingListView::GetItemViewsHolderIfVisible(int itemIndex) const {
    for (auto& h : visible_)
        if (h->itemIndex == itemIndex) return h.get();
    return nullptr;
}

void RecyclingListView::UpdateVisibleRows() {
    if (!initialized_) return;
    // Goes by index and reads visible_ afresh at each step, because a bind may request a new size
    // and that pass rebuilds the vector, which would invalidate iterators.
    for (size_t k = 0; k < visible_.size(); ++k)
        if (RowHolder* h = visible_[k].get(); h && h->root) Guarded("UpdateViewsHolder", [&] { UpdateViewsHolder(*h); });
}

void RecyclingListView::ComputeVisibility(bool rebindAll) {
    // A bind or a scroll notification can call back in here while the rows are being rebuilt, so
    // nested calls return at once.
    if (!initialized_ || inCompute_) return;
    inCompute_ = true;
    // Measuring new rows can change how many fit, so the pass repeats, at most four times. With
    // default size 100, a viewport of 500 and rows that really measure 50, the passes end with 5,
    // 8, 9 and 10 rows.
    for (int pass = 0; pass < 4; ++pass) {
        Layout();
        // Read again in each pass, since a size request made during a bind may have moved the
        // content.
        float pos = scrollPosition(), view = viewportSize();
        int n = itemsCount();
        Offsets();
        // First item whose end lies past the viewport's start, first whose start lies past its end.
        int first = 0, last = 0;
        if (n > 0 && view > 0) {
            auto endOf = [&](int i) { return starts_[static_cast<size_t>(i)] + itemSize(i); };
            // Binary search for the first item that ends after pos; one ending exactly there is
            // out. With 100 items of size 100, pos 250 and a viewport of 500, first is 2 and last
            // is 8, so items 2 to 7 are shown.
            int lo = 0, hi = n;
            while (lo < hi) {
                int mid = (lo + hi) / 2;
                if (endOf(mid) <= pos) lo = mid + 1;
                else hi = mid;
            }
            first = lo;
            // Searching from first on guarantees last >= first, even when pos lies past the end of
            // the list.
            auto it = std::lower_bound(starts_.begin() + first, starts_.end(), pos + view);
            last = static_cast<int>(it - starts_.begin());
        }

        std::vector<std::unique_ptr<RowHolder>> kept;
        for (auto& h : visible_) {
            // With rebindAll even rows still in range go to the pool, and are bound again when
            // taken out.
            if (!rebindAll && h && h->root && h->itemIndex >= first && h->itemIndex < last) kept.push_back(std::move(h));
            else Recycle(std::move(h));
        }
        visible_.clear();
        bool remeasure = false;
        // Filling visible_ in index order is what makes visible position 0 the first visible item.
        for (int i = first; i < last; ++i) {
            std::unique_ptr<RowHolder> h;
            auto k = std::find_if(kept.begin(), kept.end(), [i](auto& x) { return x && x->itemIndex == i; });
            if (k != kept.end()) {
                h = std::move(*k);
                // Kept rows are moved but not bound, since sizes before them may have changed.
                PlaceRow(*h);
                visible_.push_back(std::move(h));
                continue;
            }
            auto p = std::find_if(pool_.begin(), pool_.end(), [&](auto& x) { return x->root && IsRecyclable(*x, i); });
            if (p != pool_.end()) {
                h = std::move(*p);
                pool_.erase(p);
            } else {
                Guarded("CreateViewsHolder", [&] { h = CreateViewsHolder(i); });
                // An item whose row could not be made is skipped, so visible_ may hold fewer rows
                // than the range and a visible position is not simply an offset from first.
                if (!h || !h->root) continue;
            }
            // Set before placing and binding, as both read the item from the holder.
            h->itemIndex = i;
            h->root->SetActive(true);
            PlaceRow(*h);
            // The holder enters visible_ before its bind, so the hook can already find the row by
            // item index; the raw pointer keeps access after the move.
            RowHolder* raw = h.get();
            visible_.push_back(std::move(h));
            Guarded("UpdateViewsHolder", [&] { UpdateViewsHolder(*raw); });
            if (raw->root && WithinRange(raw->itemIndex)) {
                // Compares resolved sizes: a row measured at exactly the default changes nothing
                // on screen and causes no further pass, while 60 instead of 100 does.
                float before = itemSize(raw->itemIndex);
                Measure(*raw);
                remeasure = remeasure || itemSize(raw->itemIndex) != before;
            }
        }
        for (auto& h : kept)
            if (h) Recycle(std::move(h));
        // Dead entries go first because the trimming below dereferences each root. The pool then
        // shrinks from its oldest entry: 6 visible rows leave at most 10 spare ones.
        std::erase_if(pool_, [](auto& x) { return !x->root; });
        while (pool_.size() > visible_.size() + kSpareRows) {
            Destroy(pool_.front()->root.get());
            pool_.erase(pool_.begin());
        }
        // Lets Update notice a later move of the content that no listener reported.
        lastPosition_ = pos;
        // Only the first pass rebinds everything; later ones keep the rows just bound and fill in
        // the difference.
        rebindAll = false;
        if (!remeasure && !again_) break;
        again_ = false;
    }
    // Sizes measured in the last pass have not reached the content's size yet.
    Layout();
    inCompute_ = false;
}

// --- counts

void RecyclingListView::ResetItems(int count, bool endEdge, bool keepVelocity) {
    ChangeItemsCount(ChangeMode::Reset, count, 0, endEdge, keepVelocity);
}
void RecyclingListView::InsertItems(int index, int count, bool endEdge, bool keepVelocity) {
    ChangeItemsCount(ChangeMode::Insert, count, index, endEdge, keepVelocity);
}
void RecyclingListView::RemoveItems(int index, int count, bool endEdge, bool keepVelocity) {
    ChangeItemsCount(ChangeMode::Remove, count, index, endEdge, keepVelocity);
}
void RecyclingListView::Refresh(bool endEdge, bool keepVelocity) {
    ChangeItemsCount(ChangeMode::Reset, itemsCount(), 0, endEdge, keepVelocity);
}

void RecyclingListView::ChangeItemsCount(ChangeMode mode, int count, int index, bool endEdge, bool keepVelocity) {
    // Taken before the sizes change, for the end edge correction below.
    float oldSize = contentSize();
    count = std::max(0, count);
    int n = itemsCount();
    switch (mode) {
    case ChangeMode::Reset:
        sizes_.assign(static_cast<size_t>(count), -1);
        explicit_.assign(static_cast<size_t>(count), 0);
        break;
    case ChangeMode::Insert: {
        // An index past the end appends, and a negative one inserts at the front.
        auto at = static_cast<size_t>(std::clamp(index, 0, n));
        sizes_.insert(sizes_.begin() + static_cast<long>(at), static_cast<size_t>(count), -1.0f);
        explicit_.insert(explicit_.begin() + static_cast<long>(at), static_cast<size_t>(count), 0);
        break;
    }
    case ChangeMode::Remove: {
        int from = std::clamp(index, 0, n);
        // Limits the removal to the items that exist from the index on: of 10 items, index 8 and
        // count 5 remove 2.
        int k = std::min(count, n - from);
        sizes_.erase(sizes_.begin() + from, sizes_.begin() + from + k);
        explicit_.erase(explicit_.begin() + from, explicit_.begin() + from + k);
        break;
    }
    }
    offsetsDirty_ = true;
    // Before Start only the counts are recorded; Start lays them out.
    if (!initialized_) return;
    if (!keepVelocity) scroll_->StopMovement();
    // The running scroll's target was computed from the old sizes, so it is dropped without
    // calling its done.
    smooth_.active = false;
    if (endEdge) {
        // The content's end stays where it is on screen: the start moves by the change of size.
        float grown = contentSize() - oldSize;
        RectTransform* c = content();
        if (orientation == Axis::Vertical) c->anchoredPosition.y += grown;
        else c->anchoredPosition.x -= grown;
    }
    Layout();
    // Has to come before the visibility pass, which picks the rows from the scroll position; after
    // a removal the old position may lie past the new end.
    KeepInRange();
    RecycleAll();
    ComputeVisibility(true);
}

void RecyclingListView::RebuildLayoutDueToScrollViewSizeChange() { ComputeVisibility(true); }

// --- scrolling

void RecyclingListView::ScrollTo(int itemIndex, float offset, float pivot) {
    if (!initialized_ || itemsCount() == 0) return;
    smooth_.active = false;
    scroll_->StopMovement();
    int i = std::clamp(itemIndex, 0, itemsCount() - 1);
    float range = std::max(0.0f, contentSize() - viewportSize());
    // Subtracts the offset's share of the viewport and adds the pivot's share of the item. Item 10
    // of size 100 in a viewport of 500 with both at 0.5 gives 1000 - 250 + 50 = 800, which centres
    // it. Items not yet measured count at the default size, so the target may be an estimate.
    SetScrollPosition(std::clamp(itemStart(i) - offset * viewportSize() + pivot * itemSize(i), 0.0f, range));
}

void RecyclingListView::SmoothScrollTo(int itemIndex, float duration, float offset, float pivot,
                                       std::function<void()> done) {
    if (!initialized_ || itemsCount() == 0) return;
    // Written as a negation so that NaN also takes the immediate path, where done runs before this
    // returns.
    if (!(duration > 0)) {
        ScrollTo(itemIndex, offset, pivot);
        if (done) Guarded("SmoothScrollTo", done);
        return;
    }
    scroll_->StopMovement();
    int i = std::clamp(itemIndex, 0, itemsCount() - 1);
    float range = std::max(0.0f, contentSize() - viewportSize());
    // The target is fixed here and not recomputed while the scroll runs. Assigning over a scroll
    // in progress discards its done.
    smooth_ = {true, scrollPosition(),
               std::clamp(itemStart(i) - offset * viewportSize() + pivot * itemSize(i), 0.0f, range), duration, 0,
               std::move(done)};
}

float RecyclingListView::RequestChangeItemSizeAndUpdateLayout(const RowHolder& holder, float size, bool endEdge,
                                                              bool computeVisibility, bool correctPosition,
                                                              bool keepVelocity) {
    return RequestChangeItemSizeAndUpdateLayout(holder.itemIndex, size, endEdge, computeVisibility, correctPosition,
                                                keepVelocity);
}

float RecyclingListView::RequestChangeItemSizeAndUpdateLayout(int i, float size, bool endEdge, bool computeVisibility,
                                                              bool correctPosition, bool keepVelocity) {
    if (!WithinRange(i)) return 0;
    size = Sane(size);
    float old = itemSize(i), start = itemStart(i);
    sizes_[static_cast<size_t>(i)] = size;
    // From now on Measure leaves this item's size alone, until a reset clears the flag.
    explicit_[static_cast<size_t>(i)] = 1;
    offsetsDirty_ = true;
    if (!initialized_) return size;
    if (!keepVelocity) scroll_->StopMovement();
    float pos = scrollPosition();
    // An item ending at or above the viewport's start counts as before it. If such an item grows
    // from 100 to 160, the content moves by 60 and what is on screen stays still; for an item on
    // screen the same shift holds its end edge.
    bool before = start + old <= pos;
    bool onScreen = !before && start < pos + viewportSize();
    if ((correctPosition && before) || (endEdge && onScreen)) {
        RectTransform* c = content();
        if (orientation == Axis::Vertical) c->anchoredPosition.y += size - old;
        else c->anchoredPosition.x -= size - old;
    }
    Layout();
    // Called from a bind inside the visibility pass: the flag asks that pass for another round in
    // place of a nested one.
    if (inCompute_) {
        again_ = true;
        return size;
    }
    if (computeVisibility) {
        ComputeVisibility();
    } else {
        // Existing rows are only moved to their new offsets; none is made or recycled.
        for (auto& h : visible_) PlaceRow(*h);
    }
    return size;
}

// --- frame

void RecyclingListView::Update() {
    if (!initialized_) return;
    if (smooth_.active) {
        smooth_.elapsed += Time::unscaledDeltaTime();
        float t = std::min(1.0f, smooth_.elapsed / smooth_.duration);
        // Eases in and out: at t = 0.25 the factor is 0.0625 * 2.5 = 0.15625, so a scroll from 0
        // to 800 stands at 125.
        float eased = t * t * (3 - 2 * t);
        float target = smooth_.from + (smooth_.to - smooth_.from) * eased;
        if (t >= 1) {
            // The state is cleared and done moved out before any callback can run, so a callback
            // may start a new smooth scroll without it being overwritten here.
            smooth_.active = false;
            auto done = std::move(smooth_.done);
            SetScrollPosition(smooth_.to);
            if (done) Guarded("SmoothScrollTo", done);
        } else {
            SetScrollPosition(target);
        }
    }
    Vector2 view = ViewportBox();
    // Both sides are compared, with a small tolerance so that rounding noise does not rebind every
    // row each frame.
    if (std::fabs(view.x - lastViewport_.x) > 0.01f || std::fabs(view.y - lastViewport_.y) > 0.01f) {
        lastViewport_ = view;
        RebuildLayoutDueToScrollViewSizeChange();
    } else if (scrollPosition() != lastPosition_) {
        ComputeVisibility();
    }
}

void RecyclingListView::LateUpdate() {
    if (!initialized_ || !twinPass_) return;
    // One request gives one extra measurement.
    twinPass_ = false;
    bool changed = false;
    for (auto& h : visible_) {
        if (!h->rect || !WithinRange(h->itemIndex)) continue;
        float before = itemSize(h->itemIndex);
        Measure(*h);
        changed = changed || itemSize(h->itemIndex) != before;
    }
    // Runs after the loop because it rebuilds visible_, and only if a size really changed; rows
    // still in range are not bound again.
    if (changed) ComputeVisibility();
}

} // namespace engine::ui
