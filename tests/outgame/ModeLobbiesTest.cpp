// The arena and the tower as a player reaches them: the main screen's buttons, the lobbies, the fight
// scenes on the manual clock, the way back through the main scene's sign-in, the result and series
// popups, on the built-in server with its sample rivals.
#include <gtest/gtest.h>

#include <chrono>
#include <cmath>
#include <functional>
#include <stdexcept>
#include <vector>
#include <string>

#include "engine/Prefs.h"
#include "engine/Scene.h"
#include "engine/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/Text.h"
#include "game/GameScenes.h"
#include "game/backend/BackendClient.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/model/SettingModel.h"
#include "game/modes/IngameArenaController.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/shell/TimeSpanText.h"
#include "game/shell/Timer.h"
#include "game/ui/UiText.h"
#include "game/ui/common/PlayWindowText.h"
#include "game/ui/common/RankRowText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/modes/UIPopupArena.h"
#include "game/ui/modes/UIPopupArenaContinueInfo.h"
#include "game/ui/modes/UIPopupArenaContinueResultInfo.h"
#include "game/ui/modes/UIPopupArenaResult.h"
#include "game/ui/modes/ListItemTowerFloor.h"
#include "game/ui/modes/UIPopupTower.h"
#include "game/ui/modes/UIPopupTowerPlayer.h"
#include "game/ui/popup/UIPopupAlert.h"
#include "services/ServiceRegistry.h"
#include "support/InlineServerBackend.h"
#include "support/TestWorld.h"
#include "support/UiTouch.h"

namespace {

using namespace game;

// Plays whole rounds of the arena and the tower, from a tap on the main screen through the lobby
// and the fight scene back to the reopened lobby. SetUp signs in against an in-process server and
// waits for the stage battle; the tests then tap buttons by name and let frames run until a
// condition holds. Two clocks are in play: the engine's, moved by frames, and serverNow, which
// stands still unless the fixture moves it. Popups are fetched again after each fight, because the
// main scene has been loaded anew by then. The later suites check single rows and rules without
// the main scene.
class ModeLobbiesTest : public testsupport::TestWorld {
protected:
    // The order matters: credentials, backend, device clock and scene registration all have to be
    // in place before LoadScene, because the main scene uses them as it starts.
    void SetUp() override {
        BackendClient::ForgetAllCredentials();
        OutgameController::unattendedSignIn = true;
        // The lambda reads serverNow at each call, so changing the field moves the server's clock
        // at once. It holds the fixture's address and must not be called after the fixture is
        // gone.
        backend = &services::ServiceRegistry::Use<testsupport::InlineServerBackend>([this] { return serverNow; }, true);
        backend->IssuePlatformTokens();
        // the tap guards read the manual clock
        UIViewMain::SetDeviceClock([] { return engine::Time::realtimeSinceStartup() * 1000; });
        // The series' state lives in a singleton and would otherwise carry over from an earlier
        // test in the same process.
        ConstantBattleData::Instance() = ConstantBattleData{};
        RegisterScenes();
        engine::SceneManager::LoadScene(MainSceneName());
        ASSERT_TRUE(RunUntil(BattleRunning, 10));
        Advance(3); // past the tower steps' first two seconds
        live = ServerNetworkManager::Instance();
        // A fatal failure in SetUp makes GoogleTest skip the test's body, so the tests can use
        // live without checking it.
        ASSERT_TRUE(live && live->user);
    }
    // Undoes state that outlives the fixture: the device clock, the series and the credentials.
    // GoogleTest calls it even when an assertion in SetUp failed.
    void TearDown() override {
        UIViewMain::SetDeviceClock({});
        ConstantBattleData::Instance() = ConstantBattleData{};
        BackendClient::ForgetAllCredentials();
    }

