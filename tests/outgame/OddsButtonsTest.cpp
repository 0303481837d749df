// The ODDS buttons of the rune, enchant, world, rune-dungeon and raid screens, each screen reached by a
// tap as a player reaches it: an edition without the odds page offers no button that would open
// nothing, and one with the page opens it from the button.
#include <functional>
#include <string>
#include <vector>

#include "engine/Application.h"
#include "engine/ui/Text.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/outgame/OutgameGearScreens.h"
#include "game/outgame/OutgameRuneScreens.h"
#include "game/outgame/OutgameWorldInfo.h"
#include "game/shell/DeploymentSettings.h"
#include "game/shell/Enum.h"
#include "game/shell/UrlList.h"
#include "game/ui/gear/UIPopupEnchant.h"
#include "game/ui/popup/UIPopup.h"
#include "game/ui/raid/UIPopupRaid.h"
#include "game/ui/rune/UIPopupRune.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"
#include "game/ui/worldinfo/UIPopupWorldInfo.h"
#include "GearScreenWorld.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/chat/ChatService.h"

namespace {

using namespace game;
using Page = UrlList::ProbabilityType;

// Takes each screen through two openings in one world, first with no page address in the
// deployment settings and then with the addresses published. A Screen record holds all that
// differs between screens, so covering another screen means adding a record, not a test.
class OddsButtonsTest : public testsupport::GearScreenWorld {
protected:
    // The base set-up must run first, because the chat service is built on backend->server(). The
    // shared_ptr gets a deleter that does nothing, so dropping the last reference leaves the
    // server to its real owner.
    void SetUp() override {
        GearScreenWorld::SetUp();
        // the raid lobby talks over the same server's chat, which the backend slot owns
        services::ChatServices::Use<server::EmbeddedChatService>(
            std::shared_ptr<server::Server>(&backend->server(), [](server::Server*) {}));
    }
    void TearDown() override {
        // The chat service goes before the base tears down its world, since its pointer does not
        // keep the server alive.
        services::ChatServices::Reset();
        GearScreenWorld::TearDown();
    }
    // The popup is looked up anew at each call, so a record can be built before its popup exists.
    // The lookup may give null, which Shown reads as not open.
    struct Screen {
        const char* name;
        std::function<void(OddsButtonsTest&)> open; // the player's taps that open it
        std::function<UIPopup*()> popup;
        std::vector<std::pair<const char*, Page>> odds; // each button under the screen and its page
    };

    // More Button is tapped only while the menu group is hidden, so this works whether or not an
    // earlier step left the menu open.
    void TapMoreMenu(const std::string& button) {
        if (!engine::SceneObject::Find("Main View")->FindChild("More Menu Group")->activeInHierarchy()) {
            TapMainScreen("More Button");
            Advance(0.6);
        }
        TapMainScreen("More Menu Group/" + button);
    }
    // A popup still playing its opening does not count as shown, because its screen is not ready
    // for taps.
    static bool Shown(UIPopup* popup) { return popup && popup->gameObject().activeSelf() && !popup->IsOpening(); }
    // The page name ends the address, so comparing it with the last opened URL also catches a
    // button wired to another page.
    static std::string Address(Page page) { return "https://odds.example.com/" + EnumName(page); }
    // Both the plain key and the one ending in EN get the same address, so the expected URL does
    // not depend on which of the two is read.
    static void Publish(Page page) {
        DeploymentSettings::Set(EnumName(page), Address(page));
        DeploymentSettings::Set(EnumName(page) + "EN", Address(page));
    }
    // The newest alert goes into the failure message: if the taps raised an alert instead of the
    // screen, its text tells why.
    void OpenScreen(const Screen& screen) {
        screen.open(*this);
        ASSERT_TRUE(RunUntil([&] { return Shown(screen.popup()); }, 5)) << screen.name << " " << NewestAlert();
        Advance(0.6); // past the screen's tap guards
    }
    void CloseScreen(const Screen& screen) {
        // The wait below dereferences the popup at every poll, so null has to be ruled out first.
        ASSERT_NE(screen.popup(), nullptr) << screen.name;
        PressBack();
        ASSERT_TRUE(RunUntil([&] { return !screen.popup()->gameObject().activeSelf(); }, 3)) << screen.name;
        Advance(0.6);
    }
    // ASSERT cannot be used in a function that returns a value, so a missing button is reported
    // with EXPECT and null is returned. Callers must test the pointer before using it.
    static engine::SceneObject* Button(const Screen& screen, const char* path) {
        engine::SceneObject* button = screen.popup()->gameObject().FindChild(path);
        EXPECT_NE(button, nullptr) << screen.name << ": " << path;
        return button;
    }

