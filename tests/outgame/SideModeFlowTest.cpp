// The rune dungeon, purgatory and the fallen-angel arena from their main-screen openers through their
// battle scenes on the manual clock and back to the main scene, where the report after login complete
// reaches the real server: a win, a loss, a sweep and a refused start of each.
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "engine/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/battle/BattleContent.h"
#include "game/battle/MobIdentity.h"
#include "game/battle/NumberRuneDungeonController.h"
#include "game/model/FallenAngelScore.h"
#include "game/modes/IngameArenaOfFallenAngelController.h"
#include "game/battle/MobAnimation.h"
#include "game/modes/IngamePurgatoryController.h"
#include "game/modes/IngameRuneDungeonController.h"
#include "game/modes/SideModeScenes.h"
#include "game/modes/UIViewArenaOfFallenAngel.h"
#include "game/modes/UIViewPurgatory.h"
#include "game/model/NetWorkErrorCode.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/MainGameUi.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/UiText.h"
#include "game/model/BalanceInfoManager.h"
#include "game/shell/Format.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "engine/ui/Slider.h"
#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"
#include "game/ui/sidemodes/UIPopupBattleSweep.h"
#include "game/ui/sidemodes/UIPopupPurgatory.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"
#include "server/functions/Catalog.h"
#include "support/ServerWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;

// Fixture shared by the flow tests: a signed-in player on a loaded main scene, with the three
// battle scenes registered for real scene changes. The helpers advance frames and poll, because
// requests, popups and scene loads finish some frames after the call that starts them. A battle
// replaces the main scene, so a popup reference taken before a battle is stale after it.
class SideModeFlowTest : public testsupport::ServerWorld {
protected:
    // The order matters here: the managers are marked to outlive scene loads before the first
    // load, and the scene builders are registered before a scene is asked for by name. Sign-in
    // comes last, with the main scene's controllers already there.
    SideModeFlowTest() {
        engine::SceneObject& managers = client.gameObject();
        managers.AddComponent<SceneChangeManager>();
        scenes = &managers.AddComponent<InterSceneManager>();
        // Single-mode loads destroy what belongs to the old scene. The client, the balance tables
        // and the InterSceneManager, whose flags carry a battle's outcome back to the main scene,
        // have to stay alive through them, and so does the target of the raw pointer `scenes`.
        engine::DontDestroyOnLoad(managers);
        engine::DontDestroyOnLoad(balance.gameObject());
        RegisterBattleContent();
        RegisterSideModeScenes();
        // the main scene's screens with the three lobbies; its stage battle is not needed here
        engine::SceneManager::Register(SceneChangeManager::MainGame, [](engine::Scene&) { BuildMainGameUi(); });
        engine::SceneManager::LoadScene(SceneChangeManager::MainGame, engine::LoadSceneMode::Single);
        Frame();
        // EXPECT, since gtest's ASSERT macros return from the function and cannot be used in a
        // constructor. A failed sign-in is recorded and the test body still runs.
        EXPECT_EQ(SignIn("side-modes-flow"), std::nullopt);
        // Set on the client's model only. A test that needs the name on the server, as the
        // fallen-angel one does, writes it to the store itself.
        client.User()->NickName = "Tester";
        client.User()->StageProgress = 100;
    }

    // Dereferences without a check, so call it only while the main scene is loaded. Lobby() is the
    // variant that tolerates a missing controller during a scene change.
    OutgameControllerSideModes& Flows() { return *OutgameControllerSideModes::Instance(); }
    bool Loading() { return OutgameController::Instance()->IsShowLoading(); }
    // Time is counted in frames at 60 a second, so the default 30 seconds is at most 1800 frames.
    // The condition is tested before a frame is spent, and once more on return: one that already
    // holds costs no frame, but it is evaluated twice, so a predicate with side effects must bear
    // the extra call.
    template <class Done> bool RunUntil(Done done, double seconds = 30) {
        for (int i = 0; i < static_cast<int>(seconds * 60) && !done(); ++i) Frame();
        return done();
    }
    // Takes a pointer to the controller's member instead of the popup, so that every call resolves
    // it through the current controller. Null when there is no controller or its reference is
    // empty.
    template <class Popup> Popup* Lobby(engine::Ref<Popup> OutgameControllerSideModes::*popup) {
        OutgameControllerSideModes* flows = OutgameControllerSideModes::Instance();
        return flows ? (flows->*popup).get() : nullptr;
    }
    template <class Popup> bool LobbyOpen(engine::Ref<Popup> OutgameControllerSideModes::*popup) {
        Popup* p = Lobby(popup);
        // Being active is not enough: the lobby counts as open only when the loading screen is
        // gone too, so that assertions after the wait do not read records a pending request is
        // about to change.
        return p && p->gameObject().activeSelf() && !Loading();
    }
    /// Waits for the scene, lets `during` act each frame, then back to the main scene and its login
    /// complete, which reports the mode's end.
    template <class During>
    bool PlayAndReturn(const std::string& sceneName, During during, double seconds = 90, bool report = true) {
        // The caller has already pressed start. Ten seconds cover the start request and the scene
        // load; if the start is refused the scene name does not change and the helper returns
        // false, which fails the caller's ASSERT.
        if (!RunUntil([&] { return SceneChangeManager::SceneName() == sceneName; }, 10)) return false;
        serverNow += std::chrono::minutes(1); // the run's time on the server's clock, which the test holds
        Frame();
        if (!RunUntil([&] {
                // `during` runs before the scene check and once more when the wait ends, by then
                // with the main scene loaded. Callbacks therefore have to cope with a battle
                // controller that is not there.
                during();
                return SceneChangeManager::SceneName() == SceneChangeManager::MainGame;
            },
                      seconds))
            return false;
        Frame();
        // The one sign-in happened in the constructor, so the login complete that triggers the
        // report is raised by hand. With `report` false the caller can first read the outcome
        // flags on `scenes`, which the report clears.
        if (report) OutgameController::Instance()->OnLogInComplete(true);
        return true;
    }
    /// Confirms the alert on top of the popup canvas once it has opened; false without one.
    bool ConfirmAlert() {
        engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
        if (!canvas) return false;
        // Later children lie on top, hence the reverse walk. Destroyed and inactive children are
        // passed over, and so are active popups that are not alerts.
        for (auto it = canvas->children().rbegin(); it != canvas->children().rend(); ++it)
            if (!(*it)->IsDestroyed() && (*it)->activeSelf())
                if (auto* alert = (*it)->GetComponent<UIPopupAlert>()) {
                    // Gives up for this frame instead of looking further down, so an alert
                    // underneath is not accepted in place of the one still opening. Callers in a
                    // frame loop simply try again on the next frame.
                    if (alert->IsOpening()) return false;
                    alert->OnAcceptButton();
                    return true;
                }
        return false;
    }
    // Reads the balance from the server's store, not from the client's copy, so a test can check
    // that both moved by the same amount. For example \"RD\" is compared with the inventory's
    // RuneDust and \"KA\" with its KeyOfAngel.
    std::int64_t Backend(const char* code) {
        const std::string playerId = client.User()->PlayerId;
        return backend.server().WithStore([&](server::Store& st) { return server::Balance(st, playerId, code); });
    }
    // Depth-first search that includes the root and ignores whether objects are active, so it also
    // finds buttons in closed menus. With duplicate names the first in child order wins; null when
    // there is no match.
    static engine::SceneObject* FindNamed(engine::SceneObject& root, std::string_view name) {
        if (root.name() == name) return &root;
        for (const auto& child : root.children())
            if (engine::SceneObject* found = FindNamed(*child, name)) return found;
        return nullptr;
    }
    /// Shows the main screen's more menu (as its own button does) and presses its button of that name.
    void PressMenuButton(std::string_view name) {
        UIViewMain* view = UIViewMain::Instance();
        // A failing ASSERT leaves only this helper and the test goes on. The callers' wait for the
        // lobby that follows is what then stops the test.
        ASSERT_TRUE(view);
        engine::SceneObject* group = FindNamed(view->gameObject(), "More Menu Group");
        ASSERT_TRUE(group);
        group->SetActive(true);
        engine::SceneObject* button = FindNamed(view->gameObject(), name);
        ASSERT_TRUE(button) << name;
        Press(engine::Ref<engine::ui::Button>(*button->GetComponent<engine::ui::Button>()));
    }
    static void Press(const engine::Ref<engine::ui::Button>& button) {
        ASSERT_TRUE(button.get());
        // Press() is called on the button directly, without a touch, so the check here makes a
        // disabled button fail the test instead of being pressed anyway.
        ASSERT_TRUE(button->IsInteractable()) << button->gameObject().name();
        button->Press();
    }

