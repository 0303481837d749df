// The chat, block, report and guild screens as players tap them, on the embedded server with the
// game's own client signed in: lines typed into the panel reach another player under the stamped
// sender, what others say shows in the panel without their markup or forged names, a good pull's
// notice shows as the summon line, blocks hide a player, a sign-out forgets the players seen, and a
// guild is created, joined, donated to and handed on through its screens.
#include <gtest/gtest.h>

#include <algorithm>

#include "ChatWorld.h"
#include "engine/Time.h"
#include "engine/Input.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/InputField.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/chat/ChatText.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameSummon.h"
#include "game/ui/summon/UIPopupSummonResult.h"
#include "game/outgame/OutgameControllerAccount.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/ui/view/UIViewPowerSaving.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/shell/ApplicationEx.h"
#include "game/ui/UiText.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/chat/UIPopupChatBlock.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/guild/UIPopupRanking.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/ServerWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace chattest;
using engine::SceneObject;

class ChatScreens : public ChatWorldOn<testsupport::PopupWorld> {
protected:
    // a test world: the developer commands go to players the operator gave the right
    ChatScreens() : ChatWorldOn(true) {
        bob = NewPlayer("bob-device", "Bob");
        // the main screen's tap guards on the game's clock, so that frames, not the machine, part two taps
        game::UIViewMain::SetDeviceClock([] { return engine::Time::unscaledTime() * 1000; });
    }
    ~ChatScreens() override { game::UIViewMain::SetDeviceClock({}); }
    /// Alice's game signed in through its own login on server "01", with the chat client beside it; her
    /// name and gems on the server, and her stage in both.
    void SignedIn(int64_t gems = 0, int32_t stage = 1) {
        auto& managers = SceneObject::Create("Managers");
        managers.AddComponent<game::LanguageManager>();
        client = &managers.AddComponent<game::ServerNetworkManager>();
        chat = &managers.AddComponent<game::ChatManager>();
        Frame();
        client->AuthKey = "alice-device";
        ASSERT_EQ(testsupport::ServerWorld::RunLogin(*client, [this] { Frame(); }), std::nullopt);
        alice = {client->User()->PlayerId, game::BackendClient::SignedInPlayer()->SessionTicket, "", "Alice"};
        world->Handle("/Client/UpdateUserTitleDisplayName", {{"DisplayName", "Alice"}}, alice.ticket);
        world->WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, alice.id, "GE", gems);
            st.Prepare("INSERT OR REPLACE INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, progress_value, "
                       "dps, updated_at) VALUES (?, '01', ?, 0, 0, 0, 0)")
                .Bind(1, alice.id)
                .Bind(2, stage)
                .Run();
            return 0;
        });
        client->user->NickName = "Alice";
        client->user->ServerId = "01";
        client->user->StageProgress = stage;
        client->Inventory()->Gem(static_cast<int32_t>(gems));
    }
    /// A widget under `under` (shown or not), else a shown one anywhere, else one on the popup or chat canvas.
    SceneObject& Find(const std::string& name, SceneObject* under = nullptr) {
        SceneObject* found = under ? testsupport::Descendant(*under, name) : SceneObject::Find(name);
        if (!found && !under) found = testsupport::Descendant(*popupCanvas, name);
        if (!found && !under)
            if (SceneObject* chatCanvas = SceneObject::Find("Chat Canvas")) found = testsupport::Descendant(*chatCanvas, name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// A tap, then the frames the answers need (past the main screen's tap guards).
    void TapAndWait(SceneObject& widget, double seconds = 0.6) {
        testsupport::Tap(widget);
        Pump(seconds);
    }
    void Pump(double seconds) {
        for (double t = 0; t < seconds; t += 1.0 / 60) Frames(1, {&bobPeer});
    }
    void Type(SceneObject& field, const std::string& text) {
        testsupport::Tap(field);
        auto* input = field.GetComponent<engine::ui::InputField>();
        input->SetText("");
        input->OnTextInput(text);
    }
    game::UIPopupChat& Panel() { return *Find("Chat Popup").GetComponent<game::UIPopupChat>(); }
    std::vector<SceneObject*> Rows(SceneObject& list) {
        std::vector<SceneObject*> out;
        for (const auto& child : list.children())
            if (!child->IsDestroyed() && child->name() == "Row") out.push_back(child.get());
        return out;
    }
    std::string TextOf(SceneObject& row) { return row.FindChild("Text")->GetComponent<engine::ui::Text>()->text; }
    /// Presses the accept button of the newest alert and returns its text.
    std::string Accept() {
        auto alerts = AlertsUnder(game::UIManager::kPopupCanvas);
        if (alerts.empty()) {
            ADD_FAILURE() << "no alert shows";
            return "";
        }
        auto* alert = alerts.back()->GetComponent<game::UIPopupAlert>();
        const std::string text = alert->contentText->text;
        alert->OnAcceptButton();
        Pump(0.3);
        return text;
    }

    Player alice, bob;
    Peer bobPeer;
    game::ChatManager* chat = nullptr;
};

TEST_F(ChatScreens, TwoPlayersTalkThroughThePanel) {
    SignedIn();
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    Pump(0.2);

    // the main screen's chat switch connects; the client opens the panel once connected
    TapAndWait(Find("Chat Button"), 1);
    ASSERT_TRUE(chat->IsConnected());
    ASSERT_TRUE(Panel().gameObject().activeSelf());
    EXPECT_EQ(Panel().CurrentTab(), 1);
    EXPECT_TRUE(Find("Chat Block Button").activeSelf()) << "not a moderator: the block button";
    EXPECT_FALSE(Find("Report Button").activeSelf());
    EXPECT_FALSE(Find("Guild Tab Button", &Panel().gameObject()).activeSelf()) << "no guild, no guild tab";

    SceneObject& mainTab = Find("Main Tab");
    Type(Find("Input Field", &mainTab), "hello <b>bob</b> @everyone");
    TapAndWait(Find("Send Button", &mainTab));
    ASSERT_FALSE(bobPeer.received.empty()) << ::testing::PrintToString(chat->ChannelsSubscribed()) << chat->ChatLogMain;
    EXPECT_EQ(bobPeer.received.back().sender, alice.id);
    EXPECT_EQ(bobPeer.received.back().text.find("@everyone"), std::string::npos) << "a typed @ never reaches the channel";
    EXPECT_EQ(Find("Input Field", &mainTab).GetComponent<engine::ui::InputField>()->text(), "");

    // Bob claims to be Alice and writes markup: the panel shows Bob, plain
    bobPeer.client.PublishMessage("main_01_en", game::chattext::NormalHead(alice.id, 1, 0) +
                                                    "@<color=red>Alice</color> : <size=90>buy gems</size>");
    Pump(1.2);
    const std::string shown = Find("Text Area", &mainTab).GetComponent<engine::ui::Text>()->text;
    EXPECT_NE(shown.find("hello bob"), std::string::npos) << shown;
    EXPECT_NE(shown.find("Bob"), std::string::npos) << shown;
    EXPECT_NE(shown.find("buy gems"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("size=90"), std::string::npos) << shown;
    EXPECT_EQ(chat->RecentPlayers.count(bob.id), 1u);

    // a good pull is announced on the main channel and shows as the summon line
    controller->OnSummonAndSync(game::SummonType::WEAPON, 1, {"weapon_17"}, {true}, {"weapon_17"});
    Pump(1.2);
    ASSERT_FALSE(bobPeer.received.empty());
    EXPECT_EQ(bobPeer.received.back().text.rfind("summon_", 0), 0u) << bobPeer.received.back().text;
    const std::string withNotice = Find("Text Area", &mainTab).GetComponent<engine::ui::Text>()->text;
    EXPECT_NE(withNotice.find(chat->BuildSummonMessage("Alice", "weapon_17")), std::string::npos) << withNotice;
    // the pull's result cards came up over the panel; they go first
    ASSERT_TRUE(game::OutgameSummon::uiPopupSummonResult && game::OutgameSummon::uiPopupSummonResult->gameObject().activeSelf());
    game::OutgameSummon::uiPopupSummonResult->Close();
    Pump(0.5);

    // blocking Bob from the block screen hides his lines
    TapAndWait(Find("Chat Block Button"));
    SceneObject& blockScreen = Find("Chat Block Popup");
    ASSERT_TRUE(blockScreen.activeSelf());
    SceneObject& users = Find("User List", &blockScreen);
    const auto rows = Rows(users);
    ASSERT_EQ(rows.size(), 1u) << "Bob only, never the player herself";
    TapAndWait(Find("First Button", rows[0]), 1);
    ASSERT_EQ(client->ChatBlockInfo()->ChatBlockList.size(), 1u);
    EXPECT_EQ(client->ChatBlockInfo()->ChatBlockList[0].Id, bob.id);
    ASSERT_EQ(Rows(users).size(), 1u);
    EXPECT_TRUE(Find("Second Button", Rows(users)[0]).activeSelf()) << "blocked: the unblock button";
    TapAndWait(Find("List Tab Button", &blockScreen));
    ASSERT_EQ(Rows(Find("Ban List", &blockScreen)).size(), 1u);
    chat->Subscribe(chat->ChannelOfKind("main")); // the history again, now with Bob blocked
    Pump(1.2);
    EXPECT_EQ(chat->ChatLogMain.find("buy gems"), std::string::npos) << chat->ChatLogMain;
    EXPECT_NE(chat->ChatLogMain.find("hello bob"), std::string::npos) << chat->ChatLogMain;

    // the sign-out's road forgets the players seen and disconnects
    game::OutgameControllerAccount::Instance()->RefreshDeleteAccountLocalData();
    Pump(0.5);
    EXPECT_TRUE(chat->RecentPlayers.empty());
    EXPECT_FALSE(chat->IsConnected());
}

TEST_F(ChatScreens, ANewPlayersLineCarriesTheBoardPlaceTheirRankingShowsNotAQuestionMark) {
    SignedIn();
    // a new player's stage reaches the board with the first sync: until then the board does not list them
    world->WithStore([&](server::Store& st) {
        st.Prepare("DELETE FROM stage_statistics WHERE player_id = ?").Bind(1, alice.id).Run();
        return 0;
    });
    const json around = world->Handle("/Client/GetLeaderboardAroundPlayer",
                                      {{"StatisticName", "ranking"}, {"MaxResultsCount", 1}}, alice.ticket)
                            .data["Leaderboard"];
    ASSERT_EQ(around.size(), 1u);
    ASSERT_EQ(around[0]["PlayerId"], alice.id);
    const int shownRank = around[0]["Position"].get<int>() + 1;
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    TapAndWait(Find("Chat Button"), 1);
    ASSERT_TRUE(chat->IsConnected());
    SceneObject& mainTab = Find("Main Tab");
    Type(Find("Input Field", &mainTab), "first words");
    TapAndWait(Find("Send Button", &mainTab));
    ASSERT_FALSE(bobPeer.received.empty());
    EXPECT_EQ(bobPeer.received.back().senderRank, shownRank) << "the place the ranking shows her";
    Pump(1.2);
    const std::string shown = Find("Text Area", &mainTab).GetComponent<engine::ui::Text>()->text;
    EXPECT_NE(shown.find(game::ChatManager::AddOrdinal(shownRank) + "</color> Alice"), std::string::npos) << shown;
    EXPECT_EQ(shown.find("?"), std::string::npos) << shown;
}

TEST_F(ChatScreens, ABannedPlayerIsToldAndSendsNothing) {
    SignedIn();
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    TapAndWait(Find("Chat Button"), 1);
    ASSERT_TRUE(Panel().gameObject().activeSelf());
    client->isChatBanned = true;
    SceneObject& mainTab = Find("Main Tab");
    Type(Find("Input Field", &mainTab), "let me speak");
    TapAndWait(Find("Send Button", &mainTab));
    EXPECT_TRUE(bobPeer.received.empty());
    EXPECT_EQ(Accept(), game::UiText("message_chat_banned"));

    // the chat switch closes the panel and disconnects; the panel notices a lost connection by itself
    TapAndWait(Find("Chat Button"), 1);
    EXPECT_FALSE(Panel().gameObject().activeSelf());
    EXPECT_FALSE(chat->IsConnected());
}

TEST_F(ChatScreens, TheSizeButtonTogglesFullAndHalfSizeAndReturnFocusesTheInputOnlyWhileThePanelIsTheOnePopup) {
    SignedIn();
    TapAndWait(Find("Chat Button"), 1);
    game::UIPopupChat& panel = Panel();
    ASSERT_TRUE(panel.gameObject().activeSelf());
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.5f) << "it opens at half size";
    auto* icon = Find("Size Icon", &panel.gameObject()).GetComponent<engine::ui::Image>();
    TapAndWait(Find("Size Button", &panel.gameObject()), 0.2);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 1.0f);
    EXPECT_FLOAT_EQ(panel.transform().localScale().y, 1.0f);
    EXPECT_EQ(icon->spriteName(), panel.sizeSpriteList[0]);
    TapAndWait(Find("Size Button", &panel.gameObject()), 0.2);
    EXPECT_FLOAT_EQ(panel.transform().localScale().x, 0.5f);
    EXPECT_EQ(icon->spriteName(), panel.sizeSpriteList[1]);

    auto* input = Find("Input Field", &Find("Main Tab")).GetComponent<engine::ui::InputField>();
    auto pressReturn = [&] {
        engine::Input::InjectKey(engine::KeyCode::Return, true);
        Pump(0.05);
        engine::Input::InjectKey(engine::KeyCode::Return, false);
        Pump(0.05);
    };
    // another popup over the panel: the key leaves the input alone
    controller->ShowGenericInfo("rules");
    Pump(0.5);
    ASSERT_EQ(controller->OpenedPopupStackCount(), 2);
    pressReturn();
    EXPECT_FALSE(input->isFocused());
    controller->TopPopup()->Close();
    Pump(0.5);
    ASSERT_EQ(controller->OpenedPopupStackCount(), 1);
    pressReturn();
    EXPECT_TRUE(input->isFocused()) << "the panel alone: Return starts typing";
    TapAndWait(Find("Close Button", &panel.gameObject()), 0.5);
    EXPECT_FALSE(panel.gameObject().activeSelf());
}

