// The layout check on small screens that show each fault once, measured with the window's fonts at
// 1280 x 720 (canvas units of the 1920 x 1080 reference).
#include "engine/render/LayoutCheck.h"

#include <gtest/gtest.h>

#include <functional>

#include "engine/SceneObject.h"
#include "engine/render/TextMetrics.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/CanvasScaler.h"
#include "engine/ui/RectMask2D.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Screen.h"
#include "game/ui/PopupLayout.h"
#include "support/TestWorld.h"

namespace {

using namespace engine;
using namespace game::layout;

// Opens no window: the check needs only a screen size and the text metrics. The size is static
// state, so TearDown resets it for the tests that follow.
class LayoutCheckTest : public testsupport::TestWorld {
protected:
    void SetUp() override { ui::Screen::SetSize(1280, 720); }
    void TearDown() override { ui::Screen::Reset(); }
    // Makes a new canvas on each call; the caller destroys it. The scaler lets the cases give
    // sizes in reference units, of which 1280 / 1920 makes each two thirds of a pixel.
    SceneObject& Canvas() {
        ui::RectTransform& rect = ui::CreateUiObject("Popup Canvas");
        rect.gameObject().AddComponent<ui::Canvas>();
        rect.gameObject().AddComponent<ui::CanvasScaler>();
        return rect.gameObject();
    }
    render::TextMetrics metrics;
};

// One screen and what the check should say of it. `fault` need only occur within the message,
// while `widget` must equal the reported path exactly; with a null `fault` the widget is not
// looked at.
struct Case {
    const char* what;
    std::function<SceneObject&(SceneObject& canvas)> build; // the screen to check
    const char* fault;                                     // in the one expected fault; none for a clean screen
    const char* widget = "";
};

// Positions are offsets from the parent's centre, so this panel reaches from -450 to 450 across
// and from -300 to 300 up. Mind the argument order in the cases: Label, Caption and Picture take
// size and then position, TextButton takes position first and size last.
SceneObject& Popup(SceneObject& canvas) { return PopupPanel(canvas, "Test Popup", {900, 600}); }

const Case kCases[] = {
    {"labels and buttons that fit",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         Label("Title", &p, {800, 80}, {0, 240}, 48).SetText("DAILY REWARD");
         TextButton("Ok Button", &p, {-200, -220}, "OK");
         TextButton("Cancel Button", &p, {200, -220}, "CANCEL");
         return p;
     },
     nullptr},
    {"a word wider than its box",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         // A single word has no place to wrap, so it runs over in width and not in height.
         TextButton("Dungeon Button", &p, {0, 0}, "DUNGEONS", {120, 90});
         return p;
     },
     "px wide in a box", "Test Popup/Dungeon Button/Text"},
    {"words wrapped below their box",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         // Here the spaces allow wrapping, so the text keeps to the width and the extra lines run
         // over the height of 80.
         TextButton("Delete Button", &p, {0, 0}, "DELETE THE ACCOUNT", {200, 80});
         return p;
     },
     "line(s)", "Test Popup/Delete Button/Text"},
    {"a button over another",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         TextButton("Reset Button", &p, {0, 0}, "R", {100, 80});
         // Spans 10 to 110 against the first button's -50 to 50, an overlap of 40. The one drawn
         // later is reported, and the one beneath is named in the message.
         TextButton("Slider Button", &p, {60, 0}, "S", {100, 80});
         return p;
     },
     "lies over button Test Popup/Reset Button", "Test Popup/Slider Button"},
    {"a button outside its popup",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         // Spans 300 to 500, so it passes the popup's edge at 450 but stays well within the
         // screen's at 960.
         TextButton("Copy Button", &p, {400, 0}, "COPY", {200, 80});
         return p;
     },
     "outside its screen's box", "Test Popup/Copy Button"},
    {"a button off the screen",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& screen = FullScreen("Main View", &c).gameObject();
         // Spans 800 to 1000 and so passes the screen's edge at 960.
         TextButton("Dice Button", &screen, {900, 0}, "DICE", {200, 80});
         return screen;
     },
     "outside the screen", "Main View/Dice Button"},
    {"a label drawn over another",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         Label("Title", &p, {400, 80}, {0, 0}, 40).SetText("NOTICE");
         // Shares its centre with the title, so the digit lands on the title's letters; each text
         // alone fits its box.
         Label("Badge", &p, {80, 80}, {0, 0}, 40).SetText("3");
         return p;
     },
     "is drawn over text \"NOTICE\"", "Test Popup/Badge"},
    {"a caption drawn on a button and kept inside it",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         TextButton("Buy Button", &p, {0, 0}, "", {300, 96});
         // Spans -140 to 140 and -40 to 0, inside the button's -150 to 150 and -48 to 48. The
         // button's own label is empty, so no text lies beneath the caption.
         Caption("Price", &p, {280, 40}, {0, -20}, 30).SetText("100 gems");
         return p;
     },
     nullptr},
    {"a toggle's label run under a button",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         Checkbox("Monitor Toggle", &p, {-380, 0}, "Performance monitor");
         // Covers -80 to 80, where the end of the toggle's label arrives from the left. Being made
         // after the toggle, the button is drawn on top, hence "under" in the message.
         TextButton("Copy Button", &p, {0, 0}, "", {160, 80});
         return p;
     },
     "lies under button Test Popup/Copy Button", "Test Popup/Monitor Toggle/Label"},
    {"a caption over a button's edge",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         TextButton("Exit Button", &p, {0, 0}, "EXIT", {200, 80});
         // The box starts at 50 and the text is aligned left, so it begins on the button and
         // crosses its edge at 100.
         Caption("Room", &p, {300, 60}, {200, 0}, 40, engine::ui::TextAnchor::MiddleLeft).SetText("Room: 12");
         return p;
     },
     "runs across button Test Popup/Exit Button", "Test Popup/Room"},
    {"a text wrapped out of its button",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         engine::ui::Button& b = TextButton("Delete Button", &p, {0, 0}, "", {200, 80});
         // The box of 400 x 200 is larger than the button, so the text fits its own box and the
         // one fault left is leaving the button.
         Label("Wide Text", &b.gameObject(), {400, 200}, {}, 40).SetText("DELETE THE ACCOUNT");
         return p;
     },
     "runs out of its button Test Popup/Delete Button", "Test Popup/Delete Button/Wide Text"},
    {"a caption under a thumbnail drawn after it",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         Label("Rank Text", &p, {200, 50}, {0, -40}, 30).SetText("Rank 3");
         // Made after the text and so drawn over it: the picture covers -80 to 80 both ways, the
         // text's box -65 to -15 in height.
         Picture("Thumbnail", &p, {160, 160}, {0, 0});
         Picture("Veil", &p, {160, 160}, {0, 0}, {0, 0, 0, 0.6f}); // a dimming veil hides nothing
         return p;
     },
     "lies under picture Test Popup/Thumbnail", "Test Popup/Rank Text"},
    {"hidden, transparent and scrolled-away widgets",
     [](SceneObject& c) -> SceneObject& {
         SceneObject& p = Popup(c);
         // This label and the next are far too long for a 60 x 60 box, and both buttons lie where
         // "Row Shown" is; counting either would bring up faults.
         TextButton("Hidden", &p, {0, 0}, "A VERY LONG LABEL", {60, 60}).gameObject().SetActive(false);
         SceneObject& faded = TextButton("Faded", &p, {0, 0}, "A VERY LONG LABEL", {60, 60}).gameObject();
         faded.AddComponent<ui::CanvasGroup>().alpha = 0;
         ui::RectTransform& view = Box("View", &p, {800, 200}, {0, 0});
         view.gameObject().AddComponent<ui::RectMask2D>();
         // Spans -440 to -360, wholly outside the masked view's -100 to 100 and below the popup as
         // well; it passes because the mask clips it away.
         TextButton("Row Below", &view.gameObject(), {0, -400}, "ROW", {300, 80});
         TextButton("Row Shown", &view.gameObject(), {0, 0}, "ROW", {300, 80});
         return p;
     },
     nullptr},
};

