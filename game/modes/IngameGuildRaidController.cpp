/*
 * Takes the guild raid through two coroutines: PrepareRoutine mirrors the room until the raid
 * starts, and BattleRoutine plays it in fixed steps, collects late scores and stores the result.
 * Two flags mark the phases: isPlayingBefore latches the start and is not cleared here, while
 * isPlaying covers the running battle and ends its loop when cleared. The other members reach this
 * scene through the chat logs, which are read into room and from there move the ally heroes and
 * fill the score board. HeroScore is the own tally, TeamScore that of the others, and RoomScore
 * their sum.
 */
#include "game/modes/IngameGuildRaidController.h"

#include <algorithm>
#include <climits>

#include "engine/Input.h"
#include "engine/SceneObject.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/HeroIdentity.h"
#include "game/battle/NumberRaidController.h"
#include "game/battle/RaidBossAnimation.h"
#include "game/chat/ChatManager.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/modes/UIViewGuildRaid.h"
#include "game/modes/UIViewSideMode.h"
#include "game/raid/RaidManager.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/chat/UIPopupChat.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

constexpr float kResultWait = 3.5f;
constexpr float kFadeWait = 1.5f;
// the boss figure the guild raid shows
constexpr std::size_t kShownBoss = 2;

RaidManager* Room() { return RaidManager::Instance(); }
ChatManager* Chat() { return ChatManager::Instance(); }

} // namespace

// Gives 0 without a server manager. A negative cap is turned into 0 as well, since the cast to an
// unsigned size would make it enormous.
std::size_t IngameGuildRaidController::MemberCap() {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    if (!live) return 0;
    const int32_t cap = live->guildData.MaxMemeberCount(setting ? *setting : SettingModel{});
    return cap > 0 ? static_cast<std::size_t>(cap) : 0;
}

int32_t IngameGuildRaidController::RoomScore() const {
    // the others' scores come from the channels: a forged one must not overflow the sum
    const int64_t sum = static_cast<int64_t>(HeroScore) + TeamScore;
    // For example 2,000,000,000 + 500,000,000 is summed in 64 bits and reported as 2,147,483,647.
    return static_cast<int32_t>(std::clamp<int64_t>(sum, INT32_MIN, INT32_MAX));
}

// Index 2 needs at least three figures in the list; with fewer the result is null, which the
// callers test for.
RaidBossAnimation* IngameGuildRaidController::ShownBoss() const {
    return raidBossAnimationList.size() > kShownBoss ? raidBossAnimationList[kShownBoss].get() : nullptr;
}

void IngameGuildRaidController::Awake() {
    ModeControllerOf::Awake();
    if (UIManager* ui = UIManager::Instance()) ui->ResetInputValues();
}

void IngameGuildRaidController::Start() {
    // a controller without its scene's hero only keeps the tallies
    if (!heroIdentity) return;
    InitScene();
}

void IngameGuildRaidController::InitScene() {
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeIn(false, kFade);
    AddNameBars();
    RefreshAllyBeforeRaidStart();
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (auto* numbers = NumberRaidController::Instance(); numbers && live) {
        numbers->Setting(live->user, live->inventory);
        numbers->Refresh();
    }
    ResetOwnHero(true);
    if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->Refresh();
    // All figures are switched off first, so that exactly the shown one is active however the
    // scene was built.
    for (const auto& boss : raidBossAnimationList)
        if (RaidBossAnimation* b = boss.get()) b->gameObject().SetActive(false);
    if (RaidBossAnimation* boss = ShownBoss()) {
        boss->gameObject().SetActive(true);
        boss->PlayIdleAnimation();
    }
    if (UIPopupChat* chat = uiPopupChat.get()) chat->Open();
    StartCoroutine(PrepareRoutine());
}

