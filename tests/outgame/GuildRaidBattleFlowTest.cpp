// A guild raid played end to end: the whole game of one player and the other members' games as bare
// chat clients, in one process on the embedded server and its chat service, on the manual clock. A room
// opened from the guild screen's raid tab, joined by the others before the start, fought for 10 seconds
// in "GuildRaidGame" with the others' score and position lines, ended by the host with the
// participants' scores and added to the guild's season as the server holds it; a room smaller on the
// device than the roster; and a member's run reported with its own score only.
#include <gtest/gtest.h>

#include <climits>
#include <functional>
#include <string>
#include <vector>

#include "chat/ChatWorld.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/battle/HeroIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/modes/IngameGuildRaidController.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/UIViewGuildRaid.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerGuild.h"
#include "game/outgame/OutgameRaid.h"
#include "game/raid/RaidManager.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/Format.h"
#include "game/ui/UiText.h"
#include "game/ui/guild/UIPopupGuild.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/UiTouch.h"

namespace {

using namespace chattest;
using game::ChatManager;
using game::IngameGuildRaidController;
using game::InterSceneManager;
using game::RaidManager;
using game::SceneChangeManager;

class GuildRaidBattleFlow : public ChatWorld {
protected:
    void SetUp() override {
        // the manual clock runs a minute of play in a fraction of a real second: the chat's publish rate,
        // counted in real time, is lifted
        server::ChatLimits limits;
        limits.burst = 1000;
        chatService = &services::ChatServices::Use<server::EmbeddedChatService>(world, limits);
        game::OutgameController::unattendedSignIn = true;
        game::RegisterScenes();
        engine::SceneManager::LoadScene(game::MainSceneName());
        ASSERT_TRUE(RunUntil([] {
            auto* battle = game::IngameMainController::Instance();
            ChatManager* chat = ChatManager::Instance();
            return battle && battle->IsBattleRunning() && chat && chat->IsConnected();
        }, 20));
        live = game::ServerNetworkManager::Instance();
        me = {live->User()->PlayerId, game::BackendClient::SignedInPlayer()->SessionTicket, "", live->User()->NickName};
        bob = NewPlayer("bob-device", "Bob");
        carol = NewPlayer("carol-device", "Carol");
        dave = NewPlayer("dave-device", "Dave");
        // Bob's guild, the others in it for two days (past the new member's wait)
        world->WithStore([&](server::Store& st) {
            server::SetCurrencyAmount(st, bob.id, "GE", 5000);
            // the game's player in the world's statistics, as the others are (a guild asks for stage 1)
            st.Prepare("INSERT OR REPLACE INTO stage_statistics (player_id, server_id, stage_progress, killed_mobs, "
                       "progress_value, dps, updated_at) VALUES (?, ?, 1, 0, 0, 0, 0)")
                .Bind(1, me.id)
                .Bind(2, live->User()->ServerId)
                .Run();
            return 0;
        });
        json created = Script(bob, "guildCreate", {{"guildName", "Raiders"}, {"guildFlagIndex", 1}, {"guildNotice", ""},
                                                   {"isPrivate", false}, {"requiredStageProgress", 1}});
        group = created["guildManagementData"]["GroupId"];
        for (const Player* p : {&me, &carol, &dave})
            ASSERT_EQ(Script(*p, "guildJoin", {{"guildId", bob.id}, {"userName", p->name}})["error"], false);
        world->WithStore([](server::Store& st) {
            st.Prepare("UPDATE guild_members SET joined_at = joined_at - 172800").Run();
            return 0;
        });
        for (auto [peer, p] : {std::pair{&bobPeer, &bob}, std::pair{&carolPeer, &carol}, std::pair{&davePeer, &dave}})
            peer->Connect(*p);
        // the game learns its guild
        game::OutgameControllerRaid::Instance()->GetGuildDataForRaid({});
        ASSERT_TRUE(RunUntil([&] { return live->guildData.GuildManagementData.GroupId == group; }));
    }

