/*
 * Feeds a recycling grid from two callbacks. A cell's data entry is filled on first demand by the
 * create callback, either when a cell group is made or when a cell is bound, and the update
 * callback then fills the cell on screen. Each frame the queue gets its turn before the base grid
 * updates. Count changes and layout rebuilds are marked for the queue before the base grid carries
 * them out.
 */
#include "game/ui/list/GridViewAdapter.h"

#include "engine/SceneObject.h"
#include "game/shell/Debug.h"

namespace game {

void GridViewAdapter::Setting(CreateGridItem createCallback, UpdateGridItem updateCallback) {
    _creatCallack = std::move(createCallback);
    _updateCallback = std::move(updateCallback);
}

void GridViewAdapter::Refresh(bool contentPanelEndEdgeStationary, bool keepVelocity) {
    if (isInitialized()) RecyclingGridView::Refresh(contentPanelEndEdgeStationary, keepVelocity);
}

// Entries that arrive with their info already set never reach the create callback, since
// EnsureCreated returns early for them.
void GridViewAdapter::AddItemsAt(int index, std::vector<DataInfo> entries) {
    if (data_) data_->InsertItems(index, std::move(entries));
}

void GridViewAdapter::RemoveItemsFrom(int index, int count) {
    if (data_) data_->RemoveItems(index, count);
}

void GridViewAdapter::Start() {
    RecyclingGridView::Start();
    MakeData(*this);
}

void GridViewAdapter::Update() {
    ApplyNext(isInitialized()); // the grid queues no MOVE
    RecyclingGridView::Update();
}

bool GridViewAdapter::EnsureCreated(int index) {
    if (!data_ || index < 0 || index >= data_->Count()) return false;
    DataInfo& entry = (*data_)[index];
    if (entry.itemInfo) return true;
    if (!_creatCallack) {
        Debug::LogError("GridViewAdapter on " + gameObject().name() + " has no create callback");
        // Storing an empty info marks the entry as created, so the error is logged once per entry
        // and not at each binding.
        entry.itemInfo = GridItemInfo{};
        return true;
    }
    GridItem made = _creatCallack(index, nullptr);
    entry.itemTemplate = engine::Ref<engine::ui::RectTransform>(made.cellTemplate);
    entry.itemInfo = made.ItemInfo ? std::move(*made.ItemInfo) : GridItemInfo{};
    return true;
}

void GridViewAdapter::OnCellGroupCreated(engine::ui::CellGroupHolder&, int groupIndex) {
    // the group takes the cell template named for the entry of its own index, as the screens expect
    if (!EnsureCreated(groupIndex)) return;
    // An entry without a template leaves the grid's current cellTemplate in place.
    if (engine::ui::RectTransform* named = (*data_)[groupIndex].itemTemplate.get())
        cellTemplate = engine::Ref<engine::ui::RectTransform>(named);
}

void GridViewAdapter::UpdateCellViewsHolder(engine::ui::CellHolder& cell) {
    const int index = cell.itemIndex;
    if (!EnsureCreated(index) || !cell.rect) return;
    DataInfo& entry = (*data_)[index];
    std::optional<GridItemInfo> changed;
    if (_updateCallback) changed = _updateCallback(index, *entry.itemInfo, *cell.rect);
    // The callback may edit the info in place through its reference; a returned info replaces the
    // stored one whole.
    if (changed) entry.itemInfo = std::move(*changed);
    if (entry.HasPendingSizeChange) {
        entry.HasPendingSizeChange = false;
        ScheduleComputeVisibilityTwinPass();
    }
}

void GridViewAdapter::ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                                       bool keepVelocity) {
    MarkCountChange(mode == ChangeMode::Reset);
    RecyclingGridView::ChangeItemsCount(mode, count, index, contentPanelEndEdgeStationary, keepVelocity);
}

void GridViewAdapter::RebuildLayoutDueToScrollViewSizeChange() {
    MarkRebuild();
    RecyclingGridView::RebuildLayoutDueToScrollViewSizeChange();
}

} // namespace game