    // Counts sixty frames to the second, so the default of 10 gives up after 600 frames. The
    // condition is tested before each frame, and one that already holds costs no frame at all.
    bool RunUntil(const std::function<bool()>& condition, double seconds = 10) {
        for (int i = 0; i < static_cast<int>(seconds * 60); ++i) {
            if (condition()) return true;
            Frame();
        }
        // Gives the last frame's effect its chance: without this check a condition met by the
        // final frame would be reported as a timeout.
        return condition();
    }
    // Either controller can be absent while scenes change, so both are tested before the battle is
    // asked.
    static bool BattleRunning() {
        IngameMainController* battle = IngameMainController::Instance();
        return OutgameController::Instance() && battle && battle->IsBattleRunning();
    }
    // Stricter than being active: a popup still in its opening does not count, so a tap that
    // follows meets a finished screen.
    template <class T> static bool Shown(const engine::Ref<T>& popup) {
        return popup && popup->gameObject().activeSelf() && !popup->IsOpening();
    }
    static engine::SceneObject& Find(const std::string& name) {
        engine::SceneObject* found = engine::SceneObject::Find(name);
        EXPECT_NE(found, nullptr) << name;
        return *found;
    }
    /// Taps a button of a popup (or of the main screen) and lets a frame see it.
    void TapIn(engine::SceneObject& parent, const std::string& button) {
        engine::SceneObject* found = parent.FindChild(button);
        // A fatal assertion leaves only this helper, not the calling test, which goes on with its
        // next line.
        ASSERT_NE(found, nullptr) << button;
        ASSERT_TRUE(found->activeInHierarchy()) << button;
        testsupport::Tap(*found);
        Frame();
    }
    /// The fight scene loads, its fight ends, and the main scene is back with its stage battle.
    bool FightAndReturn(const std::string& scene) {
        // a series' countdown, the paced sync and the fade come first
        if (!RunUntil([&] { return SceneChangeManager::SceneName() == scene; }, 30)) return false;
        serverNow += std::chrono::minutes(1); // the fight's time on the server's clock, which the test holds
        return RunUntil([] { return SceneChangeManager::SceneName() == SceneChangeManager::MainGame && BattleRunning(); },
                        120);
    }
    // Later children overwrite earlier ones, so with several alerts open the last active child of
    // the canvas wins. With no canvas or no active alert the result is an empty string, which then
    // fails a comparison with the expected message.
    static std::string NewestAlert() {
        engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
        std::string text;
        if (!canvas) return text;
        for (auto& child : canvas->children()) {
            auto* alert = child->IsDestroyed() ? nullptr : child->GetComponent<UIPopupAlert>();
            if (alert && child->activeSelf()) text = alert->contentText->text;
        }
        return text;
    }
    /// Confirms every open alert.
    void ConfirmAlerts() {
        Advance(0.3); // an alert still opening takes no tap
        engine::SceneObject* canvas = engine::SceneObject::Find(UIManager::kPopupCanvas);
        if (!canvas) return;
        for (auto& child : canvas->children())
            if (auto* alert = child->IsDestroyed() ? nullptr : child->GetComponent<UIPopupAlert>();
                alert && child->activeSelf())
                alert->OnAcceptButton();
        // Gives the confirmed alerts time to go before the test taps or reads anything else.
        Advance(0.5);
    }
    /// The floor's row of the tower's list.
    static ListItemTowerFloor& FloorRow(UIPopupTower& tower, int32_t floor) {
        // Destroyed children are passed over, since rows of an earlier build can still hang under
        // the parent until a later frame and would carry the same floor number.
        for (auto& child : tower.towerFloorParent->gameObject().children())
            if (auto* row = !child || child->IsDestroyed() ? nullptr : child->GetComponent<ListItemTowerFloor>(); row && row->floor == floor)
                return *row;
        ADD_FAILURE() << "no row of floor " << floor;
        // A reference has to be returned and there is no row to refer to. GoogleTest catches the
        // exception, fails this test and goes on with the others.
        throw std::runtime_error("no floor row");
    }
    // Counts only living children, for a rebuilt list can still hold destroyed rows for a while.
    static int Rows(const engine::Ref<engine::ui::RectTransform>& parent) {
        int n = 0;
        for (auto& child : parent->gameObject().children()) n += child->IsDestroyed() ? 0 : 1;
        return n;
    }

    // One hour past midnight UTC, so the minute that each fight adds stays within the same UTC day
    // and the day's entry count is not reset midway.
    std::chrono::system_clock::time_point serverNow =
        std::chrono::sys_days{std::chrono::year{2026} / 12 / 27} + std::chrono::hours(1);
    testsupport::InlineServerBackend* backend = nullptr;
    // Taken once after the sign-in and used again after the fights, so the manager has to outlive
    // the scene changes.
    ServerNetworkManager* live = nullptr;
};

// Uses one ticket and follows its trace: tickets go from 5 to 4, entries from 0 to 1, and the
// ticket countdown starts.
TEST_F(ModeLobbiesTest, TheArenaButtonOpensTheLobbyWhoseFightComesBackWithItsResult) {
    TapIn(Find("Main View"), "Arena Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupArena); }));
    UIPopupArena& lobby = *OutgameControllerModes::uiPopupArena;
    const auto& boards = OutgameControllerModes::Instance()->arenaLobby;
    ASSERT_FALSE(boards.StarLeaderboard.empty()) << "server \"" << live->user->ServerId << "\" " << NewestAlert();
    EXPECT_EQ(Rows(lobby.rankListParentTransform), static_cast<int>(boards.StarLeaderboard.size())) << "the weekly board first";
    // Compared through the text table here and as a literal further down, so both the chosen entry
    // and its wording are pinned.
    EXPECT_EQ(lobby.leftCountText->text, Format(UiText("button_arena_start"), 5));
    EXPECT_EQ(lobby.leftStarText->text, "-") << "every ticket held";
    // the entries the day has used, and the battles the tickets held still start
    EXPECT_EQ(lobby.currentStarText->text, std::string("Entries used today: 0 / 10"));
    EXPECT_EQ(lobby.leftCountText->text, std::string("BATTLE (5 LEFT)"));
    // the daily board behind its toggle; the toggle already on changes nothing
    TapIn(lobby.gameObject(), "Leaderboard Toggles/DailyLeaderboard");
    // The second tap on the same toggle must leave the type at Daily; only a tap on the other
    // toggle changes it.
    EXPECT_EQ(lobby._leaderboardType, LeaderboardType::Daily);
    EXPECT_EQ(Rows(lobby.rankListParentTransform), static_cast<int>(boards.ArenaDayLeaderboard.size()));
    TapIn(lobby.gameObject(), "Leaderboard Toggles/DailyLeaderboard");
    EXPECT_EQ(lobby._leaderboardType, LeaderboardType::Daily);
    TapIn(lobby.gameObject(), "Leaderboard Toggles/WeekLeaderboard");
    EXPECT_EQ(lobby._leaderboardType, LeaderboardType::Week);

    TapIn(lobby.gameObject(), "Battle Button");
    ASSERT_TRUE(FightAndReturn(SceneChangeManager::ArenaGame));
    // the report reopens the lobby of the new main scene, with the result on top
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupArenaResult); }));
    // The test does not fix who wins, so either outcome text is accepted, but nothing else.
    const std::string outcome = OutgameControllerModes::uiPopupArenaResult->resultText->text;
    EXPECT_TRUE(outcome == UiText("arena_win") || outcome == UiText("arena_lose")) << outcome;
    EXPECT_TRUE(Shown(OutgameControllerModes::uiPopupArena));
    // A new reference is needed, because lobby and boards were taken before the fight replaced the
    // main scene.
    UIPopupArena& back = *OutgameControllerModes::uiPopupArena;
    EXPECT_EQ(back.leftCountText->text, Format(UiText("button_arena_start"), 4));
    EXPECT_EQ(back.currentStarText->text, std::string("Entries used today: 1 / 10"));
    EXPECT_EQ(back.leftCountText->text, std::string("BATTLE (4 LEFT)"));
    // one ticket short: the countdown to the next runs, once a second of the game's clock
    const std::string countdown = back.leftStarText->text;
    EXPECT_NE(countdown, "-");
    // A little more than one second, so the countdown passes at least one whole tick and its text
    // has to differ.
    Advance(1.2);
    EXPECT_NE(back.leftStarText->text, countdown);
    EXPECT_FALSE(InterSceneManager::Instance()->DidArenaBattle);
}

