// The main scene's screens in a real window at 1280 x 720, worked with the mouse and the keys as a player
// works them: every way out of a lobby brings back the right-top menus it hid, a popup opened from a
// screen is drawn over it, the chat panel stays under the popups and clear of the main screen's gauges
// and switches, and the raid lobby's chat draws the room's colours.
#include <gtest/gtest.h>

#include <SDL.h>

#include <string>

#include "RenderSupport.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/Time.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopup.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/chat/ChatService.h"
#include "support/InlineServerBackend.h"
#include "support/UiTouch.h"

namespace {

using namespace engine;

class ScreenFlowWindowTest : public rendertest::WindowWorld {
protected:
    void SetUp() override {
        OpenWindow(1280, 720);
        if (IsSkipped() || HasFatalFailure()) return;
        game::MercenaryIdentity::ResetShared();
        // the buttons' double-tap guards read the game's clock
        game::UIViewMain::SetDeviceClock([] { return engine::Time::unscaledTime() * 1000.0; });
        testsupport::InlineServerBackend& backend = testsupport::UseTestServer();
        // the chat of the same world (the test's backend owns it)
        services::ChatServices::Use<server::EmbeddedChatService>(
            std::shared_ptr<server::Server>(std::shared_ptr<void>(), &backend.server()));
        game::RegisterScenes();
        SceneManager::LoadScene(game::MainSceneName());
        Advance(3); // the sign-in, then the first start's fade from black
        view = game::UIViewMain::Instance();
        ASSERT_NE(view, nullptr);
        // far enough on for every lobby of the more menu
        if (game::UserModel* user = game::ServerNetworkManager::LiveUser()) user->StageProgress = 500;
    }
    void TearDown() override {
        services::ChatServices::Reset();
        game::UIViewMain::SetDeviceClock({});
        WindowWorld::TearDown();
    }
    void PressBack() { PressKey(SDLK_ESCAPE); }
    static SceneObject* Shown(const std::string& path) {
        SceneObject* o = SceneObject::Find(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    /// Clicks and lets the answers and the open animation run.
    void ClickAndWait(const std::string& path) {
        SceneObject* o = Shown(path);
        ASSERT_NE(o, nullptr) << path << " is not shown";
        ClickAt(*o);
        Advance(1.5);
    }
    bool RightTopShown() const {
        return Shown("Main Canvas/Main View/Horizontal Menu List/Power Saving Button") &&
               (Shown("Main Canvas/Main View/More Button") || Shown("Main Canvas/Main View/Close More Button"));
    }
    game::UIViewMain* view = nullptr;
};

TEST_F(ScreenFlowWindowTest, EveryWayOutOfALobbyBringsBackMoreAndPowerSave) {
    struct Case {
        const char* opener; // under the main view
        bool inMoreMenu;
        const char* lobby;  // under the popup canvas
    };
    const Case lobbies[] = {
        {"Arena Button", false, "Arena Popup"},
        {"More Menu Group/Tower Button", true, "Tower Popup"},
        {"More Menu Group/Rune Dungeon Button", true, "Rune Dungeon Popup"},
        {"More Menu Group/Purgatory Button", true, "Purgatory Popup"},
        {"More Menu Group/Arena Of Fallen Angel Button", true, "Arena Of Fallen Angel Popup"},
    };
    for (const Case& c : lobbies)
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.lobby) + (byKey ? " left with Esc" : " left with its close button"));
            if (c.inMoreMenu && !Shown("Main Canvas/Main View/More Menu Group")) ClickAndWait("Main Canvas/Main View/More Button");
            ClickAndWait(std::string("Main Canvas/Main View/") + c.opener);
            const std::string lobby = std::string("Popup Canvas/") + c.lobby;
            ASSERT_NE(Shown(lobby), nullptr) << "the lobby opened";
            EXPECT_FALSE(RightTopShown()) << "the lobby hides the right-top menus";
            if (byKey) {
                PressBack();
            } else {
                SceneObject* close = Shown(lobby + "/Close Button");
                ASSERT_NE(close, nullptr);
                ClickAt(*close);
            }
            Advance(1);
            EXPECT_EQ(Shown(lobby), nullptr) << "the lobby closed";
            EXPECT_TRUE(RightTopShown()) << "MORE and POWER SAVE are back";
        }
}

} // namespace

