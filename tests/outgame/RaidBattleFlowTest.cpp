// A raid played end to end: the whole game of one player and three other players' games as bare chat
// clients, in one process on the embedded server and its chat service, on the manual clock. The room
// opened from the main scene, joined by the others, started by the host, fought in "RaidGame" with the
// others' score and position lines, a forged score passed over, a member leaving mid-raid shown "???",
// the room's win decided by the server from the reported scores and its rewards applied in the main
// scene; and a room whose host leaves before the start, which every member leaves as a dodge.
#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "chat/ChatWorld.h"
#include "engine/Input.h"
#include "engine/Scene.h"
#include "engine/SceneObject.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/battle/HeroIdentity.h"
#include "game/chat/ChatManager.h"
#include "game/live/EventDailyMissionController.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/IngameRaidController.h"
#include "game/modes/UIViewRaid.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameRaid.h"
#include "game/raid/RaidBoss.h"
#include "game/raid/RaidManager.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/LanguageManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/raid/UIPopupRaid.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "support/TitleData.h"
#include "support/KeptHero.h"

namespace {

using namespace chattest;
using game::BigInteger;
using game::ChatManager;
using game::IngameRaidController;
using game::InterSceneManager;
using game::RaidManager;
using game::SceneChangeManager;

class RaidBattleFlow : public ChatWorld {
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
        me = live->User()->PlayerId;
        bob = NewPlayer("bob-device", "Bob");
        carol = NewPlayer("carol-device", "Carol");
        dave = NewPlayer("dave-device", "Dave");
        // the other devices' heroes, as their syncs left them: strong enough for the damage they report
        world->WithStore([&](server::Store& st) {
            for (const Player* p : {&bob, &carol, &dave}) testsupport::WriteKeptHero(st, p->id);
            return 0;
        });
        for (auto [peer, p] : {std::pair{&bobPeer, &bob}, std::pair{&carolPeer, &carol}, std::pair{&davePeer, &dave}})
            peer->Connect(*p);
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
    static IngameRaidController& Raid() { return *IngameRaidController::Instance(); }
    static game::UIViewRaid& View() { return *Raid().uiViewRaid; }
    static std::string Room(const char* prefix) { return RaidManager::Instance()->RoomChannel(prefix); }
    static bool Shown(const engine::Ref<engine::SceneObject>& o) { return o && o->activeInHierarchy(); }

    /// A peer in the room: in it on the server, on its four channels, welcomed.
    void Enter(Peer& peer, const Player& p, const std::string& host, int64_t index) {
        ASSERT_EQ(Script(p, "raidJoin", {{"hostPlayerId", host}, {"hostRaidIndex", index}})["error"], false);
        peer.client.Subscribe({Room("ingame_raid_")}, false);
        peer.client.Subscribe({Room("system_raid_info_")}, true);
        peer.client.Subscribe({Room("system_raid_score_"), Room("system_raid_position_")}, false);
        Pump(2);
        peer.client.PublishMessage(Room("system_raid_info_"), "welcome_from_" + p.id + "@" + p.name + "@class_01@weapon_01");
        Pump(2);
    }
    static bool Heard(const Peer& peer, const std::string& text) {
        for (const auto& m : peer.received)
            if (m.text == text) return true;
        return false;
    }
    /// Confirms an open alert; its text into text.
    static bool ConfirmAlert(std::string& text) {
        for (game::UIPopupAlert* alert : engine::FindObjectsOfType<game::UIPopupAlert>())
            if (alert && alert->gameObject().activeInHierarchy() && !alert->IsOpening()) {
                text = alert->contentText ? alert->contentText->text : std::string();
                alert->OnAcceptButton();
                return true;
            }
        return false;
    }