    /// Frames with every peer pumped, the server's clock keeping pace.
    bool RunUntil(const std::function<bool()>& done, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (done()) return true;
            Pump(1);
        }
        return done();
    }
    void Pump(int frames) {
        for (int i = 0; i < frames; ++i) {
            serverNow += std::chrono::microseconds(16667);
            Frames(1, {&bobPeer, &carolPeer, &davePeer});
        }
    }
    static std::string Scene() { return SceneChangeManager::SceneName(); }
    static IngameGuildRaidController& Raid() { return *IngameGuildRaidController::Instance(); }
    static game::UIViewGuildRaid& View() { return *Raid().uiViewGuildRaid; }
    static std::string Room(const char* prefix) { return RaidManager::Instance()->RoomChannel(prefix); }
    static bool InBattleScene() { return Scene() == SceneChangeManager::GuildRaidGame && IngameGuildRaidController::Instance(); }

    /// A peer in the room: in it on the server, on its four channels, welcomed.
    void Enter(Peer& peer, const Player& p, const std::string& host, int64_t index, bool welcomed = true) {
        ASSERT_EQ(Script(p, "guildRaidJoin", {{"hostPlayerId", host}, {"hostGuildRaidIndex", index}})["error"], false);
        const std::string suffix = "1_" + host + "_" + std::to_string(index);
        peer.client.Subscribe({"ingame_raid_" + suffix}, false);
        peer.client.Subscribe({"system_raid_info_" + suffix}, true);
        peer.client.Subscribe({"system_raid_score_" + suffix, "system_raid_position_" + suffix}, false);
        Pump(2);
        if (welcomed) Welcome(peer, p, suffix);
    }
    void Welcome(Peer& peer, const Player& p, const std::string& suffix) {
        peer.client.PublishMessage("system_raid_info_" + suffix, "welcome_from_" + p.id + "@" + p.name + "@class_01@weapon_01");
        Pump(2);
    }
    /// The game's host opens a room through the controller and the members enter it before the battle
    /// starts (the scene starts it as soon as it is up).
    void HostWith(std::initializer_list<std::pair<Peer*, const Player*>> members) {
        RaidManager* raid = RaidManager::Instance();
        ASSERT_TRUE(RunUntil([&] { return raid->CurrentHostPlayerId() == me.id; }));
        for (auto [peer, p] : members) Enter(*peer, *p, me.id, raid->CurrentRaidIndex());
    }
    static int CountHeard(const Peer& peer, const std::string& text) {
        int n = 0;
        for (const auto& m : peer.received) n += m.text == text;
        return n;
    }
    /// Bob opens a room, which his list channel announces as room "4321"; the game is in the lobby.
    int64_t AnnounceBobsRoom() {
        const int64_t index = Script(bob, "guildRaidOpen", {{"QA", false}})["raidIndex"];
        RaidManager::Instance()->EnterRaidPrepareRoom(1);
        const std::string list = "system_raid_list_1_" + group;
        bobPeer.client.Subscribe({list}, false);
        Pump(2);
        bobPeer.client.PublishMessage(list, "4321@" + bob.id + "@" + std::to_string(index) + "@1");
        return index;
    }
    json Season(const Player& p) { return Script(p, "guildRaidRefresh", {{"QA", false}}); }
    int64_t PlayerSeasonScore(const std::string& id) {
        return world->WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT COALESCE(SUM(score), -1) FROM guild_raid_player_scores WHERE player_id = ?");
            q.Bind(1, id);
            return q.Step() ? q.Int(0) : -1;
        });
    }

    game::ServerNetworkManager* live = nullptr;
    Player me, bob, carol, dave;
    Peer bobPeer, carolPeer, davePeer;
    std::string group;
};

