// A recycling grid fed through two callbacks, like the list adapter: one names a cell's template (and
// optional per-cell data), one binds a cell to an item. Resets, additions, insertions and removals are
// queued and applied one per frame; AddItemsAt and RemoveItemsFrom change the entries at once.
#pragma once

#include <vector>

#include "engine/ui/RecyclingGridView.h"
#include "game/ui/list/AdapterQueue.h"
#include "game/ui/list/ScrollItemInfo.h"

namespace game {

class GridViewAdapter : public engine::ui::RecyclingGridView, public AdapterOperations<AdapterDataInfo<GridItemInfo>> {
public:
    using DataInfo = AdapterDataInfo<GridItemInfo>;
    using AdapterOperations::RemoveItems;

    void Setting(CreateGridItem createCallback, UpdateGridItem updateCallback);

    /// The same as InsertItem.
    void InsertItems(int index, int count) { InsertItem(index, count); }
    /// The full refresh of the grid; nothing before it has initialised.
    void Refresh(bool contentPanelEndEdgeStationary = false, bool keepVelocity = false);

    /// At once, not through the queue.
    void AddItemsAt(int index, std::vector<DataInfo> entries);
    void RemoveItemsFrom(int index, int count);

protected:
    void OnCellGroupCreated(engine::ui::CellGroupHolder& group, int groupIndex) override;
    void UpdateCellViewsHolder(engine::ui::CellHolder& cell) override;
    void ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                          bool keepVelocity) override;
    void RebuildLayoutDueToScrollViewSizeChange() override;
    void Start() override;
    void Update() override;

private:
    /// Runs the create callback for a cell entry without info; false when there is no such entry.
    bool EnsureCreated(int index);

    CreateGridItem _creatCallack;
    UpdateGridItem _updateCallback;
};

} // namespace game