    const std::vector<Screen> screens{
        {"rune",
         [](OddsButtonsTest& t) {
             // The threshold comes from the live settings, so the record needs no stage number of
             // its own. The rune dungeon record uses the same threshold.
             t.PastOpenStage(t.live->setting->RuneOpenStageProgress);
             t.TapMoreMenu("Rune Button");
         },
         [] { return static_cast<UIPopup*>(OutgameRuneScreens::uiPopupRune.get()); },
         {{"Chance Info Link Button", Page::RuneSynthesisEnhanceTransformProbability}}},
        {"enchant",
         [](OddsButtonsTest& t) {
             t.PastOpenStage(t.live->setting->ScrollEnchantOpenStageProgress);
             t.TapMoreMenu("Enchant Button");
         },
         [] { return static_cast<UIPopup*>(OutgameGearScreens::uiPopupEnchant.get()); },
         {{"Success Chance Link Button", Page::MagicEnchantmentSuccessProbability},
          {"Option Chance Link Button", Page::MagicEnchantmentOptionProbability}}},
        {"world",
         [](OddsButtonsTest& t) {
             t.Advance(5); // the stage announcement fades from the bar
             t.TapMainScreen("Stage Bar");
         },
         [] { return static_cast<UIPopup*>(OutgameWorldInfo::uiPopupWorldInfo.get()); },
         {{"Chance Info Button", Page::StageDropProbability}, {"Hot Time Chance Info Button", Page::HotTimeRewardProbability}}},
        {"rune dungeon",
         [](OddsButtonsTest& t) {
             t.PastOpenStage(t.live->setting->RuneOpenStageProgress);
             t.TapMoreMenu("Rune Dungeon Button");
         },
         [] {
             // There may be no side-mode controller yet; the null is passed on as a popup that is
             // not open.
             OutgameControllerSideModes* modes = OutgameControllerSideModes::Instance();
             return static_cast<UIPopup*>(modes ? modes->uiPopupRuneDungeon.get() : nullptr);
         },
         {{"Chance Info Button", Page::RuneDungeonProbability}}},
        {"raid lobby", [](OddsButtonsTest& t) { t.TapMainScreen("Raid Button"); },
         [] { return static_cast<UIPopup*>(engine::FindObjectOfType<UIPopupRaid>(true)); },
         {{"Chance Info Link Button", Page::RaidRewardProbability}}},
    };
};

// The addresses are published while the screen is closed, so the button's state is checked on a
// fresh opening and not on a screen that was already up.
TEST_F(OddsButtonsTest, AnOddsButtonShowsOnlyWithItsPageAndOpensIt) {
    live->user->StageProgress = 300; // every screen open
    for (const Screen& screen : screens) {
        SCOPED_TRACE(screen.name);
        // the desktop edition publishes no odds page: no button to press for nothing
        OpenScreen(screen);
        for (const auto& [path, page] : screen.odds) {
            // This guards the premise: with an address left over, a hidden button would no longer
            // be the expected result.
            ASSERT_FALSE(UrlList::HasLink(page));
            if (engine::SceneObject* button = Button(screen, path)) {
                // Asking for activity in the hierarchy also accepts a button that is hidden
                // through its parent.
                EXPECT_FALSE(button->activeInHierarchy()) << path;
            }
        }
        CloseScreen(screen);

        for (const auto& [path, page] : screen.odds) Publish(page);
        OpenScreen(screen);
        for (const auto& [path, page] : screen.odds) {
            engine::SceneObject* button = Button(screen, path);
            if (!button) continue;
            ASSERT_TRUE(button->activeInHierarchy()) << path;
            // The list of opened URLs is not cleared between taps, so each tap is measured against
            // the count just before it. On the enchant screen, if the first button takes the list
            // from n to n + 1, the second must take it to n + 2.
            const size_t opened = engine::Application::openedURLs().size();
            testsupport::Tap(*button);
            Advance(0.6);
            ASSERT_EQ(engine::Application::openedURLs().size(), opened + 1) << path;
            EXPECT_EQ(engine::Application::openedURLs().back(), Address(page)) << path;
        }
        CloseScreen(screen);
        // Clears the addresses, so the next screen again starts without a page.
        DeploymentSettings::Reset();
    }
}

} // namespace
