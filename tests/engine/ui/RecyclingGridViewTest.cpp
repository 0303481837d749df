/*
 * Checks a grid that lays its cells out in rows and reuses those rows while scrolling. The fixture
 * builds the viewport, the content and a cell template, then runs a frame before a test sets any
 * items. TestGrid writes a cell's index into its label, so the tests can read from the labels
 * which cells were really bound. Two counts run side by side: cellsCount() counts cells,
 * itemsCount() the rows that hold them.
 */
#include "engine/ui/RecyclingGridView.h"

#include <gtest/gtest.h>

#include "engine/ui/Prototype.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class TestGrid : public RecyclingGridView {
public:
    std::vector<int> groupsMade;
    std::vector<int> bound;

protected:
    void OnCellGroupCreated(CellGroupHolder&, int groupIndex) override { groupsMade.push_back(groupIndex); }
    void UpdateCellViewsHolder(CellHolder& cell) override {
        bound.push_back(cell.itemIndex);
        cell.root->GetComponent<Text>()->text = std::to_string(cell.itemIndex);
    }
};

/// A 400 x 500 viewport at the screen centre; cells of 180 x 100 with 20 between them: two per row.
class RecyclingGridViewTest : public testsupport::TestWorld {
protected:
    RecyclingGridViewTest() {
        view = &uitest::MakePanel(canvas.gameObject(), "Grid View", {0, 0}, {400, 500});
        auto& content = CreateUiObject("Content", &view->gameObject());
        view->gameObject().AddComponent<ScrollRect>().content = &content;
        grid = &view->gameObject().AddComponent<TestGrid>();
        grid->cellSize = {180, 100};
        grid->cellSpacing = 20;
        grid->cellTemplate = &Prototype::Make(
            "Cell", [](RectTransform& root) { root.gameObject().AddComponent<Text>(); }, &canvas.gameObject());
        Frame();
    }
    // Reads the labels in index order, leaving out cells without a live holder and cells that are
    // switched off.
    std::vector<std::string> Shown() const {
        std::vector<std::string> out;
        for (int i = 0; i < grid->cellsCount(); ++i)
            if (CellHolder* c = grid->GetCellViewsHolderIfVisible(i); c && grid->IsCellEnabled(*c))
                out.push_back(c->root->GetComponent<Text>()->text);
        return out;
    }

    Canvas& canvas = uitest::MakeCanvas("Popup Canvas");
    RectTransform* view;
    TestGrid* grid;
};

TEST_F(RecyclingGridViewTest, CellsFillTheRowsThatFitAndTheLastRowShowsOnlyItsCells) {
    // Two cells fit since 2 * 180 + 20 = 380 is within 400, while a third would need 580.
    EXPECT_EQ(grid->cellsPerGroup(), 2);
    grid->ResetItems(9);
    EXPECT_EQ(grid->itemsCount(), 5) << "five rows of two";
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "1", "2", "3", "4", "5", "6", "7", "8"}));
    CellHolder* last = grid->GetCellViewsHolderIfVisible(8);
    ASSERT_NE(last, nullptr);
    Rect r = last->rect->worldRect();
    EXPECT_NEAR(r.x, 760, 0.01f);
    // Cell 8 opens row 4, which starts 4 * 100 below the viewport's top at 790: the spacing of 20
    // does not come between rows.
    EXPECT_NEAR(r.yMax(), 790 - 400, 0.01f);
    CellHolder* second = grid->GetCellViewsHolderIfVisible(1);
    EXPECT_NEAR(second->rect->worldRect().x, 760 + 200, 0.01f);
}

TEST_F(RecyclingGridViewTest, ScrollingReusesRowsAndCountChangesRebindTheCells) {
    grid->ResetItems(100);
    size_t made = grid->groupsMade.size();
    EXPECT_EQ(made, 5u);
    // Row 20 is now at the top and holds cells 40 and 41.
    grid->SetScrollPosition(2000);
    EXPECT_EQ(grid->GetCellViewsHolderIfVisible(40)->root->GetComponent<Text>()->text, "40");
    EXPECT_EQ(grid->GetCellViewsHolderIfVisible(0), nullptr);
    EXPECT_LE(grid->groupsMade.size(), made + 1);
    // The arguments count cells, not rows. The old offset of 2000 lies far beyond the three rows
    // that are left, so the view has to come back to the start.
    grid->RemoveItems(0, 95);
    EXPECT_EQ(grid->cellsCount(), 5);
    EXPECT_EQ(Shown(), (std::vector<std::string>{"0", "1", "2", "3", "4"}));
    grid->InsertItems(5, 2);
    EXPECT_EQ(grid->cellsCount(), 7);
}

TEST_F(RecyclingGridViewTest, AWiderViewportMakesWiderRows) {
    grid->ResetItems(12);
    view->sizeDelta = {800, 500};
    // The new width is taken up in a frame: four cells need 4 * 180 + 3 * 20 = 780 of the 800.
    Frame();
    EXPECT_EQ(grid->cellsPerGroup(), 4);
    EXPECT_EQ(grid->itemsCount(), 3);
    EXPECT_EQ(Shown().size(), 12u);
    grid->maxCellsPerGroup = 3;
    EXPECT_EQ(grid->cellsPerGroup(), 3);
}

TEST_F(RecyclingGridViewTest, GroupsAreCopiedFromTheGroupTemplateWhenThereIsOne) {
    grid->groupTemplate = &Prototype::Make("Row Of Cells", {}, &canvas.gameObject());
    grid->ResetItems(4);
    RowHolder* first = grid->GetItemViewsHolder(0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->root->name(), "Row Of Cells");
    EXPECT_EQ(first->root->childCount(), 2u);
    EXPECT_FLOAT_EQ(first->rect->rect().height, 100);
}

} // namespace
