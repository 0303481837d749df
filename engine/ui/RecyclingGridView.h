// The recycling grid: cells of one size in groups (a row of cells in a vertical grid, a column in a
// horizontal one) on the recycling list. Only the visible groups exist; each cell is bound on its own.
// Counts and indexes given to this view are of cells; the underlying list counts groups.
#pragma once

#include <memory>
#include <vector>

#include "engine/ui/RecyclingListView.h"

namespace engine::ui {

struct CellHolder {
    virtual ~CellHolder() = default;
    Ref<SceneObject> root;
    RectTransform* rect = nullptr;
    int itemIndex = -1;
};

struct CellGroupHolder : RowHolder {
    std::vector<std::unique_ptr<CellHolder>> cells;
};

class RecyclingGridView : public RecyclingListView {
public:
    Vector2 cellSize{200, 200};
    /// Space between the cells of a group (the list's spacing separates the groups).
    float cellSpacing = 0;
    /// Cells per group; 0 or less: as many as fit across the viewport.
    int maxCellsPerGroup = 0;
    /// The prototype every cell is copied from.
    Ref<RectTransform> cellTemplate;
    /// The prototype a group's own object is copied from; none: a plain object "Cell Group".
    Ref<RectTransform> groupTemplate;

    int cellsCount() const { return cells_; }
    /// The number of cells in a group now.
    int cellsPerGroup() const;
    CellHolder* GetCellViewsHolderIfVisible(int cellIndex) const;
    /// Binds every visible cell again.
    void UpdateVisibleCells();
    bool IsCellEnabled(const CellHolder& cell) const;

protected:
    /// A new group is being made for a group index, before its cells (a derived view may set the cell
    /// template here).
    virtual void OnCellGroupCreated(CellGroupHolder& group, int groupIndex) {}
    /// Shows the cell's item.
    virtual void UpdateCellViewsHolder(CellHolder& cell) = 0;

    std::unique_ptr<RowHolder> CreateViewsHolder(int groupIndex) final;
    void UpdateViewsHolder(RowHolder& holder) final;
    bool IsRecyclable(const RowHolder&, int) const final { return true; }
    /// Counts and indexes in cells.
    void ChangeItemsCount(ChangeMode mode, int count, int index, bool contentPanelEndEdgeStationary,
                          bool keepVelocity) override;
    void RebuildLayoutDueToScrollViewSizeChange() override;
    void Start() override;

private:
    int GroupsFor(int cells) const;
    int cells_ = 0;
    int groupCells_ = 1; // cells per group the rows were made with
};

} // namespace engine::ui