// Moves the lobby's opening time back by a day instead of moving the server's clock, so only the
// lobby's own day check can notice the change.
TEST_F(ModeLobbiesTest, AStartAfterTheUtcDayChangedReopensTheArenaWithTheNewDaysDataAndStartsNoBattle) {
    TapIn(Find("Main View"), "Arena Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupArena); }));
    // Copied before the reload. The old lobby may still be up when the wait begins, so being shown
    // proves nothing by itself; a higher count proves that the arena was opened again.
    const int32_t opened = OutgameControllerModes::Instance()->arenaLobby.opened;
    // the screen opened on the day before
    OutgameControllerModes::uiPopupArena->uiOpenTime -= std::chrono::hours(24);
    TapIn(OutgameControllerModes::uiPopupArena->gameObject(), "Battle Button");
    EXPECT_EQ(NewestAlert(), UiText("gameinfo_refresh"));
    ConfirmAlerts();
    ASSERT_TRUE(RunUntil([&] { return OutgameControllerModes::Instance()->arenaLobby.opened > opened && Shown(OutgameControllerModes::uiPopupArena); }));
    // Leaves two seconds in which a battle that had been started after all could change the scene.
    Advance(2);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame) << "no battle";
    EXPECT_FALSE(InterSceneManager::Instance()->DidArenaBattle);
    // Both times are cut down to whole UTC days, so the comparison does not depend on the hour at
    // which the lobby reopened.
    const auto today = std::chrono::floor<std::chrono::days>(Timer::NowUTC());
    EXPECT_EQ(std::chrono::floor<std::chrono::days>(OutgameControllerModes::uiPopupArena->uiOpenTime), today);
}

