/*
 * Drives popups through opening and closing on simulated frames and checks what the calls leave
 * behind: sibling order on the popup canvas, scale, the controller's stack, saved red dots and the
 * debug trail. A probe subclass counts the base's hooks and samples shared state at the moment
 * they run, which is how the tests tell what the base does before a hook from what it does after.
 * State read straight after Open or Close is what the call did at once; state read after Advance
 * is what the animation did.
 */
#include <gtest/gtest.h>

#include "engine/Prefs.h"
#include "engine/Resources.h"
#include "engine/SceneObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Screen.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/ApplicationEx.h"
#include "game/shell/Debug.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/popup/Whitecard.h"
#include "support/PopupWorld.h"

namespace popup_test {

// Records what the base's hooks saw when they ran.
struct UIPopupProbe : game::UIPopup {
    int opened = 0, closed = 0;
    // The hook reads the pref with -1 as its default, so -1 means either that OnOpen has not run
    // or that the key was missing. A test that needs a clear answer sets the key first.
    int reddotAtOnOpen = -1;
    size_t trailAtOnOpen = 0, trailAtCloseCompleted = 0;

protected:
    void OnOpen() override {
        ++opened;
        // The key, like the trail lines, carries the struct's name and not the object name given
        // to MakePopup, so renaming the struct means changing these strings too.
        reddotAtOnOpen = engine::Prefs::GetInt("reddot_UIPopupProbe", -1);
        trailAtOnOpen = game::Debug::debugStacks().size();
    }
    void OnPopupCloseCompleted() override {
        ++closed;
        trailAtCloseCompleted = game::Debug::debugStacks().size();
    }
};

} // namespace popup_test

namespace {

using popup_test::UIPopupProbe;

class UIPopupTest : public testsupport::PopupWorld {
protected:
    float Scale(const game::UIPopup& p) const { return p.transform().localScale().x; }
    // Counts by template name among live children, because a panel already destroyed may still be
    // listed under the canvas.
    int BackPanels() const {
        int n = 0;
        for (const auto& child : popupCanvas->children())
            if (!child->IsDestroyed() && child->name() == game::UIPopup::kBackgroundTemplate) ++n;
        return n;
    }
    bool TrailHas(const std::string& line) const {
        for (const auto& l : game::Debug::debugStacks())
            if (l == line) return true;
        return false;
    }
};

TEST_F(UIPopupTest, OpenPlacesTheBackgroundDirectlyUnderThePopupAndStacksIt) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.Open();
    ASSERT_TRUE(popup.background);
    EXPECT_EQ(popup.background->parent(), popupCanvas);
    // Siblings later in the order draw on top, so with the panel at index n and the popup at n + 1
    // nothing can slip between them.
    EXPECT_EQ(popup.background->GetSiblingIndex() + 1, popup.gameObject().GetSiblingIndex());
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_TRUE(popup.IsOpening());
    EXPECT_EQ(Scale(popup), 0.0f); // the first frame shows scale 0
    EXPECT_EQ(controller->TopPopup(), &popup);
    EXPECT_TRUE(TrailHas("OpenUI [UIPopupProbe]"));

    // At 0.05 s the popup is partly grown; at 0.15 s in total the opening is over. Tests that only
    // need an open popup therefore advance 0.2 s.
    Advance(0.05);
    EXPECT_GT(Scale(popup), 0.0f);
    EXPECT_LT(Scale(popup), 1.0f);
    Advance(0.1);
    EXPECT_FALSE(popup.IsOpening());
    EXPECT_EQ(Scale(popup), 1.0f);
    EXPECT_EQ(popup.opened, 1);
}

TEST_F(UIPopupTest, CloseWhileOpeningIsDroppedNotDeferred) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.Open();
    // Removes the line Open wrote, so an empty trail below proves that the dropped Close wrote
    // none.
    game::Debug::ClearTrail();
    popup.Close();
    EXPECT_FALSE(popup.IsClosing());
    EXPECT_TRUE(game::Debug::debugStacks().empty());
    // Well past the end of the opening: a close that had merely been postponed would have run by
    // now and hidden the popup.
    Advance(0.3);
    EXPECT_TRUE(popup.gameObject().activeSelf());
    EXPECT_EQ(popup.closed, 0);
    EXPECT_EQ(controller->OpenedPopupStackCount(), 1);
}

