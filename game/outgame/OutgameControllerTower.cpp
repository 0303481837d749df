// The tower around its fight: the lobby opened with fresh state and floors, deploy, retreat with its
// payout, the challenge that climbs past a free place or fights a defender of the floor above in
// "TowerGame", and the end report after the return. Each success of a tower action stamps the family's
// 2-second cooldown.
#include "engine/Random.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerArena.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/modes/UIPopupTower.h"
#include "game/ui/modes/UIPopupTowerPlayer.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

namespace {

// The text is the same for each failure; the code is what tells them apart, so each request in
// this file passes its own.
void Alert(int32_t code) {
    if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, code);
}

void BelowMinimumVersion(bool meetMinimumVersion) { ServerNetworkManager::SetLowGameVersion(meetMinimumVersion); }

} // namespace

// The callback holds a Ref and looks the controller up when it runs, because the answer can arrive
// after the scene that owned the controller is gone.
std::function<void()> OutgameControllerModes::TowerLoadingDone(engine::Ref<OutgameControllerModes> self) {
    return [self] {
        if (OutgameControllerModes* c = self.get()) c->HideLoading();
    };
}

// The alert does not depend on the controller: it is shown even when there is no loading cover
// left to hide.
std::function<void()> OutgameControllerModes::TowerRefused(engine::Ref<OutgameControllerModes> self, int32_t code) {
    return [self, code] {
        if (OutgameControllerModes* c = self.get()) c->HideLoading();
        Alert(code);
    };
}

// Does nothing while the popup is hidden, so request callbacks can call it without knowing whether
// the player has closed the screen. The flag picks between redrawing the floor list and the
// player's own tower state.
void OutgameControllerModes::RefreshTowerScreen(bool floors) {
    UIPopupTower* tower = uiPopupTower.get();
    if (!tower || !tower->gameObject().activeInHierarchy()) return;
    if (floors) tower->RefreshFloors();
    else tower->Refresh();
}

// Floors count from 1 and the list from 0, so floor 3 needs at least three entries and reads index
// 2. An empty floor opens nothing.
void OutgameControllerModes::ShowTowerPlayerPopup(int32_t floor) {
    const ServerNetworkManager* live = ServerNetworkManager::Instance();
    UIPopupTowerPlayer* popup = uiPopupTowerPlayer.get();
    // floor 1 is everyone's start; a floor the list does not hold has no players to show
    if (!live || !popup || floor <= 1 || static_cast<size_t>(floor) > live->TowerFloorPlayers.size()) return;
    const TowerFloorModel& players = live->TowerFloorPlayers[static_cast<size_t>(floor - 1)];
    if (players.CurrentPlayers.empty()) return;
    popup->OpenWithValues(floor);
}

// Chains two requests, the player's tower first and then the floors, and opens the popup only when
// both have succeeded. The loading cover stays up across the pair and comes down in the inner
// success or in whichever refusal ends the chain.
void OutgameControllerModes::ShowTowerPopup() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    engine::Ref<ServerNetworkManager_Arena> client(*live);
    live->RefreshTower(
        [self, client](bool meets) {
            // The client is looked up again through its Ref, since it may have gone while the
            // first request was running.
            ServerNetworkManager_Arena* live = client.get();
            if (!live) return;
            live->RefreshTowerFloors(
                [self] {
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    if (UIViewMain* view = UIViewMain::Instance()) view->SetFeatherAmountInfoActive(true);
                    c->towerLobbyOpened += 1;
                    if (UIPopupTower* tower = uiPopupTower.get()) {
                        // A popup that is still playing its close counts as active, so it has to
                        // be opened again too. One that is properly open only gets its floors
                        // redrawn.
                        if (!tower->gameObject().activeSelf() || tower->IsClosing()) tower->Open();
                        tower->RefreshFloors();
                    }
                },
                TowerRefused(self, 105));
            // Belongs to the first answer, so the version result is recorded however the floors
            // request turns out.
            BelowMinimumVersion(meets);
        },
        TowerRefused(self, 106),
        1);
}