// Follows two games of a series, the second started by the banner's countdown without a tap. The
// speed preference is tracked alongside: 0 before the series, 1 during it and 0 again after the
// stop.
TEST_F(ModeLobbiesTest, ASeriesStartsItsNextGameFromTheBannerAndItsStopShowsTheSeriesResult) {
    // Set to the opposite of what the series uses, so that both the override and its return can be
    // seen.
    engine::Prefs::SetInt("arenaSpeedRate", 0); // the player's own choice: normal speed
    TapIn(Find("Main View"), "Arena Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupArena); }));
    TapIn(OutgameControllerModes::uiPopupArena->gameObject(), "Continue Battle Button");
    ASSERT_TRUE(RunUntil([] { return SceneChangeManager::SceneName() == SceneChangeManager::ArenaGame; }, 30));
    Advance(0.5);
    // the fight's own banner: the series' first battle, no countdown, the fight in speed mode
    engine::SceneObject& fightBanner = Find("Arena Continue Info");
    auto* inFight = fightBanner.GetComponent<UIPopupArenaContinueInfo>();
    ASSERT_NE(inFight, nullptr);
    EXPECT_EQ(inFight->countText->text, Format(UiText("desc_arena_continue_battle_info"), 1));
    EXPECT_FALSE(inFight->countDownText->gameObject().activeSelf());
    EXPECT_TRUE(inFight->_background->activeSelf());
    EXPECT_TRUE(UIManager::Instance()->IsArenaSpeedRate);
    EXPECT_FLOAT_EQ(engine::Time::timeScale(), IngameArenaController::BattleSkipTimeRate) << "speed mode from the fight's start";
    // The arena scene is already loaded, so the helper's first wait ends at once and only the way
    // back takes time.
    ASSERT_TRUE(FightAndReturn(SceneChangeManager::ArenaGame));

    // back in the lobby: no single-game result, the banner counts down to the next game
    ASSERT_TRUE(RunUntil([] {
        const auto& banner = OutgameControllerModes::uiPopupArenaContinueInfo;
        return banner && banner->IsCountingDown();
    }));
    // Within a series the countdown banner takes the place of the single game's result.
    EXPECT_FALSE(Shown(OutgameControllerModes::uiPopupArenaResult));
    // The counter holds the games finished, 1 here, while the banner names the game to come, 2.
    EXPECT_EQ(ConstantBattleData::Instance().ArenaBattleCount, 1);
    EXPECT_EQ(engine::Prefs::GetInt("arenaSpeedRate"), 1) << "a series fights in speed mode";
    EXPECT_EQ(OutgameControllerModes::uiPopupArenaContinueInfo->countText->text,
              Format(UiText("desc_arena_continue_battle_info"), 2)) << "the battle coming next";
    ASSERT_TRUE(FightAndReturn(SceneChangeManager::ArenaGame)) << "the countdown started the second game";
    ASSERT_TRUE(RunUntil([] {
        const auto& banner = OutgameControllerModes::uiPopupArenaContinueInfo;
        return banner && banner->IsCountingDown();
    }));
    // The series is stopped while the banner is still counting, so no third game has begun.
    EXPECT_EQ(ConstantBattleData::Instance().ArenaBattleCount, 2);

    // the player stops the series: its result shows and, once closed, the series is idle
    TapIn(OutgameControllerModes::uiPopupArenaContinueInfo->gameObject(), "Close Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupArenaContinueResultInfo); }));
    UIPopupArenaContinueResultInfo& result = *OutgameControllerModes::uiPopupArenaContinueResultInfo;
    // A reference to the live state, so the checks below also require that the stop leaves the
    // totals standing while the result is on screen.
    const ConstantBattleData& series = ConstantBattleData::Instance();
    // Each finished game is either a win or a defeat, so the sum is 2 however the two fights went.
    EXPECT_EQ(series.WinCount + series.DefeatCount, 2);
    EXPECT_EQ(result._infoText->text, Format(UiText("desc_arena_continue_battle_result"), series.WinCount, series.HightContinueWinCount,
                                             series.DefeatCount, series.AddPoint, series.continue_Win_Point));
    EXPECT_EQ(engine::Prefs::GetInt("arenaSpeedRate"), 0) << "the player's own choice is back";
    // Lets the clock run on, since a countdown that survived the stop could still load the fight
    // scene.
    Advance(6);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame) << "no third game after the stop";
    TapIn(result.gameObject(), "Close Button");
    Advance(0.5);
    // Closing the result is what ends the series' state, so both flags are read only after that
    // tap.
    EXPECT_FALSE(ConstantBattleData::Instance().IsConstantBattle);
    EXPECT_FALSE(ConstantBattleData::Instance().IsEndArena);
}

// One long walk in which each part builds on the state the last one left: refusals, floor list,
// deployment, cooldown, fight, log and retreat. The waits between the parts belong to it, as tower
// steps taken too close together are dropped.
TEST_F(ModeLobbiesTest, TheTowerButtonChecksTheOpenStageThenTheLobbyDeploysChallengesAndRetreats) {
    // The live setting itself, so the changes below take effect at the next tap without a reload.
    SettingModel& setting = *ServerNetworkManager::LiveSetting();
    TapIn(Find("Main View"), "More Button");
    // closed, then open below its stage: a message each, and no lobby
    setting.IsTowerAndroidOpen = false;
    Advance(0.2);
    TapIn(Find("Main View"), "More Menu Group/Tower Button");
    EXPECT_EQ(NewestAlert(), UiText("message_coming_soon"));
    ConfirmAlerts();
    setting.IsTowerAndroidOpen = true;
    live->user->StageProgress = 5;
    TapIn(Find("Main View"), "More Menu Group/Tower Button");
    // The message names the stage before the opening one, counted from 1 within its world. With an
    // open stage of 21 and 10 stages to a world, 19 / 10 + 1 gives world 2 and 19 % 10 + 1 gives
    // stage 10.
    const int32_t open = setting.TowerOpenStageProgress;
    const int32_t perWorld = setting.MaxStageInWorld;
    EXPECT_EQ(NewestAlert(), Format(UiText("message_need_stage_progress"), (open - 2) / perWorld + 1, (open - 2) % perWorld + 1));
    EXPECT_FALSE(Shown(OutgameControllerModes::uiPopupTower));
    ConfirmAlerts();

    // Exactly the opening stage, the lowest progress that has to be let in.
    live->user->StageProgress = open;
    Advance(0.2);
    TapIn(Find("Main View"), "More Menu Group/Tower Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupTower); }));
    UIPopupTower& tower = *OutgameControllerModes::uiPopupTower;
    EXPECT_EQ(Rows(tower.towerFloorParent), static_cast<int>(live->TowerFloorPlayers.size()));
    EXPECT_EQ(tower.floorText->text, "-");
    EXPECT_TRUE(tower.nonDeployedCover->activeSelf());
    // a floor row lists its players, except on floor 1, where everyone starts
    EXPECT_EQ(FloorRow(tower, 1).teamCountText->text, "\u221e");
    // Floor 1 has no limit on its places and no button for listing players.
    EXPECT_FALSE(FloorRow(tower, 1).playersButton->gameObject().activeSelf());
    // the floor's players: the tower's name and the floor over them, a row each up to the floor's
    // share of the tower, each the name under its title
    const auto& onFloor = live->TowerFloorPlayers[1].CurrentPlayers;
    // More than two players have to be there, or the limit of 2 set below would cut nothing off
    // and prove nothing.
    ASSERT_GT(onFloor.size(), 2u);
    // Index 1 belongs to floor 2, both here and in TowerFloorPlayers. The real size is kept and
    // put back after the check, because the fight for floor 2 comes later.
    const int32_t share = setting.TowerSizes[1];
    setting.TowerSizes[1] = 2;
    TapIn(FloorRow(tower, 2).gameObject(), "Players Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupTowerPlayer); }));
    UIPopupTowerPlayer& players = *OutgameControllerModes::uiPopupTowerPlayer;
    EXPECT_EQ(players.titleText->text, UiText("button_tower") + " 2F");
    ASSERT_EQ(Rows(players.userListParentTransform), 2) << "no more than the floor's share";
    // Rows are expected in the container's own order, so this iterator moves along with them.
    // Destroyed rows are skipped without moving it, which keeps each row paired with its player.
    auto user = onFloor.begin();
    for (auto& child : players.userListParentTransform->gameObject().children()) {
        if (child->IsDestroyed()) continue;
        auto* row = child->GetComponent<ListItemTowerPlayer>();
        ASSERT_NE(row, nullptr);
        const std::string title = ServerNetworkManager_Arena::GetTitleNamingInTags(ServerNetworkManager_Arena::TagTexts(user->second.Tags));
        EXPECT_EQ(row->nicknameText->text, NameWithTitle(row->nicknameText->fontSize, title, user->second.DisplayName));
        ++user;
    }
    setting.TowerSizes[1] = share;
    TapIn(players.gameObject(), "Close Button");
    Advance(0.3);

    TapIn(tower.gameObject(), "Non Deployed Cover/Deploy Button");
    // Waits for the loading cover as well as for the floor's text, since the steps that follow
    // need the lobby free for taps.
    ASSERT_TRUE(RunUntil([&] { return tower.floorText->text == "1F" && !OutgameController::Instance()->IsShowLoading(); }));
    EXPECT_TRUE(tower.inProgressInfo->activeSelf());
    EXPECT_EQ(tower.rewardRateText->text, Format(UiText("tower_hourly_gems"), live->myTowerData.RewardRate));
    // The challenge is for the floor above the player's own, 1 + 1 = 2.
    EXPECT_EQ(tower.floorChallengeText->text, Format(UiText("button_challenge_tower"), 2));
    // a challenge cooldown: its button counts down once a second, then the challenge comes back
    live->TowerCooldownLeft = 3;
    // The field was changed behind the lobby's back, so the lobby has to be told to read it.
    tower.Refresh();
    EXPECT_FALSE(tower.challengeButton->gameObject().activeSelf());
    EXPECT_EQ(tower.challengeCoolDownButtonText->text, Format(UiText("tower_cooldown"), 3));
    // 3 - 1.1 leaves 1.9 seconds, shown as 1. The further 2 seconds bring the total to 3.1, past
    // the end of the cooldown.
    Advance(1.1);
    EXPECT_EQ(tower.challengeCoolDownButtonText->text, Format(UiText("tower_cooldown"), 1)) << "whole seconds left of 1.9";
    Advance(2);
    EXPECT_TRUE(tower.challengeButton->gameObject().activeSelf());
    EXPECT_FALSE(tower.challengeCoolDownButton->gameObject().activeSelf());
    // Cleared by hand, so that a later refresh finds no cooldown to start again.
    live->TowerCooldownLeft = 0;
    // within two seconds of a tower step that went through, the lobby sends nothing
    OutgameController::StampNetworkSuccess(OutgameController::Instance()->TimeTowerFunction);
    TapIn(tower.gameObject(), "In Progress Info/Challenge Button");
    EXPECT_FALSE(OutgameController::Instance()->IsShowLoading()) << "no tower step under the cooldown";
    // A fight scene started by the dropped tap would have this second in which to show itself.
    Advance(1);
    EXPECT_EQ(SceneChangeManager::SceneName(), SceneChangeManager::MainGame);

    // With the second before it this makes 3 seconds since the stamp, beyond the 2 in which tower
    // steps are held back.
    Advance(2);
    TapIn(tower.gameObject(), "In Progress Info/Challenge Button");
    ASSERT_TRUE(FightAndReturn(SceneChangeManager::TowerGame)) << "floor 2 is full of sample rivals: a fight";
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupTower); }, 10));
    // The main scene was loaded again, so the earlier tower reference is no longer used from here
    // on.
    UIPopupTower& reopened = *OutgameControllerModes::uiPopupTower;
    ASSERT_FALSE(live->myTowerData.BattleLog.empty());
    const bool won = live->myTowerData.BattleLog.back().Win;
    // A win moves the player up to floor 2 and a defeat leaves them on floor 1; the log's last
    // entry tells which one it was.
    EXPECT_EQ(reopened.floorText->text, won ? "2F" : "1F");
    // the battle log shows each entry, the named ones with their result
    EXPECT_EQ(Rows(reopened.listItemTowerBattleDataParentTransform), static_cast<int>(live->myTowerData.BattleLog.size()));
    const auto& last = live->myTowerData.BattleLog.back();
    // An entry without a name has no result to compare, so only a named one is looked into.
    if (!last.Name.empty()) {
        // The rows follow the log's order, oldest first, so the last child belongs to the last
        // entry.
        engine::SceneObject* row = reopened.listItemTowerBattleDataParentTransform->gameObject().children().back().get();
        EXPECT_EQ(row->FindChild("Battle Result Text")->GetComponent<engine::ui::Text>()->text, UiText(last.Win ? "arena_win" : "arena_lose"));
    }

    // a long log opens on its newest entries, at its end
    const int32_t stamp = last.TimeStamp;
    // Twelve more entries, six named and six without a name, so the list grows taller than its
    // window.
    for (int i = 0; i < 12; ++i) live->myTowerData.BattleLog.push_back({{}, i % 2 ? "" : "Rival", i % 3 == 0, i % 2 == 1, 2, stamp});
    reopened.Refresh();
    {
        // The list's parent is the window that it scrolls in. No frame runs between the refresh
        // and these readings, so Refresh itself has to lay out and scroll the rows.
        const engine::ui::Rect view = reopened.listItemTowerBattleDataParentTransform->parentRect()->worldRect();
        const auto& rows = reopened.listItemTowerBattleDataParentTransform->gameObject().children();
        const engine::ui::Rect newest = rows.back()->GetComponent<engine::ui::RectTransform>()->worldRect();
        const engine::ui::Rect oldest = rows.front()->GetComponent<engine::ui::RectTransform>()->worldRect();
        EXPECT_GT(reopened.listItemTowerBattleDataParentTransform->anchoredPosition.y, 0);
        // Half a unit of tolerance absorbs rounding in the layout at both edges.
        EXPECT_GE(newest.yMin(), view.yMin() - 0.5f) << "the newest entry shows";
        EXPECT_LE(newest.yMax(), view.yMax() + 0.5f);
        EXPECT_GT(oldest.yMax(), view.yMax()) << "the oldest ones scrolled away";
    }

    // a finished stay shows its rewards and claims them with the retreat
    Advance(2.5);
    // The finish is written straight into the player's data, so the test need not wait out a whole
    // stay.
    live->myTowerData.IsCompleted = true;
    reopened.Refresh();
    EXPECT_TRUE(reopened.completeInfo->activeSelf());
    EXPECT_FALSE(reopened.inProgressInfo->activeSelf());
    EXPECT_EQ(reopened.timeText->text, UiText("tower_complete"));
    TapIn(reopened.gameObject(), "Complete Info/Receive Reward Button");
    ASSERT_TRUE(RunUntil([&] { return reopened.floorText->text == "-"; }));
    // Claiming also ends the deployment, which is why the floor's text falls back to a dash.
    EXPECT_FALSE(live->myTowerData.IsDeployed);
    TapIn(reopened.gameObject(), "Close Button");
    Advance(0.5);
    EXPECT_TRUE(engine::Prefs::HasKey("last_close_tower_popup_timestamp")) << "the close is stamped for the red dot";
    // Whole minutes, rounded down: 125000 ms on the device's clock would be stored as 2.
    EXPECT_EQ(OutgameControllerModes::Instance()->LastCloseTowerPopupTimeStampMinute(),
              std::floor(UIViewMain::NowMilliseconds() / 60000))
        << "in the device's minutes, not the server's";
}

