/*
 * Looks up the scene's floating-number view once and reuses it until it is gone, when the next
 * call searches again.
 */
#include "game/battle/ActorsController.h"

#include "engine/Scene.h"
#include "game/modes/UIViewFloatingHUD.h"
#include "game/shell/Debug.h"

namespace game {

UIViewFloatingHUD* ActorsController::UiViewFloatingHUD() {
    if (auto* view = _uiViewFloatingHUD.get()) return view;
    if (auto* view = engine::FindObjectOfType<UIViewFloatingHUD>()) {
        _uiViewFloatingHUD = engine::Ref<UIViewFloatingHUD>(*view);
        return view;
    }
    // Nothing is remembered here, so a later call searches again.
    Debug::LogError("Error Null = ActorsController._uiViewFloatingHUD");
    return nullptr;
}

} // namespace game
