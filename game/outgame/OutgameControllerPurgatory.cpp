// Purgatory around its fight: the lobby opened with fresh data and the rewards of the last battle, the
// start and the fade into "PurgatoryGame", the end report after the return, and the sweep (its start,
// then the sweep itself, then a paced sync before the rewards show).
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/sidemodes/UIPopupPurgatory.h"

namespace game {

// Pairs the two lists by position, since the server's answer carries ids and amounts separately.
std::vector<RewardModel> OutgameControllerSideModes::PurgatoryRewardList(const std::vector<std::string>& ids,
                                                                        const std::vector<BigInteger>& amounts) {
    std::vector<RewardModel> list;
    // Stops at the shorter list: three ids with two amounts give two rewards, and the third id is
    // dropped rather than shown without an amount.
    for (size_t i = 0; i < ids.size() && i < amounts.size(); ++i) {
        RewardModel reward;
        reward.ItemId = ids[i];
        reward.Count = amounts[i];
        list.push_back(std::move(reward));
    }
    return list;
}

void OutgameControllerSideModes::OnPurgatoryButtonClicked() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without settings the feature counts as switched off, and the 0 is only there so that the
    // null pointer is not read.
    if (!FeatureOpen(setting && setting->IsPurgatory, setting ? setting->PurgatoryOpenStageProgress : 0)) return;
    ShowPurgatoryPopup();
}

void OutgameControllerSideModes::ShowPurgatoryPopup(std::optional<std::vector<RewardModel>> rewardList) {
    InitPurgatory(std::move(rewardList));
}

// Each opening of the lobby passes through here, so the popup appears only after a refresh has
// succeeded. The reward list is copied into the callback because the answer comes after this call
// has returned.
void OutgameControllerSideModes::InitPurgatory(std::optional<std::vector<RewardModel>> rewardList) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->RefreshPurgatory(
        [self, rewardList](bool meets) {
            // The controller may be gone by the time the server answers, so each callback goes
            // through the reference and checks it before touching any screen.
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (UIViewMain* view = UIViewMain::Instance()) {
                view->Refresh();
                view->HideRightTopContent();
                view->SetEnhanceStoneActive(true);
            }
            if (UIPopupPurgatory* popup = c->uIPopupPurgatory.get()) popup->Open();
            // The lobby popup is opened first so that the rewards lie on top of it. No list at all
            // means a plain visit; a list that is present but empty, as after a defeat, is still
            // passed on.
            if (rewardList) c->ShowReceivedReward(*rewardList);
            ServerNetworkManager::SetLowGameVersion(meets);
        },
        [self] {
            if (OutgameControllerSideModes* c = self.get()) c->HideLoading();
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, 161);
        });
}

void OutgameControllerSideModes::PurgatoryStart() {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->StartPurgatory(
        [self] {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            // The scene changes only once the server has accepted the start. Loading the scene and
            // setting its data are handed over as two separate steps, and FadeThenLoad runs them
            // around the fade.
            c->StartCoroutine(c->FadeThenLoad(
                [] {
                    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadPurgatoryGame();
                },
                [] {
                    if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->SetDataForPurgatory();
                }));
        },
        [self](int32_t code) {
            if (OutgameControllerSideModes* c = self.get()) c->ShowNetErrorAlert(code);
        },
        1, false);
}

// Reports the battle, then always leads back to the lobby: with the rewards when the server
// accepts the report, or with an error alert when it refuses.
void OutgameControllerSideModes::PurgatoryEnd(bool didWin) {
    ShowLoading();
    // The result is spent before the request goes out, so a return to the lobby can't report the
    // same battle again, even if this request fails. The outcome itself survives in didWin.
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        scenes->DidPurgatoryBattle = false;
        scenes->DidPurgatoryWin = false;
    }
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return HideLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->EndPurgatory(
        didWin,
        [self, didWin](const std::vector<std::string>* ids, const std::vector<BigInteger>* amounts) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            std::vector<RewardModel> rewards;
            if (didWin) {
                Debug::Log("Purgatory Stage Clear");
                // Either list may be missing from the answer, in which case the lobby opens with
                // an empty reward list.
                if (ids && amounts) rewards = PurgatoryRewardList(*ids, *amounts);
                if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
            } else {
                Debug::Log("Purgatory Stage Fail");
            }
            c->HideLoading();
            c->controller().SyncPlayerData(true, "PurgatoryEnd");
            c->ShowPurgatoryPopup(std::move(rewards));
        },
        [self](int32_t code) {
            Debug::LogWarning("EndPurgatory Failure");
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            // Goes through the button's own check, so the lobby reopens only while the feature is
            // open. No rewards are passed, as the server confirmed none.
            c->OnPurgatoryButtonClicked();
            c->ShowNetErrorAlert(code);
        });
}

// Runs three requests in a chain, each started from the success of the one before: the start, the
// sweep, and the player data sync. A failure at any point ends the chain with an alert.
void OutgameControllerSideModes::PurgatorySweep(int32_t sweepCount, std::function<void()> closeSweepPopup) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    // The second request is sent from a callback, when the raw pointer may no longer be valid.
    // This reference is what the callback asks instead.
    engine::Ref<ServerNetworkManager_SideModes> client(*requests);
    // Builds the failure handler for both requests. When the start is refused, the sweep popup
    // stays open so the player can try again; once the start has gone through, a failed sweep
    // closes it.
    auto failed = [self, closeSweepPopup](bool afterStart) {
        return [self, closeSweepPopup, afterStart](int32_t code) {
            Debug::LogWarning("SweepPurgatory Failure");
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (afterStart && closeSweepPopup) closeSweepPopup();
            c->ShowNetErrorAlert(code);
        };
    };
    requests->StartPurgatory(
        [self, client, sweepCount, closeSweepPopup, failed] {
            ServerNetworkManager_SideModes* requests = client.get();
            if (!requests) return;
            requests->SweepPurgatory(
                sweepCount,
                [self, closeSweepPopup](const std::vector<std::string>* ids, const std::vector<BigInteger>* amounts) {
                    Debug::Log("SweepPurgatory Success");
                    OutgameControllerSideModes* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    if (closeSweepPopup) closeSweepPopup();
                    std::vector<RewardModel> rewards;
                    if (ids && amounts) rewards = PurgatoryRewardList(*ids, *amounts);
                    // The rewards travel inside the sync's success callback, so they are shown
                    // only after the player data has been synced. If the sync fails, the player
                    // sees an alert and no reward popup.
                    c->controller().SyncPlayerData(
                        true, "PurgatorySweep",
                        [self, rewards] {
                            OutgameControllerSideModes* c = self.get();
                            if (!c) return;
                            if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
                            // the rewards show over the reopened lobby, not under it
                            c->ShowPurgatoryPopup(rewards);
                        },
                        false,
                        [self] {
                            Debug::LogWarning("SweepPurgatory_PurgatorySweep Failure");
                            OutgameControllerSideModes* c = self.get();
                            if (!c) return;
                            c->HideLoading();
                            // The sync's failure callback carries no code, so 0 is passed in its
                            // place.
                            c->ShowNetErrorAlert(0);
                        },
                        2);
                },
                failed(true));
        },
        failed(false), sweepCount, true);
}

} // namespace game