    UIPopupBattleSweep& SweepDialog() { return *Flows().uiPopupBattleSweep; }
    // The controller's reference may still be empty before the dialog is first shown, so it is
    // tested before SweepDialog() dereferences it. The opening animation has to be over as well.
    bool SweepDialogOpen() { return Flows().uiPopupBattleSweep && SweepDialog().gameObject().activeSelf() && !SweepDialog().IsOpening(); }
    /// Slides the open sweep dialog to `runs` and taps its sweep button.
    void SweepRuns(int runs) {
        ASSERT_TRUE(RunUntil([&] { return SweepDialogOpen(); }, 5)) << "the sweep dialog opens";
        SweepDialog().sweepValueSlider->SetValue(static_cast<float>(runs));
        // The count text must repeat the requested number. If the slider had clamped it, say 5 on
        // a list of 3 prices, the test would stop here instead of sweeping a different number of
        // runs.
        ASSERT_EQ(SweepDialog().sweepCountText->text, std::to_string(runs));
        ASSERT_TRUE(SweepDialog().sweepButton->IsInteractable());
        Frame();
        testsupport::Tap(SweepDialog().sweepButton->gameObject());
    }

    // Not owned: a component of the managers object, which survives the scene changes, so the
    // pointer is good for the whole test.
    InterSceneManager* scenes = nullptr;
};