TEST_F(UIPopupTest, CloseAnimatesThenDeactivatesAndRemovesTheBackground) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.Open();
    Advance(0.2);
    // Keeps its own reference, because the popup's field can't show whether the object itself is
    // gone. A Ref tests false once its object is destroyed.
    engine::Ref<engine::SceneObject> background = popup.background;
    popup.Close();
    EXPECT_TRUE(popup.IsClosing());
    EXPECT_EQ(controller->OpenedPopupStackCount(), 0); // off the stack as soon as the close starts
    EXPECT_EQ(Scale(popup), 1.0f);
    popup.Close(); // while closing: dropped
    Advance(0.2);
    EXPECT_FALSE(popup.IsClosing());
    EXPECT_FALSE(popup.gameObject().activeSelf());
    EXPECT_EQ(Scale(popup), 0.0f);
    EXPECT_FALSE(background);
    EXPECT_EQ(popup.closed, 1);
    EXPECT_TRUE(TrailHas("CloseUI [UIPopupProbe]"));

    popup.Close(); // inactive: dropped
    EXPECT_FALSE(popup.IsClosing());
}

TEST_F(UIPopupTest, OpeningAnOpenPopupBringsItToTheTopWithItsOneBackPanel) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    auto& other = MakePopup<UIPopupProbe>("Other Popup");
    popup.Open();
    Advance(0.2);
    other.Open();
    Advance(0.2);
    EXPECT_EQ(BackPanels(), 2);

    // Before this call the order is popup's panel, popup, other's panel, other. Reopening must
    // move the panel along with its popup, or the panel would stay below the other popup. OnOpen
    // does not run again, so the count stays at 1.
    popup.Open();
    Advance(0.2);
    EXPECT_EQ(BackPanels(), 2) << "no second panel for the same popup";
    EXPECT_EQ(popup.gameObject().GetSiblingIndex() + 1, static_cast<int>(popupCanvas->childCount()));
    EXPECT_EQ(popup.background->GetSiblingIndex() + 1, popup.gameObject().GetSiblingIndex());
    EXPECT_EQ(controller->TopPopup(), &popup) << "the back key closes it first";
    EXPECT_EQ(popup.opened, 1);

    popup.Close();
    other.Close();
    Advance(0.5);
    EXPECT_EQ(BackPanels(), 0) << "nothing is left to take the touches";
}

TEST_F(UIPopupTest, OpeningAClosingPopupStartsItOverWithOneBackPanel) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.Open();
    Advance(0.2);
    popup.Close();
    // One frame puts the close under way, so the reopening has to stop a running animation and not
    // just a requested one.
    Frame();
    popup.Open();
    Advance(0.5);
    EXPECT_TRUE(popup.gameObject().activeSelf()) << "the stopped close does not hide it afterwards";
    EXPECT_EQ(Scale(popup), 1.0f);
    EXPECT_EQ(controller->TopPopup(), &popup);
    EXPECT_EQ(BackPanels(), 1);
    popup.Close();
    Advance(0.5);
    EXPECT_FALSE(popup.background);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(UIPopupTest, SkippedAnimationFinishesInsideOpenAndCloseBeforeTheirTrailLines) {
    engine::Prefs::SetInt("reddot_UIPopupProbe", 1);
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.skipAnimation = true;
    game::Debug::ClearTrail();
    popup.Open();
    EXPECT_EQ(popup.opened, 1);
    EXPECT_FALSE(popup.IsOpening());
    EXPECT_EQ(popup.reddotAtOnOpen, 1); // the red dot is cleared after OnOpen
    EXPECT_EQ(popup.trailAtOnOpen, 0u); // and the line written after it
    EXPECT_EQ(engine::Prefs::GetInt("reddot_UIPopupProbe"), 0);

    // Taken after Open, so it includes the open line. The same size seen inside the hook shows
    // that the close line is written only after OnPopupCloseCompleted returns.
    size_t before = game::Debug::debugStacks().size();
    popup.Close();
    EXPECT_EQ(popup.closed, 1);
    EXPECT_EQ(popup.trailAtCloseCompleted, before);
    EXPECT_FALSE(popup.gameObject().activeSelf());
}