void IngameGuildRaidController::Update() {
    MovementInput();
    if (UIViewFloatingHUD* hud = uiViewFloatingHUD.get()) hud->Refresh();
    // The back key offers to leave only while the raid has not started; isPlayingBefore also
    // covers the time after the battle, when the result is on its way.
    if (!isPlaying && !isPlayingBefore && engine::Input::GetKeyDown(engine::KeyCode::Escape))
        BackKeyBeforeBattle([this] { TryQuitIngame(); });
}

// --- before the battle

engine::Routine IngameGuildRaidController::PrepareRoutine() {
    while (!isPlaying) {
        CheckMove();
        SyncPositionStep(room);
        const ChatManager* chat = Chat();
        // The first entry in the score log is the start signal, for the host and for the other
        // members alike. Until it arrives, each frame follows the roster and checks that the host
        // is still there.
        if (chat && !chat->ChatLogScore.empty()) {
            StartRaid();
        } else {
            RefreshAllyBeforeRaidStart();
            // the host has gone: the room cannot start any more
            if (HostGone() && !isQuiting) LeaveIngame(true);
        }
        // StartRaid may already have set isPlaying, in which case the loop ends without waiting
        // for another frame.
        if (isPlaying) break;
        co_await engine::NextFrame();
    }
}

void IngameGuildRaidController::RefreshAllyBeforeRaidStart() {
    ChatManager* chat = Chat();
    if (!chat) return;
    if (room.FollowRoster(chat->PlayersInPrivateRoom(), MemberCap())) {
        if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->RefreshScoreBoard();
        // After a roster change the heroes are rebuilt before positions are applied, since
        // PlaceAllies needs a hero for each member it places.
        BuildAllyHeroes(MemberCap());
        ReadPositionLog(room);
        PlaceAllies(room.Positions, true);
    } else {
        ReadPositionLog(room);
        PlaceAllies(room.Positions, false);
    }
}

void IngameGuildRaidController::StartRaid() {
    // a scene already being left does not start: it leaves as a dodge
    if (isPlayingBefore || isQuiting) return;
    // Set before the routine starts, because PrepareRoutine calls in again on each frame until
    // isPlaying is true, and a second BattleRoutine would play the raid twice. Only the host
    // passes the start on to RaidManager.
    isPlayingBefore = true;
    if (RaidManager* raid = Room(); raid && raid->IsHost()) raid->StartRaid();
    StartCoroutine(BattleRoutine());
}

void IngameGuildRaidController::TryQuitIngame() {
    if (isPlaying || isPlayingBefore) return;
    engine::Ref<IngameGuildRaidController> self(this);
    UIViewSideMode::AskQuit([self] {
        IngameGuildRaidController* c = self.get();
        // Tested again because the raid can start, or the host can leave, while the question is
        // still on the screen.
        if (!c || c->isPlaying || c->isPlayingBefore || c->isQuiting) return;
        c->LeaveIngame(false);
    });
}

void IngameGuildRaidController::LeaveIngame(bool byHost) {
    // a member who leaves early reports only its own score
    StartCoroutine(LeaveRoutine(byHost, [this] {
        if (InterSceneManager* scenes = InterSceneManager::Instance()) {
            scenes->GuildRaidScore = RoomScore();
            scenes->GuildRaidParticipants = {OwnPlayerId()};
            scenes->GuildRaidParticipantScores = {HeroScore};
        }
    }));
}

// --- the battle

