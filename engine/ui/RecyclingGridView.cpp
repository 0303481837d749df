/*
 * Packs equal-sized cells into groups and lets the base list scroll, recycle and measure those
 * groups as its rows. Count changes arrive in cells, become a group count and go to the list as a
 * reset; the list then calls back to create and bind groups, and binding gives each cell its
 * index. groupCells_ ties the two levels together, as it sets how many cells a group is made with
 * and converts between cell and group indexes.
 */
#include "engine/ui/RecyclingGridView.h"

#include <algorithm>

#include "engine/ui/Prototype.h"
#include "engine/ui/ScrollRect.h"

namespace engine::ui {

int RecyclingGridView::cellsPerGroup() const {
    if (maxCellsPerGroup > 0) return maxCellsPerGroup;
    ScrollRect* s = scrollRect();
    if (!s) return 1;
    Axis across = orientation == Axis::Vertical ? Axis::Horizontal : Axis::Vertical;
    float room = Get(s->viewBounds().size(), across) -
                 (orientation == Axis::Vertical ? padding.horizontal() : padding.vertical());
    float step = Get(cellSize, across) + cellSpacing;
    // A row of n cells has n - 1 gaps, so one gap is added to the room before dividing: with room
    // 640, cells of 200 and spacing 20, 660 / 220 gives 3 where 640 / 220 would give 2. The 0.001
    // keeps an exact fit from being lost to rounding.
    int n = step > 0 ? static_cast<int>((room + cellSpacing + 0.001f) / step) : 1;
    return std::max(1, n);
}

// Rounds up so that a partly filled last group counts: 10 cells at 4 per group give 13 / 4 = 3.
int RecyclingGridView::GroupsFor(int cells) const { return (cells + groupCells_ - 1) / groupCells_; }

void RecyclingGridView::Start() {
    RecyclingListView::Start(); // finds the scroll view the group width depends on
    groupCells_ = cellsPerGroup();
}

std::unique_ptr<RowHolder> RecyclingGridView::CreateViewsHolder(int groupIndex) {
    RectTransform* c = content();
    if (!c) return nullptr;
    auto group = std::make_unique<CellGroupHolder>();
    group->itemIndex = groupIndex;
    RectTransform* made = nullptr;
    if (RectTransform* g = groupTemplate.get()) made = Prototype::Instantiate(*g, c->gameObject());
    RectTransform& root = made ? *made : CreateUiObject("Cell Group", &c->gameObject());
    group->templateName = root.gameObject().name();
    Vector2 size = root.sizeDelta;
    Set(size, orientation, Get(cellSize, orientation));
    root.sizeDelta = size;
    group->rect = &root;
    group->root = &root.gameObject();
    OnCellGroupCreated(*group, groupIndex);
    // Read after the hook has run, so a template set there already applies to this group.
    RectTransform* proto = cellTemplate.get();
    if (!proto) return group;
    bool vertical = orientation == Axis::Vertical;
    for (int k = 0; k < groupCells_; ++k) {
        RectTransform* cell = Prototype::Instantiate(*proto, root.gameObject());
        if (!cell) break;
        // Cells sit side by side from the group's start (the group is already inside the padding).
        float at = static_cast<float>(k) * (Get(cellSize, vertical ? Axis::Horizontal : Axis::Vertical) + cellSpacing);
        cell->anchorMin = cell->anchorMax = {0, 1};
        cell->pivot = {0, 1};
        cell->sizeDelta = cellSize;
        cell->anchoredPosition = vertical ? Vector2{at, 0} : Vector2{0, -at};
        auto holder = std::make_unique<CellHolder>();
        holder->rect = cell;
        holder->root = &cell->gameObject();
        group->cells.push_back(std::move(holder));
    }
    return group;
}

void RecyclingGridView::UpdateViewsHolder(RowHolder& holder) {
    auto* group = dynamic_cast<CellGroupHolder*>(&holder);
    if (!group) return;
    // Groups span the content across; their size along the axis is the cell's.
    for (size_t k = 0; k < group->cells.size(); ++k) {
        CellHolder& cell = *group->cells[k];
        if (!cell.root) continue;
        // With 4 cells per group and 10 cells, group 2 gets indexes 8 to 11: 8 and 9 are bound, 10
        // and 11 only hidden. Used cells are activated explicitly because a recycled group may
        // bring cells hidden earlier.
        cell.itemIndex = group->itemIndex * groupCells_ + static_cast<int>(k);
        bool used = cell.itemIndex < cells_;
        cell.root->SetActive(used);
        if (used) Guarded("UpdateCellViewsHolder", [&] { UpdateCellViewsHolder(cell); });
    }
}

void RecyclingGridView::ChangeItemsCount(ChangeMode mode, int count, int index, bool endEdge, bool keepVelocity) {
    count = std::max(0, count);
    switch (mode) {
    case ChangeMode::Reset: cells_ = count; break;
    case ChangeMode::Insert: cells_ += count; break;
    // Removes no more cells than lie from the index on: 10 cells, index 8 and count 5 leave 8.
    case ChangeMode::Remove: cells_ -= std::min(count, std::max(0, cells_ - std::clamp(index, 0, cells_))); break;
    }
    // Cells move between groups on every change: the groups are laid out and bound afresh.
    RecyclingListView::ChangeItemsCount(ChangeMode::Reset, GroupsFor(cells_), 0, endEdge, keepVelocity);
}

void RecyclingGridView::RebuildLayoutDueToScrollViewSizeChange() {
    int per = cellsPerGroup();
    if (per != groupCells_) {
        // Groups of another width: the old groups cannot be reused.
        DiscardRows();
        groupCells_ = per;
        // Calls the list's version by name, because the grid's override would take this group
        // count for a cell count.
        RecyclingListView::ChangeItemsCount(ChangeMode::Reset, GroupsFor(cells_), 0, false, false);
        return;
    }
    RecyclingListView::RebuildLayoutDueToScrollViewSizeChange();
}

CellHolder* RecyclingGridView::GetCellViewsHolderIfVisible(int cellIndex) const {
    if (cellIndex < 0 || cellIndex >= cells_) return nullptr;
    auto* group = dynamic_cast<CellGroupHolder*>(GetItemViewsHolderIfVisible(cellIndex / groupCells_));
    if (!group) return nullptr;
    auto k = static_cast<size_t>(cellIndex % groupCells_);
    // A group can hold fewer cells than groupCells_, for instance when it was made without a cell
    // template.
    return k < group->cells.size() ? group->cells[k].get() : nullptr;
}

void RecyclingGridView::UpdateVisibleCells() {
    for (int v = 0; v < visibleItemsCount(); ++v)
        if (RowHolder* h = GetItemViewsHolder(v)) UpdateViewsHolder(*h);
}

bool RecyclingGridView::IsCellEnabled(const CellHolder& cell) const {
    return cell.root && cell.root->activeInHierarchy() && cell.itemIndex >= 0 && cell.itemIndex < cells_;
}

} // namespace engine::ui