// Reloads the tower and then the floors under one loading cover. The cooldown is stamped as soon
// as the tower part succeeds, so a failure of the floors part does not take it back.
void OutgameControllerModes::RefreshTower() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    live->RefreshTower(
        [self](bool meets) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            OutgameController::StampNetworkSuccess(c->controller().TimeTowerFunction);
            RefreshTowerScreen(false);
            // Handing over TowerLoadingDone is what takes the cover down after a success;
            // RefreshTowerFloors does not hide it by itself in that case.
            c->RefreshTowerFloors(TowerLoadingDone(self));
            BelowMinimumVersion(meets);
        },
        TowerRefused(self, 131),
        0);
}

// The silent variant: no loading cover, no alert on failure and no cooldown stamp. Only the menu
// group is redrawn from the fresh data.
void OutgameControllerModes::RefreshTowerBackground() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    live->RefreshTower(
        [](bool meets) {
            if (UIViewMain* view = UIViewMain::Instance()) view->RefreshMenuGroup();
            BelowMinimumVersion(meets);
        },
        {}, 0);
}

// On success it redraws the floors and leaves the rest to onSuccess, so a caller that has shown
// the loading cover must pass a callback that hides it. On failure the cover is hidden here,
// without an alert, and onSuccess is not called.
void OutgameControllerModes::RefreshTowerFloors(std::function<void()> onSuccess) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    engine::Ref<OutgameControllerModes> self(this);
    live->RefreshTowerFloors(
        [onSuccess] {
            RefreshTowerScreen(true);
            if (onSuccess) onSuccess();
        },
        TowerLoadingDone(self));
}

// The floors are fetched again after a deploy, because the list of players on them is separate
// data from the player's own tower.
void OutgameControllerModes::DeployTower() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    live->DeployTower(
        [self] {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            OutgameController::StampNetworkSuccess(c->controller().TimeTowerFunction);
            RefreshTowerScreen(false);
            c->RefreshTowerFloors(TowerLoadingDone(self));
        },
        TowerRefused(self, 132));
}

// The answer brings the payout amounts, which are used here only for the toast; the top bar is
// then redrawn, and tower and floors follow as after a deploy.
void OutgameControllerModes::RetreatTower() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    live->RetreatTower(
        [self](int32_t gems, int32_t feathers, int32_t stones) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            OutgameController::StampNetworkSuccess(c->controller().TimeTowerFunction);
            // Stones are tested first because their text also names gems and feathers. For example
            // 50 gems, 3 feathers and 0 stones takes the feather text, while 50, 0 and 2 takes the
            // stone text and shows 0 feathers.
            if (gems > 0) {
                std::string text;
                if (stones > 0)
                    text = Format(LocalizedOrKey("message_thank_you_with_rewards_and_feather_and_LAStone"), gems, feathers, stones);
                else if (feathers <= 0)
                    text = Format(LocalizedOrKey("message_thank_you_with_rewards"), gems);
                else
                    text = Format(LocalizedOrKey("message_thank_you_with_rewards_and_feather"), gems, feathers);
                c->controller().ShowToast(text, true);
            }
            // Outside the gem check, so the bar is redrawn even when no toast is shown.
            if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTopbar();
            RefreshTowerScreen(false);
            c->RefreshTowerFloors(TowerLoadingDone(self));
        },
        TowerRefused(self, 133));
}

