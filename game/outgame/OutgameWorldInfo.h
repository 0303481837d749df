// The opener of the world information screen, set by the main scene's builder; without it the opener
// does nothing.
#pragma once

#include "engine/Ref.h"

namespace game {

class UIPopupWorldInfo;

struct OutgameWorldInfo {
    static inline engine::Ref<UIPopupWorldInfo> uiPopupWorldInfo;

    static void ShowWorldInfoPopup();
};

} // namespace game
