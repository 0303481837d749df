/*
 * Draws small UI trees in a real 640 x 360 window and checks them from both ends: pixels read back
 * from a saved PNG, and clicks pushed at window coordinates. SetUp opens the window, registers the
 * painter that draws the canvases, and makes one canvas and the event system. The tests then hang
 * panels on that canvas, run a frame and look at the outcome. Positions are in units of a 1920 x
 * 1080 layout, so three units make one pixel.
 */
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderSupport.h"
#include "engine/render/UiPainter.h"
#include "engine/render/Window.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "engine/ui/Text.h"
#include "support/TempDir.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;

using rendertest::PushMouseButton;
using rendertest::ReadPng;
using rendertest::Shot;

class UiRenderTest : public testsupport::TestWorld {
protected:
    void SetUp() override {
        // A skip or a failed assertion in SetUp keeps the test body from running, so the bodies
        // use window and canvas unchecked. TearDown still runs, then perhaps with a null window.
        if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display (scripts/test runs these under Xvfb)";
        window = render::Window::Open(640, 360);
        ASSERT_NE(window, nullptr);
        window->AddPainter([](render::Painter& p) { render::UiPainter::PaintCanvases(p); });
        auto& root = ui::CreateUiObject("Canvas");
        root.gameObject().AddComponent<ui::Canvas>();
        canvas = &root.gameObject();
        ui::EventSystem::Ensure();
    }
    void TearDown() override {
        window.reset();
        ui::Screen::Reset();
    }
    // A panel of `size` reference units whose centre sits `pos` from the screen's centre.
    ui::RectTransform& Panel(const std::string& name, Vector2 pos, Vector2 size, SceneObject* parent = nullptr) {
        auto& rt = ui::CreateUiObject(name, parent ? parent : canvas);
        rt.anchoredPosition = pos;
        rt.sizeDelta = size;
        return rt;
    }
    std::unique_ptr<render::Window> window;
    SceneObject* canvas = nullptr;
    testsupport::TempDir dir;
};

TEST_F(UiRenderTest, PanelsAppearWhereTheTreePutsThemScaledFromTheReferenceLayout) {
    auto& red = Panel("Red", {-480, 0}, {480, 540}).gameObject().AddComponent<ui::Image>();
    red.color = Color(1, 0, 0, 1);
    auto& faded = Panel("Faded", {480, 0}, {480, 540});
    faded.gameObject().AddComponent<ui::Image>().color = Color(0, 0, 1, 1);
    faded.gameObject().AddComponent<ui::CanvasGroup>().alpha = 0.5f;
    auto& label = Panel("Label", {0, 400}, {1920, 200}).gameObject().AddComponent<ui::Text>();
    label.text = "Stage 1-1";
    label.fontSize = 80;
    label.alignment = ui::TextAnchor::MiddleCenter;
    Frame();

    auto file = dir.path() / "ui.png";
    ASSERT_TRUE(window->SaveScreenshot(file));
    Shot shot = ReadPng(file);
    ASSERT_EQ(shot.width, 640u);
    // 1920 x 1080 drawn at 640 x 360: the red panel's centre (-480, 0) lands at (160, 180)
    EXPECT_EQ(shot.At(160, 180)[0], 255);
    EXPECT_EQ(shot.At(160, 180)[2], 0);
    // The red panel spans x from 320 - 720/3 = 80 to 320 - 240/3 = 240, so 40 is outside it.
    EXPECT_LT(shot.At(40, 180)[0], 100) << "left of the panel is background";
    // half-transparent blue over the dark background
    auto blue = shot.At(480, 180);
    // Alpha 0.5 contributes about 127 of the blue's 255; the margin above that leaves room for
    // half of the background's own blue.
    EXPECT_GT(blue[2], 120);
    EXPECT_LT(blue[2], 160);
    int bright = 0;
    // The label's box covers y from 280 to about 346 and both panels end at 270, so bright pixels
    // counted here come from the text.
    for (float x = 200; x < 440; ++x)
        for (float y = 300; y < 345; ++y)
            if (shot.At(x, y)[0] > 200) ++bright;
    EXPECT_GT(bright, 30) << "the label's glyphs are drawn";
}

TEST_F(UiRenderTest, AClickAtAButtonsCentreInWindowCoordinatesReachesIt) {
    auto& rt = Panel("Button", {300, -200}, {300, 120});
    rt.gameObject().AddComponent<ui::Image>();
    auto& button = rt.gameObject().AddComponent<ui::Button>();
    int clicks = 0;
    button.onClick.AddListener([&clicks] { ++clicks; });
    Frame();
    // centre (300, -200) from the middle of 1920 x 1080 is (1260, 340) from the bottom-left; at a third
    // of the size that is (420, 113) up, or y = 360 - 113 from the window's top
    auto click = [this](int x, int y) {
        // Press and release each get a frame of their own, so the button goes down in one frame
        // and up in a later one.
        PushMouseButton(true, x, y);
        Frame();
        PushMouseButton(false, x, y);
        Frame();
    };
    click(420, 360 - 113);
    EXPECT_EQ(clicks, 1);
    // The button is 100 pixels wide around x = 420, from 370 to 470, so this click misses it and
    // the count must stay at 1.
    click(100, 360 - 113); // elsewhere
    EXPECT_EQ(clicks, 1);
}

} // namespace
