/*
 * Checks how the layout answers to the shape of the screen, first for a popup's top bar and then
 * for the modifier that adjusts canvas scalers, body height and side insets. Each test sets the
 * screen size, builds or opens the objects, and reads the resulting offsets. The size has to be
 * set first, because the layout is worked out when the popup opens or the modifier wakes; a later
 * change is picked up in the next frame. The screen size and the platform are shared state outside
 * the fixture's objects.
 */
#include <gtest/gtest.h>

#include "engine/SceneObject.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/shell/ApplicationEx.h"
#include "game/ui/common/AspectRatioModifier.h"
#include "game/ui/popup/UIPopup.h"
#include "support/PopupWorld.h"

namespace popup_test {
// Adds nothing to the popup, so the top bar field and its handling come from the base class.
struct UIPopupWithTopBar : game::UIPopup {};
} // namespace popup_test

namespace {

using engine::ui::CanvasScaler;
using engine::ui::RectTransform;
using engine::ui::Screen;

class ScreenShapeTest : public testsupport::PopupWorld {
protected:
    // The screen size is static and would otherwise carry over into the next test.
    void TearDown() override { Screen::Reset(); }
    void UseWindowsBuild() { game::ApplicationEx::EditorControllerData().PlatformType = game::PlatformType::MS; }

    /// Anchored position of a popup's top bar once its open animation is over.
    engine::Vector2 TopBarAfterOpen(int width, int height) {
        Screen::SetSize(width, height);
        auto& popup = MakePopup<popup_test::UIPopupWithTopBar>("Top Bar Popup");
        RectTransform& bar = engine::ui::CreateUiObject("Top Bar", &popup.gameObject());
        // Both coordinates start away from zero, so a moved bar can be told from an untouched one
        // and x can be shown to stay at 30.
        bar.anchoredPosition = {30, -5};
        popup.topBarPosition = engine::Ref<RectTransform>(bar);
        popup.Open();
        Advance(0.2);
        return bar.anchoredPosition;
    }
};

struct TopBarCase {
    int width, height;
    float y;
};

TEST_F(ScreenShapeTest, TopBarMovesDownOnScreensNarrowerThanSixteenByNine) {
    // The expected shift equals half the height beyond 1080 once the width is scaled to 1920: 4:3
    // gives 1440, and (1440 - 1080) / 2 = 180; 1920 x 1200 gives 60. The shift replaces the
    // authored y of -5 instead of being added to it. From 16:9 upwards the bar keeps its -5.
    for (TopBarCase c : {TopBarCase{2048, 1536, 180}, TopBarCase{1920, 1200, 60}, TopBarCase{1920, 1080, -5},
                         TopBarCase{2400, 1080, -5}}) {
        engine::Vector2 at = TopBarAfterOpen(c.width, c.height);
        EXPECT_EQ(at.y, c.y) << c.width << "x" << c.height;
        EXPECT_EQ(at.x, 30.0f);
    }
}

TEST_F(ScreenShapeTest, TopBarNeverMovesOnTheWindowsBuild) {
    UseWindowsBuild();
    EXPECT_EQ(TopBarAfterOpen(2048, 1536).y, -5.0f);
}

class RatioModifierTest : public ScreenShapeTest {
protected:
    // Lays out one canvas with a rect for each of the modifier's lists. Set the screen size before
    // calling this, since the tests read the result without running a frame.
    void Build(bool doubleOffset = false) {
        auto& canvas = engine::ui::CreateUiObject("Canvas");
        scaler = &canvas.gameObject().AddComponent<CanvasScaler>();
        // Starts halfway, so that a result of 0 or 1 can come only from the modifier.
        scaler->matchWidthOrHeight = 0.5f;
        heightAdjusted = &engine::ui::CreateUiObject("Body", &canvas.gameObject());
        heightAdjusted->StretchToParent();
        // A bottom offset of 10 shows whether the modifier adds to the authored value or
        // overwrites it.
        heightAdjusted->SetOffsetMin({0, 10});
        inset = &engine::ui::CreateUiObject("Inset", &canvas.gameObject());
        inset->StretchToParent();
        widened = &engine::ui::CreateUiObject("Widened", &canvas.gameObject());
        widened->StretchToParent();
        auto& holder = engine::SceneObject::Create("Ratio", &canvas.gameObject());
        holder.SetActive(false); // lists are set before it wakes, as scene data would
        modifier = &holder.AddComponent<game::AspectRatioModifier>();
        modifier->canvasScalers.emplace_back(scaler);
        modifier->heightAdjustedUIList.emplace_back(heightAdjusted);
        modifier->safeZoneAdjustedUIList.emplace_back(inset);
        modifier->safeZoneReverseAdjustedUIList.emplace_back(widened);
        modifier->useDoubleOffset = doubleOffset;
        holder.SetActive(true);
    }
    CanvasScaler* scaler = nullptr;
    RectTransform* heightAdjusted = nullptr;
    RectTransform* inset = nullptr;
    RectTransform* widened = nullptr;
    game::AspectRatioModifier* modifier = nullptr;
};

TEST_F(RatioModifierTest, FourByThreeMatchesTheWidthAndShrinksTheBodyAtTopAndBottom) {
    Screen::SetSize(2048, 1536);
    Build();
    EXPECT_EQ(scaler->matchWidthOrHeight, 0.0f);
    // The shrink of 180 is added to the authored 10 at the bottom, and taken from 0 at the top.
    EXPECT_EQ(heightAdjusted->offsetMin().y, 190.0f);
    EXPECT_EQ(heightAdjusted->offsetMax().y, -180.0f);
    EXPECT_EQ(inset->offsetMin().x, 0.0f);
}

TEST_F(RatioModifierTest, DoubleOffsetDoublesTheShrink) {
    Screen::SetSize(2048, 1536);
    Build(true);
    EXPECT_EQ(heightAdjusted->offsetMax().y, -360.0f);
}

TEST_F(RatioModifierTest, VeryWideScreensInsetAndWidenTheSafeZones) {
    Screen::SetSize(2400, 1080);
    Build();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f);
    // The inset rect moves in by 100 on both sides, so its right offset is negative. The widened
    // rect gets the same amounts with the signs turned round and reaches past its parent.
    EXPECT_EQ(inset->offsetMin().x, 100.0f);
    EXPECT_EQ(inset->offsetMax().x, -100.0f);
    EXPECT_EQ(widened->offsetMin().x, -100.0f);
    EXPECT_EQ(widened->offsetMax().x, 100.0f);
    EXPECT_EQ(heightAdjusted->offsetMax().y, 0.0f);
}

