/*
 * Places panels under layout groups and compares their world rectangles with positions worked out
 * by hand, then counts how often a layout is read and run. A layout pass comes from Frame or
 * Canvas::ForceUpdateCanvases, so children take their new places only after one of them. The later
 * tests use columns that count: `looks` rises when a group's inputs are read and `runs` when it
 * places its children. Together they pin the rule that idle canvases and hidden screens are not
 * read and that one change gives one run. World y grows upwards, so a stack goes down from the
 * box's top.
 */
#include "engine/ui/LayoutGroup.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class LayoutTest : public testsupport::TestWorld {
protected:
    Canvas& canvas = uitest::MakeCanvas("Main Canvas");
    /// A 1000 x 600 box at the canvas centre: its top-left corner is at (460, 840) on a 1920 x 1080 screen.
    RectTransform& box = uitest::MakePanel(canvas.gameObject(), "Box", {0, 0}, {1000, 600});

    // The items start at the box's centre, so any other place they end up in comes from the layout
    // group. Names restart at Item0 on each call.
    std::vector<RectTransform*> Children(int n, Vector2 size) {
        std::vector<RectTransform*> out;
        for (int i = 0; i < n; ++i)
            out.push_back(&uitest::MakePanel(box.gameObject(), "Item" + std::to_string(i), {0, 0}, size));
        return out;
    }
    static Vector2 TopLeft(const RectTransform& rt) {
        Rect r = rt.worldRect();
        return {r.x, r.yMax()};
    }
};

TEST_F(LayoutTest, VerticalGroupStacksWithPaddingAndSpacingAndSkipsInactiveChildren) {
    auto& v = box.gameObject().AddComponent<VerticalLayoutGroup>();
    // Left comes first and top third: the first item starts at 460 + 10 and 840 - 20. The inactive
    // item takes neither height nor spacing, so the third starts at 820 - 100 - 5 = 715.
    v.padding = {10, 0, 20, 0};
    v.spacing = 5;
    auto items = Children(3, {200, 100});
    items[1]->gameObject().SetActive(false);
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(*items[0]), Vector2(470, 820));
    EXPECT_EQ(TopLeft(*items[2]), Vector2(470, 715));
    EXPECT_FLOAT_EQ(v.preferredSize().y, 20 + 100 + 5 + 100);
}

TEST_F(LayoutTest, HorizontalGroupAlignsAndControlledChildrenExpand) {
    auto& h = box.gameObject().AddComponent<HorizontalLayoutGroup>();
    h.childAlignment = TextAnchor::MiddleRight;
    h.spacing = 10;
    auto items = Children(2, {100, 50});
    Canvas::ForceUpdateCanvases();
    // 210 wide block at the right edge, centred vertically.
    EXPECT_EQ(TopLeft(*items[0]), Vector2(460 + 790, 840 - 275));
    EXPECT_EQ(TopLeft(*items[1]), Vector2(460 + 900, 840 - 275));

    // With the width controlled and expanded, the children share what spacing leaves: (1000 - 10)
    // / 2 = 495 each, so the second starts at 495 + 10 = 505. Alignment no longer matters, as no
    // space is left over.
    h.childControlWidth = h.childForceExpandWidth = true;
    h.childControlHeight = h.childForceExpandHeight = true;
    Canvas::ForceUpdateCanvases();
    EXPECT_FLOAT_EQ(items[0]->rect().width, 495);
    EXPECT_FLOAT_EQ(items[1]->rect().height, 600);
    EXPECT_EQ(TopLeft(*items[1]), Vector2(460 + 505, 840));
}

