// The live events' screens as the out-of-battle controller reaches them: their openers, each doing
// nothing while its screen is not in the scene or its event is not open.
#pragma once

#include "engine/Ref.h"

namespace game {

class UIPopupBingoEvent;
class UIPopupDiceEvent;
class UIPopupDungeonPass;

class OutgameEvents {
public:
    // the screens, set by the main scene's builder
    static inline engine::Ref<UIPopupDiceEvent> uiPopupDiceEvent;
    static inline engine::Ref<UIPopupBingoEvent> uiPopupBingoEvent;
    static inline engine::Ref<UIPopupDungeonPass> uiPopupDungeonPass;

    static void ShowDiceEventPopup();
    static void ShowBingoEventPopup();
    static void ShowDungeonPassPopup();
    /// The pass screen refreshes while it is shown (a pass bought).
    static void RefreshDungeonPassPopup();
};

} // namespace game
