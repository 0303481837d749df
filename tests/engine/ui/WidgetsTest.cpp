// Toggles and their groups, sliders and dropdowns, worked by taps.
#include <gtest/gtest.h>

#include <cmath>

#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Dropdown.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/ToggleGroup.h"
#include "support/UiTouch.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;
using testsupport::Tap;

namespace {

// The canvas is made in a member initializer, which runs after the TestWorld base is constructed.
// gtest builds a fresh fixture for each test, so each one starts with its own canvas.
class WidgetsTest : public testsupport::TestWorld {
protected:
    Canvas& canvas = uitest::MakeCanvas("Main Canvas");

    // Puts the toggle on a panel with an Image of its own and gives it the Image of a child panel
    // as graphic, so the tests can read the on state from the child's alpha. Callers place the
    // 100-wide panels 200 apart, so a tap on one does not land on its neighbour.
    Toggle& MakeToggle(const std::string& name, Vector2 pos, ToggleGroup* group) {
        auto& rt = uitest::MakePanel(canvas.gameObject(), name, pos, {100, 100});
        rt.gameObject().AddComponent<Image>();
        auto& check = uitest::MakePanel(rt.gameObject(), "Checkmark", {0, 0}, {50, 50});
        auto& mark = check.gameObject().AddComponent<Image>();
        auto& t = rt.gameObject().AddComponent<Toggle>();
        t.graphic = &mark;
        t.SetGroup(group);
        return t;
    }
};

TEST_F(WidgetsTest, AToggleGroupKeepsExactlyOneOn) {
    auto& groupObject = uitest::MakePanel(canvas.gameObject(), "Tabs", {0, 0}, {10, 10});
    auto& group = groupObject.gameObject().AddComponent<ToggleGroup>();
    Toggle& a = MakeToggle("A", {-200, 0}, &group);
    Toggle& b = MakeToggle("B", {0, 0}, &group);
    Toggle& c = MakeToggle("C", {200, 0}, &group);
    std::vector<std::string> changes;
    // Each listener copies the pointer t, which changes with the loop, but shares the one list by
    // reference. The list therefore keeps the order of calls across the three toggles, as in "A-"
    // followed by "C+".
    for (Toggle* t : {&a, &b, &c})
        t->onValueChanged.AddListener([&changes, t](bool on) { changes.push_back(t->gameObject().name() + (on ? "+" : "-")); });
    Frame(); // the group starts: the first toggle is turned on
    EXPECT_TRUE(a.isOn());
    // Drops what the group's start reported, so the list holds just the effects of the next tap.
    changes.clear();

    // B was already off, so it must report nothing: two entries are expected, not three.
    Tap(c.gameObject());
    EXPECT_FALSE(a.isOn());
    EXPECT_TRUE(c.isOn());
    EXPECT_EQ(changes, (std::vector<std::string>{"A-", "C+"})) << "the others go off before the new one is told";
    EXPECT_EQ(c.graphic->effectiveAlpha(), 1);
    EXPECT_EQ(a.graphic->effectiveAlpha(), 0);

    changes.clear();
    Tap(c.gameObject());
    EXPECT_TRUE(c.isOn()) << "the on toggle cannot be switched off";
    EXPECT_TRUE(changes.empty());

    // The same tap that was refused above now leaves no toggle on.
    group.allowSwitchOff = true;
    Tap(c.gameObject());
    EXPECT_FALSE(group.AnyTogglesOn());
}

// Covers both ways a value gets in: SetValue with edge cases, then a drag over a slider that runs
// from 0 to 10.
TEST_F(WidgetsTest, SliderValuesAreClampedAndWholeNumbersRoundHalfToEven) {
    auto& rt = uitest::MakePanel(canvas.gameObject(), "Volume", {0, 0}, {1000, 40});
    rt.gameObject().AddComponent<Image>();
    auto& fill = uitest::MakePanel(rt.gameObject(), "Fill", {0, 0}, {0, 0});
    auto& slider = rt.gameObject().AddComponent<Slider>();
    slider.fillRect = &fill;
    slider.SetMaxValue(10);
    struct Case {
        bool whole;
        float in, out;
    };
    // The slider keeps its value from case to case. NAN comes right after 99 was clamped to 10, so
    // the expected 0 shows that NAN moves the value to the low end and is not just ignored. The
    // ties 2.5 and 3.5 go to the even neighbours 2 and 4, where rounding half up would give 3 and
    // 4.
    for (Case c : {Case{false, 2.5f, 2.5f}, Case{false, -3, 0}, Case{false, 99, 10}, Case{false, NAN, 0},
                   Case{true, 2.5f, 2}, Case{true, 3.5f, 4}, Case{true, 7.6f, 8}}) {
        slider.SetWholeNumbers(c.whole);
        slider.SetValue(c.in);
        EXPECT_EQ(slider.value(), c.out) << c.in;
    }
    // Whole numbers must be off again before the drag, or 2.5 and 7.5 could not be reached.
    slider.SetWholeNumbers(false);
    std::vector<float> heard;
    slider.onValueChanged.AddListener([&](float v) { heard.push_back(v); });
    // Pointer positions are taken from the world rectangle and not from the authored 1000 by 40,
    // so they hold at whatever scale the canvas has.
    Rect r = rt.worldRect();
    auto& es = EventSystem::Ensure();
    // The press alone sets the value: a quarter of the way along 0 to 10 is 2.5. The tolerance
    // allows for float error in the coordinates.
    es.PointerDown(0, {r.x + r.width * 0.25f, r.center().y});
    EXPECT_NEAR(slider.value(), 2.5f, 1e-4f);
    es.PointerMove(0, {r.x + r.width * 0.75f, r.center().y});
    // The release is at the point of the last move, so it must not report again: one call for the
    // press and one for the move make two.
    es.PointerUp(0, {r.x + r.width * 0.75f, r.center().y});
    EXPECT_NEAR(slider.value(), 7.5f, 1e-4f);
    EXPECT_EQ(heard.size(), 2u);
    // The fill follows the value as a share of the range, here 7.5 / 10.
    EXPECT_NEAR(fill.anchorMax.x, 0.75f, 1e-4f);
}

TEST_F(WidgetsTest, DropdownOpensOverEverythingAndChoosesByTap) {
    auto& rt = uitest::MakePanel(canvas.gameObject(), "Language", {0, 300}, {400, 60});
    rt.gameObject().AddComponent<Image>();
    auto& caption = uitest::MakePanel(rt.gameObject(), "Label", {0, 0}, {400, 60});
    auto& d = rt.gameObject().AddComponent<Dropdown>();
    d.captionText = &caption.gameObject().AddComponent<Text>();
    d.AddOptions({"English", "한국어", "日本語"});
    EXPECT_EQ(d.captionText->text, "English");
    // No option has index -1, so a listener that was not called can be told from one that heard
    // option 0.
    int heard = -1;
    d.onValueChanged.AddListener([&](int v) { heard = v; });
    // Something of a later canvas lies where the list opens: the list still wins.
    auto& over = uitest::MakeCanvas("Over", 100);
    uitest::Clicks overClicks;
    // The cover counts its clicks. It is 400 high around 0 and stays clear of the dropdown's own
    // 60 around 300, so the first tap can still reach the dropdown.
    uitest::MakeButton(over.gameObject(), "Cover", {0, 0}, {1920, 400}, &overClicks);

    Tap(d.gameObject());
    ASSERT_TRUE(d.IsExpanded());
    auto items = d.ListItems();
    // Fatal on a mismatch, because items[1] is dereferenced next.
    ASSERT_EQ(items.size(), 3u);
    Tap(*items[1]);
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(heard, 1);
    EXPECT_EQ(d.captionText->text, "한국어");
    EXPECT_EQ(overClicks.count, 0);

    Frame();
    // Closing by a tap elsewhere must choose nothing, so the value stays 1, and the tap must not
    // reach the cover either.
    Tap(d.gameObject());
    testsupport::TapAt({10, 1070}); // the blocker
    EXPECT_FALSE(d.IsExpanded());
    EXPECT_EQ(d.value(), 1);
    EXPECT_EQ(overClicks.count, 0);
    // With three options the last index is 2, so 7 ends up there.
    d.SetValue(7);
    EXPECT_EQ(d.value(), 2) << "kept within the options";
}

TEST_F(WidgetsTest, AButtonsTintFollowsItsPressAndTheGroupsAbove) {
    auto& panel = uitest::MakePanel(canvas.gameObject(), "Panel", {0, 0}, {600, 600});
    auto& group = panel.gameObject().AddComponent<CanvasGroup>();
    Button& b = uitest::MakeButton(panel.gameObject(), "OK", {0, 0}, {200, 100});
    Graphic& g = *b.targetGraphic;
    Frame();
    EXPECT_EQ(g.effectiveColor(), b.colors.normalColor);
    // The pressed tint is expected at once, with no frame in between.
    EventSystem::Ensure().PointerDown(0, testsupport::CentreOf(b.gameObject()));
    EXPECT_EQ(g.tint, b.colors.pressedColor);
    EventSystem::Ensure().PointerUp(0, {0, 0});
    // Unlike the press, a change in a group above reaches the tint in the next frame, so Frame
    // must run before the check.
    group.interactable = false;
    Frame();
    EXPECT_EQ(g.tint, b.colors.disabledColor);
    // Group alpha needs no frame. It multiplies the alpha that the disabled tint already carries.
    group.alpha = 0.5f;
    EXPECT_FLOAT_EQ(g.effectiveAlpha(), b.colors.disabledColor.a * 0.5f);
}

TEST_F(WidgetsTest, GroupsAndCanvasesAboveAreFoundHoweverTheyComeGoOrMove) {
    auto& outer = uitest::MakePanel(canvas.gameObject(), "Outer", {0, 0}, {600, 600});
    auto& inner = uitest::MakePanel(outer.gameObject(), "Inner", {0, 0}, {400, 400});
    Button& b = uitest::MakeButton(inner.gameObject(), "OK", {0, 0}, {200, 100});
    Graphic& g = *b.targetGraphic;
    Frame();
    EXPECT_TRUE(b.IsInteractable());
    EXPECT_EQ(g.canvas(), &canvas);

    // a group put above after the button was made
    auto& late = inner.gameObject().AddComponent<CanvasGroup>();
    late.interactable = false;
    // No frame has run since the group was added, so the tint is still the normal one although the
    // button is no longer interactable. That is why normalColor is the factor here.
    late.alpha = 0.5f;
    EXPECT_FALSE(b.IsInteractable());
    EXPECT_FLOAT_EQ(g.effectiveAlpha(), b.colors.normalColor.a * 0.5f);
    // two on one object both count; a destroyed one stops counting at once
    auto& second = inner.gameObject().AddComponent<CanvasGroup>();
    // Alphas multiply: 0.5 * 0.5 = 0.25.
    second.alpha = 0.5f;
    EXPECT_FLOAT_EQ(GroupStateOf(b.gameObject()).alpha, 0.25f);
    // The destroyed group was the one that forbade interaction, so the button is usable again
    // before any frame runs. The component lists are checked after the next frame.
    Destroy(late);
    EXPECT_TRUE(b.IsInteractable());
    EXPECT_FLOAT_EQ(GroupStateOf(b.gameObject()).alpha, 0.5f);
    Frame();
    EXPECT_EQ(inner.gameObject().GetComponent<CanvasGroup>(), &second);
    EXPECT_EQ(inner.gameObject().GetComponents<CanvasGroup>().size(), 1u);

    // moved under another canvas whose group forbids interaction; a group on the button that ignores
    // the ones above wins
    Canvas& other = uitest::MakeCanvas("Other Canvas");
    auto& shut = uitest::MakePanel(other.gameObject(), "Shut", {0, 0}, {600, 600});
    shut.gameObject().AddComponent<CanvasGroup>().interactable = false;
    // The whole subtree moves, and the graphic and the RectTransform must both answer with the new
    // canvas straight away.
    inner.gameObject().SetParent(&shut.gameObject());
    EXPECT_EQ(g.canvas(), &other);
    EXPECT_EQ(b.GetComponent<RectTransform>()->canvas(), &other);
    EXPECT_FALSE(b.IsInteractable());
    auto& own = b.gameObject().AddComponent<CanvasGroup>();
    // Cuts off the groups above: the ban from the new parent and the 0.5 still set on the inner
    // panel, hence an alpha of 1.
    own.ignoreParentGroups = true;
    EXPECT_TRUE(b.IsInteractable());
    EXPECT_FLOAT_EQ(GroupStateOf(b.gameObject()).alpha, 1.0f);
    Frame();
    EXPECT_EQ(g.tint, b.colors.normalColor);
    // a base kind still finds the first behaviour of any kind below it
    EXPECT_EQ(b.gameObject().GetComponent<Behaviour>(), b.gameObject().GetComponent<Image>());
    // The group was the last component added to the button, so it comes last in the list.
    EXPECT_EQ(b.gameObject().GetComponents<Behaviour>().back(), &own);
}

TEST_F(WidgetsTest, AGraphicsOwnMaterialIsACopyThatTouchesNoOther) {
    auto shared = std::make_shared<Material>("Scroll Offset");
    shared->SetFloat("AnimatedOffsetUV_ZoomX_1", 1);
    auto& a = uitest::MakePanel(canvas.gameObject(), "A", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    auto& b = uitest::MakePanel(canvas.gameObject(), "B", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    // Both images hold the same shared pointer, so a write through one would show in the other
    // until one of them gets its own copy.
    a.material = b.material = shared;
    Material& own = a.OwnMaterial();
    own.SetFloat("AnimatedOffsetUV_ZoomX_1", 2.5f);
    // A second call must return the same object, or the offset written above would be lost with
    // the first copy.
    EXPECT_EQ(&a.OwnMaterial(), &own) << "made once";
    EXPECT_EQ(own.name(), "Scroll Offset");
    EXPECT_EQ(b.material->GetFloat("AnimatedOffsetUV_ZoomX_1"), 1.0f);
    EXPECT_EQ(a.material->GetFloat("AnimatedOffsetUV_ZoomX_1"), 2.5f);
    // A property that was not set reads as an empty optional, which keeps it apart from a stored
    // 0.
    EXPECT_FALSE(b.material->GetFloat("Other").has_value());
}

} // namespace
