// The fallen-angel arena around its run: the lobby opened with the selected boss's ranking and state and
// the reward of the last run, the start and the fade into "ArenaOfFallenAngelGame", the end report after
// the return, and the sweep (a paced sync before its reward shows).
#include "game/backend/ServerNetworkManager.h"
#include "game/backend/ServerNetworkManagerSideModes.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerSideModes.h"
#include "game/shell/Debug.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/SceneChangeManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/sidemodes/UIPopupArenaOfFallenAngel.h"

namespace game {

// Takes the player from the arena's lobby into a run and back, and handles the sweep that earns a
// reward without one. The lobby always opens through InitArenaOfFallenAngel, which fetches fresh
// state and can carry a reward to show on top. The end report and the sweep both build that reward
// from the boss type the backend client holds. Each request keeps a checked reference to this
// object, because the answer may come after it is gone.
RewardModel OutgameControllerSideModes::FallenAngelReward(int32_t fallenAngelType, int32_t count) {
    RewardModel reward;
    // Only type 1 gives "sky_ember". Every other value gives "celestial_gem", including the 0 that
    // callers pass when there is no backend client.
    reward.ItemId = fallenAngelType == 1 ? "sky_ember" : "celestial_gem";
    reward.Count = count;
    return reward;
}

void OutgameControllerSideModes::OnArenaOfFallenAngelButtonClick() {
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without loaded settings the feature counts as closed, and the stage requirement is passed as
    // 0 only to have a value.
    if (!FeatureOpen(setting && setting->IsArenaOfFallenAngelOpen,
                     setting ? setting->ArenaOfFallenAngelOpenStageProgress : 0))
        return;
    ShowArenaOfFallenAngelPopup();
}

// An absent list opens the plain lobby; a list that is present is shown as received rewards after
// the popup has opened.
void OutgameControllerSideModes::ShowArenaOfFallenAngelPopup(std::optional<std::vector<RewardModel>> rewardList) {
    InitArenaOfFallenAngel(std::move(rewardList));
}

void OutgameControllerSideModes::InitArenaOfFallenAngel(std::optional<std::vector<RewardModel>> rewardList) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    if (UIViewMain* view = UIViewMain::Instance()) view->HideRightTopContent();
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    // The handlers split the work: the first opens the popup and leaves the overlay up, the third
    // takes it down and fills in the player's rank and the ranking list. Both look the popup up
    // again, as it may not exist.
    requests->RefreshArenaOfFallenAngel(
        [self, rewardList] {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            if (UIPopupArenaOfFallenAngel* popup = c->uiPopupArenaOfFallenAngel.get()) popup->OpenWithoutServerAPI();
            if (rewardList) c->ShowReceivedReward(*rewardList);
        },
        [] {
            if (UIManager* ui = UIManager::Instance()) ui->ShowAlertLocalized("message_etc", {}, {}, false, false, 162);
        },
        [self] {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            if (UIPopupArenaOfFallenAngel* popup = c->uiPopupArenaOfFallenAngel.get()) {
                popup->InitializeMyRank();
                popup->InitializeScrollView();
            }
        },
        [self] {
            if (OutgameControllerSideModes* c = self.get()) c->HideLoading();
        });
}

void OutgameControllerSideModes::ArenaOfFallenAngelStart() {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->StartArenaOfFallenAngel(
        [self] {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            // The overlay is taken down before the fade starts. The scene managers are looked up
            // inside the two steps, when these run, and not at the time of the answer.
            c->StartCoroutine(c->FadeThenLoad(
                [] {
                    if (SceneChangeManager* scenes = SceneChangeManager::Instance()) scenes->LoadArenaOfFallenAngelGame();
                },
                [] {
                    if (InterSceneManager* scenes = InterSceneManager::Instance()) scenes->SetDataForArenaOfFallenAngel(false);
                }));
        },
        [self](int32_t code) {
            if (OutgameControllerSideModes* c = self.get()) c->ShowNetErrorAlert(code);
        });
}