TEST_F(GuildRaidBattleFlow, HostedFromTheRaidTabFoughtTenSecondsAndAddedToTheSeason) {
    // the guild screen's raid tab, then its create button
    Pump(150); // past the guild raid family's cooldown, which counts from the start of the run
    game::OutgameGuild::screens.openGuildPopup(0);
    Pump(30);
    auto popups = engine::FindObjectsOfType<game::UIPopupGuild>();
    ASSERT_EQ(popups.size(), 1u);
    game::UIPopupGuild& popup = *popups[0]; // lives until the battle scene is loaded
    testsupport::Tap(*testsupport::Descendant(popup.gameObject(), "Raid Tab Button"));
    ASSERT_TRUE(RunUntil([&] { return popup.currentTabId == 2 && popup.guildRaidTab->activeSelf(); }))
        << popup.currentTabId;
    Pump(60); // past the popup's tap guard
    testsupport::Tap(*testsupport::Descendant(popup.gameObject(), "Raid Create Button"));
    HostWith({{&bobPeer, &bob}, {&carolPeer, &carol}, {&davePeer, &dave}});
    ASSERT_TRUE(RunUntil(InBattleScene));

    // the view starts the battle by itself; the host's start reached the backend
    ASSERT_TRUE(RunUntil([&] { return CountHeard(bobPeer, me.id + "@0") == 1; })) << "the backend confirmed the start";
    EXPECT_TRUE(Raid().IsPlaying());
    EXPECT_EQ(Raid().AllyHeroIdList(), (std::vector<std::string>{bob.id, carol.id, dave.id}));
    const std::string cap = std::to_string(live->guildData.MaxMemeberCount(*live->Setting()));
    EXPECT_EQ(View().scoreboardText->text.rfind("4/" + cap + "\n", 0), 0u) << "the guild's cap: " << View().scoreboardText->text;
    EXPECT_FALSE(View().exitButton->gameObject().activeSelf());
    EXPECT_FALSE(View().raidButtonTransform->activeSelf());

    // Bob scores near his ally; Dave stands far off and scores nothing: his ally walks, never swings
    const std::string score = Room("system_raid_score_"), position = Room("system_raid_position_");
    bobPeer.client.PublishMessage(score, bob.id + "@120");
    carolPeer.client.PublishMessage(score, carol.id + "@80");
    davePeer.client.PublishMessage(score, carol.id + "@100000"); // names Carol: counts for nobody
    davePeer.client.PublishMessage(position, dave.id + "@(14.00, 0.00, 0.00)");
    ASSERT_TRUE(RunUntil([&] { return Raid().TeamScore == 200; }, 5)) << Raid().TeamScore;
    game::HeroIdentity& bobsAlly = *Raid().AllyHeroList()[0];
    game::HeroIdentity& davesAlly = *Raid().AllyHeroList()[2];
    bool bobSwung = false, daveSwung = false, daveWalked = false;
    std::vector<int32_t> leftTimes;
    ASSERT_TRUE(RunUntil([&] {
        bobSwung |= bobsAlly.IsAttacking();
        daveSwung |= davesAlly.IsAttacking();
        daveWalked |= davesAlly.IsRunning();
        if (leftTimes.empty() || leftTimes.back() != Raid().LeftTime()) leftTimes.push_back(Raid().LeftTime());
        return !Raid().IsPlaying();
    }, 14));
    EXPECT_TRUE(bobSwung);
    EXPECT_TRUE(daveWalked);
    EXPECT_FALSE(daveSwung) << "an ally whose board score is 0 does not fake-attack";
    EXPECT_GT(Raid().PassedTime, 10.0f);
    EXPECT_LT(Raid().PassedTime, 10.05f) << "the first step past 10 s ends the run";
    EXPECT_EQ(leftTimes.back(), 0);
    EXPECT_EQ(View().scoreText->text, std::to_string(Raid().HeroScore + 200));
    const int32_t mine = Raid().HeroScore;
    EXPECT_GT(mine, 0) << "the own hero scored";
    ASSERT_TRUE(RunUntil([&] { return CountHeard(bobPeer, me.id + "@" + std::to_string(mine)) > 0; }, 5))
        << "the final score goes out";

    // the members report their own ends while the host's scene finishes
    for (auto [p, points] : {std::pair{&bob, 120}, std::pair{&carol, 80}, std::pair{&dave, 0}})
        ASSERT_EQ(Script(*p, "guildRaidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"personalScore", points},
                                                {"season", Season(*p)["currentSeason"]}})["error"],
                  false);
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, 10));
    ASSERT_TRUE(RunUntil([] { return !InterSceneManager::Instance()->DidGuildRaidBattle; }, 10)) << "reported";
    ASSERT_TRUE(RunUntil([&] { return Season(bob)["score"] == mine + 200; }, 10)) << Season(bob).dump();
    EXPECT_EQ(PlayerSeasonScore(me.id), mine);
    // the main scene's guild screen opens on the raid tab again with the season score the server holds
    game::UIPopupGuild* again = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        auto shown = engine::FindObjectsOfType<game::UIPopupGuild>();
        again = shown.empty() ? nullptr : shown[0];
        return again && again->currentTabId == 2;
    }, 10));
    EXPECT_EQ(live->guildRaidData.Score, mine + 200);
    EXPECT_EQ(again->guildRaidMyGuildScoreText->text, std::to_string(mine + 200));
}