// Checks where the floor list comes to rest for different own floors, judged by the rows that lie
// wholly inside its window.
TEST_F(ModeLobbiesTest, TheFloorListBringsThePlayersFloorToItsFootAndStopsWithTheTopFloorAtItsHead) {
    SettingModel& setting = *ServerNetworkManager::LiveSetting();
    live->user->StageProgress = setting.TowerOpenStageProgress;
    TapIn(Find("Main View"), "More Button");
    Advance(0.2);
    TapIn(Find("Main View"), "More Menu Group/Tower Button");
    ASSERT_TRUE(RunUntil([] { return Shown(OutgameControllerModes::uiPopupTower); }));
    UIPopupTower& tower = *OutgameControllerModes::uiPopupTower;
    const int32_t top = setting.MaxTowerFloor;
    ASSERT_EQ(static_cast<int32_t>(live->TowerFloorPlayers.size()), top);
    // The case for floor 5 expects floors 5 to 8, so a lower tower could not show them.
    ASSERT_GE(top, 8);
    // Collects floors from the top down, the order in which the cases list them. A row cut by an
    // edge of the window is left out, with half a unit allowed for rounding.
    auto shown = [&] {
        const engine::ui::Rect view = tower.towerFloorParent->parentRect()->worldRect();
        std::vector<int32_t> floors;
        for (int32_t floor = top; floor >= 1; --floor) {
            const engine::ui::Rect row = FloorRow(tower, floor).gameObject().GetComponent<engine::ui::RectTransform>()->worldRect();
            if (row.yMin() >= view.yMin() - 0.5f && row.yMax() <= view.yMax() + 0.5f) floors.push_back(floor);
        }
        return floors;
    };
    struct Case {
        int32_t own;
        bool deployed;
        std::vector<int32_t> shown;
    };
    // Four rows fit in the window. Own floor 5 at the foot gives 8, 7, 6, 5; own floor top - 1
    // would need two floors above the top, so the list stops with the top at its head. Floor 0,
    // not deployed, rests like floor 1.
    const Case cases[] = {
        {0, false, {4, 3, 2, 1}},
        {1, true, {4, 3, 2, 1}},
        {5, true, {8, 7, 6, 5}},
        {top - 3, true, {top, top - 1, top - 2, top - 3}},
        {top - 1, true, {top, top - 1, top - 2, top - 3}},
        {top, true, {top, top - 1, top - 2, top - 3}},
    };
    for (const Case& c : cases) {
        // Only the local data changes, so the positions depend on RefreshFloors alone and not on
        // an answer from the server.
        live->myTowerData.Floor = c.own;
        live->myTowerData.IsDeployed = c.deployed;
        tower.RefreshFloors();
        Advance(0.5); // the rows of the last build go and the list settles
        EXPECT_EQ(shown(), c.shown) << "own floor " << c.own;
        // Without a stay the own floor is 0, which has no row, so the index is raised to 1.
        EXPECT_EQ(tower.floorIndex, std::max(c.own, 1));
        // FloorRow throws for a floor without a row, so floor 0 must not reach it.
        if (c.deployed) {
            EXPECT_TRUE(FloorRow(tower, c.own).occupyInfo->activeSelf()) << "the player's own floor is held";
        }
    }
}

