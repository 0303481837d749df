// The main screen drawn over the stage battle in a real window, and worked with the mouse through it.
#include <gtest/gtest.h>

#include <cstdlib>

#include "RenderSupport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/RectTransform.h"
#include "game/GameScenes.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/modes/IngameMainController.h"
#include "game/shell/UIManager.h"
#include "game/ui/PopupLayout.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Text.h"
#include "game/ui/mail/ListItemPost.h"
#include "game/ui/main/UIViewMain.h"
#include "support/InlineServerBackend.h"
#include "support/TempDir.h"
#include "support/UiTouch.h"

namespace {

using namespace engine;

// Compares red, green and blue only and ignores alpha. Each float channel is first scaled to a
// byte and rounded: 0.7215686 becomes 184, so with the default tolerance of 12 a pixel value from
// 172 to 196 passes.
bool Near(const unsigned char* pixel, Color c, int tolerance = 12) {
    auto off = [](unsigned char v, float want) { return std::abs(static_cast<int>(v) - static_cast<int>(want * 255 + 0.5f)); };
    return off(pixel[0], c.r) <= tolerance && off(pixel[1], c.g) <= tolerance && off(pixel[2], c.b) <= tolerance;
}

class MainScreenRenderTest : public rendertest::WindowWorld {
protected:
    void SetUp() override {
        OpenWindow(960, 540, true);
        // A skip or a failed ASSERT inside OpenWindow returns only from OpenWindow, so without
        // this check SetUp would go on to load the scene with no window.
        if (IsSkipped() || HasFatalFailure()) return;
        game::MercenaryIdentity::ResetShared();
        testsupport::UseTestServer();
        game::RegisterScenes();
        SceneManager::LoadScene(game::MainSceneName());
        Advance(2); // the sign-in, then the first start's fade from black
        view = game::UIViewMain::Instance();
        ASSERT_NE(view, nullptr);
        ASSERT_NE(game::IngameMainController::Instance(), nullptr);
    }
    // The counter names the files shot0.png, shot1.png and so on, so a later shot in the same test
    // does not overwrite an earlier one. A file that cannot be read comes back as an empty Shot of
    // width 0.
    rendertest::Shot Shoot() {
        auto file = dir.path() / ("shot" + std::to_string(shots++) + ".png");
        EXPECT_TRUE(window->SaveScreenshot(file));
        return rendertest::ReadPng(file);
    }
    static SceneObject& Widget(const char* path) {
        SceneObject* o = SceneObject::Find(std::string("Main Canvas/Main View/") + path);
        EXPECT_NE(o, nullptr) << path;
        return *o;
    }
    /// A point just inside the left edge of a widget, clear of its centred label.
    static Vector2 InsideLeftEdge(const SceneObject& widget) {
        // worldRect and Shot::At both count y from the bottom, so the point can pick a pixel
        // without being flipped.
        const auto r = widget.GetComponent<ui::RectTransform>()->worldRect();
        return {r.x + 5, r.center().y};
    }

    testsupport::TempDir dir;
    int shots = 0;
    game::UIViewMain* view = nullptr;
};

TEST_F(MainScreenRenderTest, TheScreenIsDrawnOverTheBattleAndItsButtonsAnswerTheMouse) {
    SceneObject& attack = Widget("Attack Button");
    SceneObject& autoButton = Widget("Auto Attack Button");
    rendertest::Shot before = Shoot();
    // This also stops the test on an unreadable shot, whose empty pixel vector At would otherwise
    // index.
    ASSERT_EQ(before.width, 960u);
    const Vector2 a = InsideLeftEdge(attack);
    EXPECT_TRUE(Near(before.At(a.x, a.y), game::layout::kButton)) << "the attack button over the world";
    const Vector2 m = InsideLeftEdge(autoButton);
    const unsigned char* manual = before.At(m.x, m.y);
    // The lit colour is 255, 184, 0 in bytes. It must be absent here so that finding it at the
    // same point after the click proves a change.
    EXPECT_FALSE(Near(manual, {1, 0.7215686f, 0, 1})) << "manual mode is not lit";

    ClickAt(autoButton);
    EXPECT_TRUE(game::UIManager::Instance()->IsAutoOn) << "the mouse pressed the auto button";
    Frame();
    rendertest::Shot lit = Shoot();
    EXPECT_TRUE(Near(lit.At(m.x, m.y), {1, 0.7215686f, 0, 1})) << "auto mode lights the button";

    ClickAt(Widget("Boss Button"));
    EXPECT_TRUE(game::IngameMainController::Instance()->IsShowingBoss) << "the boss challenge starts from the screen";
}

// The mail box opened from the more menu: the count of what each welcome letter holds reads on the
// picture of its item, whatever that picture is. What lies under the count's letters is shot with the
// counts emptied, and nearly all of it must contrast with the letters' colour.
TEST_F(MainScreenRenderTest, TheCountOfALettersItemReadsOnItsPicture) {
    testsupport::Tap(Widget("More Button"));
    Advance(0.5);
    testsupport::Tap(Widget("More Menu Group/Inbox Button"));
    std::vector<game::ListItemPost*> rows;
    // Waits up to 300 frames for the letters to arrive. The rows are gathered in one pass within a
    // single frame and the loop ends after the first pass that finds any, so no row is listed
    // twice.
    for (int i = 0; i < 300 && rows.empty(); ++i) {
        Frame();
        for (game::ListItemPost* row : FindObjectsOfType<game::ListItemPost>())
            if (row->gameObject().activeInHierarchy() && row->itemCountText && !row->itemCountText->text.get().empty())
                rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty()) << "the welcome letters with their gifts";
    Advance(0.5);
    render::TextMetrics metrics;
    struct Ink {
        std::string text;
        ui::Rect box;
        Color colour;
    };
    std::vector<Ink> inks;
    for (game::ListItemPost* row : rows) {
        ui::Text& count = *row->itemCountText;
        const ui::Rect r = count.rectTransform()->worldRect();
        const auto block = metrics.Measure(count.text.get(), render::TextMetrics::ScreenSize(count), r.width);
        ASSERT_TRUE(block.measured);
        // The measured block is centred in the text's rect: a 20 by 10 block around centre (100,
        // 50) gives a box from (90, 45). Text and colour are copied here because the next
        // statement empties the widget.
        inks.push_back({count.text.get(), {r.center().x - block.width / 2, r.center().y - block.height / 2, block.width, block.height},
                        count.color});
        count.SetText("");
    }
    Frame();
    const rendertest::Shot under = Shoot();
    for (const Ink& ink : inks) {
        int pixels = 0, readable = 0;
        const render::Rgba letters{ink.colour.r, ink.colour.g, ink.colour.b, 1};
        // Samples the box one pixel apart, counting in the inner loop's step, so a 20 by 10 box
        // starting on whole pixels gives 200 samples.
        for (float x = ink.box.x; x < ink.box.xMax(); ++x)
            for (float y = ink.box.y; y < ink.box.yMax(); ++y, ++pixels)
                readable += render::UiPainter::Contrast(rendertest::ColourAt(under, x, y), letters) >= render::UiPainter::kMinContrast;
        ASSERT_GT(pixels, 0) << ink.text;
        // Integer division rounds the threshold down: 200 samples need 180 readable ones, 15 need
        // 13.
        EXPECT_GE(readable, pixels * 9 / 10) << "the count " << ink.text << " reads on what lies under it";
    }
}

} // namespace
