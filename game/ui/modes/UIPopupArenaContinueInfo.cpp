/*
 * Shows the progress of a continuous arena series and, in the main scene, starts its next game.
 * The series state lives in ConstantBattleData, which both scenes share; the banner itself keeps
 * just the countdown. ShowContinueInfo opens it, StartCntDownWaitingTime runs the countdown that
 * ends in ArenaStart_N, and CloseContinueInfo marks the series ended.
 */
#include "game/ui/modes/UIPopupArenaContinueInfo.h"

#include "engine/SceneObject.h"
#include "engine/ui/Text.h"
#include "game/modes/IngameArenaController.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/popup/UIPopupAlert.h"

namespace game {

void UIPopupArenaContinueInfo::ShowContinueInfo() {
    if (!ConstantBattleData::Instance().IsConstantBattle) return;
    Open(); // also raises it when shown already
    StopCntDownWaitingTime();
    if (SceneChangeManager::SceneName() == SceneChangeManager::ArenaGame) {
        if (engine::ui::Text* text = countDownText.get()) text->gameObject().SetActive(false);
        ConstantBattleData::SetArenaSpeedRate(true);
        const UIManager* ui = UIManager::Instance();
        // The fight gets the flag as it stands after the call above, or false when there is no UI
        // manager.
        if (IngameArenaController* fight = IngameArenaController::Instance()) fight->SetArenaSpeedRate(ui && ui->IsArenaSpeedRate);
    }
    Refresh();
}

// The number is one above the stored count, so a count of 3 shows game 4; an ended series shows
// none.
void UIPopupArenaContinueInfo::Refresh() {
    const ConstantBattleData& series = ConstantBattleData::Instance();
    // the battle under way or coming next
    SetLabel(countText, series.IsEndArena ? std::string() : Format(UiText("desc_arena_continue_battle_info"), series.ArenaBattleCount + 1));
    SetLabel(countDownText, IsCountingDown() ? Format("{0}", secondsLeft) : std::string());
}

void UIPopupArenaContinueInfo::StartCntDownWaitingTime() {
    StopCntDownWaitingTime();
    // A hidden banner starts no countdown, and so no next game.
    if (!gameObject().activeInHierarchy()) return;
    Open(); // over the lobby that opened after it
    // Set before the routine starts, because its loop reads it; the Refresh comes last, when the
    // stored handle makes IsCountingDown true.
    secondsLeft = kWaitingSeconds;
    countDown_ = StartCoroutine(CountDown());
    Refresh();
}

void UIPopupArenaContinueInfo::StopCntDownWaitingTime() {
    StopCoroutine(countDown_);
    countDown_ = {};
}

void UIPopupArenaContinueInfo::CloseContinueInfo() {
    const std::string scene = SceneChangeManager::SceneName();
    if (scene == SceneChangeManager::ArenaGame) {
        if (engine::SceneObject* strip = _background.get()) strip->SetActive(false);
        ConstantBattleData::Instance().SetRefreshEndArena();
    } else if (scene == SceneChangeManager::MainGame) {
        // Stopped first so that a countdown in progress cannot start another game after the series
        // was closed.
        StopCntDownWaitingTime();
        ConstantBattleData::Instance().SetRefreshEndArena();
        Close();
    }
}

// From 5 it shows 5, 4, 3, 2, 1 and then 0, one second apart in real time, whatever the game's
// time scale.
engine::Routine UIPopupArenaContinueInfo::CountDown() {
    while (secondsLeft > 0) {
        SetLabel(countDownText, Format("{0}", secondsLeft));
        co_await engine::WaitForSecondsRealtime(1);
        secondsLeft -= 1;
    }
    SetLabel(countDownText, "0");
    // the next game waits while the player reads an alert
    co_await engine::WaitUntil([] {
        const OutgameController* controller = OutgameController::Instance();
        return !controller || !dynamic_cast<const UIPopupAlert*>(controller->TopPopup());
    });
    // Cleared before the start so that the banner no longer counts as counting down. The series is
    // tested again because it may have ended during the wait.
    countDown_ = {};
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance();
        modes && ConstantBattleData::Instance().IsConstantBattle)
        modes->ArenaStart_N();
}

} // namespace game