    game::ServerNetworkManager* live = nullptr;
    std::string me;
    Player bob, carol, dave;
    Peer bobPeer, carolPeer, davePeer;
};

TEST_F(RaidBattleFlow, HostedRoomFoughtWonAndPaidAsTheServerDecided) {
    RaidManager::Instance()->EnterRaidPrepareRoom(0);
    Pump(2);
    game::OutgameControllerRaid::Instance()->CreateRaid(1);
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::RaidGame && IngameRaidController::Instance(); }));
    const int64_t index = RaidManager::Instance()->CurrentRaidIndex();
    Enter(bobPeer, bob, me, index);
    Enter(carolPeer, carol, me, index);
    Enter(davePeer, dave, me, index);

    // the room before the start: the roster in the order of arrival fills the board and the ally slots
    EXPECT_EQ(Raid().AllyHeroIdList(), (std::vector<std::string>{bob.id, carol.id, dave.id}));
    EXPECT_TRUE(Raid().AllyHeroList()[2]->gameObject().activeSelf());
    EXPECT_FALSE(Raid().AllyHeroList()[3]->gameObject().activeSelf()) << "slots past the room hidden";
    EXPECT_EQ(View().scoreboardText->text, "4/12\n1. " + live->User()->NickName + ": 0\n2. Bob: 0\n3. Carol: 0\n4. Dave: 0");
    EXPECT_EQ(View().roomNumberText->text, "Room: " + std::to_string(RaidManager::Instance()->CurrentRoomNumber()));
    EXPECT_TRUE(Shown(View().raidButtonTransform)) << "the host starts";
    EXPECT_FALSE(View().battleStateText->gameObject().activeInHierarchy()) << "the host waits for nobody";
    EXPECT_FALSE(Raid().IsPlaying());
    // the host's floor buttons: up to the top floor and back down to the first
    live->Setting()->RaidMaxFloor = 2;
    View().OnNextFloorButtonClicked();
    View().OnNextFloorButtonClicked();
    Pump(2);
    EXPECT_EQ(View().floorText->text, "2\nSTAGE") << "no floor above the top";
    EXPECT_TRUE(Heard(bobPeer, "floor_change_to@2"));
    View().OnPreviousFloorButtonClicked();
    View().OnPreviousFloorButtonClicked();
    Pump(2);
    EXPECT_EQ(RaidManager::Instance()->CurrentFloor(), 1) << "no floor below the first";
    EXPECT_EQ(View().damageText->text, game::LanguageManager::Instance()->NumberToString(testsupport::SampleRaidBossHp(1)))
        << "untouched";

    // the others mirror the host's hero from its position lines
    bobPeer.client.PublishMessage(Room("system_raid_position_"), bob.id + "@(3.00, 0.00, 4.00)");
    Pump(2);
    ASSERT_TRUE(RunUntil([&] {
        return (Raid().AllyHeroList()[0]->transform().position() - engine::Vector3{3, 0, 4}).sqrMagnitude() < 0.01f;
    })) << "Bob's hero placed where Bob stands";

    engine::Ref<engine::ui::Button> start(*View().raidButtonTransform->GetComponent<engine::ui::Button>());
    start->Press();
    ASSERT_TRUE(RunUntil([&] { return Heard(bobPeer, me + "@0"); })) << "the backend confirmed the start";
    EXPECT_TRUE(Raid().IsPlaying());
    EXPECT_FALSE(Shown(View().raidButtonTransform));
    EXPECT_FALSE(Shown(View().floorButtonsTransform));
    ASSERT_TRUE(RunUntil([&] { return Raid().PassedTime > 1; }, 6)) << "after the countdown the clock runs";
    EXPECT_EQ(InterSceneManager::Instance()->TotalRaidPlayMemberCount, 4);

    // the members' damage; a line naming Bob that Dave published changes nothing
    const BigInteger max = testsupport::SampleRaidBossHp(1);
    const BigInteger carols = max / 10;
    bobPeer.client.PublishMessage(Room("system_raid_score_"), bob.id + "@1000");
    carolPeer.client.PublishMessage(Room("system_raid_score_"), carol.id + "@" + carols.ToString());
    davePeer.client.PublishMessage(Room("system_raid_score_"), bob.id + "@" + max.ToString());
    Pump(3);
    EXPECT_EQ(Raid().ScoreBoard().at(bob.id), 1000);
    EXPECT_EQ(Raid().TeamDamage, carols + 1000);
    EXPECT_TRUE(Raid().IsPlaying()) << "the forged line did not down the boss";
    ASSERT_TRUE(RunUntil([&] { return Raid().HeroDamage > 0; })) << "the own hero hits the boss";
    const float gauge = View().bossSlider->value();
    EXPECT_GT(gauge, 0.85f);
    EXPECT_LT(gauge, 0.91f);

    // Carol leaves mid-raid: her damage still counts, her line shows no name
    carolPeer.client.Unsubscribe({Room("system_raid_info_")});
    RunUntil([] { return View().scoreboardText->text.find("???") != std::string::npos; }, 3);
    EXPECT_NE(View().scoreboardText->text.find("???: "), std::string::npos) << View().scoreboardText->text;
    EXPECT_EQ(View().scoreboardText->text.find("Carol"), std::string::npos);

    // Bob's damage downs the boss: the run ends early as a win
    const BigInteger bobs = max - carols;
    bobPeer.client.PublishMessage(Room("system_raid_score_"), bob.id + "@" + bobs.ToString());
    ASSERT_TRUE(RunUntil([&] { return !Raid().IsPlaying(); }, 3));
    EXPECT_LT(Raid().PassedTime, 30);
    ASSERT_TRUE(RunUntil([&] { return Heard(bobPeer, me + "@" + Raid().HeroDamage.ToString()); }, 5))
        << "the final score goes out";
    // the others report their own ends to the server while the host's scene finishes
    for (auto [p, score] : {std::pair{&bob, bobs}, std::pair{&carol, carols}, std::pair{&dave, BigInteger(0)}})
        ASSERT_EQ(Script(*p, "raidLeave", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", score.ToString()}})["error"],
                  false);
    ASSERT_TRUE(RunUntil([] { return InterSceneManager::Instance()->DidRaidWin; }, 5));
    EXPECT_EQ(InterSceneManager::Instance()->MyRaidRank, 3) << "below Bob and Carol, above Dave";
    EXPECT_TRUE(View().battleStateText->gameObject().activeInHierarchy());
    EXPECT_EQ(View().battleStateText->text, game::UiText("arena_win")) << "the view says the raid is won";

    // back in the main scene the end is reported, the server settles the room as won from the
    // members' reported damage, and the device applies exactly the reward the server handed it
    const BigInteger heartsBefore = live->Inventory()->Heart;
    const int32_t gemsBefore = live->Inventory()->Gem();
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, 10));
    ASSERT_TRUE(RunUntil([] { return !InterSceneManager::Instance()->DidRaidBattle; }, 10)) << "reported";
    nlohmann::json reward;
    ASSERT_TRUE(RunUntil([&] {
        reward = world->WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT reward FROM raid_rewards WHERE player_id = ? AND told = 1");
            q.Bind(1, me);
            return q.Step() ? nlohmann::json::parse(q.Text(0)) : nlohmann::json();
        });
        return reward.is_object();
    }, 10)) << "a won room pays every member present at its start, and the host's device was told";
    Pump(60);
    const std::string item = reward.value("itemId", "");
    const BigInteger count = *BigInteger::Parse(reward.value("count", "0"));
    EXPECT_EQ(live->Inventory()->Heart - heartsBefore, item == "heart" ? count : BigInteger(0)) << reward.dump();
    EXPECT_EQ(BigInteger(live->Inventory()->Gem() - gemsBefore), item == "gem" ? count : BigInteger(0)) << reward.dump();
    EXPECT_EQ(BigInteger(InterSceneManager::Instance()->MyRaidRank), 0) << "the report cleared the raid's results";
    EXPECT_EQ(game::EventDailyMissionController::Instance()->GetPoint(5), 1) << "the won raid counts toward the event's raid mission";
}