// Four phases on one player, each building on the one before: the win clears floor 1 and so allows
// the sweep, the sweep and the quit use up further entries, and the last start meets a battle left
// open on purpose.
TEST_F(SideModeFlowTest, RuneDungeonFloorIsWonFromItsLobbySweptLostByAQuitAndRefusedWhileABattleIsOpen) {
    SettingModel& setting = *client.Setting();
    // Four monsters in all with two alive at a time. The checks after the run rest on these two
    // numbers: 4 dead, and never more than 2 in the spawned list.
    setting.RuneDungeonMobTotalCount = 4;
    setting.RuneDungeonMobRespwanCount = 2;
    setting.RuneDungeonTotalTimer = 40;
    // With the sweep switched off the lobby hides its button, as the lobby test further down
    // expects.
    setting.IsOpenRuneDungeonSweep = true;
    SeedGems(2000); // the third and fourth entries of the day are paid
    PressMenuButton("Rune Dungeon Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    UIPopupRuneDungeon& lobby = *Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon);
    Frame();
    EXPECT_EQ(lobby.runeFloorPartTab, 1);
    EXPECT_FALSE(lobby.sweepButton->IsInteractable()) << "floor 1 is not cleared yet";
    const int32_t dust = client.Inventory()->RuneDust;

    Press(lobby.battleButton);
    int32_t mostAlive = 0, dead = 0;
    bool won = false;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::RuneDungeonGame, [&] {
        auto* floor = IngameRuneDungeonController::Instance();
        if (!floor) return;
        // weak monsters, so the hero's own attacks clear the floor
        if (auto* numbers = NumberRuneDungeonController::Instance()) numbers->FinalRuneMobHP = 1;
        // Sampled every frame while the controller exists. The locals keep the last values seen,
        // because the controller is gone when PlayAndReturn returns.
        mostAlive = std::max(mostAlive, static_cast<int32_t>(floor->spawnedRuneDungeonMobList.size()));
        dead = floor->deadRuneDungeonMobCount;
        // Has to be copied during the battle: PlayAndReturn sends the report at its end, and that
        // resets the flags on `scenes`.
        won = scenes->DidRuneDungeonWin;
    }));
    EXPECT_EQ(dead, 4);
    EXPECT_TRUE(won);
    EXPECT_LE(mostAlive, 2) << "the alive cap";
    EXPECT_FALSE(scenes->DidRuneDungeonBattle) << "the report clears the flags before it is sent";
    EXPECT_EQ(scenes->PlayedRuneDungeonFloor, -1);
    // The main scene was built again after the battle, so `lobby` above refers to a popup of the
    // old one. From here on the popup is looked up anew.
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    EXPECT_EQ(client.HightestRuneFloorCleareded(), 1);
    // Floor 1 pays 10 dust per run. The client's inventory and the server's balance are both
    // checked, so a reward shown but not stored would fail, and the other way round.
    EXPECT_EQ(client.Inventory()->RuneDust, dust + 10);
    EXPECT_EQ(Backend("RD"), dust + 10);
    EXPECT_FALSE(client.OwnedRuneList().empty());

    // the cleared floor is swept through the dialog: one more run's dust, the lobby refreshed
    UIPopupRuneDungeon& again = *Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon);
    Frame();
    Press(again.sweepButton);
    SweepRuns(1);
    // Dust from the win plus the sweep, 10 each. The loading screen is part of the condition so
    // that the entry count checked next belongs to the finished refresh.
    ASSERT_TRUE(RunUntil([&] { return client.Inventory()->RuneDust == dust + 20 && !Loading(); }));
    EXPECT_EQ(client.RuneDungeon().DailyLimitLeft, 3);

    // a quit: the run counts as lost, nothing is paid
    Press(Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon)->battleButton);
    bool asked = false, confirmed = false;
    float passed = 0;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::RuneDungeonGame, [&] {
        auto* floor = IngameRuneDungeonController::Instance();
        // Nothing to do before the floor is running or after the quit has been confirmed. The
        // second condition also freezes `passed` at the moment of the confirmation.
        if (!floor || confirmed || !floor->IsPlaying()) return;
        // Asked only once, while the confirmation is tried on every frame: the alert needs some
        // frames to open, and ConfirmAlert returns false until then.
        if (!asked) floor->TryQuitIngame();
        asked = true;
        confirmed = ConfirmAlert();
        passed = floor->PassedTime;
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_LT(passed, 5.0f) << "left long before the floor's time";
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    EXPECT_EQ(client.Inventory()->RuneDust, dust + 20);
    // The lost run still used up an entry, 3 down to 2, although the dust did not change.
    EXPECT_EQ(client.RuneDungeon().DailyLimitLeft, 2);

    // a battle still open on the server: the start is refused and the scene stays
    bool opened = false;
    // Sent past the lobby, so the server holds an open battle while the client has neither changed
    // the scene nor set its battle flags.
    ServerNetworkManager_SideModes::Instance()->StartRuneDungeon([&] { opened = true; }, {});
    ASSERT_TRUE(RunUntil([&] { return opened; }));
    Press(Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon)->battleButton);
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }, 5));
    // Two more seconds, so that a scene change wrongly started by the refused request would have
    // happened before the scene name is checked.
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
    EXPECT_FALSE(scenes->DidRuneDungeonBattle);
    EXPECT_TRUE(ConfirmAlert()) << "the refusal's alert";
}

// The day's entries trace the test: 4 at the start, 3 after the win, 2 after the exit and 1 after
// the sweep. The first two are free, so only the sweep costs gems.
TEST_F(SideModeFlowTest, PurgatoryFloorIsWonThenLostByAnExitThenSweptAndARefusedStartStaysInTheMainScene) {
    PressMenuButton("Purgatory Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    UIPopupPurgatory& lobby = *Lobby(&OutgameControllerSideModes::uIPopupPurgatory);
    EXPECT_EQ(client.PurgatoryUserInfo.leftEnterCount, 4);
    EXPECT_FALSE(lobby.sweepButton->IsInteractable()) << "no floor cleared yet";
    const std::int64_t gems = Backend("GE");

    Press(lobby.battleButton);
    int shown = 0;
    float scale = 0;
    std::string model; // the first floor's boss as the table writes it: "mob_boss_01", "150" percent
    bool played = false;
    std::string result; // the toast once the run is over
    // `played` latches once the run has started, and the toast is read only after play has
    // stopped. A toast shown before the run is thus not mistaken for its result. Both runs share
    // these variables, so they are reset in between.
    auto readResult = [&](IngamePurgatoryController* battle) {
        if (!battle) return;
        if (battle->IsPlay()) played = true;
        else if (played && battle->_uiPopupToast && battle->_uiPopupToast->toastText)
            result = battle->_uiPopupToast->toastText->text;
    };
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::PurgatoryGame, [&] {
        auto* battle = IngamePurgatoryController::Instance();
        // Comes before the guard below, which returns as soon as play is over, just when the
        // result toast is to be read.
        readResult(battle);
        if (!battle || !battle->IsPlay()) return;
        // weak monsters: the hero kills them as they appear
        int active = 0;
        for (const auto& ref : battle->MobIdentities())
            if (MobIdentity* mob = ref.get(); mob && mob->gameObject().activeSelf()) {
                ++active;
                // Only lowered, not set outright: a monster already at 0 would otherwise get 1 hit
                // point back on the next frame and might not count as dead.
                if (mob->HP > SoftNumber(1)) mob->HP = SoftNumber(1);
                scale = mob->transform().localScale().x;
                if (MobAnimation* look = mob->GetMobAnimation(); look && look->visual) model = look->visual->name();
            }
        // Monsters die quickly at 1 hit point, so the highest number active in a single frame is
        // kept. It must reach the full count at some point of the run.
        shown = std::max(shown, active);
    }));
    EXPECT_EQ(shown, kPurgatoryMonsterCount);
    // The table's 150 percent as a scale: 150 / 100 = 1.5.
    EXPECT_FLOAT_EQ(scale, 1.5f);
    EXPECT_EQ(model, "mob_boss_01") << "the boss's own model, not the fallback";
    EXPECT_EQ(result, game::UiText("purgatory_result_win")) << "the win is told before the lobby returns";
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    EXPECT_EQ(client.PurgatoryUserInfo.clearedFloor, 1);
    // 50 gems for floor 1 and 300 more for clearing it the first time. The entry itself was free,
    // so nothing is subtracted.
    EXPECT_EQ(Backend("GE"), gems + 50 + 300) << "the floor's reward and its first clear";

    // an exit confirmed in the scene: a loss, the floor stays
    Press(Lobby(&OutgameControllerSideModes::uIPopupPurgatory)->battleButton);
    bool asked = false, confirmed = false;
    float remain = 0;
    played = false;
    result.clear();
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::PurgatoryGame, [&] {
        auto* battle = IngamePurgatoryController::Instance();
        readResult(battle);
        if (!battle || confirmed || !battle->IsPlay()) return;
        if (!asked) battle->_uiViewPurgatory->OnExitButtonClicked();
        asked = true;
        confirmed = ConfirmAlert();
        // Updated until the frame of the confirmation and not after it, so it holds the time left
        // when the player went out.
        remain = battle->_remainTime;
    }));
    EXPECT_TRUE(confirmed);
    EXPECT_GT(remain, 55.0f) << "left long before the time ran out";
    EXPECT_EQ(result, game::UiText("purgatory_result_lose")) << "the loss is told too";
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    EXPECT_EQ(client.PurgatoryUserInfo.clearedFloor, 1);
    EXPECT_EQ(client.PurgatoryUserInfo.leftEnterCount, 2);

    // a sweep of floor 1 with a paid entry (100 gems with two entries left) pays floor 1's 50 gems
    const std::int64_t before = Backend("GE");
    Press(Lobby(&OutgameControllerSideModes::uIPopupPurgatory)->sweepButton);
    ASSERT_TRUE(RunUntil([&] { return client.PurgatoryUserInfo.leftEnterCount == 1 && !Loading(); }));
    // The paid entry costs 100 and the floor returns 50, a net loss of 50. The first-clear bonus
    // of 300 is not paid again.
    EXPECT_EQ(Backend("GE"), before - 100 + 50);

    // a battle already open on the server refuses the start: no scene change
    bool opened = false;
    ServerNetworkManager_SideModes::Instance()->StartPurgatory([&] { opened = true; }, {}, 1, false);
    // The flow must not start before the server has the other battle open, or it would be
    // accepted. PurgatoryStart is then called directly, so the state of the lobby's button plays
    // no part in this check.
    ASSERT_TRUE(RunUntil([&] { return opened; }));
    Flows().PurgatoryStart();
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }, 5));
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
    EXPECT_FALSE(scenes->DidPurgatoryBattle);
}