TEST_F(UIPopupTest, ZeroAnimationTimeAlsoOpensAtOnce) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    // Here skipAnimation keeps its default; a duration of zero alone must lead to the finished
    // state inside Open, with no frame run.
    popup.onOffTime = 0;
    popup.Open();
    EXPECT_EQ(popup.opened, 1);
    EXPECT_EQ(Scale(popup), 1.0f);
}

TEST_F(UIPopupTest, RedDotIsClearedOnlyWhenItsKeyExists) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.Open();
    // Opening must not create the key as a side effect. The later default of -1 serves the same
    // end: reading 0 there can only come from a stored value.
    EXPECT_FALSE(engine::Prefs::HasKey("reddot_UIPopupProbe"));
    Advance(0.2);
    popup.Close();
    Advance(0.2);
    engine::Prefs::SetInt("reddot_UIPopupProbe", 1);
    popup.Open();
    EXPECT_EQ(engine::Prefs::GetInt("reddot_UIPopupProbe", -1), 0);
}

TEST_F(UIPopupTest, WhitecardLiesOverThePopupAndRemovesItself) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.showWhitecard = true;
    popup.Open();
    ASSERT_TRUE(popup.whitecard);
    EXPECT_EQ(popup.whitecard->GetSiblingIndex(), popup.gameObject().GetSiblingIndex() + 1);
    engine::Ref<engine::SceneObject> card = popup.whitecard;
    // The card is still alive at 1.0 s and gone by 1.4 s, with no call to close the popup in
    // between.
    Advance(1.0);
    EXPECT_TRUE(card);
    Advance(0.4);
    EXPECT_FALSE(card);
}

TEST_F(UIPopupTest, TheBackgroundFadesOutDuringTheClose) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.onOffTime = 1.0f; // long enough to watch
    popup.Open();
    Advance(1.1);
    // A raw pointer into the panel, valid only while the panel lives, so it is last read before
    // the final Advance destroys it.
    auto* dim = popup.background->GetComponent<engine::ui::Image>();
    ASSERT_NE(dim, nullptr);
    const float start = dim->color.a;
    EXPECT_GT(start, 0.0f);
    popup.Close();
    // The fade takes 0.95 of the 1 s close, so 0.475 s is its midpoint and the alpha is half of
    // where it started. At 0.975 s the panel is fully clear but still exists; at 1.075 s it is
    // gone.
    Advance(0.475);
    EXPECT_NEAR(dim->color.a, start * 0.5f, 0.05f);
    Advance(0.5);
    EXPECT_EQ(dim->color.a, 0.0f); // gone after 0.95 of the close
    EXPECT_TRUE(popup.background);
    Advance(0.1);
    EXPECT_FALSE(popup.background);
}

TEST_F(UIPopupTest, TheWhitecardFadesOnRealTimeAfterAQuarterSecond) {
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.showWhitecard = true;
    popup.Open();
    auto* card = popup.whitecard->GetComponent<engine::ui::Image>();
    ASSERT_NE(card, nullptr);
    Advance(0.2);
    EXPECT_EQ(card->color.a, 1.0f);
    // Now 0.75 s after opening, which is 0.5 s into a fade that began at 0.25 s. An alpha near 0.5
    // there fits an even fade of about one second.
    Advance(0.55);
    EXPECT_NEAR(card->color.a, 0.5f, 0.05f);
}

TEST_F(UIPopupTest, WithoutAControllerThePopupStillOpensAndCloses) {
    engine::Destroy(controller->gameObject());
    // Lets the destruction take effect, so that Instance() returns null before the popup is made.
    Frame();
    ASSERT_EQ(game::OutgameController::Instance(), nullptr);
    auto& popup = MakePopup<UIPopupProbe>("Probe Popup");
    popup.Open();
    Advance(0.2);
    popup.Close();
    Advance(0.2);
    EXPECT_EQ(popup.closed, 1);
}

TEST_F(UIPopupTest, WithoutAParentTheBackgroundGoesUnderThePopupCanvas) {
    auto& object = engine::SceneObject::Create("Loose Popup");
    auto& popup = object.AddComponent<UIPopupProbe>();
    popup.Open();
    ASSERT_TRUE(popup.background);
    EXPECT_EQ(popup.background->parent(), popupCanvas);
}

} // namespace