TEST_F(RaidBattleFlow, MembersLeaveAsDodgersWhenTheHostGoesBeforeTheStart) {
    // Bob hosts; the game joins his room by its number
    const int64_t index = Script(bob, "raidOpen")["raidIndex"];
    RaidManager::Instance()->EnterRaidPrepareRoom(0);
    bobPeer.client.Subscribe({"system_raid_list_" + live->User()->ServerId}, false);
    Pump(2);
    bobPeer.client.PublishMessage("system_raid_list_" + live->User()->ServerId, "4321@" + bob.id + "@" + std::to_string(index) + "@3");
    Pump(2);
    const std::string info = "system_raid_info_0_" + bob.id + "_" + std::to_string(index);
    bobPeer.client.Subscribe({info}, true);
    Pump(2);
    bobPeer.client.PublishMessage(info, "welcome_from_" + bob.id + "@Bob@class_01@weapon_01");
    game::OutgameControllerRaid::Instance()->JoinRaid("4321");
    // Bob's game welcomes the newcomer
    ASSERT_TRUE(RunUntil([&] { return !bobPeer.joins.empty(); }));
    bobPeer.client.PublishMessage(info, "welcome_from_" + bob.id + "@Bob@class_01@weapon_01");
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::RaidGame && IngameRaidController::Instance(); }));
    Pump(5);
    EXPECT_FALSE(Shown(View().raidButtonTransform)) << "only the host starts";
    EXPECT_EQ(View().battleStateText->text, "Waiting for the host to start the raid.");
    EXPECT_TRUE(View().battleStateText->gameObject().activeInHierarchy());
    EXPECT_FALSE(Shown(View().floorButtonsTransform));
    EXPECT_EQ(View().floorText->text, "3\nSTAGE");
    EXPECT_TRUE(Shown(engine::Ref<engine::SceneObject>(View().exitButton->gameObject())));

    bobPeer.client.Unsubscribe({info});
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, 10));
    std::string alert;
    ASSERT_TRUE(RunUntil([&] { return ConfirmAlert(alert); }, 10));
    EXPECT_EQ(alert, game::UiText("message_raid_master_gone"));
    EXPECT_TRUE(RunUntil([] { return !InterSceneManager::Instance()->DidRaidBattle; }, 10)) << "reported as a dodge";
    EXPECT_TRUE(RunUntil([] { return ChatManager::Instance()->ChannelOfKind("info").empty(); }, 10))
        << "out of the room once the server took the leave";
}

} // namespace

