/*
 * Feeds a recycling list from two callbacks. When the list needs a row, the item's entry is first
 * completed by the create callback, whose template decides whether an old row can be reused or a
 * new one is made; the update callback then fills the row. If the item's info asks for a new size,
 * a coroutine applies it once the row is on screen. Each frame one queued change is taken before
 * the base list updates.
 */
#include "game/ui/list/ScrollViewAdapter.h"

#include "engine/SceneObject.h"
#include "game/shell/Debug.h"

namespace game {

namespace {
// A row gives up waiting to be shown for its size after this many checks, one per frame.
constexpr int kResizeChecks = 6;
} // namespace

void ScrollViewAdapter::Setting(CreatScrollItem createCallback, UpdateScrollItem updateCallback) {
    _creatCallack = std::move(createCallback);
    _updateCallback = std::move(updateCallback);
}

void ScrollViewAdapter::Setting(ScrollViewAdapterInterface& screen) {
    // The lambdas hold a bare pointer, so nothing here keeps the screen alive.
    ScrollViewAdapterInterface* s = &screen;
    Setting([s](int index) { return s->CreatScrollItem(index); },
            [s](int index, ScrollItemInfo& info, engine::ui::RectTransform& row) {
                return s->UpdateScrollItem(index, info, row);
            });
}

void ScrollViewAdapter::Refresh(bool contentPanelEndEdgeStationary, bool keepVelocity) {
    if (isInitialized()) RecyclingListView::Refresh(contentPanelEndEdgeStationary, keepVelocity);
}

void ScrollViewAdapter::Start() {
    RecyclingListView::Start();
    MakeData(*this);
}

void ScrollViewAdapter::Update() {
    // ApplyNext hands back a MOVE instead of applying it, because scrolling is done by the list
    // itself.
    if (std::optional<ItemState> move = ApplyNext(isInitialized())) {
        if (move->isLerp)
            SmoothScrollTo(move->startIdx, move->LerpTime);
        else
            ScrollTo(move->startIdx);
    }
    RecyclingListView::Update();
}

void ScrollViewAdapter::EnsureCreated(int itemIndex) const {
    if (!data_ || itemIndex < 0 || itemIndex >= data_->Count()) return;
    DataInfo& entry = (*data_)[itemIndex];
    // Both parts must be present: an entry whose template is null goes through the create callback
    // again, which also replaces its info.
    if (entry.itemInfo && entry.itemTemplate) return;
    if (!_creatCallack) {
        Debug::LogError("ScrollViewAdapter on " + gameObject().name() + " has no create callback");
        return;
    }
    auto [info, rowTemplate] = _creatCallack(itemIndex);
    entry.itemTemplate = engine::Ref<engine::ui::RectTransform>(rowTemplate);
    entry.itemInfo = info ? std::move(*info) : ScrollItemInfo{};
}

std::unique_ptr<engine::ui::RowHolder> ScrollViewAdapter::CreateViewsHolder(int itemIndex) {
    EnsureCreated(itemIndex);
    const engine::ui::RectTransform* rowTemplate =
        data_ && itemIndex < data_->Count() ? (*data_)[itemIndex].itemTemplate.get() : nullptr;
    if (!rowTemplate) {
        Debug::LogError("ScrollViewAdapter on " + gameObject().name() + ": no row template for item " +
                        std::to_string(itemIndex));
        return nullptr;
    }
    return MakeRowHolder(itemIndex, *rowTemplate);
}

// Rows are matched by the template's object name, so a row made from a template named "RowA" can
// serve any item whose template has that name. The item's entry has to be created first, as its
// template is unknown until then.
bool ScrollViewAdapter::IsRecyclable(const engine::ui::RowHolder& holder, int itemIndex) const {
    EnsureCreated(itemIndex);
    if (!data_ || itemIndex >= data_->Count()) return false;
    const engine::ui::RectTransform* rowTemplate = (*data_)[itemIndex].itemTemplate.get();
    return rowTemplate && holder.templateName == rowTemplate->gameObject().name();
}

void ScrollViewAdapter::UpdateViewsHolder(engine::ui::RowHolder& holder) {
    const int index = holder.itemIndex;
    if (!data_ || index < 0 || index >= data_->Count() || !holder.rect) return;
    EnsureCreated(index);
    DataInfo& entry = (*data_)[index];
    if (!entry.itemInfo) entry.itemInfo = ScrollItemInfo{};
    std::optional<ScrollItemInfo> changed;
    if (_updateCallback) changed = _updateCallback(index, *entry.itemInfo, *holder.rect);
    if (entry.HasPendingSizeChange) {
        entry.HasPendingSizeChange = false;
        ScheduleComputeVisibilityTwinPass();
    }
    if (changed) entry.itemInfo = std::move(*changed);
    const float size = entry.itemInfo->size;
    // A size of -1 never starts a resize, and a size equal to bkSize is already applied. With
    // bkSize 0 and size 120 the routine starts; once it has stored 120, binding the item again
    // starts nothing.
    if (size >= 0 && size != entry.bkSize)
        StartCoroutine(ResizeWhenEnabled(index, engine::Ref<engine::SceneObject>(holder.root), size));
}

// The arguments are taken by value because the routine lives on across frames, after the caller
// has returned. By then the row may show another item or the items may have shrunk, so row and
// index are tested again after the wait. Giving up leaves bkSize unchanged, which is what lets a
// later binding retry.
engine::Routine ScrollViewAdapter::ResizeWhenEnabled(int itemIndex, engine::Ref<engine::SceneObject> row,
                                                     float size) {
    // the row showing the item, while it is still the row that asked
    auto shown = [this, itemIndex, row]() -> engine::ui::RowHolder* {
        engine::ui::RowHolder* h = GetItemViewsHolderIfVisible(itemIndex);
        return h && row && h->root.get() == row.get() && IsRowEnabled(*h) ? h : nullptr;
    };
    for (int checks = 0; !shown() && checks < kResizeChecks; ++checks) co_await engine::NextFrame();
    engine::ui::RowHolder* holder = shown();
    if (!holder || !data_ || itemIndex >= data_->Count()) co_return; // the next binding tries again
    (*data_)[itemIndex].bkSize = size;
    RequestChangeItemSizeAndUpdateLayout(*holder, size, true, true, true, true);
}

void ScrollViewAdapter::ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                                         bool keepVelocity) {
    MarkCountChange(mode == ChangeMode::Reset);
    RecyclingListView::ChangeItemsCount(mode, count, index, contentPanelEndEdgeStationary, keepVelocity);
}

void ScrollViewAdapter::RebuildLayoutDueToScrollViewSizeChange() {
    MarkRebuild();
    RecyclingListView::RebuildLayoutDueToScrollViewSizeChange();
}

} // namespace game