// Needs no sign-in and no main scene, for the rows under test are put together by hand.
class TowerRowsTest : public testsupport::TestWorld {};

// Wires the rows' fields to bare objects and calls UpdateEntity directly, so the texts and the
// visible parts depend on its arguments alone.
TEST_F(TowerRowsTest, AFloorRowShowsItsPlayersAgainstItsPlacesAndAnOpponentRowItsName) {
    auto& root = engine::SceneObject::Create("Floor Row");
    auto& row = root.AddComponent<ListItemTowerFloor>();
    // Makes a child of the row with a text on it and hands back a reference that fits the row's
    // fields.
    auto text = [&](const char* name) {
        auto& o = engine::SceneObject::Create(name);
        o.SetParent(&root);
        return engine::Ref<engine::ui::Text>(o.AddComponent<engine::ui::Text>());
    };
    row.floorText = text("Floor");
    row.teamCountText = text("Count");
    auto& occupy = engine::SceneObject::Create("Occupy");
    auto& unoccupy = engine::SceneObject::Create("Unoccupy");
    row.occupyInfo = engine::Ref<engine::SceneObject>(occupy);
    row.unoccupyInfo = engine::Ref<engine::SceneObject>(unoccupy);
    auto& players = engine::SceneObject::Create("Players");
    row.playersButton = engine::Ref<engine::ui::Button>(players.AddComponent<engine::ui::Button>());
    struct Case {
        int32_t floor, current, max;
        bool occupied;
        const char* count;
        bool button;
    };
    // The edges are floor 1, whose count is an infinity sign whatever its size; 7 players for 5
    // places, shown as 5 / 5; and -1, which leaves the count empty but keeps the button.
    const Case cases[] = {
        {1, 40, 0, false, "\u221e", false}, {2, 3, 5, true, "3 / 5", true},
        {3, 7, 5, false, "5 / 5", true},     {4, -1, 5, false, "", true},
    };
    for (const Case& c : cases) {
        // One row serves all the cases, so each update has to overwrite what the last one left:
        // floor 1 hides the button and floor 2 must bring it back.
        row.UpdateEntity(c.floor, c.current, c.max, c.occupied, false);
        EXPECT_EQ(row.floorText->text, std::to_string(c.floor) + "F");
        EXPECT_EQ(row.teamCountText->text, c.count) << c.floor;
        EXPECT_EQ(players.activeSelf(), c.button) << c.floor;
        EXPECT_EQ(occupy.activeSelf(), c.occupied) << c.floor;
        EXPECT_EQ(unoccupy.activeSelf(), !c.occupied) << c.floor;
        EXPECT_EQ(row.floor, c.floor);
    }

    auto& opponentRoot = engine::SceneObject::Create("Opponent Row");
    auto& opponent = opponentRoot.AddComponent<ListItemTowerOpponents>();
    auto& nameObject = engine::SceneObject::Create("Name");
    auto& powerObject = engine::SceneObject::Create("Power");
    auto& cover = engine::SceneObject::Create("Cover");
    opponent.nameText = engine::Ref<engine::ui::Text>(nameObject.AddComponent<engine::ui::Text>());
    opponent.powerText = engine::Ref<engine::ui::Text>(powerObject.AddComponent<engine::ui::Text>());
    opponent.nonExistenceCover = engine::Ref<engine::SceneObject>(cover);
    // Hidden to begin with, so that the update without an opponent has to switch it on.
    cover.SetActive(false);
    TowerBattleOpponentModel model;
    model.NickName = "Rival";
    opponent.UpdateEntity(false, 2, model);
    EXPECT_TRUE(cover.activeSelf());
    EXPECT_EQ(opponent.nameText->text, "") << "no opponent: nothing else changes";
    opponent.UpdateEntity(true, 2, model);
    EXPECT_FALSE(cover.activeSelf());
    EXPECT_EQ(opponent.nameText->text, "Rival");
    // Only the nickname was filled in, so the model's initial power is what shows here.
    EXPECT_EQ(opponent.powerText->text, "0");
    EXPECT_EQ(opponent.teamNumber, 2);
    EXPECT_EQ(opponent.opponentModel.NickName, "Rival");
}

