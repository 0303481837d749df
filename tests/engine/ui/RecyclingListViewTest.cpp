/*
 * Checks a list that keeps rows for the visible items and rebinds them as it scrolls, resizes or
 * changes its data. The fixture builds viewport, mask, content and two row templates, then runs a
 * frame so that the list starts. TestList records what is created, bound and tapped, and the tests
 * compare this with the visible holders, their labels and their places on screen. Scroll positions
 * are distances from the content's start, so with tall rows alone item k starts at k * 100.
 */
#include "engine/ui/RecyclingListView.h"

#include <gtest/gtest.h>

#include "engine/ui/ListData.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "support/UiTouch.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

/// Rows of two templates (even items "Tall Row" 100 high, odd items "Short Row" 50 high when `mixed`),
/// each with a label and a button that reports its item.
class TestList : public RecyclingListView {
public:
    RectTransform* tall = nullptr;
    RectTransform* shortRow = nullptr;
    bool mixed = false;
    int created = 0;
    std::vector<int> bound;
    std::vector<int> tapped;

    // The condition binds before the choice: without `mixed` each item gets the tall row; with it
    // item 3 gets the short one and item 4 the tall one.
    const RectTransform& TemplateFor(int i) const { return mixed && i % 2 ? *shortRow : *tall; }
    static Text* Label(const RowHolder& h) { return h.root->GetComponentInChildren<Text>(); }

protected:
    std::unique_ptr<RowHolder> CreateViewsHolder(int i) override {
        ++created;
        auto h = MakeRowHolder(i, TemplateFor(i));
        RowHolder* raw = h.get();
        // Reads the index from the holder at tap time. A captured i would go on naming the item
        // the row was first made for after the row is reused. The raw pointer stays good when h is
        // returned, since moving a unique_ptr leaves the object where it is.
        h->root->GetComponent<Button>()->onClick.AddListener([this, raw] { tapped.push_back(raw->itemIndex); });
        return h;
    }
    void UpdateViewsHolder(RowHolder& h) override {
        bound.push_back(h.itemIndex);
        Label(h)->text = "Row " + std::to_string(h.itemIndex);
    }
    // Keeps a row from being reused for an item of the other template, which the test with mixed
    // rows checks by name.
    bool IsRecyclable(const RowHolder& h, int i) const override {
        return h.templateName == TemplateFor(i).gameObject().name();
    }
};

RectTransform& RowTemplate(SceneObject& parent, const std::string& name, float height) {
    return Prototype::Make(
        name,
        [height](RectTransform& root) {
            root.sizeDelta = {400, height};
            auto& image = root.gameObject().AddComponent<Image>();
            root.gameObject().AddComponent<Button>().targetGraphic = &image;
            auto& label = CreateUiObject("Label", &root.gameObject());
            label.StretchToParent();
            label.gameObject().AddComponent<Text>();
        },
        &parent);
}

/// A 400 x 500 viewport at the screen centre (its top at y = 790).
class RecyclingListViewTest : public testsupport::TestWorld {
protected:
    RecyclingListViewTest() {
        auto& view = uitest::MakePanel(canvas.gameObject(), "Scroll View", {0, 0}, {400, 500});
        view.gameObject().AddComponent<Image>();
        view.gameObject().AddComponent<RectMask2D>();
        auto& content = CreateUiObject("Content", &view.gameObject());
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->content = &content;
        list = &view.gameObject().AddComponent<TestList>();
        list->tall = &RowTemplate(canvas.gameObject(), "Tall Row", 100);
        list->shortRow = &RowTemplate(canvas.gameObject(), "Short Row", 50);
        Frame(); // starts
    }
    std::vector<int> VisibleItems() const {
        std::vector<int> out;
        for (int k = 0; k < list->visibleItemsCount(); ++k) out.push_back(list->GetItemViewsHolder(k)->itemIndex);
        return out;
    }

    Canvas& canvas = uitest::MakeCanvas("Popup Canvas");
    ScrollRect* scroll;
    TestList* list;
};

TEST_F(RecyclingListViewTest, OnlyTheVisibleRowsExistAndScrollingReusesThem) {
    ASSERT_TRUE(list->isInitialized());
    list->ResetItems(1000);
    EXPECT_EQ(VisibleItems(), (std::vector<int>{0, 1, 2, 3, 4}));
    EXPECT_EQ(list->created, 5);
    EXPECT_FLOAT_EQ(list->contentSize(), 100000);
    EXPECT_EQ(TestList::Label(*list->GetItemViewsHolder(4))->text, "Row 4");

    list->SetScrollPosition(1234);
    // 1234 lies inside item 12 and the viewport ends at 1734, inside item 17, so six rows are
    // partly or fully in view.
    EXPECT_EQ(VisibleItems(), (std::vector<int>{12, 13, 14, 15, 16, 17}));
    RowHolder& h = *list->GetItemViewsHolder(0);
    EXPECT_EQ(TestList::Label(h)->text, "Row 12");
    EXPECT_NEAR(h.rect->worldRect().yMax(), 790 + 34, 0.01f) << "item 12 starts 34 above the viewport";

    // Steps of 37 are shorter than a row, so rows come in one at a time. Six rows can be visible
    // at once; the limit leaves room for four spares.
    for (float p = 0; p <= list->contentSize(); p += 37) {
        list->SetScrollPosition(p);
        ASSERT_LE(list->liveRowCount(), 6 + 4);
    }
    EXPECT_LE(list->created, 10);
    EXPECT_EQ(VisibleItems().back(), 999);
}