// Goes through fresh tower data, fresh floors, the choice of an opponent and a player-data sync
// before TowerBattleStart is reached. Each step starts in the success callback of the one before,
// so a refusal ends the chain there.
void OutgameControllerModes::GetTowerOpponentAndTryBattle() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    // Remembered before the refresh overwrites myTowerData, so the answer can be compared with the
    // floor the player saw when pressing.
    const int32_t pressedFloor = live->client().myTowerData.Floor;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    engine::Ref<ServerNetworkManager_Arena> client(*live);
    live->RefreshTower(
        [self, client, pressedFloor](bool meets) {
            OutgameControllerModes* c = self.get();
            ServerNetworkManager_Arena* live = client.get();
            if (!c || !live) return;
            RefreshTowerScreen(false);
            // Read after the refresh: a tower that is no longer deployed, is completed or stands
            // on another floor must not lead into a fight the player did not ask for.
            const TowerModel& tower = live->client().myTowerData;
            if (!tower.IsDeployed || tower.IsCompleted || tower.Floor != pressedFloor) {
                // the tower moved since the press: only the floors are shown again
                c->RefreshTowerFloors(TowerLoadingDone(self));
                return;
            }
            live->RefreshTowerFloors(
                [self, client] {
                    OutgameControllerModes* c = self.get();
                    ServerNetworkManager_Arena* live = client.get();
                    if (!c || !live) return;
                    OutgameController::StampNetworkSuccess(c->controller().TimeTowerFunction);
                    // The cover comes down before the choice is made; the paths that send another
                    // request from here, such as AdvanceTowerWithNoBattle, show it again
                    // themselves.
                    c->HideLoading();
                    RefreshTowerScreen(true);
                    const int32_t floor = live->client().myTowerData.Floor;
                    // the top floor has no floor above to challenge
                    if (floor < 0 || static_cast<size_t>(floor) >= live->client().TowerFloorPlayers.size()) return;
                    // The player's floor counts from 1, so used as an index it already points one
                    // floor higher: from floor 3, index 3 holds floor 4. With ten floors, a player
                    // on floor 10 has been turned away by the check before.
                    const TowerFloorModel& above = live->client().TowerFloorPlayers[static_cast<size_t>(floor)];
                    // Against a limit of 5, four players held means a free climb and five means a
                    // fight. A negative limit is taken as no limit, so such a floor is climbed
                    // without a battle as well.
                    const auto held = static_cast<int32_t>(above.CurrentPlayers.size());
                    // a floor with a free place, or with nobody to fight, is climbed without a battle
                    if (above.MaxAllowedPlayersNumber < 0 || held < above.MaxAllowedPlayersNumber || held == 0)
                        return c->AdvanceTowerWithNoBattle();
                    // Picks a random defender: each id gets a random key, the pairs are sorted by
                    // key and the first one is taken. The list cannot be empty here, since a floor
                    // with nobody on it was climbed above.
                    std::vector<std::pair<int32_t, std::string>> ids;
                    for (const auto& [id, user] : above.CurrentPlayers) ids.emplace_back(engine::Random::Range(0, INT32_MAX), id);
                    std::stable_sort(ids.begin(), ids.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
                    const std::string& id = ids.front().second;
                    const TowerFloorUser& user = above.CurrentPlayers.at(id);
                    // Filled with copies of the defender's data and captured by value, because the
                    // floor list may be replaced before the sync calls back.
                    TowerBattleOpponentModel opponent;
                    opponent.NickName = user.DisplayName;
                    opponent.TitleNaming =
                        ServerNetworkManager_Arena::GetTitleNamingInTags(ServerNetworkManager_Arena::TagTexts(user.Tags));
                    opponent.PlayerId = id;
                    opponent.Floor = floor + 1;
                    // The battle start waits for the sync's callback, so the player's records are
                    // sent before the fight is reported.
                    c->controller().SyncPlayerData(true, "ReportTowerBattleStart", [self, opponent] {
                        if (OutgameControllerModes* c = self.get()) c->TowerBattleStart(opponent);
                    });
                },
                TowerRefused(self, 134));
            BelowMinimumVersion(meets);
        },
        TowerRefused(self, 135),
        0);
}

// Reached from an open floor above and from a battle start that the server lets the player skip.
// After success the loading cover gives way to an alert, and the reload starts only when that
// alert calls back.
void OutgameControllerModes::AdvanceTowerWithNoBattle() {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    live->AdvanceTowerWithNoBattle(
        [self] {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (UIManager* ui = UIManager::Instance())
                ui->ShowAlertLocalized("message_tower_empty", [self] {
                    // Looked up again because the player decides when the alert closes, and the
                    // controller may be gone by then.
                    OutgameControllerModes* c = self.get();
                    if (!c) return;
                    OutgameController::StampNetworkSuccess(c->controller().TimeTowerFunction);
                    c->ShowLoading();
                    RefreshTowerScreen(false);
                    c->RefreshTowerFloors(TowerLoadingDone(self));
                });
        },
        TowerRefused(self, 136));
}

