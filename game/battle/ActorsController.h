// Sits on the common parent of the combat actors and hands them the battle screen's floating numbers.
#pragma once

#include "engine/Component.h"
#include "engine/Ref.h"

namespace game {

class UIViewFloatingHUD;

class ActorsController : public engine::Behaviour {
public:
    /// The remembered view while it exists, else the scene's (remembered); null, logged, without one.
    UIViewFloatingHUD* UiViewFloatingHUD();

private:
    engine::Ref<UIViewFloatingHUD> _uiViewFloatingHUD;
};

} // namespace game
