/*
 * Checks the arithmetic that turns anchors, pivots, offsets and scales into screen rectangles, and
 * the canvas scale it builds on. The tests change one input at a time and read the result back
 * without running a frame. The expected numbers rest on a 1920 x 1080 screen with y growing
 * upwards, so a rectangle's x and y are its bottom left corner.
 */
#include "engine/ui/RectTransform.h"

#include <gtest/gtest.h>

#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Screen.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class RectTransformTest : public testsupport::TestWorld {};

void ExpectRect(const Rect& r, float x, float y, float w, float h) {
    EXPECT_NEAR(r.x, x, 0.01f);
    EXPECT_NEAR(r.y, y, 0.01f);
    EXPECT_NEAR(r.width, w, 0.01f);
    EXPECT_NEAR(r.height, h, 0.01f);
}

TEST_F(RectTransformTest, ACornerElementFollowsTheScreenAtAnySize) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    auto& rt = CreateUiObject("Corner", &canvas.gameObject());
    rt.anchorMin = rt.anchorMax = rt.pivot = {1, 1};
    rt.sizeDelta = {200, 100};
    rt.anchoredPosition = {-10, -10};

    struct Case {
        int w, h;
        float scale;
    };
    // At 2048 x 1536 the canvas scales by height, 1536 / 1080 = 1.422, so the left edge lies at
    // 2048 - 210 * 1.422 = 1749.3; the 210 is the width of 200 plus a margin of 10.
    for (Case c : {Case{1920, 1080, 1}, Case{3840, 2160, 2}, Case{960, 540, 0.5f}, Case{2048, 1536, 1536.0f / 1080}}) {
        Screen::SetSize(c.w, c.h);
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        EXPECT_NEAR(canvas.scaleFactor(), c.scale, 1e-4f);
        ExpectRect(rt.worldRect(), c.w - 210 * c.scale, c.h - 110 * c.scale, 200 * c.scale, 100 * c.scale);
    }
}

TEST_F(RectTransformTest, ScalerModesGiveTheReferenceScale) {
    CanvasScaler s;
    struct Case {
        CanvasScaler::ScreenMatchMode mode;
        float match;
        float w, h, expected;
    };
    using M = CanvasScaler::ScreenMatchMode;
    // Blending halfway is geometric: a width ratio of 2 and a height ratio of 1 give the square
    // root of 2, not 1.5. At 2400 x 1080 the ratios are 1.25 and 1; Expand takes the smaller,
    // Shrink the larger.
    for (Case c : {Case{M::MatchWidthOrHeight, 0, 2048, 1536, 2048.0f / 1920},
                   Case{M::MatchWidthOrHeight, 1, 2048, 1536, 1536.0f / 1080},
                   Case{M::MatchWidthOrHeight, 0.5f, 3840, 1080, std::sqrt(2.0f)},
                   Case{M::Expand, 0, 2400, 1080, 1}, Case{M::Shrink, 0, 2400, 1080, 1.25f}}) {
        s.screenMatchMode = c.mode;
        s.matchWidthOrHeight = c.match;
        EXPECT_NEAR(s.ScaleFor(c.w, c.h), c.expected, 1e-4f) << c.w << "x" << c.h;
    }
    s.screenMatchMode = M::MatchWidthOrHeight;
    EXPECT_EQ(s.ScaleFor(0, 0), 1) << "a degenerate screen keeps a finite scale";
}

TEST_F(RectTransformTest, TheCurrentScaleFollowsTheScreenAndTheSettings) {
    CanvasScaler s;
    s.matchWidthOrHeight = 1;
    EXPECT_FLOAT_EQ(s.CurrentScale(), 1);
    Screen::SetSize(2048, 1536);
    EXPECT_FLOAT_EQ(s.CurrentScale(), s.ScaleFor(2048, 1536)) << "a new screen";
    // No screen change comes with this write, so a scale remembered per screen size alone would be
    // stale here.
    s.matchWidthOrHeight = 0;
    EXPECT_FLOAT_EQ(s.CurrentScale(), 2048.0f / 1920) << "a new setting";
    s.uiScaleMode = CanvasScaler::ScaleMode::ConstantPixelSize;
    s.scaleFactor = 3;
    EXPECT_FLOAT_EQ(s.CurrentScale(), 3) << "another mode";
    Screen::Reset();
}

TEST_F(RectTransformTest, StretchedChildrenAndEdgeSetters) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    auto& panel = CreateUiObject("Panel", &canvas.gameObject());
    panel.StretchToParent(50);
    ExpectRect(panel.worldRect(), 50, 50, 1820, 980);

    // Insets count from the parent's edges: the top falls to 1080 - 100 = 980 while the bottom
    // stays at 50, which leaves a height of 930.
    panel.SetTop(100);
    panel.SetLeft(0);
    ExpectRect(panel.worldRect(), 0, 50, 1870, 930);
    EXPECT_FLOAT_EQ(panel.offsetMax().y, -100);
    EXPECT_FLOAT_EQ(panel.offsetMin().x, 0);
    panel.SetRight(-20);
    panel.SetBottom(-30);
    ExpectRect(panel.worldRect(), 0, -30, 1940, 1010);

    // A child centred in the panel, half its width.
    auto& child = CreateUiObject("Child", &panel.gameObject());
    // With a width delta of 0 the child takes the anchors' span, half of 1940. Vertically both
    // anchors meet at the panel's middle, -30 + 505 = 475, so a height of 40 starts at 455.
    child.anchorMin = {0.25f, 0.5f};
    child.anchorMax = {0.75f, 0.5f};
    child.sizeDelta = {0, 40};
    ExpectRect(child.worldRect(), 485, 455, 970, 40);
    child.SetSizeWithCurrentAnchors(Axis::Horizontal, 100);
    EXPECT_FLOAT_EQ(child.rect().width, 100);
}

TEST_F(RectTransformTest, LocalScaleShrinksAboutThePivotAndAPointMapsBack) {
    auto& canvas = uitest::MakeCanvas("Popup Canvas");
    auto& popup = uitest::MakePanel(canvas.gameObject(), "Popup", {0, 0}, {800, 600});
    auto& inner = uitest::MakePanel(popup.gameObject(), "Inner", {100, 0}, {200, 200});
    // Inner's offset of 100 is halved along with its size, so its centre lands at x = 1010, the
    // point that maps back to local 0 below.
    popup.transform().SetLocalScale({0.5f, 0.5f, 0.5f});
    ExpectRect(popup.worldRect(), 760, 390, 400, 300);
    ExpectRect(inner.worldRect(), 960 + 50 - 50, 540 - 50, 100, 100);
    Vector2 local = inner.ScreenToLocal({1010, 540});
    EXPECT_NEAR(local.x, 0, 1e-4f);
    popup.transform().SetLocalScale({0, 0, 0});
    EXPECT_EQ(inner.worldRect().width, 0);
    EXPECT_FALSE(inner.worldRect().Contains({1200, 540}));
}

} // namespace