TEST_F(LayoutTest, GridFillsRowsOfWhatFitsOrAFixedColumnCount) {
    auto& g = box.gameObject().AddComponent<GridLayoutGroup>();
    g.cellSize = {300, 100};
    g.spacing = {20, 10};
    auto items = Children(5, {1, 1});
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(g.GridSize(5), std::make_pair(3, 2)); // 3 * 300 + 2 * 20 = 940 fits in 1000
    // Column 2, counted from 0, starts at 2 * (300 + 20) = 640. The fourth item wraps to the
    // second row at 840 - (100 + 10) = 730.
    EXPECT_EQ(TopLeft(*items[2]), Vector2(460 + 640, 840));
    EXPECT_EQ(TopLeft(*items[3]), Vector2(460, 730));
    EXPECT_EQ(items[4]->rect().size(), Vector2(300, 100));

    g.constraint = GridLayoutGroup::Constraint::FixedColumnCount;
    g.constraintCount = 2;
    g.startAxis = Axis::Horizontal;
    Canvas::ForceUpdateCanvases();
    EXPECT_EQ(TopLeft(*items[2]), Vector2(460, 730));
    EXPECT_FLOAT_EQ(g.preferredSize().y, 3 * 100 + 2 * 10);
}

TEST_F(LayoutTest, AFitterSizesTheContentOfAListAndNestedGroupsComeFirst) {
    auto& list = uitest::MakePanel(box.gameObject(), "Content", {0, 0}, {1000, 0});
    // Anchored to the top edge with the pivot on it, the list grows downwards: its top stays at
    // 840 whatever height the fitter gives it.
    list.anchorMin = {0, 1};
    list.anchorMax = {1, 1};
    list.pivot = {0.5f, 1};
    list.sizeDelta = {0, 0};
    auto& v = list.gameObject().AddComponent<VerticalLayoutGroup>();
    v.spacing = 10;
    list.gameObject().AddComponent<ContentSizeFitter>().verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    // One row is itself a fitted row of two cells.
    auto& row = uitest::MakePanel(list.gameObject(), "Row", {0, 0}, {0, 0});
    auto& h = row.gameObject().AddComponent<HorizontalLayoutGroup>();
    // The third and fourth paddings are top and bottom: 80 + 5 + 5 = 90 high, while two cells of
    // 80 make it 160 wide.
    h.padding = {0, 0, 5, 5};
    auto& fit = row.gameObject().AddComponent<ContentSizeFitter>();
    fit.horizontalFit = fit.verticalFit = ContentSizeFitter::FitMode::PreferredSize;
    uitest::MakePanel(row.gameObject(), "Cell", {0, 0}, {80, 80});
    uitest::MakePanel(row.gameObject(), "Cell", {0, 0}, {80, 80});
    uitest::MakePanel(list.gameObject(), "Plain", {0, 0}, {100, 40});
    Frame(); // layouts run each frame
    EXPECT_EQ(row.rect().size(), Vector2(160, 90));
    // The list can only get this height if the row was fitted before it; with the row still at
    // height 0 it would come to 50.
    EXPECT_FLOAT_EQ(list.rect().height, 90 + 10 + 40);
    EXPECT_FLOAT_EQ(list.worldRect().yMax(), 840);
    // A taller cell reaches the list through the row within the same frame.
    row.gameObject().GetChild(0)->GetComponent<RectTransform>()->sizeDelta = {80, 120};
    Frame();
    EXPECT_EQ(row.rect().size(), Vector2(160, 130));
    EXPECT_FLOAT_EQ(list.rect().height, 130 + 10 + 40);
}

// A column that counts how often it lays out.
class CountingColumn : public VerticalLayoutGroup {
public:
    int runs = 0;
    // Counts and then lays out through the base class, so the column still places its children.
    void SetLayout() override {
        ++runs;
        VerticalLayoutGroup::SetLayout();
    }
};

