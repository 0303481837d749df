/*
 * Reads whether the popup can take a close before calling the base close, since closing may change
 * those very states; a refused close leaves the menus hidden.
 */
#include "game/ui/main/RightTopContent.h"

#include "engine/SceneObject.h"
#include "game/ui/main/UIViewMain.h"
#include "game/ui/popup/UIPopup.h"

namespace game {

void CloseShowingRightTopContent(UIPopup& popup) {
    const bool accepted = !popup.IsOpening() && !popup.IsClosing() && popup.gameObject().activeInHierarchy();
    popup.UIPopup::Close();
    if (!accepted) return;
    if (UIViewMain* view = UIViewMain::Instance()) view->ShowRightTopContent();
}

} // namespace game
