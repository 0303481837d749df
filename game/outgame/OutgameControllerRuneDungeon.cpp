// The rune dungeon around its floor: the lobby opened with fresh data (after a sync when gems wait to
// be synced), the start with its refusals, the fade into "RuneDungeonGame", the end report after the
// return, the floor unlock and the sweep, with the runes and dust granted shown.
#include "engine/Prefs.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/battle/NumberMainController.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/sidemodes/UIPopupRuneDungeon.h"

namespace game {

namespace {

// Takes the player into a rune dungeon floor and back through requests to
// ServerNetworkManager_SideModes. Opening the lobby, unlocking a floor, ending a run and sweeping
// lead on success to RefreshRuneDungeonFor, which loads the data again before the popup is opened
// or redrawn. A start hands the floor to InterSceneManager for the next scene, and RuneDungeonEnd
// resets that shared state once the player is back. The answers can arrive after the controller is
// gone, so the callbacks hold an engine::Ref and check it before they touch the controller.
void Alert(const std::string& key, int32_t code = 0, std::function<void()> onOk = {}) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized(key, std::move(onOk), {}, false, false, code);
}

void RefreshNumbers() {
    if (NumberMainController* numbers = NumberMainController::Instance()) numbers->Refresh();
}

void RefreshTopbar() {
    if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTopbar();
}

} // namespace

// Each id gets a row of its own with Count 1, and equal ids are not merged. Ids {a, a} with 30
// dust give three rows: a x1, a x1, rune_dust x30. No ids and no dust give an empty list.
std::vector<RewardModel> OutgameControllerSideModes::RuneRewardList(const std::vector<std::string>& runeIds,
                                                                   int32_t runeDust) {
    std::vector<RewardModel> list;
    for (const std::string& id : runeIds) {
        RewardModel reward;
        reward.ItemId = id;
        reward.Count = 1;
        list.push_back(std::move(reward));
    }
    if (runeDust > 0) {
        RewardModel dust;
        dust.ItemId = "rune_dust";
        dust.Count = runeDust;
        list.push_back(std::move(dust));
    }
    return list;
}

void OutgameControllerSideModes::OnRuneDungeonButtonClicked() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without a live setting the feature is passed on as not open with stage 0, so the null
    // pointer is never read. A closed feature returns here, before the main view is changed.
    if (!FeatureOpen(setting && setting->IsRuneAndroidOpen, setting ? setting->RuneOpenStageProgress : 0)) return;
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    ShowRuneDungeonPopup();
}

// afterOpen travels as the onSuccess of the refresh, so it runs after the data has arrived and the
// popup has been told to open. If the refresh fails it is dropped.
void OutgameControllerSideModes::ShowRuneDungeonPopup(std::function<void()> afterOpen) {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    if (!live) return;
    engine::Ref<OutgameControllerSideModes> self(this);
    // Shared by the direct road and the sync road. It captures the Ref and afterOpen by value
    // because the sync may answer after this method has returned.
    auto proceed = [self, afterOpen] {
        if (UIViewMain* view = UIViewMain::Instance()) view->SetRuneDustAmountInfoActive(true);
        if (OutgameControllerSideModes* c = self.get()) c->InitRuneDungeon(afterOpen);
    };
    // With UnsyncedGem at 5, for example, proceed becomes the sync's callback and the dungeon data
    // is requested after it; at 0 it runs at once.
    if (live->UnsyncedGem > 0) return controller().SyncPlayerData(true, "ShowRuneDungeonPopup", proceed);
    proceed();
}

void OutgameControllerSideModes::InitRuneDungeon(std::function<void()> onSuccess) { RefreshRuneDungeonFor(true, std::move(onSuccess)); }

void OutgameControllerSideModes::RefreshRuneDungeon(std::function<void()> onSuccess) {
    RefreshRuneDungeonFor(false, std::move(onSuccess));
}

// The common road of InitRuneDungeon (open is true) and RefreshRuneDungeon (open is false). The
// popup is touched in the answer rather than before the request, so it draws the data just loaded.
// Without a request manager it returns before the overlay goes up, so no overlay is left behind.
void OutgameControllerSideModes::RefreshRuneDungeonFor(bool open, std::function<void()> onSuccess) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->RefreshRuneDungeon(
        [self, open, onSuccess](bool meets) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            UIPopupRuneDungeon* popup = c->uiPopupRuneDungeon.get();
            if (open) {
                if (popup) popup->Open();
            } else {
                if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
                if (popup) popup->Refresh();
            }
            // By this point the popup has already been opened or redrawn. When meets is false the
            // version handling takes the place of onSuccess, so a reward waiting in onSuccess is
            // not shown.
            if (!meets) return ServerNetworkManager::SetLowGameVersion(false);
            if (onSuccess) onSuccess();
        },
        // a failed refresh shows no alert
        [self] {
            if (OutgameControllerSideModes* c = self.get()) c->HideLoading();
        });
}

