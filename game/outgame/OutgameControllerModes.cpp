// The road around the battle-mode scenes as the main scene sees it: the report of the mode just left,
// once, after login complete; the stage choice of the main battle; the rankings the screens and the
// periodic routine read; the tower lobby's close stamp.
#include <cstdio>

#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/model/ServerInventoryModel.h"
#include "game/model/ServerUserModel.h"
#include "game/modes/IngameMainController.h"
#include "game/outgame/ConstantBattleData.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/Numbers.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

// Null only without a controller; with one, the component is made on the first call.
OutgameControllerModes* OutgameControllerModes::Instance() {
    OutgameController* controller = OutgameController::Instance();
    return controller ? &Of(*controller) : nullptr;
}

// Finds the component beside the controller or adds it, so repeated calls give the same one and
// what it holds, such as the end reports and the cached close stamp, lasts as long as the
// controller's object.
OutgameControllerModes& OutgameControllerModes::Of(OutgameController& controller) {
    if (auto* modes = controller.gameObject().GetComponent<OutgameControllerModes>()) return *modes;
    return controller.gameObject().AddComponent<OutgameControllerModes>();
}

OutgameController& OutgameControllerModes::controller() const {
    // made beside the controller by Of, and destroyed with its object
    return *gameObject().GetComponent<OutgameController>();
}

void OutgameControllerModes::ShowLoading() { controller().ShowLoading(); }
void OutgameControllerModes::HideLoading() { controller().HideLoading(); }
void OutgameControllerModes::MessageBoxNetError(int32_t errorCode) { controller().MessageBoxNetError(errorCode); }
void OutgameControllerModes::RefreshMainScreen() {
    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
}

engine::Routine OutgameControllerModes::QuitAfterFiveSeconds() {
    ShowLoading();
    co_await engine::WaitForSeconds(5);
    controller().OnQuit();
}

// Starts a run of arena battles: the tallies go to zero, and the speed setting in force before the
// run is remembered.
void ConstantBattleData::InitData() {
    ArenaBattleCount = WinCount = DefeatCount = AddPoint = HightContinueWinCount = continue_Win_Point = 0;
    IsEndArena = false;
    IsConstantBattle = true;
    // True only for a stored 1; a missing key or another value counts as normal speed.
    // SetRefreshEndArena writes this back, so a speed chosen during the run does not outlast it.
    LastIsArenaSpeedRate = engine::Prefs::HasKey("arenaSpeedRate") && engine::Prefs::GetInt("arenaSpeedRate", 0) == 1;
}

// Relies on InitData having run at the start, since that is where the remembered speed is read.
void ConstantBattleData::SetRefreshEndArena() {
    IsEndArena = true;
    SetArenaSpeedRate(LastIsArenaSpeedRate);
}

// Sets the live flag and the stored one together, so that the next InitData reads what the player
// last had. The stored value is written even without a UI manager.
void ConstantBattleData::SetArenaSpeedRate(bool isSpeedMode) {
    if (UIManager* ui = UIManager::Instance()) ui->IsArenaSpeedRate = isSpeedMode;
    engine::Prefs::SetInt("arenaSpeedRate", isSpeedMode ? 1 : 0);
}