engine::Routine IngameGuildRaidController::BattleRoutine() {
    // Set ahead of the countdown, so that PrepareRoutine stops and quitting is closed. The clock
    // stands still until the steps begin, as CheckTime runs only inside BattleStep.
    isPlaying = true;
    if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->Refresh();
    if (RaidBossAnimation* boss = ShownBoss()) boss->PlayAttackAnimation();
    BuildAllyHeroes(MemberCap());
    ChatManager* chat = Chat();
    // The head count is taken at the start, so members who drop out later still count; without a
    // chat the player counts as alone.
    if (InterSceneManager* scenes = InterSceneManager::Instance())
        scenes->TotalRaidPlayMemberCount = chat ? static_cast<int>(chat->PlayersInPrivateRoom().size()) : 1;
    co_await Countdown();
    while (isPlaying) {
        co_await engine::NextFrame();
        // A slow frame makes up for lost time with several steps. isPlaying is tested before each
        // one, so no further step runs once the time is over.
        for (int steps = FixedStepsDue(); steps > 0 && isPlaying; --steps) BattleStep();
    }
    co_await FinishLastAttack(HeroScore);
    // Leaves time for the others' last scores to arrive before the logs are read once more and the
    // board is brought up to date.
    co_await engine::WaitForSeconds(kResultWait);
    ReadPositionLog(room);
    CheckRaidScores();
    CheckValueChanges();
    if (RaidBossAnimation* boss = ShownBoss()) boss->PlayIdleAnimation();
    co_await engine::WaitForSeconds(kFadeWait);
    if (UIViewFade* fade = uiViewFade.get()) fade->FadeOut(false, kFade);
    co_await engine::WaitForSeconds(kFade);
    // the last scores that came in while the screen faded count too
    CheckRaidScores();
    WriteResult();
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadMainGame();
}

// Logs are read before they are used: CheckRaidScores comes before CheckValueChanges, so a new
// score reaches the gauge in the same step, and positions come before StepAllies moves the heroes.
void IngameGuildRaidController::BattleStep() {
    CheckTime();
    CheckMove();
    CheckAutoBehavior();
    SyncPositionStep(room);
    ReadPositionLog(room);
    // a score of 0 is never sent by the timer: only at the start and the end of a run
    SyncScoreStep(room, HeroScore);
    CheckRaidScores();
    CheckValueChanges();
    if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->RefreshSkillCooldown();
    StepAllies(room);
}

// The two lists run in parallel, the own player first. With an own score of 120, one ally at 80
// and one who never reported, the scores are 120, 80, 0. The lookup uses find, so a silent ally
// gets no entry on the board.
void IngameGuildRaidController::WriteResult() {
    InterSceneManager* scenes = InterSceneManager::Instance();
    if (!scenes) return;
    scenes->GuildRaidScore = RoomScore();
    scenes->GuildRaidParticipants = {OwnPlayerId()};
    scenes->GuildRaidParticipantScores = {HeroScore};
    for (const std::string& id : allyHeroIdList) {
        scenes->GuildRaidParticipants.push_back(id);
        auto it = room.ScoreBoard.find(id);
        scenes->GuildRaidParticipantScores.push_back(it == room.ScoreBoard.end() ? 0 : it->second);
    }
}

// Only lowers the flag; BattleRoutine notices it and does the waiting, storing and scene change.
// Before the battle it has no effect.
void IngameGuildRaidController::FinishGame() {
    if (isPlaying) isPlaying = false;
}

void IngameGuildRaidController::CheckTime() {
    // Advances by the fixed step, not by the frame's time, so the raid lasts the same number of
    // steps at any frame rate.
    if (PassedTime > GuildRaidTotalTime) isPlaying = false;
    else PassedTime += kFixedStep;
}

// --- room mirroring

void IngameGuildRaidController::CheckRaidScores() {
    if (ReadScoreLog(room, HeroScore, TeamScore))
        if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->RefreshScoreBoard();
}

void IngameGuildRaidController::CheckValueChanges() {
    if (HeroScore != previousHeroScore) {
        // The own score is entered on the board before the redraw, which would otherwise show the
        // old value. The others' entries are redrawn by CheckRaidScores; the gauge below reacts to
        // either tally.
        room.ScoreBoard[OwnPlayerId()] = HeroScore;
        if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->RefreshScoreBoard();
    }
    if (HeroScore != previousHeroScore || TeamScore != previousTeamScore)
        if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->RefreshGauge();
    previousHeroScore = HeroScore;
    previousTeamScore = TeamScore;
    if (LeftTime() != previousLeftTime)
        if (UIViewGuildRaid* view = uiViewGuildRaid.get()) view->RefreshTime();
    previousLeftTime = LeftTime();
}

} // namespace game