// An empty opponent is ignored. The opponent is copied before the request, since the callback
// outlives the reference passed in.
void OutgameControllerModes::TowerBattleStart(const std::optional<TowerBattleOpponentModel>& opponent) {
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    if (!opponent || !live) return;
    ShowLoading();
    engine::Ref<OutgameControllerModes> self(this);
    const TowerBattleOpponentModel chosen = *opponent;
    live->ReportTowerBattleStart(
        chosen.PlayerId,
        [self, chosen](bool canSkip, const std::string& userData, const std::string& inventoryData, int32_t bonus) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            OutgameController::StampNetworkSuccess(c->controller().TimeTowerFunction);
            c->HideLoading();
            // The server has the last word: it can turn the chosen fight into a free climb, and
            // the opponent's records are then not decoded at all.
            if (canSkip) return c->AdvanceTowerWithNoBattle();
            std::shared_ptr<UserModel> user;
            std::shared_ptr<InventoryModel> inventory;
            InterSceneManager* scenes = InterSceneManager::Instance();
            // Both records must decode before anything is stored, because the next steps write
            // into the inventory and hand both over to the battle scene.
            if (!scenes || !DecodeOpponentRecords(userData, inventoryData, user, inventory)) return Alert(137);
            // the server's bonus for the opponent raises its attack relics, as the player's own does
            inventory->BonusStat = bonus;
            // The opponent data has to be in InterSceneManager before the coroutine starts, as
            // that ends in loading the battle scene, which replaces this one.
            scenes->SetDataForTower(chosen.NickName, chosen.TitleNaming, user, inventory, bonus);
            c->towerOpponent = chosen;
            c->StartCoroutine(c->TowerBattleStartAfter());
        },
        [self](const std::string& reason) {
            OutgameControllerModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            c->OnTowerBattleStartFailure(reason);
        });
}

// The wait is as long as the fade, 0.75 seconds, so the scene changes behind a covered screen.
// Change both numbers together.
engine::Routine OutgameControllerModes::TowerBattleStartAfter() {
    if (UIViewFade* fade = controller().uiViewFade.get()) fade->FadeOut(false, 0.75f);
    co_await engine::WaitForSeconds(0.75f);
    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadTowerGame();
}

// Only left_cooldown has a text of its own, under the key message_tower_start_fail_left_cooldown.
// Any other reason gets the general alert with 137, the same code as records that do not decode.
void OutgameControllerModes::OnTowerBattleStartFailure(const std::string& reason) {
    UIManager* ui = UIManager::Instance();
    if (!ui) return;
    if (reason == "left_cooldown") return ui->ShowAlertLocalized("message_tower_start_fail_" + reason);
    ui->ShowAlertLocalized("message_etc", {}, {}, false, false, 137);
}

void OutgameControllerModes::TowerBattleEnd(bool didWin) {
    ShowLoading();
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        // Cleared before the report is sent, so the same battle is not taken up again on a later
        // return, even if the request fails. The result itself is safe in didWin.
        scenes->DidTowerBattle = false;
        scenes->DidTowerWin = false;
    }
    ServerNetworkManager_Arena* live = ServerNetworkManager_Arena::Instance();
    // The loading cover is already up, so this early way out has to take it down.
    if (!live) return HideLoading();
    engine::Ref<OutgameControllerModes> self(this);
    live->ReportTowerBattleEnd(
        didWin,
        [self] {
            if (OutgameControllerModes* c = self.get()) c->StartCoroutine(c->CompleteTowerEnd());
        },
        TowerRefused(self, 138));
}

// Runs with the cover from TowerBattleEnd still showing and holds it for another 1.5 seconds.
// ShowTowerPopup then puts up its own cover and loads the tower and floors again, so the popup
// shows the state after the battle.
engine::Routine OutgameControllerModes::CompleteTowerEnd() {
    co_await engine::WaitForSeconds(1.5f);
    HideLoading();
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    ShowTowerPopup();
}

} // namespace game