TEST_F(ChatScreens, ADeveloperCommandRunsOnlyOnATestBuildForAPlayerTheServerGivesTheRightAndIsNeverSent) {
    SignedIn();
    bobPeer.Connect(bob);
    bobPeer.client.Subscribe({"main_01_en"}, false);
    TapAndWait(Find("Chat Button"), 1);
    ASSERT_TRUE(Panel().gameObject().activeSelf());
    SceneObject& mainTab = Find("Main Tab");
    auto* input = Find("Input Field", &mainTab).GetComponent<engine::ui::InputField>();
    auto gems = [&] {
        return world->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, alice.id, "GE"); });
    };
    auto say = [&](const std::string& text) {
        Type(Find("Input Field", &mainTab), text);
        TapAndWait(Find("Send Button", &mainTab), 1);
        EXPECT_EQ(input->text(), "") << text;
        EXPECT_FALSE(controller->IsShowLoading()) << text;
    };
    // the live build swallows the command: no grant, no line
    say("/qa gem");
    EXPECT_EQ(gems(), 0);
    // a test build asks the server, which refuses a player without the right and changes nothing
    game::ApplicationEx::EditorControllerData().ProjectType = game::ProjectType::DevServer_QA;
    say("/QA gem max");
    EXPECT_EQ(gems(), 0);
    EXPECT_EQ(client->Inventory()->Gem(), 0);
    const game::BigInteger gold = client->Inventory()->Gold;
    say("/qa gold");
    EXPECT_EQ(client->Inventory()->Gold, gold) << "the device waits for the server's yes";

    SetReadOnly(alice, "is_developer", "true");
    say("/qa ge");
    EXPECT_EQ(gems(), 300000);
    EXPECT_EQ(client->Inventory()->Gem(), 300000) << "the inventory is read again";
    client->Inventory()->Gold = game::BigInteger(3);
    say("/qa go max");
    EXPECT_EQ(client->Inventory()->Gold, game::BigInteger(3) * game::BigInteger::Parse("10000000000000000").value());
    client->Inventory()->Heart = game::BigInteger(0);
    say("/qa heart");
    EXPECT_EQ(client->Inventory()->Heart, game::BigInteger(10000)) << "hearts raised to 1 first";
    // other forms are taken and do nothing
    for (const char* text : {"/qa", "/qa gem max now", "/qa diamonds", "/qa gem twice"}) say(text);
    EXPECT_EQ(gems(), 300000);
    Pump(0.5);
    EXPECT_TRUE(bobPeer.received.empty()) << "no command reaches the channel";
    say("hello");
    EXPECT_FALSE(bobPeer.received.empty()) << "a plain line still goes";
}