TEST_F(GuildRaidBattleFlow, ARosterPastTheGuildsCapShowsItsFirstMembersAndAnIdleHeroSendsNoTimedZero) {
    live->Setting()->GuildMemberCountList = {2};
    RaidManager::Instance()->EnterRaidPrepareRoom(1);
    Pump(150); // past the guild raid family's cooldown
    game::OutgameControllerRaid::Instance()->CreateGuildRaid(1);
    HostWith({{&bobPeer, &bob}, {&carolPeer, &carol}});
    ASSERT_TRUE(RunUntil(InBattleScene));
    // the own hero stands aside and scores nothing
    Raid().GetHeroIdentity()->gameObject().SetActive(false);
    ASSERT_TRUE(RunUntil([] { return Raid().IsPlaying(); }));
    EXPECT_EQ(Raid().AllyHeroIdList(), (std::vector<std::string>{bob.id})) << "the own entry and Bob fill the cap";
    EXPECT_FALSE(Raid().AllyHeroList()[1]->gameObject().activeSelf());
    const std::string& board = View().scoreboardText->text;
    EXPECT_EQ(board.substr(0, 4), "2/2\n") << board;
    EXPECT_EQ(board.find("Carol"), std::string::npos) << board;
    // scores past the 32-bit range together hold at its top
    bobPeer.client.PublishMessage(Room("system_raid_score_"), bob.id + "@2147483647");
    carolPeer.client.PublishMessage(Room("system_raid_score_"), carol.id + "@5");
    ASSERT_TRUE(RunUntil([] { return Raid().TeamScore == INT32_MAX; }, 6)) << Raid().TeamScore;
    EXPECT_EQ(View().scoreText->text, "2147483647");
    ASSERT_TRUE(RunUntil([] { return !Raid().IsPlaying(); }, 14));
    Pump(60);
    EXPECT_EQ(CountHeard(bobPeer, me.id + "@0"), 2) << "the start's 0 and the end's, none from the timer";
}

