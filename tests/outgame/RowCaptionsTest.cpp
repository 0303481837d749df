// The grade and copies captions of the gear, pet and echo rows, each screen opened by a tap as a player
// opens it: a caption sits clear of its row's thumbnail (a text over the picture is lost on a light
// one) and inside its row.
#include <functional>
#include <string>
#include <vector>

#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/ui/gear/UIPopupEcho.h"
#include "game/ui/gear/UIPopupEquipment.h"
#include "game/ui/pet/UIPopupPet.h"
#include "game/ui/popup/UIPopup.h"
#include "GearScreenWorld.h"

namespace {

using namespace game;
using engine::SceneObject;
using engine::ui::Rect;
using engine::ui::RectTransform;

class RowCaptionsTest : public testsupport::GearScreenWorld {
protected:
    struct Screen {
        const char* name;
        std::function<void(RowCaptionsTest&)> open;
        std::function<UIPopup*()> popup;
        std::vector<const char*> tabs; // tab buttons to tap in turn, none for a screen of one list
    };
    // a row's thumbnail and the captions that go with it
    struct Thumbnail {
        const char* picture;
        std::vector<const char*> captions;
    };

    void TapMoreMenu(const std::string& button) {
        if (!SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
        TapMainScreen("More Menu Group/" + button);
    }
    static Rect WorldRect(const SceneObject& o) { return o.GetComponent<RectTransform>()->worldRect(); }

    /// Checks every shown row under `root` with a thumbnail; the number of captions checked.
    int CheckRows(const SceneObject& root, const std::string& where) {
        int checked = 0;
        for (const auto& child : root.children()) {
            if (child->IsDestroyed() || !child->activeInHierarchy()) continue;
            for (const Thumbnail& kind : kThumbnails) {
                SceneObject* picture = child->FindChild(kind.picture);
                if (!picture || picture->parent() != child.get() || !picture->activeInHierarchy()) continue;
                const Rect row = WorldRect(*child);
                for (const char* name : kind.captions) {
                    SceneObject* caption = child->FindChild(name);
                    if (!caption || !caption->activeInHierarchy()) continue;
                    const Rect box = WorldRect(*caption);
                    EXPECT_FALSE(box.Overlaps(WorldRect(*picture))) << where << ": " << child->name() << "/" << name;
                    EXPECT_TRUE(box.xMin() >= row.xMin() && box.xMax() <= row.xMax() && box.yMin() >= row.yMin() &&
                                box.yMax() <= row.yMax())
                        << where << ": " << child->name() << "/" << name << " outside its row";
                    ++checked;
                }
            }
            checked += CheckRows(*child, where);
        }
        return checked;
    }

    const std::vector<Thumbnail> kThumbnails{{"Icon", {"Rank Info Text", "Count Info Text"}},
                                             {"Echo Icon", {"Rank Info Text", "Count Info Text"}},
                                             {"Thumbnail Image", {"Rank Text", "Count Text"}}};
    const std::vector<Screen> screens{
        {"equipment", [](RowCaptionsTest& t) { t.TapMainScreen("Equipment Button"); },
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupEquipment.get()); },
         {"Weapon Tab Button", "Class Tab Button", "Relic Tab Button", "Legendary Relic Tab Button",
          "Mercenary Tab Button", "Aura Tab Button"}},
        {"pet", [](RowCaptionsTest& t) { t.TapMoreMenu("Pet Button"); },
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupPet.get()); },
         {}},
        {"echo",
         [](RowCaptionsTest& t) {
             t.PastOpenStage(t.live->setting->EchoOpenStageProgress);
             t.TapMoreMenu("Echo Button");
         },
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupEcho.get()); },
         {}},
    };
};

TEST_F(RowCaptionsTest, GradeAndCopiesCaptionsSitClearOfTheThumbnailInsideTheRow) {
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        screen.open(*this);
        ASSERT_TRUE(RunUntil([&] { return screen.popup() && screen.popup()->gameObject().activeSelf() && !screen.popup()->IsOpening(); }, 3));
        Advance(0.6); // the lists bind their rows
        UIPopup& popup = *screen.popup();
        if (screen.tabs.empty()) {
            EXPECT_GT(CheckRows(popup.gameObject(), screen.name), 0) << "rows with captions were found";
        }
        for (const char* tab : screen.tabs) {
            TapIn(popup, tab);
            Advance(0.3);
            EXPECT_GT(CheckRows(popup.gameObject(), std::string(screen.name) + ", " + tab), 0) << tab;
        }
        for (int i = 0; i < 3 && popup.gameObject().activeSelf(); ++i) { // past the back key's guard
            PressBack();
            Advance(0.6);
        }
        ASSERT_FALSE(popup.gameObject().activeSelf());
    }
}

} // namespace