namespace {

// A member whose scene comes up after the host's start finds the start in the score channel's history
// and fights at once; its run is lost and its end, a member's leave, brings nothing. Esc does nothing
// once the battle has begun.
TEST_F(RaidBattleFlow, AMemberStartsFromTheHostsFirstScoreAndLosesAlone) {
    const int64_t index = Script(bob, "raidOpen")["raidIndex"];
    const std::string list = "system_raid_list_" + live->User()->ServerId;
    const std::string suffix = "0_" + bob.id + "_" + std::to_string(index);
    RaidManager::Instance()->EnterRaidPrepareRoom(0);
    bobPeer.client.Subscribe({list}, false);
    bobPeer.client.Subscribe({"system_raid_info_" + suffix}, true);
    bobPeer.client.Subscribe({"system_raid_score_" + suffix, "system_raid_position_" + suffix}, false);
    Pump(2);
    bobPeer.client.PublishMessage(list, "1234@" + bob.id + "@" + std::to_string(index) + "@1");
    bobPeer.client.PublishMessage("system_raid_info_" + suffix, "welcome_from_" + bob.id + "@Bob@class_01@weapon_01");
    Pump(2);
    game::OutgameControllerRaid::Instance()->JoinRaid("1234");
    ASSERT_TRUE(RunUntil([&] { return !bobPeer.joins.empty(); }));
    bobPeer.client.PublishMessage("system_raid_info_" + suffix, "welcome_from_" + bob.id + "@Bob@class_01@weapon_01");
    // Bob starts while the member's game is still on its way into the scene
    ASSERT_EQ(Script(bob, "raidStart", {{"floor", 1}})["error"], false);
    bobPeer.client.PublishMessage("system_raid_score_" + suffix, bob.id + "@0");
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::RaidGame && IngameRaidController::Instance(); }));
    Pump(2);
    EXPECT_TRUE(Raid().IsPlaying()) << "started from the history at once";
    EXPECT_FALSE(Shown(View().raidButtonTransform));
    engine::Input::InjectKey(engine::KeyCode::Escape, true);
    Pump(1);
    engine::Input::InjectKey(engine::KeyCode::Escape, false);
    Pump(1);
    EXPECT_TRUE(engine::FindObjectsOfType<game::UIPopupAlert>().empty()) << "no leaving once the battle has begun";

    ASSERT_TRUE(RunUntil([] { return !Raid().IsPlaying(); }, 40));
    EXPECT_GT(Raid().PassedTime, 30) << "the whole run: the room's damage never reached the boss's health";
    EXPECT_LT(Raid().PassedTime, 30.05f);
    EXPECT_GT(Raid().HeroDamage, 0);
    ASSERT_TRUE(RunUntil([&] { return Heard(bobPeer, me + "@" + Raid().HeroDamage.ToString()); }, 5));
    ASSERT_TRUE(RunUntil([] { return View().battleStateText->text == game::UiText("arena_lose"); }, 5))
        << "the view says the raid is lost: " << View().battleStateText->text;
    EXPECT_TRUE(View().battleStateText->gameObject().activeInHierarchy());
    ASSERT_EQ(Script(bob, "raidEnd", {{"willGetReward", true}, {"skillUseCount", 0}, {"score", "0"}})["error"], false);
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, 10));
    EXPECT_FALSE(InterSceneManager::Instance()->DidRaidWin);
    ASSERT_TRUE(RunUntil([] { return !InterSceneManager::Instance()->DidRaidBattle; }, 10));
    std::string reported;
    ASSERT_TRUE(RunUntil([&] {
        reported = world->WithStore([&](server::Store& st) {
            auto q = st.Prepare("SELECT score FROM raid_members WHERE player_id = ? AND state <> 0");
            q.Bind(1, me);
            return q.Step() ? q.Text(0) : std::string();
        });
        return !reported.empty();
    }, 10)) << "the member's leave reached the server";
    EXPECT_EQ(reported, RaidManager::Instance()->RunDamage.ToString()) << "with the run's damage";
    EXPECT_NE(reported, "0");
    EXPECT_EQ(world->WithStore([&](server::Store& st) {
        auto q = st.Prepare("SELECT count(*) FROM raid_rewards WHERE player_id = ?");
        q.Bind(1, me);
        return q.Step() ? q.Int(0) : -1;
    }), 0) << "a lost room pays nothing";
}