namespace {

engine::ui::Rect RectOf(const engine::SceneObject& o) { return o.GetComponent<engine::ui::RectTransform>()->worldRect(); }

int LayerOf(const engine::SceneObject& o) {
    const auto* canvas = o.GetComponentInParent<engine::ui::Canvas>();
    return canvas ? canvas->sortOrder : -1;
}

TEST_F(ScreenFlowWindowTest, ChangeNameOpensOverTheOptions) {
    ClickAndWait("Main Canvas/Main View/More Button");
    ClickAndWait("Main Canvas/Main View/More Menu Group/Option Button");
    SceneObject* options = Shown("Popup Canvas/Option Popup");
    ASSERT_NE(options, nullptr);
    ClickAndWait("Popup Canvas/Option Popup/Nickname Change Button");
    SceneObject* change = Shown("Popup Canvas/Nickname Change Popup");
    ASSERT_NE(change, nullptr) << "the name change opened";
    ASSERT_EQ(change->parent(), options->parent());
    EXPECT_GT(change->GetSiblingIndex(), options->GetSiblingIndex()) << "drawn after the options, so over them";
    // closing it leaves the options where they were
    PressBack();
    Advance(1);
    EXPECT_EQ(Shown("Popup Canvas/Nickname Change Popup"), nullptr);
    EXPECT_NE(Shown("Popup Canvas/Option Popup"), nullptr);
}

TEST_F(ScreenFlowWindowTest, TheChatPanelStaysUnderThePopupsAndClearOfTheGaugesAndSwitches) {
    // the chat connects with the sign-in and opens its panel; the chat button closes and reopens it
    Advance(1);
    SceneObject* chat = Shown("Chat Canvas/Chat Popup");
    ASSERT_NE(chat, nullptr) << "the panel opened when the chat connected";
    ClickAndWait("Main Canvas/Main View/Chat Button");
    EXPECT_EQ(Shown("Chat Canvas/Chat Popup"), nullptr) << "the chat button closed the panel";
    ClickAndWait("Main Canvas/Main View/Chat Button");
    Advance(1);
    ASSERT_NE(Shown("Chat Canvas/Chat Popup"), nullptr) << "and opened it again";
    const char* covered[] = {"Gold Amount Info", "Gem Amount Info", "Atk Buff Pane", "Gold Buff Pane", "Speed Buff Pane",
                             "Auto Attack Button", "Player Hold Button", "Follow Camera Button", "Chat Button"};
    for (const char* name : covered) {
        SceneObject* widget = SceneObject::Find(std::string("Main Canvas/Main View/") + name);
        ASSERT_NE(widget, nullptr) << name;
        EXPECT_FALSE(RectOf(*chat).Overlaps(RectOf(*widget))) << "the chat panel covers " << name;
    }
    ClickAndWait("Main Canvas/Main View/Arena Button");
    SceneObject* arena = Shown("Popup Canvas/Arena Popup");
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(chat->activeInHierarchy()) << "the chat stays open beside the lobby";
    EXPECT_LT(LayerOf(*chat), LayerOf(*arena)) << "the lobby is drawn over the chat panel";
}

TEST_F(ScreenFlowWindowTest, TheRaidLobbysChatDrawsTheRoomsColoursNotTheirMarkup) {
    game::ChatManager* chat = game::ChatManager::Instance();
    ASSERT_NE(chat, nullptr);
    // the room's own line as the raid channel carries it, and a player's line as the chat client keeps it
    chat->ChatLogSub = "<color=#FF9500>Room 1234 is open</color>\nKnight: see you there";
    SceneObject* canvas = SceneObject::Find("Popup Canvas");
    ASSERT_NE(canvas, nullptr);
    SceneObject* raid = testsupport::Descendant(*canvas, "Raid Popup"); // closed, so found by name under its canvas
    ASSERT_NE(raid, nullptr);
    raid->GetComponent<game::UIPopup>()->UIPopup::Open(); // the lobby as its opener shows it, chat and all
    Advance(1);
    SceneObject* area = Shown("Popup Canvas/Raid Popup/Small Chat Log/Small Chat Text Area");
    ASSERT_NE(area, nullptr);
    const auto* text = area->GetComponent<engine::ui::Text>();
    EXPECT_EQ(text->displayText(), "Room 1234 is open\nKnight: see you there") << "the colour tag is drawn, not shown";
}

} // namespace
