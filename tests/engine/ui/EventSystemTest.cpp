/*
 * Sends presses and taps to canvases built in code and counts the clicks that reach each button. A
 * press goes to the topmost thing under the point that takes hits: canvas sort order decides
 * first, then creation order among equal canvases, then sibling order within one. If what was hit
 * does not handle the click, it climbs to a parent that does, and it counts only if press and
 * release land on the same button. Buttons are placed by their offset from the screen centre at
 * (960, 540), while TapAt takes screen coordinates.
 */
#include "engine/ui/EventSystem.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/EventTrigger.h"
#include "engine/ui/Text.h"
#include "support/UiTouch.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testsupport::Tap;
using testsupport::TapAt;
using uitest::Clicks;

namespace {

class EventSystemTest : public testsupport::TestWorld {};

TEST_F(EventSystemTest, TapAtTheCentreClicksOnceAndBesideItNothing) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks clicks;
    auto& button = uitest::MakeButton(canvas.gameObject(), "OK", {0, 0}, {200, 100}, &clicks);
    Tap(button.gameObject());
    EXPECT_EQ(clicks.count, 1);
    TapAt({10, 10});
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventSystemTest, TapThroughTheEngineInputClicksAsAFingerDoes) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks clicks;
    auto& button = uitest::MakeButton(canvas.gameObject(), "OK", {300, -200}, {200, 100}, &clicks);
    testsupport::TapWithInput(*engine, button.gameObject());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventSystemTest, HigherSortOrderWinsAndEqualOrdersStackByCreation) {
    Clicks low, high, later;
    // The popup canvas is made first but has the higher order, so its click shows that sort order
    // beats creation order.
    auto& top = uitest::MakeCanvas("Popup Canvas", 10);
    auto& bottom = uitest::MakeCanvas("Main Canvas", 0);
    uitest::MakeButton(bottom.gameObject(), "Under", {0, 0}, {400, 400}, &low);
    uitest::MakeButton(top.gameObject(), "Over", {0, 0}, {400, 400}, &high);
    TapAt({960, 540});
    EXPECT_EQ(high.count, 1);
    EXPECT_EQ(low.count, 0);

    auto& same = uitest::MakeCanvas("Same Order", 10);
    uitest::MakeButton(same.gameObject(), "Later", {0, 0}, {400, 400}, &later);
    TapAt({960, 540});
    EXPECT_EQ(later.count, 1);
    EXPECT_EQ(high.count, 1);

    // Switching off the canvas component and deactivating the whole object both take a canvas out
    // of the hit test, which leaves the order 0 canvas to get the tap.
    same.SetEnabled(false);
    top.gameObject().SetActive(false);
    TapAt({960, 540});
    EXPECT_EQ(low.count, 1);
}

TEST_F(EventSystemTest, LaterSiblingIsOnTopUntilMovedFirst) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks a, b;
    auto& first = uitest::MakeButton(canvas.gameObject(), "A", {0, 0}, {300, 300}, &a);
    // A spans x 810 to 1110 and B 860 to 1160: x 960 lies in both, x 820 in A alone.
    uitest::MakeButton(canvas.gameObject(), "B", {50, 0}, {300, 300}, &b);
    TapAt({960, 540});
    EXPECT_EQ(b.count, 1);
    first.gameObject().SetAsLastSibling();
    TapAt({960, 540});
    EXPECT_EQ(a.count, 1);
    // Outside B's rectangle only A is hit.
    TapAt({960 - 140, 540});
    EXPECT_EQ(a.count, 2);
}

TEST_F(EventSystemTest, CanvasGroupsThatPassHitsAndGroupsThatForbidInteraction) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks under, over;
    uitest::MakeButton(canvas.gameObject(), "Under", {0, 0}, {300, 300}, &under);
    auto& group = uitest::MakePanel(canvas.gameObject(), "Group", {0, 0}, {600, 600});
    auto& cg = group.gameObject().AddComponent<CanvasGroup>();
    uitest::MakeButton(group.gameObject(), "Over", {0, 0}, {300, 300}, &over);

    struct Case {
        bool blocks, interactable;
        int underClicks, overClicks;
    };
    // A group that blocks but is not interactable swallows the tap, so neither button gets it.
    // Only with blocksRaycasts off does the tap fall through to the button beneath.
    for (Case c : {Case{true, true, 0, 1}, Case{false, true, 1, 0}, Case{true, false, 0, 0}}) {
        under.count = over.count = 0;
        cg.blocksRaycasts = c.blocks;
        cg.interactable = c.interactable;
        TapAt({960, 540});
        EXPECT_EQ(under.count, c.underClicks) << c.blocks << c.interactable;
        EXPECT_EQ(over.count, c.overClicks) << c.blocks << c.interactable;
    }
    // A group that ignores its parents is interactable even under a forbidding one.
    cg.interactable = false;
    cg.blocksRaycasts = true;
    // Child 0 is the Over button, so its own group cuts it off from the outer group's interactable
    // = false. Its count is still 0 from the last case, hence 1 after the tap.
    auto& inner = group.gameObject().GetChild(0)->AddComponent<CanvasGroup>();
    inner.ignoreParentGroups = true;
    TapAt({960, 540});
    EXPECT_EQ(over.count, 1);
}