// Before the start the back button asks, and a confirmed leave goes back as a dodge, not the host's.
TEST_F(RaidBattleFlow, AFailedSyncBeforeTheBattleBringsTheScreenBackLeavesTheRoomAndReopensTheLobby) {
    RaidManager::Instance()->EnterRaidPrepareRoom(0);
    Pump(2);
    // the forced sync on the way into the battle fails; every other sync goes through
    struct Restore {
        ~Restore() { game::OutgameController::playerDataSync = {}; }
    } restore;
    game::OutgameController::playerDataSync = [](bool lost, const std::string& origin, std::function<void()> ok,
                                                 std::function<void(const std::string&)> fail, float delay) {
        if (origin == "RaidStartAfter") return fail("network");
        game::ServerNetworkManager::Instance()->SyncPlayerData(lost, origin, std::move(ok), std::move(fail), delay);
    };
    game::OutgameControllerRaid::Instance()->CreateRaid(1);
    ASSERT_TRUE(RunUntil([] { return RaidManager::Instance()->CurrentRaidIndex() > 0; }, 3)) << "the room opened";
    const int64_t index = RaidManager::Instance()->CurrentRaidIndex();
    auto* lobby = engine::FindObjectOfType<game::UIPopupRaid>(true);
    ASSERT_NE(lobby, nullptr);
    ASSERT_TRUE(RunUntil([&] { return lobby->gameObject().activeSelf() && !lobby->IsOpening(); }, 10))
        << "the lobby opens again";
    Pump(60);
    EXPECT_EQ(Scene(), SceneChangeManager::MainGame);
    EXPECT_FALSE(game::UIManager::Instance()->IsShowCanvas("Fade Canvas")) << "the screen is not left black";
    EXPECT_FALSE(InterSceneManager::Instance()->DidRaidBattle) << "no raid to report at the next sign-in";
    std::string alert;
    EXPECT_TRUE(ConfirmAlert(alert)) << "the sync's alert can be answered";
    EXPECT_EQ(alert.rfind(game::UiText("message_etc"), 0), 0u) << alert;
    // the room is gone on the server: nobody joins it
    EXPECT_EQ(Script(bob, "raidJoin", {{"hostPlayerId", me}, {"hostRaidIndex", index}})["reasonOfError"], "raid_not_open");
}

TEST_F(RaidBattleFlow, TheBackButtonLeavesBeforeTheStart) {
    RaidManager::Instance()->EnterRaidPrepareRoom(0);
    game::OutgameControllerRaid::Instance()->CreateRaid(1);
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::RaidGame && IngameRaidController::Instance(); }));
    Pump(5);
    View().exitButton->Press();
    std::string alert;
    ASSERT_TRUE(RunUntil([&] { return ConfirmAlert(alert); }, 3));
    EXPECT_EQ(alert, game::UiText("message_ingame_quit_check"));
    bool host = false;
    ASSERT_TRUE(RunUntil([&] {
        host = InterSceneManager::Instance()->DidRaidDodgeBecauseOfHost;
        return InterSceneManager::Instance()->DidRaidDodge;
    }, 3));
    EXPECT_FALSE(host);
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, 10));
    EXPECT_TRUE(RunUntil([] { return !InterSceneManager::Instance()->DidRaidBattle; }, 10)) << "reported";
}

} // namespace

namespace {

// Before the start the scene asks the backend at its device-check period whether this device may play
// on: an account banned meanwhile goes back to the main scene at once.
TEST_F(RaidBattleFlow, TheDeviceCheckBeforeTheStartSendsABannedPlayerBack) {
    RaidManager::Instance()->EnterRaidPrepareRoom(0);
    game::OutgameControllerRaid::Instance()->CreateRaid(1);
    ASSERT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::RaidGame && IngameRaidController::Instance(); }));
    Pump(60);
    ASSERT_EQ(Scene(), SceneChangeManager::RaidGame) << "the first check let it play";
    world->WithStore([](server::Store& store) {
        store.Exec("UPDATE players SET banned = 1");
        return 0;
    });
    const int period = live->Setting()->MultiDeviceCheckPeriod;
    EXPECT_TRUE(RunUntil([] { return Scene() == SceneChangeManager::MainGame; }, period + 2));
    EXPECT_FALSE(InterSceneManager::Instance()->DidRaidDodge) << "sent back, not a dodge of its own";
}

} // namespace