// The order is arena, raid, tower, guild raid, rune dungeon, purgatory, fallen-angel arena. With
// both the raid and the tower flag set, this call reports the raid and leaves the tower's flag for
// a later call.
void OutgameControllerModes::ReportBattleModeEnd() {
    InterSceneManager* scenes = InterSceneManager::Instance();
    if (!scenes) return;
    // one mode only, in this order; each report clears its own flags before the backend answers
    if (scenes->DidArenaBattle) return ArenaEnd_N(scenes->DidArenaWin);
    // Ties a mode's flag to its report, so that one loop can test the flag and one lambda can run
    // the report or clear the flag.
    struct Later {
        bool InterSceneManager::*flag;
        const ModeEndReport* report;
        const char* name;
    };
    const Later before[] = {{&InterSceneManager::DidRaidBattle, &raidEndReport, "raid"}};
    // Kept apart from the list above because the tower is tested between the two: its report is a
    // method that also takes the win flag, so it does not fit the table.
    const Later after[] = {{&InterSceneManager::DidGuildRaidBattle, &guildRaidEndReport, "guild raid"},
                           {&InterSceneManager::DidRuneDungeonBattle, &runeDungeonEndReport, "rune dungeon"},
                           {&InterSceneManager::DidPurgatoryBattle, &purgatoryEndReport, "purgatory"},
                           {&InterSceneManager::DidArenaOfFallenAngelBattle, &arenaOfFallenAngelEndReport,
                            "fallen-angel arena"}};
    auto report = [&](const Later& mode) {
        if (*mode.report) return (*mode.report)(*this);
        // a mode whose report this edition lacks is dropped, not kept for a later sign-in
        scenes->*mode.flag = false;
        Debug::LogWarning(std::string("OutgameController: the ") + mode.name + " result has no report in this edition");
    };
    for (const Later& mode : before)
        if (scenes->*mode.flag) return report(mode);
    if (scenes->DidTowerBattle) return TowerBattleEnd(scenes->DidTowerWin);
    for (const Later& mode : after)
        if (scenes->*mode.flag) return report(mode);
}

// The two outputs are written only after both texts were read, so on false the caller's pointers
// are as they were.
bool OutgameControllerModes::DecodeOpponentRecords(const std::string& userText, const std::string& inventoryText,
                                              std::shared_ptr<UserModel>& user,
                                              std::shared_ptr<InventoryModel>& inventory) {
    ServerUserModel savedUser;
    ServerInventoryModel savedInventory;
    // The empty tests come first and end the condition, so an empty text never reaches the parser.
    if (userText.empty() || inventoryText.empty() || !FromJson(savedUser, userText) ||
        !FromJson(savedInventory, inventoryText)) {
        Debug::LogWarning("OutgameController: the opponent's records do not read");
        return false;
    }
    user = std::make_shared<UserModel>();
    inventory = std::make_shared<InventoryModel>();
    // another player's records: no local copy of this device applies to them
    ServerNetworkManager::ApplyUserDataFromServer(std::string(), *user, savedUser);
    ServerNetworkManager::ApplyInventoryDataFromServer(std::string(), *inventory, savedInventory);
    return true;
}

void OutgameControllerModes::SelectStage(int32_t stageNumber, std::function<void()> onSuccess) {
    UserModel* user = ServerNetworkManager::LiveUser();
    // The stage equal to the progress may still be chosen: with progress 40, stage 40 passes and
    // 41 is refused. A refusal only logs; onSuccess is not called.
    if (!user || stageNumber > user->StageProgress) {
        Debug::Log("OutgameController.SelectStage: Error");
        return;
    }
    // Stored before the battle is set up again, so that the battle starts on the new stage.
    user->SelectedStage = stageNumber;
    if (IngameMainController* battle = IngameMainController::Instance()) battle->InitBattle(false);
    RefreshMainScreen();
    if (onSuccess) onSuccess();
}

// --- rankings