TEST_F(SideModeFlowTest, FallenAngelRunsArePaidByTheirDamageQuitsScoreZeroSweepsPayTheRankAndNoEntryRefuses) {
    // a short run on the device; the server's clock is moved past the mode's time before each report
    ASSERT_FALSE(client.fallenAngelConfigList.empty());
    // Changes the client's copy of the configuration only. The server keeps its own time for the
    // mode, which is why its clock is pushed on separately during the run.
    client.fallenAngelConfigList.front().LimitTime = 4;
    // the boards know the player by the nickname
    backend.server().WithStore([&](server::Store& st) {
        st.Prepare("UPDATE players SET display_name = 'Tester' WHERE player_id = ?").Bind(1, client.User()->PlayerId).Run();
        return 0;
    });
    // renamed since the stage board was read: that board's own row still carries the old name
    client.stageRank.MyRankingModel.name = "Newknight";
    PressMenuButton("Arena Of Fallen Angel Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel); }));
    UIPopupArenaOfFallenAngel& lobby = *Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel);
    EXPECT_EQ(lobby.EntriesLeft(), 2);
    EXPECT_FALSE(lobby._sweepButton->IsInteractable()) << "no rank yet";
    // the entries in words of their own; no place on the board yet: "-" and no medal
    EXPECT_EQ(lobby._requireText->text, Format(UiText("AngelArena_Enter_Count_Text"), 2, client.fallenAngelConfigList.front().EnterKeyCost));
    ListItemArenaOfFallenAngelRanking& own = *lobby._myRankProfile;
    EXPECT_EQ(own._rankText->text, "-");
    EXPECT_TRUE(own._rankText->gameObject().activeSelf());
    for (const auto& medal : own._rankIconList) EXPECT_FALSE(medal->activeSelf());
    EXPECT_EQ(own._scoreText->text, "0");
    EXPECT_NE(own._nameText->text.find("Tester"), std::string::npos) << own._nameText->text << ": the own row goes by the current name";
    EXPECT_TRUE(own._myBackGround->activeSelf());

    Press(lobby._startButton);
    BigInteger damage = 0;
    std::string timer;
    bool moved = false;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::ArenaOfFallenAngelGame, [&] {
        if (auto* run = IngameArenaOfFallenAngelController::Instance()) {
            // Overwritten each frame while the controller exists, so after the return it holds the
            // run's final damage, from which the expected score and rank are worked out.
            damage = run->TotalDamage;
            timer = run->TimerText();
            if (!moved && !run->IsPlaying() && run->RemainTime() <= 0) {
                // PlayAndReturn has already added 60 seconds, so with these 61 the server sees at
                // least 121 seconds since the start. `moved` limits it to one step, because the
                // finished run can stay on screen for many frames.
                serverNow += std::chrono::seconds(61);
                moved = true;
            }
        }
    }));
    EXPECT_EQ(timer, "0");
    ASSERT_GT(damage, BigInteger(0)) << "the hero struck Michael";
    // The hero's damage is not a fixed number, so the expected rank is computed from it: damage to
    // score, score to rank by the client's table for Michael.
    const int32_t rank = FallenAngelRank(FallenAngelScore(damage), client.fallenAngelRankInfoMichael);
    // The lobby alone is not waited for: the rank comes with the server's answer, and it is 0 as
    // long as no run has been scored.
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel) && client.michaelScoreRank > 0; }));
    EXPECT_EQ(client.michaelScoreRank, rank);
    // The whole balance, not a difference. It can serve as the price of one run further down
    // because the player had no stones before this one.
    const std::int64_t stones = client.Inventory()->SkyStone;
    EXPECT_GT(stones, 0) << "the rank's reward";
    // the boss's board holds the score the server took from the damage, and the own row shows it
    const int32_t score = FallenAngelScore(damage);
    ASSERT_GT(score, 0);
    const std::string playerId = client.User()->PlayerId;
    const std::int64_t kept = backend.server().WithStore([&](server::Store& st) {
        auto row = st.Prepare("SELECT value FROM statistics WHERE name = 'arena_of_fallen_angel_score' AND player_id = ?");
        row.Bind(1, playerId);
        // -1 for a missing row, so that a score that was not stored cannot be confused with a
        // stored 0.
        return row.Step() ? row.Int(0) : std::int64_t{-1};
    });
    EXPECT_EQ(kept, score);
    // the main scene came anew with the lobby
    auto ownRow = [&]() -> ListItemArenaOfFallenAngelRanking& { return *Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel)->_myRankProfile; };
    // The board arrives with a request of its own after the lobby is up, so the row is polled.
    // ownRow() finds the lobby again on each call.
    ASSERT_TRUE(RunUntil([&] { return ownRow()._scoreText->text == std::to_string(score); }, 5)) << ownRow()._scoreText->text;
    EXPECT_FALSE(ownRow()._rankText->gameObject().activeSelf()) << "first on a board of one: the medal";

    // a quit: nothing paid, the best rank kept
    Press(Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel)->_startButton);
    bool asked = false, confirmed = false;
    ASSERT_TRUE(PlayAndReturn(SceneChangeManager::ArenaOfFallenAngelGame, [&] {
        auto* run = IngameArenaOfFallenAngelController::Instance();
        if (!run || confirmed || !run->IsPlaying()) return;
        if (!asked) run->_uiViewArenaOfFallenAngel->OnExitButtonClicked();
        asked = true;
        confirmed = ConfirmAlert();
    }, 90, false));
    // PlayAndReturn was told not to report this time. The quit flag and the zero scores below can
    // only be seen before the report clears them.
    EXPECT_TRUE(confirmed);
    EXPECT_TRUE(scenes->DidQuitArenaOfFallenAngelBattle);
    EXPECT_EQ(scenes->ArenaOfFallenAngelScore, 0);
    EXPECT_EQ(scenes->ArenaOfFallenAngelScoreRank, 0);
    EXPECT_EQ(scenes->ArenaOfFallenAngelDamage, "0");
    // Now the report that was held back. Its answer must leave the stones and the rank as they
    // were.
    OutgameController::Instance()->OnLogInComplete(true);
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel); }));
    EXPECT_EQ(client.Inventory()->SkyStone, stones);
    // Two free entries at the start, one for the scored run and one for the quit.
    EXPECT_EQ(client.michaelLeftEnterCount, 0);

    // five runs swept in one go through the dialog, a key each, each paid at the best rank
    backend.server().WithStore([&](server::Store& st) { return server::ChangeBalance(st, client.User()->PlayerId, "KA", 5); });
    // The keys were added straight to the server's store, so the client does not know of them
    // until this refresh brings the new balance.
    Flows().InitArenaOfFallenAngel(std::nullopt);
    ASSERT_TRUE(RunUntil([&] { return client.Inventory()->KeyOfAngel == 5 && !Loading(); }));
    Press(Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel)->_sweepButton);
    SweepRuns(5);
    EXPECT_EQ(SweepDialog().sweepValueText->text, "5") << "a key a run";
    // Waits for the spent keys and for the reward, since one may show in the inventory before the
    // other. With no free entries left, five runs take all five keys.
    ASSERT_TRUE(RunUntil([&] { return client.Inventory()->KeyOfAngel == 0 && client.Inventory()->SkyStone > stones && !Loading(); }));
    EXPECT_EQ(Backend("KA"), 0);
    // One played run and five swept ones at the same rank: stones + 5 * stones.
    EXPECT_EQ(client.Inventory()->SkyStone, 6 * stones) << "five runs at the rank the first run paid";

    // no free entry and no key: refused, the scene stays
    Flows().ArenaOfFallenAngelStart();
    ASSERT_TRUE(RunUntil([&] { return !Loading(); }, 5));
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);
    EXPECT_FALSE(scenes->DidArenaOfFallenAngelBattle);
    // its alert: the failed request's number under the one text of a refused request
    std::vector<std::string> shown;
    for (auto* alert : engine::FindObjectsOfType<UIPopupAlert>()) shown.push_back(alert->contentText->text);
    // ASSERT, because the next lines index the first element. It also proves that one refusal
    // raises a single alert.
    ASSERT_EQ(shown.size(), 1u);
    // rfind with position 0 tests for a prefix. The number in the brackets is left open; only the
    // text before it and the closing bracket are fixed.
    EXPECT_EQ(shown[0].rfind(NetErrorText("ARGS_SETTING_ERROR") + " (", 0), 0u) << shown[0];
    EXPECT_EQ(shown[0].back(), ')') << shown[0];
}

