#include "game/ui/list/GridViewAdapter.h"

#include "engine/SceneObject.h"
#include "game/shell/Debug.h"
#include "game/ui/list/AdapterQueue.h"

namespace game {

void GridViewAdapter::Setting(CreateGridItem createCallback, UpdateGridItem updateCallback) {
    _creatCallack = std::move(createCallback);
    _updateCallback = std::move(updateCallback);
}

void GridViewAdapter::Refresh(bool contentPanelEndEdgeStationary, bool keepVelocity) {
    if (isInitialized()) RecyclingGridView::Refresh(contentPanelEndEdgeStationary, keepVelocity);
}

void GridViewAdapter::AddItemsAt(int index, std::vector<DataInfo> entries) {
    if (data_) data_->InsertItems(index, std::move(entries));
}

void GridViewAdapter::RemoveItemsFrom(int index, int count) {
    if (data_) data_->RemoveItems(index, count);
}

void GridViewAdapter::Start() {
    RecyclingGridView::Start();
    data_ = std::make_unique<engine::ui::ListData<DataInfo>>(*this);
}

void GridViewAdapter::Update() {
    if (isInitialized() && data_ && !_itemStates.empty()) {
        const ItemState state = _itemStates.front();
        _itemStates.pop_front();
        ApplyItemState(*data_, state);
    }
    RecyclingGridView::Update();
}

bool GridViewAdapter::EnsureCreated(int index) {
    if (!data_ || index < 0 || index >= data_->Count()) return false;
    DataInfo& entry = (*data_)[index];
    if (entry.itemInfo) return true;
    if (!_creatCallack) {
        Debug::LogError("GridViewAdapter on " + gameObject().name() + " has no create callback");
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
    if (engine::ui::RectTransform* named = (*data_)[groupIndex].itemTemplate.get())
        cellTemplate = engine::Ref<engine::ui::RectTransform>(named);
}

void GridViewAdapter::UpdateCellViewsHolder(engine::ui::CellHolder& cell) {
    const int index = cell.itemIndex;
    if (!EnsureCreated(index) || !cell.rect) return;
    DataInfo& entry = (*data_)[index];
    std::optional<GridItemInfo> changed;
    if (_updateCallback) changed = _updateCallback(index, *entry.itemInfo, *cell.rect);
    if (changed) entry.itemInfo = std::move(*changed);
    if (entry.HasPendingSizeChange) {
        entry.HasPendingSizeChange = false;
        ScheduleComputeVisibilityTwinPass();
    }
}

void GridViewAdapter::ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                                       bool keepVelocity) {
    if (data_) MarkCountChange(data_->List(), mode == ChangeMode::Reset);
    RecyclingGridView::ChangeItemsCount(mode, count, index, contentPanelEndEdgeStationary, keepVelocity);
}

void GridViewAdapter::RebuildLayoutDueToScrollViewSizeChange() {
    if (data_)
        for (DataInfo& entry : data_->List()) entry.HasPendingSizeChange = true;
    RecyclingGridView::RebuildLayoutDueToScrollViewSizeChange();
}

} // namespace game
