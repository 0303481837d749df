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
#include "engine/ui/Text.h"
#include "game/ui/mail/ListItemPost.h"
#include "game/ui/main/UIViewMain.h"
#include "support/InlineServerBackend.h"
#include "support/TempDir.h"
#include "support/UiTouch.h"

namespace {

using namespace engine;

bool Near(const unsigned char* pixel, Color c, int tolerance = 12) {
    auto off = [](unsigned char v, float want) { return std::abs(static_cast<int>(v) - static_cast<int>(want * 255 + 0.5f)); };
    return off(pixel[0], c.r) <= tolerance && off(pixel[1], c.g) <= tolerance && off(pixel[2], c.b) <= tolerance;
}

class MainScreenRenderTest : public rendertest::WindowWorld {
protected:
    void SetUp() override {
        OpenWindow(960, 540, true);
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
    ASSERT_EQ(before.width, 960u);
    const Vector2 a = InsideLeftEdge(attack);
    EXPECT_TRUE(Near(before.At(a.x, a.y), game::layout::kButton)) << "the attack button over the world";
    const Vector2 m = InsideLeftEdge(autoButton);
    const unsigned char* manual = before.At(m.x, m.y);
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
// picture of its item, whatever that picture is.
TEST_F(MainScreenRenderTest, TheCountOfALettersItemReadsOnItsPicture) {
    testsupport::Tap(Widget("More Button"));
    Advance(0.5);
    testsupport::Tap(Widget("More Menu Group/Inbox Button"));
    std::vector<game::ListItemPost*> rows;
    for (int i = 0; i < 300 && rows.empty(); ++i) {
        Frame();
        for (game::ListItemPost* row : FindObjectsOfType<game::ListItemPost>())
            if (row->gameObject().activeInHierarchy() && row->itemCountText && !row->itemCountText->text.get().empty())
                rows.push_back(row);
    }
    ASSERT_FALSE(rows.empty()) << "the welcome letters with their gifts";
    Advance(0.5);
    const rendertest::Shot shot = Shoot();
    for (game::ListItemPost* row : rows) {
        SCOPED_TRACE(row->itemCountText->text.get());
        const ui::Rect r = row->itemCountText->rectTransform()->worldRect();
        // what the count stands on: just inside the label's left edge, clear of the centred digits
        const render::Rgba under = rendertest::ColourAt(shot, r.x + r.width * 0.12f, r.center().y);
        float strongest = 1;
        for (float x = r.x + 1; x < r.xMax() - 1; ++x)
            for (float y = r.y + 1; y < r.yMax() - 1; ++y)
                strongest = std::max(strongest, render::UiPainter::Contrast(rendertest::ColourAt(shot, x, y), under));
        EXPECT_GE(strongest, render::UiPainter::kMinContrast) << "the count reads on what lies under it";
    }
}

} // namespace