TEST_F(LayoutTest, ALayoutRunsAgainOnlyWhenWhatItReadsOrWritesChanged) {
    auto& column = box.gameObject().AddComponent<CountingColumn>();
    column.childControlWidth = true;
    auto items = Children(2, {200, 100});
    auto& label = items[1]->gameObject().AddComponent<Text>();
    label.text = "ab";
    Frame();
    Frame();
    Frame();
    EXPECT_EQ(column.runs, 1) << "nothing changed after the first frame";

    struct Step {
        const char* what;
        std::function<void()> change;
        std::function<void()> check;
    };
    // The steps run in this order on one column and each starts from what the last one left, so
    // the expected numbers build up: the spacing of 10 set early still counts in 100 + 10 = 110
    // for the added child. The step that destroys items[1] has to come after those that touch it
    // or its label, since neither may be used from then on.
    const std::vector<Step> steps = {
        {"a child's height", [&] { items[0]->sizeDelta = {200, 150}; },
         [&] { EXPECT_EQ(TopLeft(*items[1]).y, 840 - 150); }},
        {"a child moved by hand", [&] { items[1]->anchoredPosition = {300, -300}; },
         [&] { EXPECT_EQ(TopLeft(*items[1]), Vector2(460, 690)); }},
        {"the spacing", [&] { column.spacing = 10; }, [&] { EXPECT_EQ(TopLeft(*items[1]).y, 840 - 160); }},
        {"a child's text", [&] { label.text = "abcdef"; },
         [&] { EXPECT_FLOAT_EQ(items[1]->rect().width, label.preferredWidth()); }},
        {"a child hidden", [&] { items[0]->gameObject().SetActive(false); },
         [&] { EXPECT_EQ(TopLeft(*items[1]).y, 840); }},
        {"a child added", [&] { Children(1, {50, 50}); },
         [&] { EXPECT_EQ(TopLeft(*box.gameObject().GetChild(2)->GetComponent<RectTransform>()).y, 840 - 110); }},
        {"the group's own rectangle", [&] { box.StretchToParent(); }, [&] { EXPECT_EQ(TopLeft(*items[1]).y, 1080); }},
        {"a child's layout element", [&] { items[1]->gameObject().AddComponent<LayoutElement>().preferredWidth = 70; },
         [&] { EXPECT_FLOAT_EQ(items[1]->rect().width, 70); }},
        {"its preferred width", [&] { items[1]->GetComponent<LayoutElement>()->preferredWidth = 90; },
         [&] { EXPECT_FLOAT_EQ(items[1]->rect().width, 90); }},
        {"a child put first", [&] { items[1]->gameObject().SetAsFirstSibling(); },
         [&] { EXPECT_EQ(TopLeft(*items[1]).y, 1080); }},
        {"a child's text switched off", [&] { label.SetEnabled(false); }, [] {}},
        {"a child moved elsewhere", [&] { items[0]->gameObject().SetParent(&canvas.gameObject()); },
         [&] { EXPECT_EQ(box.gameObject().childCount(), 2u); }},
        {"a child destroyed", [&] { Destroy(items[1]->gameObject()); }, [] {}},
        {"the screen", [&] { Screen::SetSize(1280, 1024); }, [] {}},
    };
    // The first frame must run the layout exactly once. The second must not run it, which shows
    // that positions the layout wrote itself do not count as a new change.
    for (const Step& step : steps) {
        const int before = column.runs;
        step.change();
        Frame();
        EXPECT_EQ(column.runs, before + 1) << step.what;
        step.check();
        Frame();
        EXPECT_EQ(column.runs, before + 1) << step.what << ": then settled";
    }
    // The screen size is static state, so it is put back for the tests that follow.
    Screen::Reset();
}

// A column that counts how often it looks at what it reads (and so whether its canvas looked at it).
class WatchedColumn : public CountingColumn {
public:
    mutable int looks = 0;

protected:
    void AddState(std::vector<std::uint32_t>& state) const override {
        ++looks;
        CountingColumn::AddState(state);
    }
};

