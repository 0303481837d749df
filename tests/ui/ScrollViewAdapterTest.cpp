/*
 * Exercises a list adapter that shows many items through a few reused rows. Two callbacks feed it:
 * one gives each new entry its info and row template, the other writes an item into a row and may
 * ask for another size. Changes to the items and animated moves are queued and applied one per
 * frame, so the tests run frames between a call and its check. The fixture records what the
 * callbacks were asked to do, and the tests compare that with the rows in view.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>
#include <vector>

#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "engine/ui/Prototype.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/ui/list/ScrollViewAdapter.h"
#include "support/TestWorld.h"
#include "support/UiScene.h"

namespace {

using engine::ui::RectTransform;
using game::ScrollItemInfo;
using game::ScrollViewAdapter;

// The height is captured by value, so the builder does not lean on this call's own variables
// whenever it runs.
RectTransform& RowTemplate(engine::SceneObject& parent, const std::string& name, float height) {
    return engine::ui::Prototype::Make(
        name,
        [height](RectTransform& root) {
            root.sizeDelta = {400, height};
            root.gameObject().AddComponent<engine::ui::Image>();
            auto& label = engine::ui::CreateUiObject("Label", &root.gameObject());
            label.StretchToParent();
            label.gameObject().AddComponent<engine::ui::Text>();
        },
        &parent);
}

/// A 400 x 500 list whose screen uses "Tall Row" (100) for even items and, when mixed, "Short Row" (50)
/// for odd ones; every binding writes "Row i" into the row's label.
class ScrollViewAdapterTest : public testsupport::TestWorld {
protected:
    ScrollViewAdapterTest() {
        engine::SceneObject& canvas = testsupport::MakeCanvas();
        tall = &RowTemplate(canvas, "Tall Row", 100);
        shortRow = &RowTemplate(canvas, "Short Row", 50);
        list = &testsupport::MakeScrollView(canvas, "Scroll View", {400, 500}).AddComponent<ScrollViewAdapter>();
        list->Setting(
            [this](int i) {
                ++creates;
                ScrollItemInfo info;
                // The index at creation is kept in the entry's info, so an entry can still be
                // recognised after inserts and removals have moved it.
                info.value0 = i;
                return std::make_pair(std::optional<ScrollItemInfo>(info), &TemplateFor(i));
            },
            [this](int i, ScrollItemInfo& info, RectTransform& row) -> std::optional<ScrollItemInfo> {
                bound.push_back(i);
                row.gameObject().GetComponentInChildren<engine::ui::Text>()->text = "Row " + std::to_string(i);
                // An entry in sizes makes the binding return a copy of the info with that size.
                // Returning nothing leaves the row's size as it is.
                if (sizes.contains(i)) {
                    ScrollItemInfo sized = info;
                    sized.size = sizes[i];
                    return sized;
                }
                return std::nullopt;
            });
    }
    RectTransform& TemplateFor(int i) const { return mixed && i % 2 ? *shortRow : *tall; }
    std::vector<int> Visible() const {
        std::vector<int> out;
        for (int k = 0; k < list->visibleItemsCount(); ++k) out.push_back(list->GetItemViewsHolder(k)->itemIndex);
        return out;
    }
    // Gives -1 while the adapter has no data at all, which tells that state apart from an empty
    // list.
    int DataCount() const { return list->Data() ? list->Data()->Count() : -1; }

    RectTransform* tall = nullptr;
    RectTransform* shortRow = nullptr;
    ScrollViewAdapter* list = nullptr;
    bool mixed = false;
    int creates = 0;
    std::vector<int> bound;
    std::map<int, float> sizes;
};

TEST_F(ScrollViewAdapterTest, OperationsQueuedBeforeTheStartWaitAndApplyOnePerFrame) {
    list->SetItems(30);
    list->MoveTo(25, true, 0.3f);
    list->UpdateVisibleItems(); // not initialised: nothing
    EXPECT_TRUE(bound.empty());
    EXPECT_EQ(DataCount(), -1);

    // The first frame starts the adapter and applies just the item count; the move stays queued.
    // It could not run earlier, as there would be no item 25 to go to.
    Frame();
    EXPECT_EQ(DataCount(), 30);
    EXPECT_FALSE(list->isSmoothScrolling());
    EXPECT_EQ(list->pendingOperations(), 1u);
    Frame();
    EXPECT_TRUE(list->isSmoothScrolling());
    // The move lasts 0.3 s, so 0.4 s sees it finished. By row heights alone item 25 lies at 2500,
    // which is also the furthest that 30 rows of 100 can scroll in a view of 500.
    Advance(0.4);
    EXPECT_FALSE(list->isSmoothScrolling());
    EXPECT_EQ(Visible().front(), 25);
}

// The second reset neither replaces nor merges with the first, so the count of 10 is really in
// force for a frame before 4 takes over.
TEST_F(ScrollViewAdapterTest, TwoResetsInOneFrameHoldTheFirstCountForOneFrame) {
    Frame();
    list->SetItems(10);
    list->SetItems(4);
    Frame();
    EXPECT_EQ(DataCount(), 10);
    Frame();
    EXPECT_EQ(DataCount(), 4);
    EXPECT_EQ(list->itemsCount(), 4);
}

TEST_F(ScrollViewAdapterTest, AddInsertAndRemoveChangeTheEntriesInQueueOrder) {
    Frame();
    list->SetItems(3);
    list->AddItem(2);
    list->InsertItem(0, 1);
    list->RemoveItems(1, 2);
    // Four queued operations need four frames at 60 per second. By creation index the entries go 0
    // 1 2, then 0 1 2 3 4, then new 0 1 2 3 4, and removing two from position 1 leaves new 2 3 4.
    Advance(4.0 / 60);
    EXPECT_EQ(DataCount(), 4);
    EXPECT_EQ(list->itemsCount(), 4);
    // infos travel with their entries: the last entry is the one made as item 4 before the insert
    EXPECT_EQ((*list->Data())[3].itemInfo->value0, 4);
    EXPECT_EQ((*list->Data())[1].itemInfo->value0, 2);
}

TEST_F(ScrollViewAdapterTest, ScrollingEndToEndReusesAFewRowsAndBindsEachItem) {
    Frame();
    list->SetItems(1000);
    Frame();
    int startCreates = creates;
    EXPECT_GT(startCreates, 0);
    // The 400 steps of 250 cover 100000, the full height of 1000 rows of 100, so the end is
    // reached. A step is half the view's height, so no item can be jumped over without being
    // shown.
    for (int step = 0; step < 400; ++step) {
        list->SetScrollPosition(list->scrollPosition() + 250);
        Frame();
    }
    EXPECT_EQ(Visible().back(), 999);
    EXPECT_LE(list->liveRowCount(), 12);
    for (int k = 0; k < list->visibleItemsCount(); ++k) {
        auto* h = list->GetItemViewsHolder(k);
        // A reused row still carries its former text until it is bound again, so a label that
        // differs from its index would reveal a skipped binding.
        EXPECT_EQ(h->root->GetComponentInChildren<engine::ui::Text>()->text, "Row " + std::to_string(h->itemIndex));
    }
    // every item was bound on its way through the viewport
    std::vector<int> seen = bound;
    // Items are bound again when rows come back into view, so repeats are dropped before counting.
    std::sort(seen.begin(), seen.end());
    seen.erase(std::unique(seen.begin(), seen.end()), seen.end());
    EXPECT_EQ(seen.size(), 1000u);
}

TEST_F(ScrollViewAdapterTest, RowsAreReusedOnlyForItemsOfTheSameTemplate) {
    mixed = true;
    Frame();
    list->SetItems(200);
    Frame();
    for (int step = 0; step < 60; ++step) {
        list->SetScrollPosition(list->scrollPosition() + 130);
        Frame();
        for (int k = 0; k < list->visibleItemsCount(); ++k) {
            auto* h = list->GetItemViewsHolder(k);
            // Tall and short rows alternate here. A short row handed to an even item would have
            // the wrong height, so reuse has to match by template name.
            ASSERT_EQ(h->templateName, TemplateFor(h->itemIndex).gameObject().name()) << h->itemIndex;
        }
    }
}

TEST_F(ScrollViewAdapterTest, ARequestedSizeIsAppliedOnceUntilTheCountChanges) {
    sizes[0] = 250;
    Frame();
    list->SetItems(5);
    Frame();
    EXPECT_EQ(list->itemSize(0), 250.0f);
    EXPECT_EQ((*list->Data())[0].bkSize, 250.0f);

    // a size changed behind the adapter's back shows whether a binding resizes again
    list->RequestChangeItemSizeAndUpdateLayout(0, 120);
    list->UpdateVisibleItems();
    Advance(0.2);
    EXPECT_EQ(list->itemSize(0), 120.0f);

    // Setting the items again lifts the block even though the count is 5 as before, and the
    // binding's 250 is applied once more.
    list->SetItems(5);
    Advance(0.2);
    EXPECT_EQ(list->itemSize(0), 250.0f);
}

TEST_F(ScrollViewAdapterTest, UpdateVisibleItemsRebindsTheVisibleRowsInOrder) {
    Frame();
    list->SetItems(20);
    Frame();
    // Bindings from the first layout are dropped, so the record holds the refresh alone. No frame
    // is run afterwards: once the adapter has started, this call binds at once.
    bound.clear();
    list->UpdateVisibleItems();
    EXPECT_EQ(bound, Visible());
}

TEST_F(ScrollViewAdapterTest, AMissingRowTemplateIsAnErrorNotACrash) {
    // Replaces the fixture's callbacks before the first frame. With no template no row can be
    // made, yet the entries are still counted.
    list->Setting([](int) { return std::make_pair(std::optional<ScrollItemInfo>(), (RectTransform*)nullptr); },
                  [](int, ScrollItemInfo&, RectTransform&) { return std::optional<ScrollItemInfo>(); });
    Frame();
    list->SetItems(3);
    Frame();
    EXPECT_EQ(list->visibleItemsCount(), 0);
    EXPECT_EQ(DataCount(), 3);
}

} // namespace