TEST_F(RatioModifierTest, ASizeChangeRecalculatesFromTheAuthoredOffsets) {
    Screen::SetSize(2048, 1536);
    Build();
    Screen::SetSize(2400, 1080);
    Frame();
    EXPECT_EQ(inset->offsetMin().x, 100.0f);
    // The shrink is undone down to the authored 10 before the wide layout applies. Going back to
    // 4:3 then gives 190 again; adding to the last result would let the offsets drift with every
    // change of size.
    EXPECT_EQ(heightAdjusted->offsetMin().y, 10.0f);
    Screen::SetSize(2048, 1536);
    Frame();
    EXPECT_EQ(inset->offsetMin().x, 0.0f); // reverted
    EXPECT_EQ(heightAdjusted->offsetMin().y, 190.0f);
}

TEST_F(RatioModifierTest, PortraitIsTreatedAsItsLandscapeRatio) {
    Screen::SetSize(1080, 1920);
    Build();
    EXPECT_EQ(scaler->matchWidthOrHeight, 1.0f); // r ≈ 1.78
    EXPECT_EQ(inset->offsetMin().x, 0.0f);
    EXPECT_EQ(heightAdjusted->offsetMax().y, 0.0f);
}

TEST_F(RatioModifierTest, OnWindowsNothingMovesAndSiblingCanvasesExpandButTheJoystick) {
    UseWindowsBuild();
    Screen::SetSize(2048, 1536);
    auto& root = engine::SceneObject::Create("Canvases");
    auto& a = engine::ui::CreateUiObject("Main", &root).gameObject().AddComponent<CanvasScaler>();
    auto& joystick = engine::ui::CreateUiObject("Joystick", &root).gameObject().AddComponent<CanvasScaler>();
    auto& holder = engine::SceneObject::Create("Ratio", &root);
    auto& mod = holder.AddComponent<game::AspectRatioModifier>();
    mod.canvasScalers.emplace_back(&a);
    // This holder is active from the start, so the scaler list is filled after the component was
    // added, and the frame gives the modifier its chance to act.
    Frame();
    EXPECT_EQ(a.screenMatchMode, CanvasScaler::ScreenMatchMode::Expand);
    EXPECT_EQ(joystick.screenMatchMode, CanvasScaler::ScreenMatchMode::MatchWidthOrHeight);
    // On a screen of 2048 x 1536 the other editions set this to 0, as the 4:3 test shows.
    EXPECT_EQ(a.matchWidthOrHeight, 1.0f); // untouched
}

} // namespace
