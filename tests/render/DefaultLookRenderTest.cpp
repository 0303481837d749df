// Widgets without art read on the drawn frame: buttons get a panel by their state with a label that
// contrasts with it, and a toggle's tick shows.
#include <gtest/gtest.h>

#include <cstdlib>
#include <stdexcept>
#include <string>

#include "RenderSupport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/render/UiPainter.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Toggle.h"
#include "game/GameScenes.h"
#include "game/shell/AgreeManager.h"
#include "support/TempDir.h"

namespace {

using namespace engine;
using render::Rgba;
using render::UiPainter;

using rendertest::ColourAt;

// What LookOf reads off a screenshot for one widget. A ratio of 1 is the contrast of a colour with
// itself, so a widget whose inside is one flat colour stays at 1.
struct WidgetLook {
    Rgba panel;
    float labelContrast = 1; // the strongest contrast of any pixel inside against the panel
};

// Judges widgets by the pixels of a saved screenshot rather than by their fields, so a test has to
// let a frame run after a change before it shoots.
class DefaultLookRenderTest : public rendertest::WindowWorld {
protected:
    void SetUp() override { OpenWindow(960, 540); }
    // The counter gives each shot a file name of its own, so a test can take several without
    // overwriting one. A failed save is recorded by EXPECT and does not stop the test here.
    rendertest::Shot Shoot() {
        auto file = dir.path() / ("shot" + std::to_string(shots++) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        return rendertest::ReadPng(file);
    }
    // The rect serves directly as pixel coordinates in the shot. The widget must carry a
    // RectTransform, as the result is used unchecked.
    static ui::Rect RectOf(const SceneObject& widget) {
        return widget.GetComponent<ui::RectTransform>()->worldRect();
    }
    // The panel colour just inside the widget's corner, and how far its inside stands out from it.
    static WidgetLook LookOf(const rendertest::Shot& shot, const SceneObject& widget) {
        const ui::Rect r = RectOf(widget);
        // One pixel, 3 in from the corner, stands for the whole panel; a label or tick must
        // therefore stay clear of that corner.
        WidgetLook look{ColourAt(shot, r.x + 3, r.y + 3)};
        // The same margin of 3 is kept on all four sides, so pixels of the widget's edge and
        // surroundings don't count. A 400 x 160 rect gives 394 x 154 samples; one 6 wide or less
        // gives none and leaves the contrast at 1.
        for (float x = r.x + 3; x < r.xMax() - 3; ++x)
            for (float y = r.y + 3; y < r.yMax() - 3; ++y)
                look.labelContrast = std::max(look.labelContrast, UiPainter::Contrast(ColourAt(shot, x, y), look.panel));
        return look;
    }
    // Sum of the channel differences, alpha left out: 0 for equal colours, 3 from black to white,
    // 0.3 when all three channels move by 0.1.
    static float Distance(Rgba a, Rgba b) { return std::abs(a.r - b.r) + std::abs(a.g - b.g) + std::abs(a.b - b.b); }
    // Throws because gtest's ASSERT macros work only in functions returning void; the exception
    // ends the test as a failure that names the path.
    static SceneObject& Named(const char* path) {
        SceneObject* o = SceneObject::Find(path);
        if (!o) throw std::runtime_error(std::string("no ") + path);
        return *o;
    }
    testsupport::TempDir dir;
    int shots = 0;
};

TEST_F(DefaultLookRenderTest, TheConsentScreensButtonsShowTheirLabelsOnAPanel) {
    game::RegisterScenes();
    SceneManager::LoadScene(game::AgreeManager::AgreeNotificationSceneName);
    Advance(0.5);
    SceneObject& start = Named("Agree Canvas/StartButton");
    SceneObject& detail = Named("Agree Canvas/RowService/Detail");
    rendertest::Shot shot = Shoot();
    for (SceneObject* button : {&start, &detail}) {
        WidgetLook look = LookOf(shot, *button);
        SCOPED_TRACE(button->name());
        // White sums to 3, so the limit of 2.4 asks for a mean channel below 0.8.
        EXPECT_LT(look.panel.r + look.panel.g + look.panel.b, 2.4f) << "not a white box";
        EXPECT_GE(look.labelContrast, UiPainter::kMinContrast) << "the label reads on its panel";
    }

    // both policies agreed, no push: "시작하기" shows the notice with its "확인" button
    ClickAt(Named("Agree Canvas/RowService/Toggle"));
    ClickAt(Named("Agree Canvas/RowPersonal/Toggle"));
    // LookOf measures a tick just as it does a label: by the inside pixel that stands out most
    // from the corner.
    const WidgetLook ticked = LookOf(Shoot(), Named("Agree Canvas/RowService/Toggle"));
    EXPECT_GE(ticked.labelContrast, UiPainter::kMinContrast) << "the check mark shows on its box";
    ClickAt(start);
    SceneObject& ok = Named("Agree Canvas/DetailNotification/OkButton");
    // A hidden button still has a rect, and LookOf would then measure whatever is drawn at that
    // place, so its being active is settled first.
    ASSERT_TRUE(ok.activeInHierarchy());
    WidgetLook look = LookOf(Shoot(), ok);
    EXPECT_GE(look.labelContrast, UiPainter::kMinContrast);
}

TEST_F(DefaultLookRenderTest, PressedAndDisabledButtonsLookDifferentFromNormalOnes) {
    // Built by hand without a label, so the panel colour is all that can change between the three
    // shots.
    auto& canvas = ui::CreateUiObject("Canvas");
    canvas.gameObject().AddComponent<ui::Canvas>();
    auto& rt = ui::CreateUiObject("Button", &canvas.gameObject());
    rt.sizeDelta = {400, 160};
    auto& image = rt.gameObject().AddComponent<ui::Image>();
    auto& button = rt.gameObject().AddComponent<ui::Button>();
    button.targetGraphic = Ref<ui::Graphic>(image);
    // No scene is loaded here to bring an event system, and the mouse press below needs one.
    ui::EventSystem::Ensure();
    Frame();
    // Taken before any input: the baseline for both comparisons.
    const Rgba normal = LookOf(Shoot(), rt.gameObject()).panel;

    MouseAt(rt.gameObject(), true);
    // The shot falls between press and release, while the mouse button is still held. The release
    // comes before the button is disabled, so the last shot shows the disabled state alone.
    const Rgba pressed = LookOf(Shoot(), rt.gameObject()).panel;
    MouseAt(rt.gameObject(), false);
    // A shift of 0.1 in each channel gives 0.3 and passes; 0.08 in each gives 0.24 and fails.
    EXPECT_GT(Distance(pressed, normal), 0.25f) << "a press shows";

    button.SetInteractable(false);
    Frame();
    const Rgba disabled = LookOf(Shoot(), rt.gameObject()).panel;
    EXPECT_GT(Distance(disabled, normal), 0.15f) << "a disabled button shows it";
}

TEST_F(DefaultLookRenderTest, AToggleWithoutArtShowsItsTickOnlyWhileOn) {
    auto& canvas = ui::CreateUiObject("Canvas");
    canvas.gameObject().AddComponent<ui::Canvas>();
    auto& rt = ui::CreateUiObject("Toggle", &canvas.gameObject());
    rt.sizeDelta = {200, 200};
    auto& background = ui::CreateUiObject("Background", &rt.gameObject());
    background.sizeDelta = {200, 200};
    auto& mark = ui::CreateUiObject("Checkmark", &background.gameObject());
    // The 120 mark centred on the 200 background leaves a rim of 40 all round, so a sample 5 in
    // from the corner hits the background and one at the centre hits the mark.
    mark.sizeDelta = {120, 120};
    auto& toggle = rt.gameObject().AddComponent<ui::Toggle>();
    toggle.targetGraphic = Ref<ui::Graphic>(background.gameObject().AddComponent<ui::Image>());
    // `graphic` is the part that comes and goes with the toggle's state, while `targetGraphic` is
    // the box that stays.
    toggle.graphic = Ref<ui::Graphic>(mark.gameObject().AddComponent<ui::Image>());
    toggle.SetIsOn(true);
    Frame();
    rendertest::Shot on = Shoot();
    const ui::Rect r = RectOf(rt.gameObject());
    const Rgba panel = ColourAt(on, r.x + 5, r.y + 5), tick = ColourAt(on, r.center().x, r.center().y);
    EXPECT_GE(UiPainter::Contrast(tick, panel), UiPainter::kMinContrast) << "the tick stands out";

    toggle.SetIsOn(false);
    Frame();
    rendertest::Shot off = Shoot();
    // The centre is compared with the panel colour of the earlier shot, so this also relies on the
    // box looking the same on and off.
    EXPECT_LT(Distance(ColourAt(off, r.center().x, r.center().y), panel), 0.05f) << "no tick while off";
}

// Plain colour arithmetic, so it runs without the fixture and its window.
TEST(DefaultLookContrast, ALabelThatWouldNotReadIsDrawnInBlackOrWhite) {
    const Rgba white{1, 1, 1, 1}, black{0, 0, 0, 1};
    struct Case {
        Rgba text, backdrop;
        float wantRed; // red channel of the colour drawn
    } cases[] = {
        {white, white, 0},                                 // white on white turns black
        {black, {0.1f, 0.1f, 0.12f, 1}, 1},                // black on a dark panel turns white
        {{1, 0.9f, 0.2f, 1}, {0.1f, 0.1f, 0.3f, 1}, 1},    // yellow on navy reads: kept
        {white, UiPainter::kWidgetNormal, 1},              // the default panel takes a white label
    };
    for (const Case& c : cases) {
        Rgba drawn = UiPainter::ReadableOn(c.text, c.backdrop);
        EXPECT_FLOAT_EQ(drawn.r, c.wantRed);
        EXPECT_GE(UiPainter::Contrast(drawn, c.backdrop), UiPainter::kMinContrast);
    }
    // The WCAG ratio for luminances 1 and 0 is (1 + 0.05) / (0 + 0.05) = 21, the highest there is.
    EXPECT_NEAR(UiPainter::Contrast(white, black), 21, 0.01);
}

} // namespace