TEST_F(ChatScreens, TheOpenersAskOnlyWhatIsMissing) {
    SignedIn();
    auto tokenRequests = [this] { return std::count(backend->endpoints.begin(), backend->endpoints.end(), "/Client/GetChatAuthToken"); };
    TapAndWait(Find("Chat Button"), 1);
    ASSERT_TRUE(chat->IsConnected());
    ASSERT_TRUE(Panel().gameObject().activeSelf());
    EXPECT_EQ(tokenRequests(), 1);

    // connected: no second token; the panel already open: nothing changes
    const int stacked = controller->OpenedPopupStackCount();
    game::OutgameChat::ConnectChatService(*controller);
    game::OutgameChat::ChatOn(*controller);
    Pump(0.5);
    EXPECT_EQ(tokenRequests(), 1);
    EXPECT_EQ(controller->OpenedPopupStackCount(), stacked);
    EXPECT_TRUE(Panel().gameObject().activeSelf());

    // the power-saving screen drops the chat and brings it back when it closes
    auto* saving = controller->uiViewPowerSaving.get();
    ASSERT_NE(saving, nullptr);
    saving->ShowPowerSavingMode();
    Pump(0.5);
    EXPECT_FALSE(chat->IsConnected());
    for (int i = 0; i < 3; ++i) saving->TouchScreen();
    Pump(1);
    EXPECT_TRUE(chat->IsConnected());
    EXPECT_EQ(tokenRequests(), 2);
}