// Checks the entry count, the daily cap and the purchase answer together, each from plain data
// without a screen.
TEST(ArenaScreenRules, EntriesTicketsAndPurchasesFollowTheArenaTypeAndTheCaps) {
    Arena_Data data;
    data.maxArenaEnterCount = 5;
    data.maxTicketCount = 5;
    data.maxGemTicketCount = 2;
    struct Case {
        const char* what;
        ARENATYPE type;
        int32_t used, tickets, purchases;
        int32_t cap;
        BUYTICKETTYPE buy;
    };
    // Each purchase adds five entries to the base of five, so one gives 10 and two give 15, while
    // placement keeps its 5. Buying is allowed once either tickets or entries have run out, as in
    // the first row with 10 of 10 used but a ticket left, and refused once both purchases are
    // made.
    const Case cases[] = {
        {"ranked, one purchase, its entries used", ARENATYPE::ARENA, 10, 1, 1, 10, BUYTICKETTYPE::CAN_BUY},
        {"ranked, every purchase made, no ticket", ARENATYPE::ARENA, 3, 0, 2, 15, BUYTICKETTYPE::NONE},
        {"ranked, tickets and entries left", ARENATYPE::ARENA, 3, 2, 0, 5, BUYTICKETTYPE::OVER_BUYCOUNT},
        {"ranked, no ticket", ARENATYPE::ARENA, 3, 0, 0, 5, BUYTICKETTYPE::CAN_BUY},
        {"placement", ARENATYPE::PLACEMENT, 5, 0, 0, 5, BUYTICKETTYPE::NOT_ARENA},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ArenaPlayingInfo info;
        // The type decides which of the two counters receives the used entries; the other keeps
        // its initial value, so reading the wrong one would show.
        info.ArenaType = static_cast<int32_t>(c.type);
        (c.type == ARENATYPE::PLACEMENT ? info.PlacementPlayingCount : info.EnterArenaBattleCount) = c.used;
        info.ArenaTicketCount = c.tickets;
        info.GemChargeCount = c.purchases;
        EXPECT_EQ(UIPopupArena::EntriesUsed(info), c.used);
        EXPECT_EQ(UIPopupArena::EntryCap(info, data), c.cap);
        EXPECT_EQ(UIPopupArena::GetBuyTicketType(info, data), c.buy);
    }
}

