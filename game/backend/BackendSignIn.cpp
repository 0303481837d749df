/*
 * Starts the stage battle from the live player records: the stage numbers are bound first, the mob
 * list and the auto switches are set next, and only then do InitBattle and the view refresh run.
 */
#include "game/backend/BackendSignIn.h"

#include "engine/Application.h"
#include "game/backend/ServerNetworkManager.h"
#include "game/battle/NumberMainController.h"
#include "game/model/BalanceInfoManager.h"
#include "game/modes/IngameMainController.h"
#include "game/modes/StageBattleScene.h"
#include "game/outgame/OutgameController.h"
#include "game/shell/Debug.h"
#include "game/shell/OptionManager.h"
#include "game/shell/UIManager.h"
#include "game/ui/main/UIViewMain.h"

namespace game {

void BackendSignIn::StartBattle() {
    ServerNetworkManager* live = ServerNetworkManager::Instance();
    BalanceInfoManager* balance = BalanceInfoManager::Instance();
    // Without the user, the inventory or the balance data nothing starts, and startingGold keeps
    // its former value.
    if (!live || !live->user || !live->inventory || !balance) return;
    if (NumberMainController* numbers = NumberMainController::Instance()) numbers->Setting(live->user, live->inventory);
    startingGold = live->inventory->Gold;
    IngameMainController* battle = IngameMainController::Instance();
    // Only an empty list is filled; one that already has rows stays.
    if (battle && battle->SpawnMobList().empty()) battle->spawnMobList = SpawnRowsOf(*balance);
    // the straight-to-battle runs hunt on full auto, skills included, whatever the screen restored
    if (UIManager* ui = UIManager::Instance(); ui && huntOnAuto) {
        ui->IsAutoOn = true;
        if (OptionManager* options = OptionManager::Instance()) options->SetIsAutoSkillOn(true);
    }
    if (battle) battle->InitBattle(true);
    // The view is optional: the battle has been started by now either way.
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->Refresh();
        view->StartUpdateTime();
    }
}

} // namespace game
