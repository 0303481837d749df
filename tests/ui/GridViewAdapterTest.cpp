/*
 * Checks how the grid adapter queues changes, binds its cells and reuses rows. The fixture hands
 * the grid two callbacks, one that supplies the entry and prototype for an index and one that
 * writes the label and records the index as bound. Requests made with SetItems, InsertItems and
 * RemoveItems wait for a frame, while AddItemsAt and RemoveItemsFrom act at once on a started
 * grid.
 */
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/list/GridViewAdapter.h"
#include "support/TestWorld.h"
#include "support/UiScene.h"

namespace {

using engine::ui::RectTransform;
using game::GridItem;
using game::GridItemInfo;
using game::GridViewAdapter;

/// A 400 x 500 grid of 100 x 100 cells (four to a row); every binding writes "Cell i" into the cell.
class GridViewAdapterTest : public testsupport::TestWorld {
protected:
    GridViewAdapterTest() {
        engine::SceneObject& canvas = testsupport::MakeCanvas();
        cell = &engine::ui::Prototype::Make(
            "Cell",
            [](RectTransform& root) {
                root.sizeDelta = {100, 100};
                root.gameObject().AddComponent<engine::ui::Image>();
                root.gameObject().AddComponent<engine::ui::Text>();
            },
            &canvas);
        grid = &testsupport::MakeScrollView(canvas, "Grid View", {400, 500}).AddComponent<GridViewAdapter>();
        grid->cellSize = {100, 100};
        grid->Setting(
            [this](int i, RectTransform*) {
                ++creates;
                GridItemInfo info;
                info.value0 = i;
                return GridItem{info, cell};
            },
            [this](int i, GridItemInfo&, RectTransform& c) -> std::optional<GridItemInfo> {
                // A set, so a cell that scrolls back and is bound again still counts once.
                bound.insert(i);
                c.gameObject().GetComponent<engine::ui::Text>()->text = "Cell " + std::to_string(i);
                return std::nullopt;
            });
    }
    // -1 means that the grid has no data yet, which differs from a list with 0 entries.
    int Count() const { return grid->Data() ? grid->Data()->Count() : -1; }

    RectTransform* cell = nullptr;
    GridViewAdapter* grid = nullptr;
    int creates = 0;
    std::set<int> bound;
};

TEST_F(GridViewAdapterTest, QueuedChangesApplyOnePerFrame) {
    // The three requests wait in a queue and the frames below take them in order: 10, then 10 + 2
    // = 12, then 12 - 1 = 11.
    grid->SetItems(10);
    grid->InsertItems(0, 2);
    grid->RemoveItems(0, 1);
    Frame();
    EXPECT_EQ(Count(), 10);
    EXPECT_EQ(grid->cellsCount(), 10);
    Frame();
    EXPECT_EQ(Count(), 12);
    Frame();
    EXPECT_EQ(Count(), 11);
    EXPECT_EQ(grid->cellsCount(), 11);
    EXPECT_EQ(grid->pendingOperations(), 0u);
}

TEST_F(GridViewAdapterTest, CellsAreBoundOnTheirOwnAndReusedWhileScrolling) {
    Frame();
    grid->SetItems(400);
    Frame();
    EXPECT_EQ(grid->cellsPerGroup(), 4);
    // Each step moves by exactly one row, so no row is jumped over.
    for (int step = 0; step < 95; ++step) { // 100 rows of 100, a viewport of 500: the end is at 9500
        grid->SetScrollPosition(grid->scrollPosition() + 100);
        Frame();
    }
    EXPECT_EQ(bound.size(), 400u); // every cell passed through the viewport and was bound
    // Five rows fill the viewport and a few spare ones are allowed; without reuse there would be
    // 100.
    EXPECT_LE(grid->liveRowCount(), 12); // groups, not cells
    engine::ui::CellHolder* last = grid->GetCellViewsHolderIfVisible(399);
    ASSERT_NE(last, nullptr);
    EXPECT_EQ(last->root->GetComponent<engine::ui::Text>()->text, "Cell 399");
}

TEST_F(GridViewAdapterTest, EntriesAddedOrRemovedDirectlyChangeTheGridAtOnce) {
    Frame();
    grid->SetItems(5);
    Frame();
    grid->AddItemsAt(0, std::vector<GridViewAdapter::DataInfo>(3));
    EXPECT_EQ(grid->cellsCount(), 8);
    // Eight entries are there, so from index 6 only two of the five asked for can go, which leaves
    // six.
    grid->RemoveItemsFrom(6, 5); // cut to the entries there are
    EXPECT_EQ(grid->cellsCount(), 6);
    EXPECT_EQ(Count(), 6);
}

TEST_F(GridViewAdapterTest, BeforeItStartsNothingIsBoundOrRefreshed) {
    // No Frame has run, so the grid has not started and each of these calls must do nothing.
    grid->Refresh();
    grid->UpdateVisibleCells();
    grid->AddItemsAt(0, std::vector<GridViewAdapter::DataInfo>(3)); // no entries yet
    EXPECT_TRUE(bound.empty());
    EXPECT_EQ(Count(), -1);
}

} // namespace
