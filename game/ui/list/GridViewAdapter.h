// A recycling grid fed through two callbacks, like the list adapter: one names a cell's template (and
// optional per-cell data), one binds a cell to an item. Resets, additions, insertions and removals are
// queued and applied one per frame; AddItemsAt and RemoveItemsFrom change the entries at once.
#pragma once

#include <deque>
#include <memory>
#include <vector>

#include "engine/ui/ListData.h"
#include "engine/ui/RecyclingGridView.h"
#include "game/ui/list/ScrollItemInfo.h"

namespace game {

class GridViewAdapter : public engine::ui::RecyclingGridView {
public:
    using ItemState = AdapterItemState;
    using EItemState = AdapterItemState::EItemState;
    using DataInfo = AdapterDataInfo<GridItemInfo>;

    void Setting(CreateGridItem createCallback, UpdateGridItem updateCallback);

    void SetItems(int count) { Queue({EItemState::SET, 0, count}); }
    void AddItem(int count) { Queue({EItemState::ADD, 0, count}); }
    void InsertItem(int index, int count) { Queue({EItemState::INSERT, index, count}); }
    void InsertItems(int index, int count) { InsertItem(index, count); }
    void RemoveItems(int index, int count) { Queue({EItemState::DEL, index, count}); }
    /// The full refresh of the grid; nothing before it has initialised.
    void Refresh(bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

    /// At once, not through the queue.
    void AddItemsAt(int index, std::vector<DataInfo> entries);
    void RemoveItemsFrom(int index, int count);

    /// The cell entries; null until the component has started.
    engine::ui::ListData<DataInfo>* Data() const { return data_.get(); }
    size_t pendingOperations() const { return _itemStates.size(); }

protected:
    void OnCellGroupCreated(engine::ui::CellGroupHolder& group, int groupIndex) override;
    void UpdateCellViewsHolder(engine::ui::CellHolder& cell) override;
    void ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                          bool keepVelocity) override;
    void RebuildLayoutDueToScrollViewSizeChange() override;
    void Start() override;
    void Update() override;

private:
    void Queue(ItemState state) { _itemStates.push_back(state); }
    /// Runs the create callback for a cell entry without info; false when there is no such entry.
    bool EnsureCreated(int index);

    CreateGridItem _creatCallack;
    UpdateGridItem _updateCallback;
    std::deque<ItemState> _itemStates;
    std::unique_ptr<engine::ui::ListData<DataInfo>> data_;
};

} // namespace game
