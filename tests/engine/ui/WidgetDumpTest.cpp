/*
 * Checks the text dump of the visible widget tree and what images and atlases do with sprite names
 * they do not know. The first test builds a popup and compares the dump as a whole, so order,
 * indentation and wording all count. The second listens to the log to count warnings.
 */
#include "engine/ui/WidgetDump.h"

#include <gtest/gtest.h>

#include "engine/Log.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Sprite.h"
#include "engine/ui/Text.h"
#include "tests/engine/ui/UiFixture.h"

using namespace engine;
using namespace engine::ui;

namespace {

class WidgetDumpTest : public testsupport::TestWorld {};

TEST_F(WidgetDumpTest, ShowsRectanglesTextsSpritesAndStatesOfTheVisibleTree) {
    // Registered first, so that SetSprite finds the name below.
    Sprites::Register("icon_gold");
    auto& canvas = uitest::MakeCanvas("Popup Canvas", 5);
    auto& popup = uitest::MakePanel(canvas.gameObject(), "Alert 1 Popup", {0, 0}, {800, 400});
    popup.gameObject().AddComponent<CanvasGroup>().alpha = 0.5f;
    auto& title = uitest::MakePanel(popup.gameObject(), "Content", {0, 100}, {700, 100});
    title.gameObject().AddComponent<Text>().text = "Say \"hi\"\nthen go";
    auto& ok = uitest::MakeButton(popup.gameObject(), "OK", {0, -120}, {200, 80});
    ok.SetInteractable(false);
    ok.GetComponent<Image>()->SetSprite("icon_gold");
    auto& hidden = uitest::MakePanel(popup.gameObject(), "Hidden", {0, 0}, {10, 10});
    hidden.gameObject().SetActive(false);

    // Rectangles are in screen units from the bottom left: OK has its centre at 540 - 120 = 420
    // and so starts at 380. Its alpha of 0.25 is half the group's 0.50. Quotes and line breaks in
    // a text are escaped, which keeps a widget on one line, and the inactive panel is left out.
    EXPECT_EQ(DumpVisibleCanvases(),
              "Popup Canvas [0,0 1920x1080] canvas order 5\n"
              "  Alert 1 Popup [560,340 800x400] group alpha 0.50\n"
              "    Content [610,590 700x100] text \"Say \\\"hi\\\"\\nthen go\" size 36\n"
              "    OK [860,380 200x80] image \"icon_gold\" alpha 0.25 button not-interactable\n");
    canvas.SetEnabled(false);
    EXPECT_EQ(DumpVisibleCanvases(), "");
}

TEST_F(WidgetDumpTest, AnUnknownSpriteIsNoneAndLoggedOnce) {
    int warnings = 0;
    Log::SetEcho(false);
    int hook = Log::AddHook([&](const std::string& line, const std::string&, LogType type) {
        // Counts warnings about this one name, so other log lines do not disturb the result.
        if (type == LogType::Warning && line.find("Thumbnails/Weapon_01") != std::string::npos) ++warnings;
    });
    auto& canvas = uitest::MakeCanvas("Main Canvas");
    auto& image = uitest::MakePanel(canvas.gameObject(), "Icon", {0, 0}, {10, 10}).gameObject().AddComponent<Image>();
    image.SetSprite("Thumbnails/Weapon_01");
    image.SetSprite("Thumbnails/Weapon_01");
    EXPECT_FALSE(image.sprite.has_value());
    EXPECT_EQ(warnings, 1);
    image.SetSprite("../secret");
    EXPECT_FALSE(image.sprite.has_value());

    SpriteAtlas atlas("UI", {"icon_gem", "icon_gold"});
    EXPECT_EQ(atlas.GetSprite("icon_gem")->name, "icon_gem");
    EXPECT_FALSE(atlas.GetSprite("").has_value());
    EXPECT_FALSE(atlas.GetSprite("icon_none").has_value());
    // The hook refers to the local counter, so it must go before the test returns.
    Log::RemoveHook(hook);
    Log::SetEcho(true);
}

} // namespace
