// The out-of-battle controller's openers of the rune, pet and orb screens, kept beside it as the other
// gear screens' are: the rune screen on tab 0 with the rune-dust counter, the auto-merge dialog, the pet
// screen with the heart counter, and the orb screen. The main scene's builder sets the screens; each
// opener does nothing without its screen.
#pragma once

#include <functional>
#include <string>

#include "engine/Ref.h"

namespace game {

class UIPopupAutoMerge;
class UIPopupRune;

struct OutgameRuneScreens {
    static inline engine::Ref<UIPopupRune> uiPopupRune;
    static inline engine::Ref<UIPopupAutoMerge> uIPopupAutoMergeRune;

    static void ShowRunePopup();
    /// Opens the auto-merge dialog with them and returns it; null without the dialog.
    static UIPopupAutoMerge* ShowRuneAutoMergePopup(const std::string& titleTextKey, const std::string& textBody,
                                                    std::function<void()> onOk, std::function<void()> onCancel);
    /// A saved slot choice redraws the rune screen's equipment tab when the screen is shown.
    static void RefreshRuneEquipment();
};

} // namespace game