TEST_F(LayoutTest, AHiddenScreenIsNeverLookedAtAndAShownOneIsLaidOutOnce) {
    // Screens built and hidden, each with a column of rows, beside a shown one.
    std::vector<WatchedColumn*> screens;
    for (int i = 0; i < 20; ++i) {
        RectTransform& screen = uitest::MakePanel(canvas.gameObject(), "Screen" + std::to_string(i), {0, 0}, {800, 600});
        screens.push_back(&screen.gameObject().AddComponent<WatchedColumn>());
        for (int r = 0; r < 5; ++r) uitest::MakePanel(screen.gameObject(), "Row", {0, 0}, {800, 100});
        screen.gameObject().SetActive(false);
    }
    auto& shown = box.gameObject().AddComponent<WatchedColumn>();
    Children(3, {200, 100});
    Frame();
    Frame();
    EXPECT_EQ(shown.runs, 1);
    auto hiddenLooks = [&] {
        int n = 0;
        for (const WatchedColumn* c : screens) n += c->looks;
        return n;
    };
    EXPECT_EQ(hiddenLooks(), 0);

    // What changes inside hidden screens waits for them to be shown.
    SceneObject& third = screens[3]->gameObject();
    third.GetChild(0)->GetComponent<RectTransform>()->sizeDelta = {800, 50};
    uitest::MakePanel(third, "Extra Row", {}, {800, 100});
    third.GetChild(1)->SetActive(false);
    Destroy(*screens[4]->gameObject().GetChild(0));
    screens[5]->spacing = 20;
    Frame();
    EXPECT_EQ(hiddenLooks(), 0);

    third.SetActive(true);
    Frame();
    Frame();
    EXPECT_EQ(screens[3]->runs, 1) << "laid out once with all that changed while hidden";
    const float top = TopLeft(*third.GetComponent<RectTransform>()).y;
    // Row 0 is now 50 high and row 1 is hidden, so row 2 follows at 50. Rows 2, 3 and 4 put the
    // extra row, child 5, another 300 down.
    EXPECT_EQ(TopLeft(*third.GetChild(2)->GetComponent<RectTransform>()).y, top - 50);
    EXPECT_EQ(TopLeft(*third.GetChild(5)->GetComponent<RectTransform>()).y, top - 50 - 3 * 100);
    third.SetActive(false);
    Frame();
    const int looked = screens[3]->looks;
    Frame();
    Frame();
    EXPECT_EQ(screens[3]->looks, looked) << "hidden again";
    // The sum over twenty screens equals the count of this one, so the other nineteen were not
    // read at all, including the two that were changed.
    EXPECT_EQ(hiddenLooks(), looked);
    EXPECT_EQ(shown.runs, 1) << "the shown column had nothing new";
}