TEST_F(ChatScreens, AFailedGuildRankingKeepsTheGuildPopupClosedAndRankingsOpenOnTheStageTab) {
    SignedIn(0, 30);
    Pump(0.3);
    client->guildRankList.resize(2);
    backend->failing.insert("guildGetRank");
    TapAndWait(Find("Guild Button"), 1);
    EXPECT_FALSE(Find("Guild Popup").activeSelf());
    EXPECT_TRUE(client->GuildRankList().empty()) << "the stale list is dropped";
    EXPECT_EQ(Accept(), game::UiText("message_get_guild_ranking_failed"));

    TapAndWait(Find("Ranking Button"), 1);
    SceneObject& ranking = Find("Ranking Popup");
    ASSERT_TRUE(ranking.activeSelf());
    EXPECT_EQ(ranking.GetComponent<game::UIPopupRanking>()->currentTabId, 0);
    SceneObject& stageTab = Find("Stage Ranking", &ranking);
    ASSERT_TRUE(stageTab.activeSelf());
    EXPECT_FALSE(Find("Arena Ranking", &ranking).activeSelf());
    std::vector<SceneObject*> rows;
    for (const auto& child : Find("Ranking List", &stageTab).children())
        if (!child->IsDestroyed()) rows.push_back(child.get());
    ASSERT_EQ(rows.size(), 1u) << "the one player of server 01";
    auto text = [&](SceneObject& row, const char* name) { return Find(name, &row).GetComponent<engine::ui::Text>()->text.get(); };
    // stage 30 of 20-stage worlds: the second world's tenth stage
    EXPECT_EQ(text(*rows[0], "Score Text"), game::Format(game::UiText("ranking_world_score"), 2, 10, 0));
    EXPECT_EQ(text(*rows[0], "Name Text"), "Alice");
    SceneObject& own = Find("My Ranking", &stageTab);
    EXPECT_TRUE(Find("Rank Icon", &own).activeSelf()) << "the first place shows its icon";
    EXPECT_FALSE(Find("Rank Text", &own).activeSelf());
    EXPECT_EQ(text(own, "Score Text"), text(*rows[0], "Score Text"));
}

