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
#include "engine/ui/ScrollRect.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/MercenaryIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/outgame/OutgameController.h"
#include "game/ui/main/UIViewMain.h"
#include "game/model/SettingModel.h"
#include "game/ui/guild/ListItemRanking.h"
#include "game/ui/popup/UIPopup.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "server/Store.h"
#include "server/chat/EmbeddedChatService.h"
#include "services/chat/ChatService.h"
#include "support/InlineServerBackend.h"
#include "support/UiTouch.h"

namespace {

using namespace engine;

// Only the canvases are painted here, since OpenWindow is called without drawWorld. The tests
// click real widgets by scene path and then read the scene's state; none of them takes a
// screenshot.
class ScreenFlowWindowTest : public rendertest::WindowWorld {
protected:
    void SetUp() override {
        OpenWindow(1280, 720);
        if (IsSkipped() || HasFatalFailure()) return;
        game::MercenaryIdentity::ResetShared();
        // the buttons' double-tap guards read the game's clock
        game::UIViewMain::SetDeviceClock([] { return engine::Time::unscaledTime() * 1000.0; });
        // The backend is kept by reference because the ranking test writes to its store through
        // world. The chat service gets a shared_ptr with an empty owner and a bare pointer to the
        // server, so letting go of it never deletes the server.
        testsupport::InlineServerBackend& backend = testsupport::UseTestServer();
        world = &backend;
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
    // The chat service holds a pointer to the server that it does not own, so it is dropped here.
    // The device clock is static and would otherwise keep this fixture's lambda for later tests.
    void TearDown() override {
        services::ChatServices::Reset();
        game::UIViewMain::SetDeviceClock({});
        WindowWorld::TearDown();
    }
    void PressBack() { PressKey(SDLK_ESCAPE); }
    // Gives null both for a path that finds nothing and for an object that is inactive itself or
    // under an inactive parent, so a null result means "not on show" and does not tell the two
    // apart.
    static SceneObject* Shown(const std::string& path) {
        SceneObject* o = SceneObject::Find(path);
        return o && o->activeInHierarchy() ? o : nullptr;
    }
    /// Clicks and lets the answers and the open animation run.
    void ClickAndWait(const std::string& path) {
        SceneObject* o = Shown(path);
        // A failed ASSERT leaves only this helper and the calling test runs on, which is why
        // callers check the state they expect after the click.
        ASSERT_NE(o, nullptr) << path << " is not shown";
        ClickAt(*o);
        Advance(1.5);
    }
    // The more menu's button has two forms, one to open and one to close. Either counts, so the
    // result does not depend on whether the menu was left open.
    bool RightTopShown() const {
        return Shown("Main Canvas/Main View/Horizontal Menu List/Power Saving Button") &&
               (Shown("Main Canvas/Main View/More Button") || Shown("Main Canvas/Main View/Close More Button"));
    }
    game::UIViewMain* view = nullptr;
    testsupport::InlineServerBackend* world = nullptr;
};

TEST_F(ScreenFlowWindowTest, EveryWayOutOfALobbyBringsBackMoreAndPowerSave) {
    struct Case {
        const char* opener; // under the main view
        bool inMoreMenu;
        const char* lobby;  // under the popup canvas
    };
    // The arena's opener lies directly on the main view; the other four lie in the more menu,
    // which has to be open before they can be clicked.
    const Case lobbies[] = {
        {"Arena Button", false, "Arena Popup"},
        {"More Menu Group/Tower Button", true, "Tower Popup"},
        {"More Menu Group/Rune Dungeon Button", true, "Rune Dungeon Popup"},
        {"More Menu Group/Purgatory Button", true, "Purgatory Popup"},
        {"More Menu Group/Arena Of Fallen Angel Button", true, "Arena Of Fallen Angel Popup"},
    };
    // Five lobbies by two ways out make ten rounds in one scene, so each round starts from the
    // state the previous one left. The close button is tried first, then Esc.
    for (const Case& c : lobbies)
        for (const bool byKey : {false, true}) {
            SCOPED_TRACE(std::string(c.lobby) + (byKey ? " left with Esc" : " left with its close button"));
            // The menu may still be open from the round before, so it is opened only when its
            // group is not shown.
            if (c.inMoreMenu && !Shown("Main Canvas/Main View/More Menu Group")) ClickAndWait("Main Canvas/Main View/More Button");
            ClickAndWait(std::string("Main Canvas/Main View/") + c.opener);
            const std::string lobby = std::string("Popup Canvas/") + c.lobby;
            ASSERT_NE(Shown(lobby), nullptr) << "the lobby opened";
            // Without this check, the last expectation of the round would also pass for a lobby
            // that never hid the menus.
            EXPECT_FALSE(RightTopShown()) << "the lobby hides the right-top menus";
            if (byKey) {
                PressBack();
            } else {
                SceneObject* close = Shown(lobby + "/Close Button");
                ASSERT_NE(close, nullptr);
                ClickAt(*close);
            }
            // The closing needs time to run before the lobby can be expected gone and the menus
            // back.
            Advance(1);
            EXPECT_EQ(Shown(lobby), nullptr) << "the lobby closed";
            EXPECT_TRUE(RightTopShown()) << "MORE and POWER SAVE are back";
        }
}

} // namespace

namespace {

engine::ui::Rect RectOf(const engine::SceneObject& o) { return o.GetComponent<engine::ui::RectTransform>()->worldRect(); }

// Gives the sortOrder of the canvas the object belongs to, where a higher order is drawn later and
// so on top. An object without a canvas gives -1.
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
    // Sibling indexes can be compared only under one parent, so this has to hold before the next
    // check means anything.
    ASSERT_EQ(change->parent(), options->parent());
    EXPECT_GT(change->GetSiblingIndex(), options->GetSiblingIndex()) << "drawn after the options, so over them";
    // closing it leaves the options where they were
    PressBack();
    Advance(1);
    // One press of Esc must close just the popup on top: the name change goes and the options
    // stay.
    EXPECT_EQ(Shown("Popup Canvas/Nickname Change Popup"), nullptr);
    EXPECT_NE(Shown("Popup Canvas/Option Popup"), nullptr);
}

TEST_F(ScreenFlowWindowTest, TheChatPanelStaysUnderThePopupsAndClearOfTheGaugesAndSwitches) {
    // the chat connects with the sign-in and opens its panel; the chat button closes and reopens it
    Advance(1);
    // This pointer is used again after the panel has been closed and reopened, so the test relies
    // on closing to hide the panel and not to destroy it.
    SceneObject* chat = Shown("Chat Canvas/Chat Popup");
    ASSERT_NE(chat, nullptr) << "the panel opened when the chat connected";
    ClickAndWait("Main Canvas/Main View/Chat Button");
    EXPECT_EQ(Shown("Chat Canvas/Chat Popup"), nullptr) << "the chat button closed the panel";
    ClickAndWait("Main Canvas/Main View/Chat Button");
    Advance(1);
    ASSERT_NE(Shown("Chat Canvas/Chat Popup"), nullptr) << "and opened it again";
    const char* covered[] = {"Gold Amount Info", "Gem Amount Info", "Atk Buff Pane", "Gold Buff Pane", "Speed Buff Pane",
                             "Auto Attack Button", "Player Hold Button", "Follow Camera Button", "Chat Button",
                             "Guide Mission Button", "Camera Zoom Button"};
    for (const char* name : covered) {
        SceneObject* widget = SceneObject::Find(std::string("Main Canvas/Main View/") + name);
        ASSERT_NE(widget, nullptr) << name;
        // Compares whole rectangles in world coordinates, so even a transparent margin of the
        // panel that reaches over a widget counts as covering it.
        EXPECT_FALSE(RectOf(*chat).Overlaps(RectOf(*widget))) << "the chat panel covers " << name;
    }
    // nor any button of the more menu, all its rows open
    ClickAndWait("Main Canvas/Main View/More Button");
    SceneObject* more = Shown("Main Canvas/Main View/More Menu Group");
    ASSERT_NE(more, nullptr);
    for (const auto& button : more->children()) {
        // Buttons switched off themselves are passed over, since their rectangles cover nothing
        // the player can press.
        if (!button->activeSelf()) continue;
        EXPECT_FALSE(RectOf(*chat).Overlaps(RectOf(*button))) << "the chat panel covers " << button->name();
    }
    // The menu is put away again before the arena button, which lies on the main view itself, is
    // clicked.
    ClickAndWait("Main Canvas/Main View/Close More Button");
    ClickAndWait("Main Canvas/Main View/Arena Button");
    SceneObject* arena = Shown("Popup Canvas/Arena Popup");
    ASSERT_NE(arena, nullptr);
    EXPECT_TRUE(chat->activeInHierarchy()) << "the chat stays open beside the lobby";
    // Both checks are needed: a hidden panel would have a lower layer too, yet would not show that
    // chat and lobby can be open together.
    EXPECT_LT(LayerOf(*chat), LayerOf(*arena)) << "the lobby is drawn over the chat panel";
}

// The log text is set directly on the chat manager, so the test covers only the way from
// ChatLogSub to the lobby's text area, without any message being sent.
TEST_F(ScreenFlowWindowTest, TheRaidLobbysChatDrawsTheRoomsColoursNotTheirMarkup) {
    game::ChatManager* chat = game::ChatManager::Instance();
    ASSERT_NE(chat, nullptr);
    // the room's own line as the raid channel carries it, and a player's line as the chat client keeps it
    chat->ChatLogSub = "<color=#FF9500>Room 1234 is open</color>\nKnight: see you there";
    SceneObject* canvas = SceneObject::Find("Popup Canvas");
    ASSERT_NE(canvas, nullptr);
    SceneObject* raid = testsupport::Descendant(*canvas, "Raid Popup"); // closed, so found by name under its canvas
    ASSERT_NE(raid, nullptr);
    // The qualified name makes this a non-virtual call, so the base class's Open runs even if the
    // raid popup overrides it.
    raid->GetComponent<game::UIPopup>()->UIPopup::Open(); // the lobby as its opener shows it, chat and all
    Advance(1);
    SceneObject* area = Shown("Popup Canvas/Raid Popup/Small Chat Log/Small Chat Text Area");
    ASSERT_NE(area, nullptr);
    const auto* text = area->GetComponent<engine::ui::Text>();
    // displayText is the string left once the markup is taken out. The tag pair is gone while its
    // content, the line break and the second line stay.
    EXPECT_EQ(text->displayText(), "Room 1234 is open\nKnight: see you there") << "the colour tag is drawn, not shown";
}


TEST_F(ScreenFlowWindowTest, TheWheelScrollsTheRankingToItsLastRowAndItsRowsShowTheBoard) {
    // fifty players ahead of this one on the stage board of its server
    const std::string serverId = game::ServerNetworkManager::LiveUser()->ServerId;
    world->server().WithStore([&](server::Store& st) {
        // Stage falls and kills rise with i: the first player has stage 60 and 7 kills, the last
        // has stage 11 and 56 kills. As no two share a stage, the order of the board is settled by
        // stage alone.
        for (int i = 0; i < 50; ++i) {
            const std::string id = "ranked" + std::to_string(i);
            // Each ranked player needs two rows under the same id: this one supplies the name and
            // the next one the figures for the server.
            st.Prepare("INSERT INTO players (player_id, created_at, display_name) VALUES (?, 0, ?)")
                .Bind(1, id).Bind(2, game::Format("Ranked {0:00}", i)).Run();
            st.Prepare("INSERT INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, dps, "
                       "updated_at) VALUES (?, ?, ?, ?, ?, 10, 0)")
                .Bind(1, id).Bind(2, serverId).Bind(3, 60 - i).Bind(4, 7 + i).Bind(5, 60 - i).Run();
        }
        return 0;
    });
    // The board is opened only after the rows are stored, so that what it loads already holds the
    // fifty players.
    ClickAndWait("Main Canvas/Main View/Ranking Button");
    Advance(1.5);
    SceneObject* view = Shown("Popup Canvas/Ranking Popup/Stage Ranking/Ranking List View");
    ASSERT_NE(view, nullptr);
    auto* scroll = view->GetComponent<engine::ui::ScrollRect>();
    std::vector<game::ListItemRanking*> rows;
    // Children that are inactive or carry no ListItemRanking are left out, so that the index into
    // rows matches the place on the board.
    for (const auto& child : scroll->content->gameObject().children())
        if (auto* row = child->GetComponent<game::ListItemRanking>(); row && child->activeSelf()) rows.push_back(row);
    ASSERT_GE(rows.size(), 50u);

    // the board's figures, in the board's order, and the player's own place after the fifty
    const game::SettingModel& setting = *game::ServerNetworkManager::LiveSetting();
    // Takes the first two rows, one from the middle and the last of the fifty. Row 25 has stage 35
    // and 32 kills, so its packed score is 35 * 100000 + 32 = 3500032, which is then decoded into
    // world, stage and kills.
    for (int i : {0, 1, 25, 49}) {
        const game::StageRankingPlace place = game::ListItemRanking::DecodeStageScore(
            (60 - i) * 100000 + 7 + i, setting.MaxStageInWorld, setting.LastWorldIndex);
        EXPECT_EQ(rows[i]->nameText->text, game::Format("Ranked {0:00}", i));
        EXPECT_EQ(rows[i]->scoreText->text,
                  game::Format(game::UiText("ranking_world_score"), place.world, place.stage, place.kills));
        EXPECT_EQ(rows[i]->rankText->text, std::to_string(i + 1));
    }
    auto* own = Shown("Popup Canvas/Ranking Popup/Stage Ranking/My Ranking");
    ASSERT_NE(own, nullptr);
    // Fifty stored players ahead make this one 51st. The StageProgress of 500 from SetUp was
    // written to the live user model and must not lift the place shown here.
    EXPECT_EQ(own->GetComponent<game::ListItemRanking>()->rankText->text, "51");

    // the wheel over the list, as the window hears it
    const engine::ui::Rect area = view->GetComponent<engine::ui::RectTransform>()->worldRect();
    // The pointer is moved first because the wheel event carries no position of its own here. SDL
    // counts y from the window's top and the UI from the bottom, so a centre at 300 becomes 720 -
    // 300 = 420. A negative notch turns the wheel down; each call runs one frame.
    auto wheel = [&](int notches) {
        SDL_Event move{};
        move.type = SDL_MOUSEMOTION;
        move.motion.x = static_cast<int>(area.center().x);
        move.motion.y = window->height() - static_cast<int>(area.center().y);
        SDL_PushEvent(&move);
        SDL_Event e{};
        e.type = SDL_MOUSEWHEEL;
        e.wheel.y = notches;
        e.wheel.direction = SDL_MOUSEWHEEL_NORMAL;
        SDL_PushEvent(&e);
        Frame();
    };
    // The resting position is kept as the reference for both the first notch down and the return
    // to the top.
    const float top = scroll->content->anchoredPosition.y;
    wheel(-1);
    Advance(0.2);
    // UI y grows upwards, so content that moves up, with a larger y, uncovers the rows below.
    EXPECT_GT(scroll->content->anchoredPosition.y, top + 20) << "one notch down shows rows further down";
    // Far more notches than the list should need, so the scroll runs into its end and the check
    // below also shows that it does not go past it.
    for (int i = 0; i < 200; ++i) wheel(-1);
    Advance(1);
    const engine::ui::Rect last = rows.back()->gameObject().GetComponent<engine::ui::RectTransform>()->worldRect();
    // Both edges of the last row must lie within the view, with one pixel of slack for rounding; a
    // row cut off at the bottom would fail.
    EXPECT_GE(last.yMin(), area.yMin() - 1) << "the last row is reached";
    EXPECT_LE(last.yMax(), area.yMax() + 1);
    for (int i = 0; i < 200; ++i) wheel(1);
    Advance(1);
    EXPECT_NEAR(scroll->content->anchoredPosition.y, top, 1) << "and the wheel turned up brings back the top";
}


TEST_F(ScreenFlowWindowTest, ThePanelThePlayerClosedStaysClosedAtTheNextSignInUntilTheChatButtonOpensIt) {
    // Signs out, forgets the stored credentials and loads the scene anew. Chat must be connected
    // before returning: the panel opens on connecting, so without a connection a closed panel
    // would prove nothing. Objects found before the call belong to the old scene, so the test
    // looks the panel up again each time.
    auto signInAgain = [&] {
        game::ServerNetworkManager::Instance()->Logout();
        game::BackendClient::ForgetAllCredentials();
        SceneManager::LoadScene(game::MainSceneName());
        Advance(4);
        ASSERT_NE(game::UIViewMain::Instance(), nullptr);
        ASSERT_TRUE(game::ChatManager::Instance()->IsConnected());
    };
    Advance(1);
    ASSERT_NE(Shown("Chat Canvas/Chat Popup"), nullptr) << "a first sign-in opens the panel";
    ClickAndWait("Chat Canvas/Chat Popup/Close Button");
    ASSERT_EQ(Shown("Chat Canvas/Chat Popup"), nullptr);
    signInAgain();
    EXPECT_EQ(Shown("Chat Canvas/Chat Popup"), nullptr) << "the player's closed panel stays closed";
    ClickAndWait("Main Canvas/Main View/Chat Button");
    Advance(1);
    ASSERT_NE(Shown("Chat Canvas/Chat Popup"), nullptr) << "the chat button opens it";
    // The same sign-in with the opposite last choice shows that the panel follows what the player
    // did last and is not simply kept shut after the first closing.
    signInAgain();
    EXPECT_NE(Shown("Chat Canvas/Chat Popup"), nullptr) << "and open it is at the next sign-in";
    ClickAndWait("Main Canvas/Main View/Chat Button");
    EXPECT_EQ(Shown("Chat Canvas/Chat Popup"), nullptr) << "closed by the chat button";
    // Closing with the chat button has to be remembered just as closing with the panel's own
    // button was.
    signInAgain();
    EXPECT_EQ(Shown("Chat Canvas/Chat Popup"), nullptr);
}


TEST_F(ScreenFlowWindowTest, TheFightsNumbersAreDrawnUnderTheMenusAndEveryPopup) {
    SceneObject* hud = SceneObject::Find("Floating HUD Canvas");
    ASSERT_NE(hud, nullptr);
    for (const char* canvas : {"Main Canvas", "Chat Canvas", "Popup Canvas", "Fade Canvas", "Loading Canvas"}) {
        SceneObject* layer = SceneObject::Find(canvas);
        ASSERT_NE(layer, nullptr) << canvas;
        // The comparison is strict, so a canvas sharing the numbers' sortOrder fails as well.
        EXPECT_LT(LayerOf(*hud), LayerOf(*layer)) << "the damage numbers are drawn over " << canvas;
    }
}

} // namespace
