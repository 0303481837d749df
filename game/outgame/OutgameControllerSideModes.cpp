// The part the three side-mode flows share: the component's place beside the controller, the overlay,
// the alerts, the open checks of the main screen's buttons, the received-reward list, the fade before a
// mode's scene, and the report of a mode's end after login complete.
#include "game/outgame/OutgameAlerts.h"
#include "game/outgame/OutgameControllerSideModes.h"

#include "game/backend/ServerNetworkManager.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/outgame/OutgameRewards.h"
#include "game/shell/Format.h"
#include "game/shell/InterSceneManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/UiText.h"
#include "game/ui/reward/UIPopupReceivedReward.h"
#include "game/ui/sidemodes/UIPopupBattleSweep.h"
#include "game/ui/view/UIViewFade.h"

namespace game {

// Ties the side modes to the scene's OutgameController: the component is looked up on the
// controller's object and added there on first use, so the two share a lifetime and the overlay.
// Battle scenes leave their outcome in InterSceneManager, and the hooks set by RegisterEndReports
// read it back and hand it to the matching end flow. Buttons pass FeatureOpen before a lobby
// opens, and FadeThenLoad covers the way into a mode's scene. Without a controller Instance gives
// null, so callers have to check it.
OutgameControllerSideModes* OutgameControllerSideModes::Instance() {
    OutgameController* controller = OutgameController::Instance();
    if (!controller) return nullptr;
    if (auto* modes = controller->gameObject().GetComponent<OutgameControllerSideModes>()) return modes;
    return &controller->gameObject().AddComponent<OutgameControllerSideModes>();
}

OutgameController& OutgameControllerSideModes::controller() const {
    // made beside the controller by Instance, and destroyed with its object
    return *gameObject().GetComponent<OutgameController>();
}

// The hooks are static and capture nothing, so they outlive a scene. Each one looks up the
// component and InterSceneManager when it runs, and drops the report if either is missing.
void OutgameControllerSideModes::RegisterEndReports() {
    OutgameControllerModes::runeDungeonEndReport = [](OutgameControllerModes&) {
        InterSceneManager* scenes = InterSceneManager::Instance();
        OutgameControllerSideModes* modes = Instance();
        if (!scenes || !modes) return;
        modes->RuneDungeonEnd(scenes->DidRuneDungeonWin, scenes->PlayedRuneDungeonFloor);
    };
    OutgameControllerModes::purgatoryEndReport = [](OutgameControllerModes&) {
        InterSceneManager* scenes = InterSceneManager::Instance();
        OutgameControllerSideModes* modes = Instance();
        if (!scenes || !modes) return;
        modes->PurgatoryEnd(scenes->DidPurgatoryWin);
    };
    OutgameControllerModes::arenaOfFallenAngelEndReport = [](OutgameControllerModes&) {
        InterSceneManager* scenes = InterSceneManager::Instance();
        OutgameControllerSideModes* modes = Instance();
        if (!scenes || !modes) return;
        modes->ArenaOfFallenAngelEnd(scenes->ArenaOfFallenAngelScore, scenes->ArenaOfFallenAngelScoreRank,
                                     scenes->ArenaOfFallenAngelDamage, scenes->DidQuitArenaOfFallenAngelBattle);
    };
}

void OutgameControllerSideModes::ShowBattleSweepPopup(const std::string& descTextKey, std::vector<int32_t> ticketList,
                                                      std::function<void(int32_t)> action, int32_t ticketImgNum) {
    if (UIPopupBattleSweep* popup = uiPopupBattleSweep.get())
        popup->OpenWithValues(descTextKey, std::move(ticketList), std::move(action), ticketImgNum);
}

void OutgameControllerSideModes::ShowLoading() { controller().ShowLoading(); }
void OutgameControllerSideModes::HideLoading() { controller().HideLoading(); }
// the side modes' failures come with the overlay up: it goes before the alert
void OutgameControllerSideModes::ShowNetErrorAlert(int32_t code) {
    HideLoading();
    // The qualifier is needed: inside this class the plain name means this method, which would
    // then call itself without end.
    game::ShowNetErrorAlert(code);
}

void OutgameControllerSideModes::ShowReceivedReward(const std::vector<RewardModel>& rewards) {
    if (rewards.empty()) return;
    // The popup wired to this component comes first. Without one the rewards go to the general
    // reward flow, so the player still sees them in a scene built without this popup.
    if (UIPopupReceivedReward* popup = uiPopupReceivedReward.get()) return popup->OpenWithValues(rewards);
    if (OutgameRewards* flows = OutgameRewards::Instance()) flows->ShowPopupReceivedReward(rewards);
}

// Stage progress counts on through the worlds, and the text names the stage to clear, which is the
// one before the needed progress. With 20 stages a world, a need of 42 gives 40 / 20 + 1 = world 3
// and 40 % 20 + 1 = stage 1. The 2 taken off is one for that step back and one for counting from
// zero, so the input should be 2 or more. A world size of zero or less is taken as 1 to avoid a
// division by zero.
std::string OutgameControllerSideModes::NeedStageProgressText(int32_t needStageProgress, int32_t maxStageInWorld) {
    const int32_t perWorld = maxStageInWorld > 0 ? maxStageInWorld : 1;
    return Format(UiText("message_need_stage_progress"), (needStageProgress - 2) / perWorld + 1,
                  (needStageProgress - 2) % perWorld + 1);
}

bool OutgameControllerSideModes::FeatureOpen(bool isOpen, int32_t openStage) {
    UIManager* ui = UIManager::Instance();
    if (!isOpen) {
        if (ui) ui->ShowAlertLocalized("message_coming_soon");
        return false;
    }
    const UserModel* user = ServerNetworkManager::LiveUser();
    const SettingModel* setting = ServerNetworkManager::LiveSetting();
    // Without a loaded user the feature counts as closed and no alert is shown. With one, progress
    // equal to openStage is already enough.
    if (!user || user->StageProgress >= openStage) return user != nullptr;
    if (ui) ui->ShowAlert(NeedStageProgressText(openStage, setting ? setting->MaxStageInWorld : 20));
    return false;
}

// The wait is as long as the fade, so the scene changes once the fade time has passed. beforeLoad
// may be empty and runs last before the load, while load itself is called unchecked and must not
// be null.
engine::Routine OutgameControllerSideModes::FadeThenLoad(void (*load)(), std::function<void()> beforeLoad) {
    if (UIViewFade* fade = controller().uiViewFade.get()) fade->FadeOut(false, 0.75f);
    co_await engine::WaitForSeconds(0.75f);
    if (beforeLoad) beforeLoad();
    load();
}

} // namespace game