TEST_F(RecyclingListViewTest, RowsOfTwoTemplatesAreNeverMixedAndSizeByTheirTemplate) {
    list->mixed = true;
    list->ResetItems(100);
    EXPECT_FLOAT_EQ(list->itemStart(2), 150);
    EXPECT_GT(list->contentSize(), 7500) << "rows not made yet count with the default size";
    // The bound is read again each turn, because the content shrinks from its estimate as short
    // rows get made.
    for (float p = 0; p < list->contentSize(); p += 45) {
        list->SetScrollPosition(p);
        for (int k = 0; k < list->visibleItemsCount(); ++k) {
            RowHolder* h = list->GetItemViewsHolder(k);
            ASSERT_EQ(h->templateName, h->itemIndex % 2 ? "Short Row" : "Tall Row") << h->itemIndex;
            ASSERT_EQ(h->root->name(), h->templateName);
        }
    }
    EXPECT_FLOAT_EQ(list->contentSize(), 50 * 100 + 50 * 50) << "every row made once: all sizes are their own";
}

TEST_F(RecyclingListViewTest, ARequestedSizeMovesTheRowsBelowAndKeepsTheViewWhenAbove) {
    list->ResetItems(50);
    list->RequestChangeItemSizeAndUpdateLayout(1, 250);
    // 50 * 100 with one row grown by 150 gives 5150. Item 3 now starts at 450 and is the last to
    // reach into the 500 high viewport.
    EXPECT_FLOAT_EQ(list->contentSize(), 5150);
    EXPECT_FLOAT_EQ(list->itemStart(2), 350);
    EXPECT_EQ(VisibleItems(), (std::vector<int>{0, 1, 2, 3}));
    EXPECT_FLOAT_EQ(list->GetItemViewsHolder(1)->rect->rect().height, 250);

    list->SetScrollPosition(1000);
    int first = VisibleItems().front();
    float top = list->GetItemViewsHolder(0)->rect->worldRect().yMax();
    // Item 0 grows by 200 out of sight, so the scroll position must grow by the same 200 or the
    // visible rows would jump.
    list->RequestChangeItemSizeAndUpdateLayout(0, 300); // above the viewport
    EXPECT_FLOAT_EQ(list->scrollPosition(), 1200);
    EXPECT_EQ(VisibleItems().front(), first);
    EXPECT_FLOAT_EQ(list->GetItemViewsHolder(0)->rect->worldRect().yMax(), top) << "nothing visible moved";
}

TEST_F(RecyclingListViewTest, InsertsAndRemovesRebindTheVisibleRowsThroughTheData) {
    ListData<std::string> data(*list);
    data.ResetItems({"a", "b", "c"});
    EXPECT_EQ(VisibleItems(), (std::vector<int>{0, 1, 2}));
    // Cleared so that the record holds just what the insertion binds: all four rows, as each old
    // item has a new index.
    list->bound.clear();
    data.InsertOne(0, "z");
    EXPECT_EQ(data.Count(), 4);
    EXPECT_EQ(data[0], "z");
    EXPECT_EQ(list->itemsCount(), 4);
    EXPECT_EQ(list->bound, (std::vector<int>{0, 1, 2, 3}));
    // Asks for 10 items where 3 follow the first; the count is cut to what is there.
    data.RemoveItems(1, 10);
    EXPECT_EQ(data.Count(), 1);
    EXPECT_EQ(VisibleItems(), (std::vector<int>{0}));
    data.List().push_back("y");
    data.NotifyListChangedExternally();
    EXPECT_EQ(list->itemsCount(), 2);
    list->ResetItems(0);
    EXPECT_EQ(list->visibleItemsCount(), 0);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 0);
}

TEST_F(RecyclingListViewTest, ScrollToPutsAnItemAtTheTopAndSmoothScrollGetsThereOnRealTime) {
    list->ResetItems(30);
    list->ScrollTo(10);
    EXPECT_EQ(VisibleItems().front(), 10);
    // Item 29 starts at 2900, but 3000 - 500 = 2500 is the furthest offset that still fills the
    // viewport.
    list->ScrollTo(29);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 2500) << "no further than the end";
    bool done = false;
    list->SmoothScrollTo(5, 0.3f, 0, 0, [&] { done = true; });
    Frame();
    EXPECT_TRUE(list->isSmoothScrolling());
    EXPECT_GT(list->scrollPosition(), 500);
    // With the clock stopped the scroll must still finish, so it may not run on scaled time.
    Time::SetTimeScale(0);
    Advance(0.4);
    Time::SetTimeScale(1);
    EXPECT_TRUE(done);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 500);
}

TEST_F(RecyclingListViewTest, AFingerDragsTheListAndTapsTheRowItTouches) {
    list->ResetItems(100);
    testsupport::DragFromTo({960, 400}, {960, 700}, 10);
    EXPECT_FLOAT_EQ(list->scrollPosition(), 300);
    EXPECT_EQ(VisibleItems().front(), 3);
    EXPECT_TRUE(list->tapped.empty());
    // Ends any movement left from the drag, so that the row under the tap is the expected one: 300
    // + 150 = 450 lies in item 4.
    scroll->StopMovement();
    testsupport::TapAt({960, 790 - 150}); // the second visible row
    EXPECT_EQ(list->tapped, std::vector<int>{4});
}

} // namespace