// Michael is shown first and stands for type 0. A refused switch must leave three things on him:
// the client's type with the lobby's colours, the board asked for, and the boss named in the next
// start.
TEST_F(SideModeFlowTest, ARefusedBossTabKeepsTheLobbyOnTheBossShownWithItsBoardAndItsStart) {
    PressMenuButton("Arena Of Fallen Angel Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel); }));
    UIPopupArenaOfFallenAngel& lobby = *Lobby(&OutgameControllerSideModes::uiPopupArenaOfFallenAngel);
    ASSERT_EQ(client.fallenAngelType, 0);
    // the server refuses Uriel's refresh
    backend.answerInstead = [](const std::string& endpoint, const nlohmann::json& request) -> std::optional<services::BackendReply> {
        // An empty optional lets the request go through to the server, so only Uriel's refresh is
        // replaced. The function name is tested before the parameter is read: operator[] on a
        // const json object requires the key to exist, and other requests may lack it.
        if (endpoint != "/Client/ExecuteCloudScript" || request.value("FunctionName", "") != "refreshArenaOfFallenAngel" ||
            request["FunctionParameter"].value("FallenAngelType", "") != "Uriel")
            return std::nullopt;
        services::BackendReply reply;
        reply.ok = true;
        // The call itself succeeds and the error sits inside the function's result, so this
        // exercises a refusal by the server's function and not a failed connection.
        reply.data = {{"FunctionName", "refreshArenaOfFallenAngel"}, {"FunctionResult", {{"error", -1}}}, {"Logs", nlohmann::json::array()}};
        return reply;
    };
    testsupport::Tap(*lobby.gameObject().FindChild("Uriel Tab"));
    ASSERT_TRUE(RunUntil([&] { return !Loading() && !engine::FindObjectsOfType<UIPopupAlert>().empty(); }, 5));
    Advance(1);
    // Taken out before the start is pressed, so that the rest of the test talks to the server
    // again.
    backend.answerInstead = {};
    EXPECT_EQ(client.fallenAngelType, 0) << "the tab stays on Michael";
    EXPECT_EQ(lobby._mainIllustrate->color, lobby._michaelIllustrate);
    EXPECT_EQ(lobby._michaelTabImage->color, lobby._tabActive);
    std::string lastBoard;
    // The prefix without \"_score\" matches the boards of the mode's bosses and skips other
    // leaderboards. The loop keeps the last match, the board asked for after the refusal.
    for (const auto& request : backend.Sent("/Client/GetLeaderboard"))
        if (const std::string name = request.value("StatisticName", ""); name.rfind("arena_of_fallen_angel", 0) == 0) lastBoard = name;
    EXPECT_EQ(lastBoard.rfind("arena_of_fallen_angel_score", 0), 0u) << "Michael's board again, not " << lastBoard;
    // and the start is Michael's
    ASSERT_TRUE(ConfirmAlert());
    Advance(0.5);
    Press(lobby._startButton);
    ASSERT_TRUE(RunUntil([&] { return !backend.Sent("startArenaOfFallenAngel").empty(); }, 5));
    // The request spells the name this way, unlike the client's own identifiers, and the
    // comparison has to use the same spelling.
    EXPECT_EQ(backend.Sent("startArenaOfFallenAngel").back()["FunctionParameter"]["FallenAngelType"], "Mechael");
}

TEST_F(SideModeFlowTest, SweepDialogOffersOneRunToTheListsLengthAndCallsBackOnlyWhenThePriceIsCovered) {
    // `prices` holds the cost of each further run in order, and the total is the sum of the first
    // `runs` of them: with {0, 0, 300, 700}, three runs cost 300 and four cost 1000. With
    // `ticketImage` 1 the price is counted in entries and keys instead of gems.
    struct Case {
        const char* what;
        std::vector<int32_t> prices;
        int32_t ticketImage;
        int runs;
        const char* price;
        bool allowed;
    };
    const Case cases[] = {
        {"two free runs", {0, 0, 300, 700}, 0, 2, "0", true},
        {"the first paid run within 500 gems", {0, 0, 300, 700}, 0, 3, "300", true},
        {"a second paid run beyond them", {0, 0, 300, 700}, 0, 4, "1000", false},
        {"Michael's free entries and keys", {1, 1, 1}, 1, 3, "3", true},
        {"a first price above the gems", {700}, 0, 1, "700", false},
        {"no run below one", {0, 300}, 0, 0, "0", true},
    };
    // The funds the cases are measured against: 500 gems cover 300 but not 700 or 1000, and
    // Michael's 2 free entries plus 1 key cover exactly the 3 runs of his case.
    SeedGems(500);
    client.michaelLeftEnterCount = 2;
    client.Inventory()->KeyOfAngel = 1;
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        int32_t swept = 0;
        // The callback writes to a local of this iteration, so the dialog has to be closed before
        // the iteration ends. The wait for it to go inactive below sees to that.
        Flows().ShowBattleSweepPopup("title_rune_dungeon", c.prices, [&](int32_t runs) { swept = runs; }, c.ticketImage);
        ASSERT_TRUE(RunUntil([&] { return SweepDialogOpen(); }, 5));
        UIPopupBattleSweep& dialog = SweepDialog();
        EXPECT_EQ(dialog.sweepGemMaxValueText->text, std::to_string(c.prices.size()));
        EXPECT_EQ(dialog.sweepValueSlider->minValue(), 1);
        EXPECT_EQ(dialog.titleText->text, UiText("title_rune_dungeon") + " " + UiText("title_sweep_battle"));
        dialog.sweepValueSlider->SetValue(static_cast<float>(c.runs));
        // The slider starts at 1, so the case that asks for 0 runs ends up with 1, at the first
        // price of 0.
        const int expectedRuns = std::max(c.runs, 1);
        EXPECT_EQ(dialog.sweepValueText->text, c.price);
        EXPECT_EQ(dialog.sweepButton->IsInteractable(), c.allowed);
        // a confirmation the price does not cover closes the dialog without the action
        dialog.OnsweepButtonClicked();
        // The handler was called directly, which works even where the button is disabled. The
        // dialog's own check of the price is therefore tested apart from the button's state.
        ASSERT_TRUE(RunUntil([&] { return !dialog.gameObject().activeSelf(); }, 5));
        // 0 means the callback was not run: the initial value is left, as no case expects a sweep
        // of 0 runs.
        EXPECT_EQ(swept, c.allowed ? expectedRuns : 0);
    }
}

