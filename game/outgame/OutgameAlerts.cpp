/*
 * Shows the shared alerts through the UI manager and stops the arena series through the modes
 * object, doing nothing where the one needed does not exist.
 */
#include "game/outgame/OutgameAlerts.h"

#include "engine/Ref.h"
#include "game/outgame/OutgameController.h"
#include "game/outgame/OutgameControllerModes.h"
#include "game/shell/Format.h"
#include "game/shell/UIManager.h"
#include "game/shell/UrlList.h"
#include "game/ui/UiText.h"

namespace game {

void ShowNetErrorAlert(int32_t errorNumber) {
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlert(Format("{0} ({1})", NetErrorText("ARGS_SETTING_ERROR"), errorNumber));
}

void StopRunningArenaSeries() {
    if (OutgameControllerModes* modes = OutgameControllerModes::Instance()) modes->StopContinueArena();
}

void ShowBannedAlert(OutgameController& controller) {
    StopRunningArenaSeries();
    // Both callbacks run later, when the scene may be gone, so they hold a Ref and test it before
    // quitting.
    engine::Ref<OutgameController> self(&controller);
    if (UIManager* ui = UIManager::Instance())
        ui->ShowAlertLocalized("message_banned", [self] {
            UrlList::OpenCustomerCenter([self] {
                if (OutgameController* c = self.get()) c->OnQuit();
            });
        });
}

} // namespace game
