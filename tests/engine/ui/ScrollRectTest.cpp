/*
 * Checks dragging, limits, spring, fling and wheel of a scroll view by watching where its content
 * ends up. The content hangs from its top edge, so anchoredPosition.y is the distance scrolled: 0
 * at the top and 2000 - 500 = 1500 at the end. The vertical normalized position runs the other
 * way, from 1 to 0. A button in the content tells clicks from drags through a counter.
 */
#include "engine/ui/ScrollRect.h"

#include <gtest/gtest.h>

#include "engine/ui/EventSystem.h"
#include "engine/ui/RectMask2D.h"
#include "support/UiTouch.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

/// A 400 x 500 viewport at the screen centre with a 400 x 2000 content anchored at its top.
class ScrollRectTest : public testsupport::TestWorld {
protected:
    ScrollRectTest() {
        auto& view = uitest::MakePanel(canvas.gameObject(), "Scroll View", {0, 0}, {400, 500});
        view.gameObject().AddComponent<Image>();
        view.gameObject().AddComponent<RectMask2D>();
        content = &CreateUiObject("Content", &view.gameObject());
        content->anchorMin = {0, 1};
        content->anchorMax = {1, 1};
        content->pivot = {0.5f, 1};
        content->sizeDelta = {0, 2000};
        scroll = &view.gameObject().AddComponent<ScrollRect>();
        scroll->content = content;
        scroll->horizontal = false;
        row = &uitest::MakeButton(content->gameObject(), "Row", {0, -50}, {400, 100}, &clicks);
        // With both anchors moved to the top edge, the -50 counts from there, so the row covers
        // the content's first 100.
        row->GetComponent<RectTransform>()->anchorMin = row->GetComponent<RectTransform>()->anchorMax = {0.5f, 1};
    }
    Canvas& canvas = uitest::MakeCanvas("Main Canvas");
    RectTransform* content;
    ScrollRect* scroll;
    Button* row;
    uitest::Clicks clicks;
};

TEST_F(ScrollRectTest, ADragMovesTheContentAndIsNoClick) {
    Vector2 start = testsupport::CentreOf(row->gameObject());
    testsupport::DragFromTo(start, start + Vector2{30, 200});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 200);
    EXPECT_FLOAT_EQ(content->anchoredPosition.x, 0) << "the horizontal axis is off";
    EXPECT_EQ(clicks.count, 0);
    // A short wobble under the threshold still clicks.
    content->anchoredPosition = {};
    Vector2 now = testsupport::CentreOf(row->gameObject());
    testsupport::DragFromTo(now, now + Vector2{0, 4});
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(ScrollRectTest, ClampedContentStopsAtItsEndsAndRowsOutsideTheViewTakeNoHits) {
    scroll->movementType = ScrollRect::MovementType::Clamped;
    // 2000 of finger travel is more than the 1500 there is to scroll, so the limit decides where
    // the content stops.
    testsupport::DragFromTo({960, 400}, {960, 2400}, 20);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1500);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 0, 1e-4f);
    testsupport::DragFromTo({960, 700}, {960, -2000}, 20);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 0);
    EXPECT_NEAR(scroll->verticalNormalizedPosition(), 1, 1e-4f);

    // Scrolled so that the row sits above the viewport: a tap where it is drawn hits nothing of it.
    content->anchoredPosition = {0, 300};
    Vector2 rowCentre = testsupport::CentreOf(row->gameObject());
    // The centre is at 790 + 300 - 50 = 1040, still on the 1080 high screen, so a missed tap is
    // due to the viewport and not to the screen's edge.
    EXPECT_GT(rowCentre.y, 790);
    testsupport::TapAt(rowCentre);
    EXPECT_EQ(clicks.count, 0);
}

TEST_F(ScrollRectTest, ElasticContentSpringsBackAndInertiaCarriesAFling) {
    scroll->movementType = ScrollRect::MovementType::Elastic;
    auto& es = EventSystem::Ensure();
    // Pointer events are sent by hand so that the position can be read while the finger is still
    // down, before the spring pulls the content back.
    es.PointerDown(0, {960, 500});
    es.PointerMove(0, {960, 300});
    float pulled = content->anchoredPosition.y;
    EXPECT_LT(pulled, 0);
    EXPECT_GT(pulled, -200) << "pulling past the end gives less than the finger moved";
    es.PointerUp(0, {960, 300});
    Advance(1.0);
    EXPECT_NEAR(content->anchoredPosition.y, 0, 0.5f);

    scroll->SetVelocity({0, 1000});
    Frame();
    float afterOne = content->anchoredPosition.y;
    EXPECT_GT(afterOne, 0);
    Advance(5);
    float rest = content->anchoredPosition.y;
    EXPECT_GT(rest, afterOne);
    // Exactly 0 is expected: a velocity that just kept shrinking would leave the view in motion.
    EXPECT_EQ(scroll->velocity().y, 0) << "the fling dies out";
}

TEST_F(ScrollRectTest, NormalizedPositionsAndWheel) {
    std::vector<Vector2> heard;
    scroll->onValueChanged.AddListener([&](Vector2 p) { heard.push_back(p); });
    scroll->SetVerticalNormalizedPosition(0);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 1500);
    scroll->SetVerticalNormalizedPosition(0.5f);
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 750);
    ASSERT_EQ(heard.size(), 2u);
    EXPECT_NEAR(heard.back().y, 0.5f, 1e-4f);
    scroll->scrollSensitivity = 20;
    // One wheel step of 1 times the sensitivity of 20 is taken off the 750 set above.
    EventSystem::Ensure().Scroll({960, 540}, {0, 1});
    EXPECT_FLOAT_EQ(content->anchoredPosition.y, 730) << "the wheel turned up shows what lies above";
}

} // namespace