TEST_F(GuildRaidBattleFlow, AMembersRunIsReportedWithItsOwnScoreOnly) {
    // Bob hosts; the game joins his room by its number
    const int64_t index = AnnounceBobsRoom();
    const std::string suffix = "1_" + bob.id + "_" + std::to_string(index);
    bobPeer.client.Subscribe({"system_raid_info_" + suffix, "system_raid_score_" + suffix}, true);
    Pump(2);
    Welcome(bobPeer, bob, suffix);
    Enter(carolPeer, carol, bob.id, index);
    Pump(150); // past the guild raid family's cooldown
    game::OutgameControllerRaid::Instance()->JoinGuildRaid("4321");
    // the members' games welcome the newcomer
    ASSERT_TRUE(RunUntil([&] { return ChatManager::Instance()->ChannelOfKind("info") == "system_raid_info_" + suffix; }));
    Welcome(bobPeer, bob, suffix);
    Welcome(carolPeer, carol, suffix);
    ASSERT_TRUE(RunUntil(InBattleScene));
    ASSERT_TRUE(RunUntil([] { return Raid().IsPlaying(); }));
    EXPECT_EQ(Raid().AllyHeroIdList(), (std::vector<std::string>{bob.id, carol.id}));
    ASSERT_EQ(Script(bob, "guildRaidStart", {{"QA", false}})["error"], false);
    bobPeer.client.PublishMessage("system_raid_score_" + suffix, bob.id + "@0");
    bobPeer.client.PublishMessage("system_raid_score_" + suffix, bob.id + "@300");
    carolPeer.client.PublishMessage("system_raid_score_" + suffix, carol.id + "@40");
    ASSERT_TRUE(RunUntil([] { return !Raid().IsPlaying(); }, 14));
    EXPECT_EQ(Raid().TeamScore, 340);
    const int32_t mine = Raid().HeroScore;
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, 10));
    ASSERT_TRUE(RunUntil([] { return !InterSceneManager::Instance()->DidGuildRaidBattle; }, 10)) << "reported";
    // the host and Carol report theirs; the room settles with the member's own score alone
    ASSERT_EQ(Script(carol, "guildRaidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"personalScore", 40}})["error"], false);
    ASSERT_EQ(Script(bob, "guildRaidEnd", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", 340 + mine},
                                          {"participantList", json::array({bob.id, me.id, carol.id})},
                                          {"participantScoreList", json::array({300, mine, 40})}})["error"],
              false);
    ASSERT_TRUE(RunUntil([&] { return Season(bob)["score"] == 340 + mine; }, 10)) << Season(bob).dump();
    EXPECT_EQ(PlayerSeasonScore(me.id), mine);
    EXPECT_EQ(PlayerSeasonScore(bob.id), 300);
}


TEST_F(GuildRaidBattleFlow, ARecentMemberRefusedAtTheJoinIsToldTheWaitInHours) {
    AnnounceBobsRoom();
    Pump(2);
    // the game's player joined the guild just now
    world->WithStore([&](server::Store& st) {
        st.Prepare("UPDATE guild_members SET joined_at = ? WHERE player_id = ?")
            .Bind(1, std::chrono::duration_cast<std::chrono::seconds>(serverNow.time_since_epoch()).count())
            .Bind(2, me.id)
            .Run();
        return 0;
    });
    live->Setting()->GuilFunctionCoolTime = 86400;
    Pump(150); // past the guild raid family's cooldown
    game::OutgameControllerRaid::Instance()->JoinGuildRaid("4321");
    game::UIPopupAlert* shown = nullptr;
    ASSERT_TRUE(RunUntil([&] {
        for (game::UIPopupAlert* alert : engine::FindObjectsOfType<game::UIPopupAlert>())
            if (alert && alert->gameObject().activeInHierarchy()) shown = alert;
        return shown != nullptr;
    }, 5));
    EXPECT_EQ(shown->contentText->text, game::FormatArgs(game::UiText("message_guild_join_time_not_enough"), {"24"}));
    EXPECT_EQ(Scene(), SceneChangeManager::MainGame);
}

TEST_F(GuildRaidBattleFlow, AFailedRaidTabRefreshBringsTheRightTopMenuBackOnlyWhereNoGuildScreenStands) {
    game::UIViewMain* main = game::UIViewMain::Instance();
    game::OutgameControllerRaid& raid = *game::OutgameControllerRaid::Instance();
    backend->failing.insert("guildRaidRefresh");
    for (const bool guildScreenShown : {true, false}) {
        SCOPED_TRACE(guildScreenShown ? "over the guild screen" : "over the main screen");
        main->HideRightTopContent();
        if (guildScreenShown) raid.openGuildScreen(0);
        Pump(30);
        raid.EnterGuildRaid(false);
        ASSERT_TRUE(RunUntil([] { return !game::OutgameController::Instance()->IsShowLoading(); }, 5));
        Pump(2);
        EXPECT_EQ(main->horizontalMenuList->activeSelf(), !guildScreenShown);
        if (guildScreenShown)
            for (int i = 0; i < 3 && game::OutgameController::Instance()->TopPopup(); ++i) {
                game::OutgameController::Instance()->TopPopup()->Close();
                Pump(30);
            }
    }
}

} // namespace