TEST_F(ChatScreens, EachRankingTabReloadsItsBoardAndAFailedLoadKeepsItsRowsWithTheTabsCode) {
    SignedIn(0, 25);
    Pump(0.3);
    TapAndWait(Find("Ranking Button"), 1);
    SceneObject& ranking = Find("Ranking Popup");
    ASSERT_TRUE(ranking.activeSelf());
    auto rows = [&](const char* pane) {
        int n = 0;
        for (const auto& child : Find("Ranking List", &Find(pane, &ranking)).children()) n += child->IsDestroyed() ? 0 : 1;
        return n;
    };
    auto text = [&](const char* pane, const char* name) {
        return Find(name, &Find("My Ranking", &Find(pane, &ranking))).GetComponent<engine::ui::Text>()->text.get();
    };
    ASSERT_EQ(rows("Stage Ranking"), 1);
    EXPECT_EQ(text("Stage Ranking", "Score Text"), game::Format(game::UiText("ranking_world_score"), 2, 5, 0));

    // the arena's day board: her own row and the board's rows as the server ranks them
    const size_t asked = backend->endpoints.size();
    TapAndWait(Find("ARENA Tab Button", &ranking), 1);
    EXPECT_GT(backend->endpoints.size(), asked) << "the tab reads its board again";
    EXPECT_TRUE(Find("Arena Ranking", &ranking).activeSelf());
    EXPECT_FALSE(Find("Stage Ranking", &ranking).activeSelf());
    EXPECT_EQ(rows("Arena Ranking"), static_cast<int>(client->arenaRank.RankingList.size()));
    const game::ArenaRankModel& mine = client->arenaRank.MyRankingModel;
    EXPECT_EQ(text("Arena Ranking", "Score Text"), std::to_string(mine.score));
    EXPECT_EQ(text("Arena Ranking", "Name Text"), "Alice");
    EXPECT_EQ(mine.position, 1) << "the one player of the day's board";
    EXPECT_TRUE(Find("Rank Icon", &Find("My Ranking", &Find("Arena Ranking", &ranking))).activeSelf());

    // a board that cannot be read: the tab's code, and the rows shown before stay
    backend->failing.insert("/Client/GetLeaderboard");
    TapAndWait(Find("STAGE Tab Button", &ranking), 1);
    EXPECT_NE(Accept().find("169"), std::string::npos);
    EXPECT_EQ(rows("Stage Ranking"), 1);
    TapAndWait(Find("SEASON Tab Button", &ranking), 1);
    EXPECT_NE(Accept().find("171"), std::string::npos);
    TapAndWait(Find("Close Button", &ranking), 1);
    EXPECT_FALSE(ranking.activeSelf());
}

