// Leaving a screen that hid the main screen's right-top menus (the menu row, MORE and the more menu):
// they come back whichever way the player leaves, its close button or the back key.
#pragma once

namespace game {

class UIPopup;

/// The popup's own close; when it is accepted the main screen's right-top menus show again.
void CloseShowingRightTopContent(UIPopup& popup);

} // namespace game