TEST_F(LayoutTest, ACanvasLooksAtItsLayoutsOnlyAfterWhatTheyReadWasWritten) {
    // A column inside the box, its rows (one with a label and a row of its own below it), and a panel
    // beside the box that no layout reads.
    RectTransform& list = uitest::MakePanel(box.gameObject(), "List", {0, 0}, {400, 500});
    auto& column = list.gameObject().AddComponent<WatchedColumn>();
    std::vector<RectTransform*> rows;
    for (int i = 0; i < 2; ++i) rows.push_back(&uitest::MakePanel(list.gameObject(), "Row", {0, 0}, {400, 100}));
    auto& label = rows[1]->gameObject().AddComponent<Text>();
    label.text = "ab";
    auto& element = rows[0]->gameObject().AddComponent<LayoutElement>();
    // The row has no layout group, so nothing reads what is inside it and a write here must leave
    // the canvas alone.
    RectTransform& inner = uitest::MakePanel(rows[0]->gameObject(), "Inner", {0, 0}, {10, 10});
    RectTransform& aside = uitest::MakePanel(canvas.gameObject(), "Aside", {0, 0}, {10, 10});
    Frame();
    Frame();
    const int settled = column.looks;
    Frame();
    Frame();
    EXPECT_EQ(column.looks, settled) << "nothing was written";

    struct Write {
        const char* what;
        std::function<void()> write;
        bool looked; // whether the canvas looks at its layouts at its next frame
    };
    // A write counts only if it changes a value that a layout reads. Setting a single component
    // such as sizeDelta.y is noticed like a whole vector, but storing an equal value is not.
    // Resizing the box counts, while moving it does not, since the column's children are placed
    // relative to the column and move along with it.
    const std::vector<Write> writes = {
        {"a row's height, by part", [&] { rows[0]->sizeDelta.y = 150; }, true},
        {"a row's width, whole", [&] { rows[0]->sizeDelta = {300, 150}; }, true},
        {"a row moved", [&] { rows[1]->anchoredPosition.x += 5; }, true},
        {"a row's pivot", [&] { rows[1]->pivot = {0, 1}; }, true},
        {"a row's anchors", [&] { rows[1]->anchorMax = {1, 1}; }, true},
        {"a row's preferred height", [&] { element.preferredHeight = 80; }, true},
        {"a row's text", [&] { label.text = "abc"; }, true},
        {"a row's text size", [&] { label.fontSize = 20; }, true},
        {"the column's padding", [&] { column.padding = {1, 2, 3, 4}; }, true},
        {"the column's alignment", [&] { column.childAlignment = TextAnchor::MiddleCenter; }, true},
        {"the column's spacing", [&] { column.spacing += 2; }, true},
        {"the size of the box above the column", [&] { box.sizeDelta.x = 900; }, true},
        {"a row's height, as it was", [&] { rows[0]->sizeDelta.y = rows[0]->sizeDelta.y; }, false},
        {"the text, as it was", [&] { label.text = std::string(label.text); }, false},
        {"the box moved (the column's own place follows)", [&] { box.anchoredPosition = {5, 5}; }, false},
        {"a rectangle inside a row", [&] { inner.sizeDelta = {20, 20}; }, false},
        {"a rectangle beside the box", [&] { aside.sizeDelta = {20, 20}; }, false},
    };
    for (const Write& w : writes) {
        const int before = column.looks;
        w.write();
        // The flag is read before Frame, which uses it up; afterwards only a rise in `looks` is
        // checked, not by how much.
        EXPECT_EQ(canvas.layoutPending(), w.looked) << w.what;
        Frame();
        EXPECT_EQ(column.looks > before, w.looked) << w.what;
        Frame();
        const int after = column.looks;
        Frame();
        EXPECT_EQ(column.looks, after) << w.what << ": then left alone";
    }
    // Row 0 is 150 high and the spacing is 2. The preferred height of 80 has no effect here
    // because the column does not control its children's height.
    EXPECT_EQ(TopLeft(*rows[1]).y, TopLeft(*rows[0]).y - 150 - 2) << "laid out by what was written";

    // The screen's size is no write: the canvas sees it change by itself.
    const int before = column.looks;
    Screen::SetSize(1280, 1024);
    Frame();
    EXPECT_GT(column.looks, before) << "the screen";
    Screen::Reset();
}

TEST_F(LayoutTest, AScreenShownAgainIsLaidOutWithWhatChangedWhileItWasHidden) {
    RectTransform& screen = uitest::MakePanel(box.gameObject(), "Screen", {0, 0}, {800, 600});
    auto& column = screen.gameObject().AddComponent<VerticalLayoutGroup>();
    column.spacing = 10;
    RectTransform& first = uitest::MakePanel(screen.gameObject(), "First", {0, 0}, {800, 100});
    RectTransform& second = uitest::MakePanel(screen.gameObject(), "Second", {0, 0}, {800, 100});
    Frame();
    EXPECT_EQ(TopLeft(second).y, TopLeft(screen).y - 110);
    screen.gameObject().SetActive(false);
    Frame();
    first.sizeDelta = {800, 200};
    // This frame passes over the hidden screen, and the change must survive it: the second row
    // moves from 100 + 10 = 110 to 200 + 10 = 210 below the top once the screen is shown.
    Frame();
    screen.gameObject().SetActive(true);
    Frame();
    EXPECT_EQ(TopLeft(second).y, TopLeft(screen).y - 210);
}

} // namespace
