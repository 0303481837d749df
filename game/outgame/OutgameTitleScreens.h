// The openers of the naming-title screen and the main screen's guide-mission widget. The screens are set
// by the main scene's builder; without them the openers do nothing.
#pragma once

#include "engine/Ref.h"

namespace game {

class UIPopupNamingTitle;

struct OutgameTitleScreens {
    static inline engine::Ref<UIPopupNamingTitle> uiPopupNamingTitle;

    static void ShowNamingTitle();
    /// Rebinds the title screen while it is shown, and the main screen's title dot.
    static void RefreshNamingTitle();
    /// Some title waits for its reward (the TITLE button's dot).
    static bool IsRedDot();
};

} // namespace game
