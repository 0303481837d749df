/*
 * Passes changed records on to the live stat and main-screen instances; a null instance makes the
 * call a no-op, so growth code needs no scene check.
 */
#include "game/outgame/OutgameGrowth.h"

#include "game/battle/NumberMainController.h"
#include "game/ui/main/UIViewMain.h"

namespace game::outgame {

void RefreshStats() {
    if (NumberMainController* numbers = NumberMainController::Instance()) numbers->Refresh();
}

void RefreshBars() {
    if (UIViewMain* view = UIViewMain::Instance()) {
        view->RefreshTopbar();
        view->RefreshRightHorizontalbar();
    }
}

void RefreshTopbar() {
    if (UIViewMain* view = UIViewMain::Instance()) view->RefreshTopbar();
}

} // namespace game::outgame