void OutgameControllerModes::RefreshRanking(int32_t tabId, std::function<void()> onSuccess, std::function<void()> onFailure) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    // Wraps a callback so that the overlay goes first and the callback follows. The callback runs
    // even when this component is gone, and an empty one is skipped.
    auto done = [self](const std::function<void()>& callback) {
        return [self, callback] {
            if (OutgameControllerModes* c = self.get()) c->HideLoading();
            if (callback) callback();
        };
    };
    engine::Ref<ServerNetworkManager_Arena> client(*live);
    using Read = void (ServerNetworkManager_Arena::*)(std::function<void()>, std::function<void()>);
    // Two reads in a row: the player's own rank is asked for only after the top list has come. If
    // the first fails, the second is not sent, and onFailure is called once in either case.
    auto pair = [&](Read top, Read mine) {
        (live->*top)(
            [client, mine, done, onSuccess, onFailure] {
                if (ServerNetworkManager_Arena* l = client.get()) (l->*mine)(done(onSuccess), done(onFailure));
            },
            done(onFailure));
    };
    switch (tabId) {
    case 0:
        live->GetStageRankingAdvanced(done(onSuccess), done(onFailure));
        break;
    case 1:
        pair(&ServerNetworkManager_Arena::GetArenaRanking, &ServerNetworkManager_Arena::GetArenaMyRanking);
        break;
    case 2:
        pair(&ServerNetworkManager_Arena::GetTotalArenaRanking, &ServerNetworkManager_Arena::GetTotalArenaMyRanking);
        break;
    default:
        // The overlay was shown before the tab was known, so an unknown tab has to hide it here;
        // neither callback runs.
        HideLoading();
    }
}

// The quiet form of tab 0: no overlay, only the top bar is redrawn, and a failure leaves the
// screen as it is.
void OutgameControllerModes::CheckRanking() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    live->GetStageRankingAdvanced(
        [] {
            if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTopbar();
        },
        {});
}

namespace {

// The error's name stands in brackets after the general text; an error without a name shows as
// "(0)".
void AlertLeaderboardError(const BackendError& error) {
    const std::string code = error.name.empty() ? "0" : error.name;
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlert(NetErrorText("NET_ERROR") + "(" + code + ")");
}

} // namespace

// The callback gets the rows with false, or null with true after the alert. The pointer is lent
// for the call, so a receiver that keeps the rows must copy them. Without the arena client the
// callback is not called.
void OutgameControllerModes::GetLeaderboard(const std::string& statisticName, LeaderboardRows callback) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    live->ReadLeaderboard(
        statisticName, 0, 100, -1, true,
        [callback](const std::vector<LeaderboardRow>& rows, int32_t) {
            if (callback) callback(&rows, false);
        },
        [callback](const BackendError& error) {
            AlertLeaderboardError(error);
            if (callback) callback(nullptr, true);
        });
}

// Null has two meanings, told apart by the flag: with false the read worked but gave no row for
// the player, with true the read failed and the alert was shown.
void OutgameControllerModes::GetLeaderboardMyInfo(const std::string& statisticName, LeaderboardRowOne callback) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    live->ReadLeaderboardAroundPlayer(
        statisticName, {}, 1, -1, false,
        [callback](const std::vector<LeaderboardRow>& rows, int32_t) {
            if (callback) callback(rows.empty() ? nullptr : &rows.front(), false);
        },
        [callback](const BackendError& error) {
            AlertLeaderboardError(error);
            if (callback) callback(nullptr, true);
        });
}

// --- the tower lobby's close stamp

double OutgameControllerModes::LastCloseTowerPopupTimeStampMinute() {
    // -1 means not read yet. The first call reads the preference and later ones use the field; a
    // missing or unreadable text counts as 0, which also ends the reading.
    if (lastCloseTowerPopupTimeStampMinute == -1) {
        const std::string text = engine::Prefs::GetString("last_close_tower_popup_timestamp", "");
        lastCloseTowerPopupTimeStampMinute = text.empty() ? 0 : ParseDouble(text).value_or(0);
    }
    return lastCloseTowerPopupTimeStampMinute;
}

void OutgameControllerModes::LastCloseTowerPopupTimeStampMinute(double minutes) {
    char text[64];
    // Seventeen significant digits bring a double back exactly when the text is parsed again;
    // fewer could change the stamp.
    std::snprintf(text, sizeof text, "%.17g", minutes);
    engine::Prefs::SetString("last_close_tower_popup_timestamp", text);
    // The field is set along with the preference, so the getter gives the new stamp without
    // reading the text back.
    lastCloseTowerPopupTimeStampMinute = minutes;
}

} // namespace game
