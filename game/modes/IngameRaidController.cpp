/*
 * Runs the raid scene from the gathered room to the result and back to the main scene. Start leads
 * to InitScene, which launches two coroutines: PrepareRoutine keeps the room current frame by
 * frame until the first score shows in the chat log, and DeviceCheckRoutine polls the backend
 * until the battle begins. StartRaid then hands over to BattleRoutine, which runs BattleStep in
 * fixed steps and afterwards writes the outcome for the next scene. Three flags steer it all:
 * isPlayingBefore means a start was accepted, isPlaying means the battle loop may run, and
 * isQuiting blocks a start.
 */
#include "game/modes/IngameRaidController.h"

#include "engine/Application.h"
#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/RaidBossAnimation.h"
#include "game/chat/ChatManager.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/modes/UIViewRaid.h"
#include "game/modes/UIViewSideMode.h"
#include "game/raid/RaidBoss.h"
#include "game/raid/RaidManager.h"
#include "game/shell/Debug.h"
#include "game/shell/InGameUtil.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/popup/UIPopupToast.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

constexpr float kResultWait = 3.5f;
constexpr float kFadeWait = 1.5f;
constexpr float kQuitWait = 5;

RaidManager* Room() { return RaidManager::Instance(); }
ChatManager* Chat() { return ChatManager::Instance(); }

} // namespace

// Worked out anew on each call from the room's current floor, so a floor change before the start
// needs no extra update. Without a raid manager it counts as floor 1, without live settings the
// default base health applies.
BigInteger IngameRaidController::BossMaxHp() const {
    const RaidManager* raid = Room();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    return RaidBossMaxHp(raid ? raid->CurrentFloor() : 1, setting ? setting->RaidBossBaseHp : kRaidBossDefaultBaseHp);
}

void IngameRaidController::Awake() {
    ModeControllerOf::Awake();
    if (UIManager* ui = UIManager::Instance()) ui->ResetInputValues();
}

void IngameRaidController::Start() {
    // a controller without its scene's hero only keeps the tallies
    if (!heroIdentity) return;
    InitScene();
}

// The scene is filled once here before either coroutine starts, so PrepareRoutine already finds
// the name bars, the hero and the view set up on its first pass.
void IngameRaidController::InitScene() {
    // the report after the return sends this run's damage, never an earlier run's
    if (RaidManager* raid = Room()) raid->RunDamage = 0;
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeIn(false, kFade);
    AddNameBars();
    RefreshAllyBeforeRaidStart();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (auto* numbers = NumberRaidController::Instance(); numbers && live) {
        numbers->Setting(live->user, live->inventory);
        numbers->Refresh();
    }
    ResetOwnHero(false);
    if (UIViewRaid* view = uiViewRaid.get()) view->Refresh();
    if (RaidBossAnimation* boss = raidBossAnimation.get()) boss->PlayIdleAnimation();
    if (UIPopupChat* chat = uiPopupChat.get()) chat->Open();
    StartCoroutine(PrepareRoutine());
    StartCoroutine(DeviceCheckRoutine());
}