// Reports a finished or abandoned run and then reopens the lobby. The result arrives as arguments,
// already read from InterSceneManager by the caller.
void OutgameControllerSideModes::ArenaOfFallenAngelEnd(int32_t score, int32_t scoreRank, std::string damage,
                                                       bool didQuit) {
    ShowLoading();
    // The result carried between the scenes is cleared before the request, so a later return to
    // the lobby does not find the same run and report it twice. The damage text is taken by value
    // for this reason: a reference to the manager's string would be emptied here before it is
    // sent.
    if (InterSceneManager* scenes = InterSceneManager::Instance()) {
        scenes->DidArenaOfFallenAngelBattle = false;
        scenes->DidQuitArenaOfFallenAngelBattle = false;
        scenes->ArenaOfFallenAngelScore = 0;
        scenes->ArenaOfFallenAngelScoreRank = 0;
        scenes->ArenaOfFallenAngelDamage.clear();
    }
    Debug::Log("ArenaOfFallenAngel Stage End");
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return HideLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->EndArenaOfFallenAngel(
        [self](int32_t rewardCount) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            c->controller().SyncPlayerData(true, "EndArenaOfFallenAngel");
            std::optional<std::vector<RewardModel>> rewards;
            // A count of 0 leaves the list absent, so the lobby opens without a reward window.
            // With type 1 and a count of 30 it shows 30 "sky_ember".
            if (rewardCount > 0) {
                const ServerNetworkManager* live = ServerNetworkManager::Instance();
                rewards = std::vector<RewardModel>{FallenAngelReward(live ? live->fallenAngelType : 0, rewardCount)};
            }
            // Goes straight to the lobby without the check for an open feature, so the reward of a
            // run already played is not lost to that check.
            c->InitArenaOfFallenAngel(std::move(rewards));
        },
        [self](int32_t code) {
            Debug::LogWarning("EndArenaOfFallenAngel Failure");
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            c->HideLoading();
            // After a failure the lobby is reached the way the button does it, including the
            // check, so a closed arena does not open. The alert follows the lobby call.
            c->OnArenaOfFallenAngelButtonClick();
            c->ShowNetErrorAlert(code);
        },
        score, scoreRank, damage, didQuit);
}

// Two answers are needed before the player sees anything: the sweep's count and then the sync. The
// overlay covers both waits.
void OutgameControllerSideModes::SweepArenaOfFallenAngel(int32_t clearCount) {
    ServerNetworkManager_SideModes* requests = ServerNetworkManager_SideModes::Instance();
    if (!requests) return;
    ShowLoading();
    engine::Ref<OutgameControllerSideModes> self(this);
    requests->SweepArenaOfFallenAngel(
        [self](int32_t rewardCount) {
            OutgameControllerSideModes* c = self.get();
            if (!c) return;
            const ServerNetworkManager* live = ServerNetworkManager::Instance();
            // Built before the sync and copied into its handler, so a boss type that changes
            // meanwhile does not alter the reward.
            const RewardModel reward = FallenAngelReward(live ? live->fallenAngelType : 0, rewardCount);
            // the overlay stays until the sync answers
            c->controller().SyncPlayerData(
                true, "SweepArenaOfFallenAngel",
                [self, reward] {
                    OutgameControllerSideModes* c = self.get();
                    if (!c) return;
                    // The main view is refreshed first so that it shows the synced amounts. The
                    // reward is then shown directly and not handed through the lobby request, so
                    // it appears even if the lobby stays closed.
                    if (UIViewMain* view = UIViewMain::Instance()) view->Refresh();
                    c->OnArenaOfFallenAngelButtonClick();
                    c->ShowReceivedReward({reward});
                },
                false,
                [self] {
                    Debug::LogWarning("SweepArenaOfFallenAngel Failure");
                    OutgameControllerSideModes* c = self.get();
                    if (!c) return;
                    c->HideLoading();
                    // This handler receives no error code, so 0 is passed on.
                    c->ShowNetErrorAlert(0);
                },
                2);
        },
        [self](int32_t code) {
            Debug::LogWarning("SweepArenaOfFallenAngel Failure");
            if (OutgameControllerSideModes* c = self.get()) c->ShowNetErrorAlert(code);
        },
        clearCount);
}

} // namespace game