// A tier begins one place after the tier before it. Rank 10 after rank 3 reads as 4 to 10 and rank
// 50 as 11 to 50, while 1, 2 and 3 cover a single place each. Rank -1 stands for all other places
// and prints only its count.
TEST(ArenaScreenRules, RewardTiersReadAsSinglePlacesRangesAndEveryOtherPlace) {
    std::vector<Arena_Data::CSeasonReward> tiers;
    for (const auto& [rank, count] : std::vector<std::pair<int32_t, int32_t>>{{1, 500}, {2, 400}, {3, 300}, {10, 200}, {50, 100}, {-1, 10}}) {
        Arena_Data::CSeasonReward tier;
        tier.Rank = rank;
        tier.Reward.itemCount = count;
        tiers.push_back(tier);
    }
    // Each tier's line ends in a line break, the last one too.
    const std::string expected = Format(UiText("message_arena_info_1"), 1, 500) + "\n" + Format(UiText("message_arena_info_1"), 2, 400) +
                                 "\n" + Format(UiText("message_arena_info_1"), 3, 300) + "\n" +
                                 Format(UiText("message_arena_info_2"), 4, 10, 200) + "\n" +
                                 Format(UiText("message_arena_info_2"), 11, 50, 100) + "\n" +
                                 Format(UiText("message_arena_info_3"), 10) + "\n";
    EXPECT_EQ(UIPopupArena::GetRewardText(tiers), expected);
    // An empty list gives an empty text, without a stray line break.
    EXPECT_EQ(UIPopupArena::GetRewardText({}), "");
}

TEST(ArenaScreenRules, ThePlayWindowIsToldInLocalTime) {
    using std::chrono::hours;
    using std::chrono::minutes;
    // With no offset the window runs from 55 minutes past midnight to 5 minutes before the next,
    // 0:55 to 23:55.
    const std::string utc = PlayWindowText(std::chrono::seconds(0), 55, 5);
    EXPECT_EQ(utc, Format(UiText("desc_arena_avail_time_same"), timespan::Text(minutes(55)), timespan::Text(hours(23) + minutes(55)),
                          timespan::Text(std::chrono::seconds(0))));
    // Nine hours ahead, 0:55 becomes 9:55, and 23:55 becomes 32:55, which wraps to 8:55. The day's
    // change moves from 0:00 to 9:00.
    const std::string seoul = PlayWindowText(hours(9), 55, 5);
    EXPECT_EQ(seoul, Format(UiText("desc_arena_avail_time_different"), timespan::Text(hours(9) + minutes(55)),
                            timespan::Text(hours(8) + minutes(55)), timespan::Text(hours(9))));
}

// 90 minutes are 1.5 hours and round to 2; 30 are 0.5 and round to 0; 150 are 2.5 and round to 2.
// Rounding halves upwards would give 1 and 3 for the last two.
TEST(TowerScreenRules, ALogEntrysAgeIsWholeHoursRoundedHalfToEven) {
    const std::pair<int32_t, int64_t> ages[] = {{90, 2}, {30, 0}, {150, 2}, {50 * 60, 50}, {0, 0}};
    // Counted in minutes, like the entries' stamps, and small enough that the cast to 32 bits
    // loses nothing.
    const int64_t now = 10'000'000;
    for (const auto& [minutes, hours] : ages)
        EXPECT_EQ(ListItemTowerBattleData::HoursAgo(static_cast<int32_t>(now - minutes), now), hours) << minutes;
}

} // namespace