void IngameRaidController::Update() {
    MovementInput();
    if (UIViewFloatingHUD* hud = uiViewFloatingHUD.get()) hud->Refresh();
    // Escape is handled here only until a start is accepted; from then on isPlayingBefore stays
    // set and the key no longer opens the quit question.
    if (!isPlaying && !isPlayingBefore && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        BackKeyBeforeBattle([this] { TryQuitIngame(); });
}

// --- before the battle

engine::Routine IngameRaidController::PrepareRoutine() {
    // An empty score log means the room is still waiting, so roster and positions are followed
    // each frame. Once a score is there, StartRaid may be called on several frames until isPlaying
    // is set; its own guard makes the repeats harmless.
    while (!isPlaying) {
        CheckFloor();
        CheckMove();
        CheckPositionSync();
        ChatManager* chat = Chat();
        if (!chat || chat->ChatLogScore.empty()) {
            RefreshAllyBeforeRaidStart();
            // the host has gone: the room cannot start any more
            if (HostGone() && !isQuiting) LeaveIngame(true);
        } else {
            // the host's first score (0 once the backend confirmed the start) starts every member
            StartRaid();
        }
        // Leaves at once when StartRaid has already set the battle going, without waiting for
        // another frame.
        if (isPlaying) break;
        co_await engine::NextFrame();
    }
}

void IngameRaidController::RefreshAllyBeforeRaidStart() {
    ChatManager* chat = Chat();
    if (!chat) return;
    // A true result rebuilds the heroes and the board, otherwise the existing heroes are only
    // placed again. In both branches the position log is read before PlaceAllies, so the heroes
    // are placed from the latest entries.
    if (room.FollowRoster(chat->PlayersInPrivateRoom(), kRoomCap)) {
        if (UIViewRaid* view = uiViewRaid.get()) view->RefreshScoreBoard();
        BuildAllyHeroes(kRoomCap);
        CheckRaidPositions();
        PlaceAllies(room.Positions, true);
    } else {
        CheckRaidPositions();
        PlaceAllies(room.Positions, false);
    }
}

void IngameRaidController::StartRaid() {
    // a scene already being left does not start: it leaves as a dodge
    if (isPlayingBefore || isQuiting) return;
    // Set before anything else happens, so a second call cannot start a second BattleRoutine. It
    // also ends the device polling and shuts the quit question.
    isPlayingBefore = true;
    if (RaidManager* raid = Room(); raid && raid->IsHost()) raid->StartRaid();
    StartCoroutine(BattleRoutine());
}

void IngameRaidController::ToPreviousFloor() {
    RaidManager* raid = Room();
    if (raid && raid->CurrentFloor() > 1) raid->ChangeRaidFloor(raid->CurrentFloor() - 1);
}

void IngameRaidController::ToNextFloor() {
    RaidManager* raid = Room();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    const int32_t maxFloor = setting ? setting->RaidMaxFloor : SettingModel{}.RaidMaxFloor;
    // The top floor comes from the live settings, or from a default SettingModel without them.
    // With a maximum of 50, floor 49 may go to 50, and a call on floor 50 does nothing.
    if (raid && raid->CurrentFloor() < maxFloor) raid->ChangeRaidFloor(raid->CurrentFloor() + 1);
}

void IngameRaidController::TryQuitIngame() {
    if (isPlaying || isPlayingBefore) return;
    engine::Ref<IngameRaidController> self(this);
    UIViewSideMode::AskQuit([self] {
        IngameRaidController* c = self.get();
        // The same conditions are tested again because the host can start the battle while the
        // question is still open. A late yes must then not pull the player out of a running raid.
        if (!c || c->isPlaying || c->isPlayingBefore || c->isQuiting) return;
        c->LeaveIngame(false);
    });
}

void IngameRaidController::LeaveIngame(bool byHost) { StartCoroutine(LeaveRoutine(byHost)); }

engine::Routine IngameRaidController::DeviceCheckRoutine() {
    engine::Ref<IngameRaidController> self(this);
    while (!isPlayingBefore) {
        ServerNetworkManager* live = ServerNetworkManager::Instance();
        // Only one request is open at a time: the flag goes up before the call and both callbacks
        // take it down. A slow answer therefore makes the loop skip rounds, not pile up requests.
        if (live && !deviceCheckWaiting) {
            deviceCheckWaiting = true;
            live->RefreshLastDevice(
                true,
                [self](bool willOtherClose, bool needWaitForOtherClose, bool needClose) {
                    IngameRaidController* c = self.get();
                    if (!c) return;
                    c->deviceCheckWaiting = false;
                    ServerNetworkManager* backend = ServerNetworkManager::Instance();
                    const SettingModel* setting = ServerNetworkManager::LiveSetting();
                    // Maintenance or a needed login goes before the device flags: it returns to
                    // the main game and ends here, so the quit timer below is not started.
                    if ((setting && setting->IsMaintenance) || (backend && backend->CheckNeedRelogIn())) {
                        if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame(true);
                        return;
                    }
                    if (!willOtherClose && !needWaitForOtherClose && !needClose) return;
                    if (UIManager* ui = UIManager::Instance())
                        ui->ShowAlertLocalized("message_other_device_login", [] { engine::Application::Quit(); });
                    // The app closes after 5 seconds even if nobody answers the alert or there is
                    // no UIManager to show it; confirming the alert only closes it sooner.
                    c->StartCoroutine(c->QuitAfter(kQuitWait));
                },
                [self](bool isBanned) {
                    IngameRaidController* c = self.get();
                    if (!c) return;
                    c->deviceCheckWaiting = false;
                    if (!isBanned) return;
                    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame(true);
                });
        }
        const SettingModel* setting = ServerNetworkManager::LiveSetting();
        const int32_t period = setting ? setting->MultiDeviceCheckPeriod : SettingModel{}.MultiDeviceCheckPeriod;
        // A period of zero or less becomes 1 second, which keeps a bad setting from polling the
        // backend without a pause.
        co_await engine::WaitForSeconds(static_cast<float>(period > 0 ? period : 1));
    }
}

engine::Routine IngameRaidController::QuitAfter(float seconds) {
    co_await engine::WaitForSeconds(seconds);
    engine::Application::Quit();
}

// --- the battle

engine::Routine IngameRaidController::BattleRoutine() {
    isPlaying = true;
    if (UIViewRaid* view = uiViewRaid.get()) view->Refresh();
    if (RaidBossAnimation* boss = raidBossAnimation.get()) boss->PlayAttackAnimation();
    BuildAllyHeroes(kRoomCap);
    ChatManager* chat = Chat();
    // The member count is taken once at the start, so members who leave during the battle still
    // count. Without a chat manager the player counts alone, as 1.
    if (InterSceneManager* scenes = InterSceneManager::Instance())
        scenes->TotalRaidPlayMemberCount = chat ? static_cast<int>(chat->PlayersInPrivateRoom().size()) : 1;
    co_await Countdown();
    while (isPlaying) {
        co_await engine::NextFrame();
        // A frame may owe several steps or none. isPlaying is tested before each, so if three are
        // due and the first ends the run, the other two are dropped.
        for (int steps = FixedStepsDue(); steps > 0 && isPlaying; --steps) BattleStep();
    }
    co_await FinishLastAttack(HeroDamage);
    co_await engine::WaitForSeconds(kResultWait);
    // The logs are read once more after the wait, so scores that came in meanwhile still reach
    // TeamDamage. CheckValueChanges must come before WriteResult, because it puts the final
    // HeroDamage on the board that the ranking uses.
    CheckRaidPositions();
    CheckRaidScores();
    CheckValueChanges();
    WriteResult();
    co_await engine::WaitForSeconds(kFadeWait);
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

// One fixed step. When CheckTime ends the run, the rest of the step is still carried out.
// CheckValueChanges follows the score reading, so a team total that fells the boss is noticed in
// the same step.
void IngameRaidController::BattleStep() {
    CheckFloor();
    CheckTime();
    CheckMove();
    CheckAutoBehavior();
    CheckPositionSync();
    CheckRaidPositions();
    CheckDamageSync();
    CheckRaidScores();
    CheckValueChanges();
    if (UIViewRaid* view = uiViewRaid.get()) view->RefreshSkillCooldown();
    StepAllies(room);
}

void IngameRaidController::WriteResult() {
    // what the device shows; the server decides the reward from the room's reported scores
    const bool didWin = HeroDamage + TeamDamage >= BossMaxHp();
    if (RaidManager* raid = Room()) raid->RunDamage = HeroDamage;
    InterSceneManager* scenes = InterSceneManager::Instance();
    if (scenes) scenes->DidRaidWin = didWin;
    if (didWin && scenes) scenes->MyRaidRank = room.RankOf(OwnPlayerId());
    if (RaidBossAnimation* boss = raidBossAnimation.get()) didWin ? boss->PlayDieAnimation() : boss->PlayIdleAnimation();
    if (UIViewRaid* view = uiViewRaid.get()) view->ShowResult(didWin);
}

// Only lowers the flag. BattleRoutine leaves its loop on it and goes through the usual result,
// fade and scene change.
void IngameRaidController::FinishGame() {
    if (isPlaying) isPlaying = false;
}

void IngameRaidController::CheckFloor() {
    const RaidManager* raid = Room();
    const int32_t floor = raid ? raid->CurrentFloor() : 1;
    // previousFloor starts at -1, so the first call draws the floor and the gauge; later calls do
    // so only after a change.
    if (floor == previousFloor) return;
    if (UIViewRaid* view = uiViewRaid.get()) {
        view->RefreshFloor();
        view->RefreshGauge();
    }
    previousFloor = floor;
}

void IngameRaidController::CheckTime() {
    // The clock moves only in battle steps, so the countdown costs no time. The limit is tested
    // before the step is added, so PassedTime may end slightly above 30; at 30.01 LeftTime still
    // shows 0.
    if (PassedTime > RaidTotalTime) isPlaying = false;
    else PassedTime += kFixedStep;
}

// --- room mirroring

void IngameRaidController::CheckPositionSync() { SyncPositionStep(room); }

void IngameRaidController::CheckRaidPositions() { ReadPositionLog(room); }

void IngameRaidController::CheckDamageSync() { SyncScoreStep(room, HeroDamage); }

void IngameRaidController::CheckRaidScores() {
    if (ReadScoreLog(room, HeroDamage, TeamDamage))
        if (UIViewRaid* view = uiViewRaid.get()) view->RefreshScoreBoard();
}

// The remembered values start at -1, so the first call writes the player's own board entry, even
// with 0 damage, and draws gauge and time. They are stored only after both damage comparisons,
// since the second block needs the old values too.
void IngameRaidController::CheckValueChanges() {
    if (HeroDamage != previousHeroDamage) {
        room.ScoreBoard[OwnPlayerId()] = HeroDamage;
        if (UIViewRaid* view = uiViewRaid.get()) view->RefreshScoreBoard();
    }
    if (HeroDamage != previousHeroDamage || TeamDamage != previousTeamDamage) {
        // the boss is down: the run ends early
        if (isPlaying && HeroDamage + TeamDamage >= BossMaxHp()) isPlaying = false;
        if (UIViewRaid* view = uiViewRaid.get()) view->RefreshGauge();
    }
    previousHeroDamage = HeroDamage;
    previousTeamDamage = TeamDamage;
    if (LeftTime() != previousLeftTime)
        if (UIViewRaid* view = uiViewRaid.get()) view->RefreshTime();
    previousLeftTime = LeftTime();
}

} // namespace game