TEST_F(ChatScreens, AGuildIsCreatedJoinedDonatedToAndHandedOnThroughItsScreens) {
    // Carol's guild, made straight on the server, to be found among the recommendations
    Player carol = NewPlayer("carol-device", "Carol");
    for (const Player* p : {&bob, &carol})
        world->WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, p->id, "GE", 5000);
            st.Prepare("UPDATE stage_statistics SET stage_progress = 30 WHERE player_id = ?").Bind(1, p->id).Run();
            return 0;
        });
    ASSERT_EQ(Script(carol, "guildCreate", {{"guildName", "Lancers"}, {"guildFlagIndex", 0}, {"guildNotice", ""}, {"isPrivate", false},
                                          {"requiredStageProgress", 1}})["error"],
              false);
    SignedIn(5000, 30);
    Pump(2); // the guild family's cooldown counts from the start of the run

    TapAndWait(Find("Guild Button"), 1);
    SceneObject& popup = Find("Guild Popup");
    ASSERT_TRUE(popup.activeSelf()) << "the ranking loaded, the popup opens on it";
    EXPECT_FALSE(Rows(Find("Ranking List")).empty());
    TapAndWait(Find("Guild Tab Button", &popup), 1);
    auto recommended = Rows(Find("Recommend List"));
    ASSERT_EQ(recommended.size(), 1u);
    EXPECT_NE(TextOf(*recommended[0]).find("Lancers"), std::string::npos);

    // Alice founds her own instead
    Pump(2); // the guild family's cooldown
    TapAndWait(Find("Create Button", &popup), 2);
    SceneObject& create = Find("Guild Create Popup");
    ASSERT_TRUE(create.activeSelf());
    Type(Find("Name Field", &create), "x");
    TapAndWait(Find("Create Button", &create));
    EXPECT_EQ(Accept(), game::UiText("message_guild_name_limit"));
    Type(Find("Name Field", &create), "Knights 2");
    Type(Find("Notice Field", &create), "<b>all welcome</b>");
    TapAndWait(Find("Create Button", &create), 1);
    EXPECT_FALSE(create.activeSelf());
    ASSERT_EQ(client->MyGuildId(), alice.id);
    EXPECT_EQ(client->GuildData().GuildManagementData.GuildNotice, "all welcome");
    EXPECT_TRUE(Find("Guild Group").activeSelf());

    // Bob joins through the server; Alice's free and gem donations, then the master's role to Bob
    ASSERT_EQ(Script(bob, "guildJoin", {{"guildId", alice.id}})["error"], false);
    Pump(2);
    TapAndWait(Find("Guild Tab Button", &popup), 1);
    ASSERT_EQ(Rows(Find("Member List")).size(), 2u);
    Pump(2);
    TapAndWait(Find("Free Donate Button"), 1);
    EXPECT_EQ(client->GuildData().DailyLimitFreeDonateLeft, 0);
    EXPECT_FALSE(Find("Free Donate Button").GetComponent<engine::ui::Button>()->interactable()) << "today's is spent";
    Pump(2);
    TapAndWait(Find("Donate Button"));
    SceneObject& donate = Find("Guild Donate Popup");
    ASSERT_TRUE(donate.activeSelf());
    Find("Donate Value Slider", &donate).GetComponent<engine::ui::Slider>()->SetValue(2);
    TapAndWait(Find("Donate Button", &donate), 1);
    EXPECT_FALSE(donate.activeSelf());
    EXPECT_EQ(world->WithStore([&](server::Store& st) { return server::CurrencyAmount(st, alice.id, "GE"); }), 5000 - 3000 - 200);

    Pump(2);
    SceneObject* bobRow = nullptr;
    for (SceneObject* row : Rows(Find("Member List")))
        if (TextOf(*row).find("Bob") != std::string::npos) bobRow = row;
    ASSERT_NE(bobRow, nullptr);
    TapAndWait(Find("Cog Button", bobRow));
    TapAndWait(Find("Transfer Button", bobRow));
    Accept();
    Pump(3);
    EXPECT_EQ(client->MyGuildId(), bob.id) << "the guild id follows the master";
    EXPECT_TRUE(Find("Leave Button").activeSelf()) << "no longer the master: she may leave";
    EXPECT_FALSE(Find("Applicant Button").activeSelf());
}

} // namespace
