// The wing, costume and accessory screens as the out-of-battle controller opens them, kept beside it as
// the gear screens' openers are. The screens are set by the main scene's builder; each opener does
// nothing without its screen.
#pragma once

#include "engine/Ref.h"

namespace game {

class UIPopupAccessories;
class UIPopupCostume;
class UIPopupWing;

struct OutgameWingScreens {
    static inline engine::Ref<UIPopupWing> uiPopupWing;
    static inline engine::Ref<UIPopupCostume> uiPopupCostume;
    static inline engine::Ref<UIPopupAccessories> uiPopupAccessory;

    /// A forced sync ("ShowWingPopup") first; then the feathers on the main screen and the wing screen
    /// on the worn wing, else the first owned one, else "wing_01" locked.
    static void ShowWingPopup();
    /// The main screen's right-top content hides and the costume screen opens.
    static void ShowCostumePopup();
    static void ShowAccessoryPopup();
    /// The wing totals and the worn wing's skill bonus levels again, then the stats (the bonus refresh of
    /// the wing actions).
    static void RefreshWingBonuses();
};

} // namespace game