// The lobby is checked first with true server data, from the last free entry to the paid ones,
// then with records written by hand. No battle scene is loaded, so `lobby` and `batch` stay valid
// to the end.
TEST_F(SideModeFlowTest, PurgatoryLobbyFollowsItsEntriesAndFloorsAndSweepsTheFreeEntriesInABatch) {
    // floor 1 cleared without the scene: its start and a won end straight to the backend
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    bool won = false;
    requests->StartPurgatory(
        [&] {
            serverNow += std::chrono::seconds(30); // the run's time
            // Sent from the start's callback because the server can only end a battle it has
            // opened. The clock is moved in between, so the run has a duration on the server.
            requests->EndPurgatory(true, [&](auto*, auto*) { won = true; }, {});
        },
        {}, 1, false);
    ASSERT_TRUE(RunUntil([&] { return won; }));
    PressMenuButton("Purgatory Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    UIPopupPurgatory& lobby = *Lobby(&OutgameControllerSideModes::uIPopupPurgatory);
    ASSERT_EQ(client.PurgatoryUserInfo.leftEnterCount, 3) << "one free entry and the two extra ones";
    EXPECT_EQ(lobby.floorText->text, Format(UiText("purgatory_lobby_currentfloor"), 2));
    // Floor 1, and one free entry: 3 entries left less the 2 extra ones.
    EXPECT_EQ(lobby.sweepButtonText->text, Format(UiText("purgatory_lobby_instanceclear_button"), 1, 1));
    EXPECT_EQ(lobby.battleButtonText->text, Format(UiText("button_arena_start"), 1));
    EXPECT_TRUE(lobby.sweepRewardBox->activeSelf());
    EXPECT_FALSE(lobby.sweepPrice->activeSelf());

    // one free entry: the batch panel with a slider of 1 to 1
    Frame();
    testsupport::Tap(lobby.sweepButton->gameObject());
    UIPopupPurgatoryBatchSweep& batch = *lobby.batchSweep;
    ASSERT_TRUE(batch.gameObject().activeSelf());
    // The slider covers the free entries only; the two extra ones are not offered in the batch.
    EXPECT_EQ(batch.slider->maxValue(), 1);
    EXPECT_EQ(batch.endValueText->text, "1");
    EXPECT_EQ(batch.buttonText->text, Format(UiText("button_Purgatory_ExText"), 1));
    const std::int64_t gems = Backend("GE");
    Frame();
    testsupport::Tap(batch.button->gameObject());
    ASSERT_TRUE(RunUntil([&] { return client.PurgatoryUserInfo.leftEnterCount == 2 && LobbyOpen(&OutgameControllerSideModes::uIPopupPurgatory); }));
    EXPECT_FALSE(batch.gameObject().activeSelf()) << "the panel closes after its sweep";
    EXPECT_EQ(Backend("GE"), gems + 50) << "a free entry's sweep pays floor 1";

    // only extra entries left: priced, swept one at a time without the panel
    EXPECT_EQ(lobby.sweepButtonText->text, Format(UiText("purgatory_lobby_instanceclear_buttongem"), 1, 0));
    EXPECT_TRUE(lobby.sweepPrice->activeSelf());
    EXPECT_EQ(lobby.sweepPriceText->text, "100");
    EXPECT_EQ(lobby.battlePriceText->text, "100");
    Press(lobby.sweepButton);
    EXPECT_FALSE(batch.gameObject().activeSelf());
    ASSERT_TRUE(RunUntil([&] { return client.PurgatoryUserInfo.leftEnterCount == 1 && !Loading(); }))
        << client.PurgatoryUserInfo.leftEnterCount;
    // Back to the starting amount plus nothing: 50 from the free sweep, 100 for the paid entry, 50
    // from its reward.
    EXPECT_EQ(Backend("GE"), gems + 50 - 100 + 50);

    // the lobby's other states, from the records it reads
    const auto floors = static_cast<int32_t>(BalanceInfoManager::Instance()->PurgatoryStageInfo.size());
    // `left`, `cleared` and `gems` are what the lobby reads, the rest what it should show. They
    // are independent: all floors cleared stops the battle but not the sweep, and 1000 gems do not
    // help when no entry is left.
    struct Case {
        const char* what;
        int32_t left, cleared, gems;
        bool battle, sweep, checked;
        const char* sweepKey;
    };
    const Case cases[] = {
        {"no floor cleared", 4, 0, 0, true, false, false, "purgatory_lobby_instanceclear_buttonfirstfloor"},
        {"every floor cleared", 4, floors, 0, false, true, true, "purgatory_lobby_instanceclear_button"},
        {"the first extra entry without its gems", 2, 1, 50, false, false, false, "purgatory_lobby_instanceclear_buttongem"},
        {"the first extra entry with its gems", 2, 1, 100, true, true, false, "purgatory_lobby_instanceclear_buttongem"},
        {"no entry left", 0, 1, 1000, false, false, false, "purgatory_lobby_instanceclear_buttongem"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        client.PurgatoryUserInfo.leftEnterCount = c.left;
        client.PurgatoryUserInfo.clearedFloor = c.cleared;
        client.Inventory()->Gem(c.gems);
        // The client's records were overwritten without a request, so the lobby has to be told to
        // read them again.
        lobby.Refresh();
        EXPECT_EQ(lobby.battleButton->IsInteractable(), c.battle);
        EXPECT_EQ(lobby.sweepButton->IsInteractable(), c.sweep);
        EXPECT_EQ(lobby.checkMark->activeSelf(), c.checked);
        EXPECT_EQ(lobby.sweepRewardBox->activeSelf(), c.cleared > 0);
        // The second argument is the number of free entries, the total less the 2 extra ones: 2
        // for 4 left, 0 for 2 left, and -2 when none remain.
        EXPECT_EQ(lobby.sweepButtonText->text, Format(UiText(c.sweepKey), c.cleared, c.left - 2));
        if (c.left == 0) {
            EXPECT_EQ(lobby.sweepPriceText->text, "200") << "the day's last extra entry's price";
        }
    }
}

TEST_F(SideModeFlowTest, RuneDungeonLobbyListsItsFloorsPricesItsEntriesAndAsksBeforeAnUnlock) {
    UIViewMain* main = UIViewMain::Instance();
    ASSERT_FALSE(main->runeDustAmountInfo->activeSelf());
    PressMenuButton("Rune Dungeon Button");
    ASSERT_TRUE(RunUntil([&] { return LobbyOpen(&OutgameControllerSideModes::uiPopupRuneDungeon); }));
    UIPopupRuneDungeon& lobby = *Lobby(&OutgameControllerSideModes::uiPopupRuneDungeon);
    Frame();
    EXPECT_TRUE(main->runeDustAmountInfo->activeSelf()) << "the lobby shows the main screen's rune dust";
    const SettingModel& setting = *client.Setting();
    // Read from the settings instead of written as a number, so the expectations follow the
    // configured day.
    const int32_t free = setting.RuneDungeonDailyFreeCount;
    EXPECT_EQ(lobby.EntriesCount(), free) << "a fresh day counts from the free entries";
    EXPECT_EQ(lobby.battleButtonText->text, Format(UiText("button_rune_dungeon_start"), free));
    EXPECT_FALSE(lobby.sweepButton->gameObject().activeSelf()) << "the sweep is switched off";
    EXPECT_EQ(lobby.floorSignText->text, "1F");
    const auto rows = lobby.FloorRows();
    ASSERT_EQ(rows.size(), RuneDungeonModel::FloorInfoList().size());
    // Rows 0 to 2 are indexed below, so a shorter list has to stop the test here.
    ASSERT_GE(rows.size(), 3u);
    EXPECT_FALSE(rows[0]->isLock);
    EXPECT_TRUE(rows[1]->isLock);
    // Locked and still pressable: a tap on this row is what brings up the question about unlocking
    // it. The row after it stays disabled until its turn.
    EXPECT_TRUE(rows[1]->button->IsInteractable()) << "the next floor to unlock";
    EXPECT_FALSE(rows[2]->button->IsInteractable());
    EXPECT_TRUE(rows[1]->requireText->gameObject().activeSelf());
    EXPECT_FALSE(rows[0]->requireText->gameObject().activeSelf());

    // the next floor asks before its dust is spent; no leaves the floor locked
    testsupport::Tap(rows[1]->button->gameObject());
    Frame();
    bool asked = false;
    engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
    // Looks through all active alerts for the exact question, with the floor and its price in
    // dust. Nothing is accepted, so no dust is spent.
    for (const auto& child : canvas->children())
        if (auto* alert = child && child->activeSelf() ? child->GetComponent<UIPopupAlert>() : nullptr)
            asked = asked || alert->contentText->text == Format(UiText("message_rune_dungeon_unlock_check"), 2,
                                                                 RuneDungeonModel::FloorInfoList().Nth(2)->RequiredDust);
    EXPECT_TRUE(asked);

    // the day's entries priced run by run, free first, with two paid ones of a five-entry day
    SettingModel three = setting;
    three.RuneDungeonDailyFreeCount = 3;
    three.RuneDungeonDailyLimitMaxCount = 5;
    const std::pair<int32_t, std::vector<int32_t>> prices[] = {
        {3, {0, 0, 0, 300, 700}}, {1, {0, 300, 700}}, {0, {300, 700}}, {-1, {700}}};
    // The first number counts from the free entries: 3 means three free ones left, 0 that the
    // first paid one is next, -1 the second. With 3 free of 5 the day ends at 3 - 5 = -2, where no
    // entry exists any more.
    for (const auto& [entries, list] : prices) EXPECT_EQ(UIPopupRuneDungeon::SweepPrices(entries, three), list) << entries;
    EXPECT_FALSE(UIPopupRuneDungeon::EntryExists(-2, three)) << "the lower bound";
    EXPECT_TRUE(UIPopupRuneDungeon::EntryExists(-1, three));

    // a paid entry the gems do not cover disables the battle, the first one is the backend's to judge
    const std::pair<int32_t, bool> paid[] = {{0, true}, {-1, false}};
    SeedGems(500);
    for (const auto& [entries, enabled] : paid) {
        // Turns the lobby's count back into the server's, which includes the paid entries: lobby
        // count = DailyLimitLeft - (maximum - free). For -1 one paid entry is already used and the
        // one at 700 is next.
        client.runeDungeon.DailyLimitLeft = entries + (setting.RuneDungeonDailyLimitMaxCount - free);
        lobby.Refresh();
        EXPECT_EQ(lobby.battleButton->IsInteractable(), enabled) << entries;
        EXPECT_EQ(lobby.battleButtonText->text, Format(UiText("button_rune_dungeon_additonal_start"), entries == 0 ? 300 : 700));
    }
}

// These list builders are static and work on their arguments alone, so the test runs without the
// fixture and its server.
TEST(SideModeRewards, RewardListsAreBuiltAsTheServerGrantedThem) {
    const auto runes = OutgameControllerSideModes::RuneRewardList({"rune_a", "rune_a"}, 0);
    ASSERT_EQ(runes.size(), 2u) << "a rune returned twice is two rows, and no dust row for 0";
    EXPECT_EQ(runes[1].ItemId, "rune_a");
    EXPECT_EQ(runes[1].Count, BigInteger(1));
    // A negative amount of dust is treated like 0 and gives no row.
    EXPECT_TRUE(OutgameControllerSideModes::RuneRewardList({}, -1).empty());
    const auto dust = OutgameControllerSideModes::RuneRewardList({"rune_b"}, 30);
    ASSERT_EQ(dust.size(), 2u);
    // The dust row comes after the runes and carries the whole amount as its count.
    EXPECT_EQ(dust[1].ItemId, "rune_dust");
    EXPECT_EQ(dust[1].Count, BigInteger(30));
    // The type 5 has no boss of its own and gets the same reward item as type 0.
    const std::pair<int, const char*> bosses[] = {{0, "celestial_gem"}, {1, "sky_ember"}, {5, "celestial_gem"}};
    for (const auto& [type, id] : bosses) EXPECT_EQ(OutgameControllerSideModes::FallenAngelReward(type, 0).ItemId, id) << type;
    // Names and amounts are two lists matched by position, here gold with 1500 and gem with 3.
    const auto floor = OutgameControllerSideModes::PurgatoryRewardList({"gold", "gem"}, {BigInteger(1500), BigInteger(3)});
    ASSERT_EQ(floor.size(), 2u);
    EXPECT_EQ(floor[0].Count, BigInteger(1500));
}

} // namespace
