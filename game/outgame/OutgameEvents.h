// The live events' screens as the out-of-battle controller reaches them: their openers, each doing
// nothing while its screen is not in the scene or its event is not open.
#pragma once

#include "engine/Ref.h"

namespace game {

class UIPopupBingoEvent;
class UIPopupDiceEvent;
class UIPopupDungeonPass;
class UIPopupSlotMachine;

class OutgameEvents {
public:
    // the screens, set by the main scene's builder
    static inline engine::Ref<UIPopupDiceEvent> uiPopupDiceEvent;
    static inline engine::Ref<UIPopupBingoEvent> uiPopupBingoEvent;
    static inline engine::Ref<UIPopupDungeonPass> uiPopupDungeonPass;
    static inline engine::Ref<UIPopupSlotMachine> uiPopupSlotMachine;

    static void ShowDiceEventPopup();
    static void ShowBingoEventPopup();
    static void ShowDungeonPassPopup();
    /// The slot machine, for the slot event and for the stack events beside it.
    static void ShowSlotMachinePopup();
    /// The slot machine shown refreshes (a daily mission's progress moved).
    static void RefreshSlotMachinePopup();
    /// The shop opening closes the slot machine under it, unless a spin is running.
    static void CloseUnderShop();
    /// The pass screen refreshes while it is shown (a pass bought).
    static void RefreshDungeonPassPopup();
};

} // namespace game