void OutgameControllerSideModes::OnRuneDungeonBattle(int32_t floor) {
    // Both copies of the floor are written before the request, so they hold the chosen floor even
    // when the server refuses the start.
    engine::Prefs::SetInt("played_rune_dungeon_floor", floor);
    if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->PlayedRuneDungeonFloor = floor;
    StartRuneDungeon(floor);
}

void OutgameControllerSideModes::StartRuneDungeon(int32_t floor) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->StartRuneDungeon(
        [self, floor] {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            // Must come before the fade: the floor data has to be in place when the new scene
            // loads.
            if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->SetDataForRuneDungeon(floor);
            // the overlay stays up until the scene changes
            c->StartCoroutine(c->FadeThenLoad(
                [] {
                    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadRuneDungeonGame();
                },
                {}));
        },
        [self](const std::string& reason) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            c->OnRuneDungeonStartFailure(reason);
        });
}

void OutgameControllerSideModes::OnRuneDungeonStartFailure(const std::string& reason) {
    engine::Ref<OutgameControllerSideModes> self(this);
    std::function<void()> onOk;
    // OK on these two refusals reloads the lobby, so that it shows the server's current state. Any
    // other reason leaves onOk empty, and the alert just closes.
    if (reason == "unfinished_last_battle" || reason == "exceeded_daily_limit")
        onOk = [self] {
            if (OutgameControllerSideModes* c = self.get()) c->RefreshRuneDungeon();
        };
    // The server's reason completes the text key: "exceeded_daily_limit" gives
    // "message_runeDungeon_start_fail_exceeded_daily_limit". A new reason therefore needs a text
    // under that key.
    Alert("message_runeDungeon_start_fail_" + reason, 0, std::move(onOk));
}

void OutgameControllerSideModes::RuneDungeonEnd(bool didWin, int32_t floor, std::function<void()> onSuccess,
                                                std::function<void()> onFailure) {
    ShowLoading();
    // cleared before the report: a failed report is not sent again at the next sign-in
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        scenes->DidRuneDungeonBattle = false;
        scenes->DidRuneDungeonWin = false;
        scenes->PlayedRuneDungeonFloor = -1;
    }
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    // The overlay is already up here, so this exit has to take it down itself. Neither callback
    // runs.
    if (!requests) return HideLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->EndRuneDungeon(
        didWin, floor,
        [self, onSuccess](const std::vector<std::string>& runeIds, int32_t dust) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            RefreshNumbers();
            RefreshTopbar();
            // the reward shows over the lobby it reopens, not under it
            c->CompleteRuneDungeonEnd([self, rewards = RuneRewardList(runeIds, dust)] {
                if (OutgameControllerSideModes* c = self.get()) c->ShowReceivedReward(rewards);
            });
            // Called once the reopening has been started; it does not wait for the lobby's refresh
            // or for the reward popup.
            if (onSuccess) onSuccess();
        },
        [self, onFailure](const std::string&) {
            if (OutgameControllerSideModes* c = self.get()) c->HideLoading();
            // The alert and onFailure do not depend on the controller and run even when it is
            // gone; hiding the overlay is the one step that needs it.
            Alert("message_etc", 157);
            if (onFailure) onFailure();
        });
}

// Does the same as the lobby button but without the FeatureOpen check, since it follows a run or
// sweep the server has already accepted.
void OutgameControllerSideModes::CompleteRuneDungeonEnd(std::function<void()> afterOpen) {
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    ShowRuneDungeonPopup(std::move(afterOpen));
}

// Raises no overlay of its own; the refresh that follows a successful unlock shows one.
void OutgameControllerSideModes::UnlockRuneDungeonFloor(int32_t floor) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->UnlockRuneDungeonFloor(
        floor,
        [self] {
            if (OutgameControllerSideModes* c = self.get()) c->RefreshRuneDungeon();
        },
        [](const std::string& reason) {
            // An empty reason falls back to the general message with code 158. Otherwise the
            // reason is the tail of the text key, so it must match an existing "message_" entry.
            if (reason.empty()) Alert("message_etc", 158);
            else Alert("message_" + reason);
        });
}

// Unlike RuneDungeonEnd, the reward is shown before the lobby is reopened, and
// CompleteRuneDungeonEnd gets no afterOpen.
void OutgameControllerSideModes::SweepRuneDungeon(int32_t targetFloor, int32_t loopNumber) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->SweepRuneDungeon(
        targetFloor, loopNumber,
        [self](const std::vector<std::string>& runeIds, int32_t dust) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            RefreshNumbers();
            c->ShowReceivedReward(RuneRewardList(runeIds, dust));
            RefreshTopbar();
            // the refresh the reopening starts hides the overlay
            c->CompleteRuneDungeonEnd();
        },
        [self](const std::string&) {
            if (OutgameControllerSideModes* c = self.get()) c->HideLoading();
            Alert("message_etc", 159);
        });
}

} // namespace game