TEST_F(LayoutCheckTest, FindsEachFaultOnceAndPassesACleanScreen) {
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        SceneObject& canvas = Canvas();
        SceneObject& screen = c.build(canvas);
        const auto faults = render::CheckLayout(screen, metrics);
        if (!c.fault) {
            EXPECT_TRUE(faults.empty()) << render::DescribeFaults(c.what, faults);
        } else {
            // Exactly one, so a case also fails when its fault is reported twice or brings a
            // second with it. ASSERT also guards the `faults[0]` below.
            ASSERT_EQ(faults.size(), 1u) << render::DescribeFaults(c.what, faults);
            EXPECT_EQ(faults[0].widget, c.widget);
            EXPECT_NE(faults[0].fault.find(c.fault), std::string::npos) << faults[0].fault;
        }
        // The canvas goes before the next case builds another of the same name, so the screens
        // don't pile up.
        Destroy(canvas);
        Frame();
    }
}

// Feeds in a hand-made fault, so the wording is pinned without building a screen: screen in
// brackets, widget path, colon, fault, line end.
TEST_F(LayoutCheckTest, TheMessageNamesTheScreenTheWidgetAndTheFault) {
    EXPECT_EQ(render::DescribeFaults("Option Popup", {{"Option Popup/Copy Button", "button lies outside the screen"}}),
              "[Option Popup] Option Popup/Copy Button: button lies outside the screen\n");
}

} // namespace