TEST_F(EventSystemTest, TextsAndImagesThatTakeNoHitsDoNotBlock) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks clicks;
    uitest::MakeButton(canvas.gameObject(), "Button", {0, 0}, {300, 300}, &clicks);
    auto& label = uitest::MakePanel(canvas.gameObject(), "Label", {0, 0}, {300, 300});
    label.gameObject().AddComponent<Text>().text = "Over the button";
    auto& glass = uitest::MakePanel(canvas.gameObject(), "Glass", {0, 0}, {300, 300});
    glass.gameObject().AddComponent<Image>().raycastTarget = false;
    TapAt({960, 540});
    EXPECT_EQ(clicks.count, 1);
    // A transparent image that takes hits still blocks (invisible blockers).
    auto& blocker = uitest::MakePanel(canvas.gameObject(), "Blocker", {0, 0}, {300, 300});
    blocker.gameObject().AddComponent<Image>().color = Color::clear();
    TapAt({960, 540});
    EXPECT_EQ(clicks.count, 1);
}

// Two buttons side by side, left and right of the centre.
struct TwoButtons {
    // MakeButton is given the addresses of these counters, so the struct must stay where it was
    // built while its buttons can be clicked.
    Clicks a, b;
    Button* left;
    Button* right;
    TwoButtons() {
        auto& canvas = uitest::MakeCanvas("Main Canvas");
        left = &uitest::MakeButton(canvas.gameObject(), "A", {-300, 0}, {200, 200}, &a);
        right = &uitest::MakeButton(canvas.gameObject(), "B", {300, 0}, {200, 200}, &b);
    }
};

TEST_F(EventSystemTest, PressOnOneButtonAndReleaseOnAnotherClicksNeither) {
    TwoButtons two;
    // Binds the members in declaration order: pa is `left` and pb is `right`. Reordering the
    // fields would change what each name means.
    auto& [a, b, pa, pb] = two;
    Button& ba = *pa;
    Button& bb = *pb;
    auto& es = EventSystem::Ensure();
    es.PointerDown(0, testsupport::CentreOf(ba.gameObject()));
    EXPECT_TRUE(ba.isPressed());
    es.PointerUp(0, testsupport::CentreOf(bb.gameObject()));
    EXPECT_FALSE(ba.isPressed());
    EXPECT_EQ(a.count + b.count, 0);
}

TEST_F(EventSystemTest, ClickClimbsToTheParentThatHandlesIt) {
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks clicks;
    auto& button = uitest::MakeButton(canvas.gameObject(), "Button", {0, 0}, {300, 300}, &clicks);
    auto& icon = uitest::MakePanel(button.gameObject(), "Icon", {0, 0}, {100, 100});
    icon.gameObject().AddComponent<Image>();
    // The icon's image takes the hit but has no click handler, so the click goes up to the button
    // around it.
    Tap(icon.gameObject());
    EXPECT_EQ(clicks.count, 1);
}

TEST_F(EventSystemTest, TwoFingersPressTwoButtonsIndependently) {
    TwoButtons two;
    auto& [a, b, pa, pb] = two;
    Button& ba = *pa;
    Button& bb = *pb;
    auto& es = EventSystem::Ensure();
    es.PointerDown(0, testsupport::CentreOf(ba.gameObject()));
    // Each press is kept under its pointer id, so the second press does not replace the first and
    // the fingers may lift in reverse order.
    es.PointerDown(1, testsupport::CentreOf(bb.gameObject()));
    es.PointerUp(1, testsupport::CentreOf(bb.gameObject()));
    es.PointerUp(0, testsupport::CentreOf(ba.gameObject()));
    EXPECT_EQ(a.count, 1);
    EXPECT_EQ(b.count, 1);
}

TEST_F(EventSystemTest, AButtonDestroyedByItsOwnClickAndAThrowingListenerAreSurvived) {
    Log::SetEcho(false);
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    Clicks clicks;
    auto& button = uitest::MakeButton(canvas.gameObject(), "Close", {0, 0}, {200, 200}, &clicks);
    // These run on the same click as the counter: one destroys the button during its own event,
    // the next throws, and the exception must not get out of Tap.
    button.onClick.AddListener([&] { Destroy(button.gameObject()); });
    button.onClick.AddListener([] { throw std::runtime_error("listener failed"); });
    auto& trigger = uitest::MakePanel(canvas.gameObject(), "Hold", {500, 0}, {200, 200});
    trigger.gameObject().AddComponent<Image>();
    auto& et = trigger.gameObject().AddComponent<EventTrigger>();
    int downs = 0, ups = 0;
    et.pointerDown.AddListener([&](const PointerEventData&) { ++downs; });
    et.pointerUp.AddListener([&](const PointerEventData&) { ++ups; });
    Tap(button.gameObject());
    EXPECT_EQ(clicks.count, 1);
    Frame();
    TapAt({960, 540});
    EXPECT_EQ(clicks.count, 1);
    // A different handler still gets exactly one down and one up, so the earlier exception left
    // the event system working.
    Tap(trigger.gameObject());
    EXPECT_EQ(downs, 1);
    EXPECT_EQ(ups, 1);
    Log::SetEcho(true);
}

} // namespace
